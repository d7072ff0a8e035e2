"""The media coverage check: every resource the game names is in the built media.dat, and
every picture and sound there is real art, not a stand-in. It reads the archive directly
and the game's sources as text, independent of the game's resource classes.

    coverage_check.py names <media.dat> <source folder>
        Every id the game's code (game/) and its definitions (the property files) name -
        pictures, fonts, sounds, texts, scene and dialog definitions - exists, of the
        right kind and, where the code names the section beside it, in that section.
    coverage_check.py placeholders <media.dat>
        No picture (nor a frame of one) is empty or a single flat colour, and no sound is
        silent, clipped or starts or ends with a click.
    coverage_check.py selftest
        Feeds both checks with known faults and expects each to be reported.
"""

import io
import os
import re
import struct
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zipfile

PROPERTY_FOLDER = "media/properties/"

# Ids named by screens and dialogs still being written. They may be missing from the
# media until those land; once one is in media.dat the check asks for it to leave this list.
NAMED_BY_PARTS_NOT_YET_BUILT = set()

# Upper-case strings of the game's code that are not ids of media: names the code gives
# the parts it builds itself, keys inside a definition, and values of host parameters.
NOT_MEDIA_IDS = {
    "BACKGROUND", "TOP", "LEFT", "BOTTOM", "RIGHT",  # a dialog painter's keys
    "NORMAL",  # the default look and feel of the host parameters
    "SPRITE_FLAG", "SPRITE_CONNECTOR", "SPRITE_SHADOW", "SPRITE_WEDGE", "SPRITE_WEDGEHIGHLIGHT",  # a flag's parts
    "TEXT_HELP_",  # the help pages' optional texts; the pages themselves are pictures
    "BUTTON_CATEGORY", "WEDGELEFT_CATEGORY", "WEDGERIGHT_CATEGORY",  # the category choice's parts
    "TOKEN",  # the level end's token parts
    "QUESTION", "ANSWER",  # the kinds of the question dialog's fonts, by size
}

# Constants of the code that it completes with a number elsewhere: prefixes of ids.
CODE_PREFIXES = {"PLAYER_TOKEN_COLOR", "PLAYER_WEDGEFULL_COLOR"}

# Numbered families the code names by prefix, with every member the game can ask for.
FAMILIES = {
    "SOUND_GAME_POSITION_": ("Sound", [str(n) for n in range(1, 7)]),  # a path's steps up to a roll of 6; lives 1-5
    "DIE_END_": ("Image", [str(n) for n in range(1, 7)]),
    "TOKEN_COLOR": ("Image", [str(n) for n in range(6)]),
    "TOKEN_WEDGE_COLOR": ("Image", [str(n) for n in range(6)]),
    "PLAYER_TOKEN_COLOR": ("Image", [str(n) for n in range(6)]),
    "PLAYER_WEDGEFULL_COLOR": ("Image", [str(n) for n in range(6)]),
    "GAMEMODE_PLAYER": ("Image", [str(n) for n in range(1, 5)]),  # one banner per panel place
    "WEDGE_CATEGORY_": ("Image", [str(n) for n in range(6)]),
    "FLAG_CATEGORY_": ("Image", [str(n) for n in range(6)] + ["H", "R"]),
}

# Pictures that are one flat colour by design.
FLAT_BY_DESIGN = {"FRAME_CENTER"}  # the dialog paper's centre tile, repeated under the text

# Definition attributes that name other things: (attribute, section attribute, kind).
DEFINITION_REFERENCES = [
    ("font", "section", "Font"),
    ("clicksound", "soundsection", "Sound"),
]
TEXT_KEYS = {"textid", "tooltip"}
DEFINITION_KEYS = {"dialog", "scene"}  # in hints.xml: the definition a hint belongs to

SOUND_PEAK = 0.9  # the house loudness never passes 0.89 of full scale
SOUND_QUIETEST_PEAK = 0.05
CLICK_LEVEL = 0.01  # the first and last samples of a sound, as a share of full scale


# ---------------------------------------------------------------------------
# The archive


class Media:
    def __init__(self, archive_bytes):
        self.zip = zipfile.ZipFile(io.BytesIO(archive_bytes))
        self.members = {n.replace("\\", "/").lower(): n for n in self.zip.namelist()}
        self.trees = {}
        for member in sorted(self.members):
            if member.startswith(PROPERTY_FOLDER) and member.endswith(".xml"):
                try:
                    self.trees[member[len(PROPERTY_FOLDER):]] = ElementTree.fromstring(
                        self.read(member).decode("latin-1"))
                except ElementTree.ParseError:
                    pass  # the media check reports broken property files
        self.resources = {}  # id -> {section: (kind, attributes)}
        resources = self.trees.get("resources.xml")
        for section in resources.iter("Section") if resources is not None else []:
            for node in section:
                self.resources.setdefault(node.get("id", ""), {})[section.get("name")] = (node.tag, node.attrib)
        self.texts = {e.get("id") for e in self.tree_iter("text.xml") if e.get("id")}
        self.definitions = {e.get("id") for e in self.tree_iter("dialogs.xml") if e.get("id")}
        # every id and name any property file declares: components, constants, texts ...
        self.declared = {v for tree in self.trees.values() for e in tree.iter()
                         for k, v in e.attrib.items() if k in ("id", "name") and v}

    def tree_iter(self, name):
        tree = self.trees.get(name)
        return tree.iter() if tree is not None else iter(())

    def read(self, member):
        return self.zip.read(self.members[member.lower()])

    def has(self, name, kind=None, section=None):
        sections = self.resources.get(name, {})
        return any((kind is None or k == kind) and (section is None or s == section)
                   for s, (k, _) in sections.items())


# ---------------------------------------------------------------------------
# Names


def literals(source):
    """The string literals of C++ source outside comments, each with whether it is the
    left side of a concatenation (a prefix the code completes)."""
    token = re.compile(r'"((?:\\.|[^"\\\n])*)"(\s*\+)?|//[^\n]*|/\*.*?\*/|\'(?:\\.|[^\'\\])\'', re.S)
    for match in token.finditer(source):
        if match.group(0).startswith('"'):
            yield match.group(1), bool(match.group(2))


def code_names(source_folder):
    """{name: first file that names it} of the upper-case ids in the game's code; a name
    ending with "_" or followed by "+" is a prefix and keeps a trailing "*"."""
    names = {}
    for folder, _, files in sorted(os.walk(os.path.join(source_folder, "game"))):
        for file in sorted(files):
            if not file.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, file)
            with open(path, encoding="utf-8") as text:
                for value, prefix in literals(text.read()):
                    if re.fullmatch(r"[A-Z][A-Z0-9_]{2,}", value):
                        key = value + "*" if prefix or value.endswith("_") or value in CODE_PREFIXES else value
                        names.setdefault(key, os.path.relpath(path, source_folder))
    return names


# Calls that fetch a resource by section and name, as the game's code writes them:
# (pattern, the group of the section or the section a helper always uses, the group of
# the name).
SECTION_CALLS = [
    (re.compile(r'GetResource\(\s*([\w:]+|"\w+")\s*,\s*"([A-Z][A-Z0-9_]+)"\s*\)'), 1, 2),
    (re.compile(r'ModifierSound\(\s*"([A-Z][A-Z0-9_]+)"\s*,\s*([\w:]+|"\w+")\s*,'), 2, 1),
    (re.compile(r'PlayGameSound\(\s*"([A-Z][A-Z0-9_]+)"\s*\)'), '"sounds"', 1),
]
CONSTANT = re.compile(r'\b(k\w+)\s*=\s*"(\w+)"')
INCLUDE = re.compile(r'#include "(game/[\w/]+\.h)"')


def section_uses(source_folder):
    """[(file, name, section)] of the fetches whose section the code spells out, as a
    literal or as a constant of the file, its header or the class it qualifies."""
    game = os.path.join(source_folder, "game")
    texts = {}
    for folder, _, files in sorted(os.walk(game)):
        for file in sorted(files):
            if file.endswith((".cpp", ".h")):
                with open(os.path.join(folder, file), encoding="utf-8") as text:
                    texts[os.path.join(folder, file)] = text.read()

    def constants_of(path):
        # the file's own constants win over those of the game headers it includes
        found = {}
        for header in INCLUDE.findall(texts.get(path, "")):
            found.update(CONSTANT.findall(texts.get(os.path.join(source_folder, header), "")))
        found.update(CONSTANT.findall(texts.get(path, "")))
        return found

    def resolve(path, argument):
        if argument.startswith('"'):
            return argument.strip('"')
        if "::" in argument:
            owner, constant = argument.rsplit("::", 1)
            header = next((p for p in texts if os.path.basename(p) == owner + ".h"), None)
            return constants_of(header).get(constant) if header else None
        return constants_of(path).get(argument)

    uses = []
    for path, text in sorted(texts.items()):
        for pattern, section_group, name_group in SECTION_CALLS:
            for match in pattern.finditer(text):
                section = resolve(path, section_group if isinstance(section_group, str)
                                  else match.group(section_group))
                if section:
                    uses.append((os.path.relpath(path, source_folder), match.group(name_group), section))
    return uses


def check_sections(media, uses):
    errors = []
    for where, name, section in uses:
        if name in media.resources and not media.has(name, section=section):
            errors.append("%s fetches %s from section %s, but media.dat has it in %s" % (
                where, name, section, ", ".join(sorted(media.resources[name]))))
    return errors


def kind_of(name):
    if name.startswith("SOUND_"):
        return "Sound"
    if name.startswith("TEXT_"):
        return "Text"
    if name.startswith(("DIALOG_", "SCENE_")):
        return "Definition"
    return None


def present(media, name, kind):
    if kind == "Text":
        return name in media.texts
    if kind == "Definition":
        return name in media.definitions
    if kind is not None:
        return media.has(name, kind)
    return name in media.resources or name in media.texts or name in media.declared


def check_code_name(media, key, where):
    if key.endswith("*"):
        prefix = key[:-1]
        if prefix in NOT_MEDIA_IDS:
            return []
        if prefix in FAMILIES:
            kind, members = FAMILIES[prefix]
            missing = [prefix + m for m in members
                       if prefix + m not in NAMED_BY_PARTS_NOT_YET_BUILT and not media.has(prefix + m, kind)]
            return ["%s names %s%s; %s missing" % (where, prefix, "{%s}" % ",".join(members), ", ".join(missing))] \
                if missing else []
        everything = set(media.resources) | media.texts | media.declared
        if not any(n.startswith(prefix) and len(n) > len(prefix) for n in everything):
            return ["%s names %s followed by a number or name, but nothing in media.dat starts so" % (where, prefix)]
        return []
    if key in NOT_MEDIA_IDS or key in NAMED_BY_PARTS_NOT_YET_BUILT:
        return []
    kind = kind_of(key)
    if not present(media, key, kind):
        return ["%s names %s, which media.dat has not%s" % (where, key, " as a " + kind if kind else "")]
    return []


def check_definitions(media):
    errors = []
    for file, tree in sorted(media.trees.items()):
        if file == "resources.xml":
            continue
        for element in tree.iter():
            attributes = element.attrib
            for key, section_key, kind in DEFINITION_REFERENCES:
                name = attributes.get(key)
                if name and name not in NAMED_BY_PARTS_NOT_YET_BUILT and \
                        not media.has(name, kind, attributes.get(section_key) or None):
                    errors.append("%s: %s=\"%s\" is not a %s of section %s" % (
                        file, key, name, kind, attributes.get(section_key) or "any"))
            for key in TEXT_KEYS:
                name = attributes.get(key)
                if name and name not in media.texts and name not in NAMED_BY_PARTS_NOT_YET_BUILT:
                    errors.append("%s: %s=\"%s\" is not a text of text.xml" % (file, key, name))
            if file == "hints.xml":
                for key in DEFINITION_KEYS:
                    name = attributes.get(key)
                    if name and name not in media.definitions and name not in NAMED_BY_PARTS_NOT_YET_BUILT:
                        errors.append("hints.xml: %s=\"%s\" is not a definition of dialogs.xml" % (key, name))
                page = attributes.get("helpid")
                if page and not media.has("HELP_CONTENT_" + page, "Image"):
                    errors.append("hints.xml: helpid=\"%s\" has no picture HELP_CONTENT_%s" % (page, page))
    return errors


def check_duplicate_texts(media):
    # A text given twice loses one of its values without a word.
    seen, errors = set(), []
    for element in media.tree_iter("text.xml"):
        name = element.get("id")
        if name and name in seen:
            errors.append('text.xml: "%s" is given more than once' % name)
        seen.add(name)
    return errors


def check_names(media, names, uses=()):
    errors = check_sections(media, uses) + check_duplicate_texts(media)
    for key, where in sorted(names.items()):
        errors += check_code_name(media, key, where)
    errors += check_definitions(media)
    for name in sorted(NAMED_BY_PARTS_NOT_YET_BUILT):
        if name in media.resources or name in media.definitions:
            errors.append("%s is in media.dat now: take it off NAMED_BY_PARTS_NOT_YET_BUILT" % name)
    return errors


# ---------------------------------------------------------------------------
# Placeholders


def frames_of(name, attributes, height):
    if name.startswith("BUTTON_"):
        return 4
    frames = int(attributes.get("nrofframes", "1") or "1")
    return frames if frames > 0 and height % frames == 0 else 1


def check_picture(where, data, frames, fades_out=False):
    from PIL import Image

    try:
        image = Image.open(io.BytesIO(data)).convert("RGBA")
    except Exception as problem:  # the media check reports the format itself
        return ["%s: unreadable picture (%s)" % (where, problem)]
    errors, step = [], image.height // frames
    for frame in range(frames):
        face = image.crop((0, frame * step, image.width, (frame + 1) * step))
        colours = face.getcolors(maxcolors=2)  # None once there are more than two
        visible = face.getchannel("A").getextrema()[1] > 0
        label = where if frames == 1 else "%s frame %d" % (where, frame)
        if not visible and fades_out and frame == frames - 1:
            continue  # an animation may end in nothing
        if not visible:
            errors.append("%s is empty: every pixel is transparent" % label)
        elif colours is not None and len(colours) == 1:
            errors.append("%s is one flat colour, a placeholder" % label)
    return errors


def wav_samples(data):
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        return None
    at, fmt = 12, None
    while at + 8 <= len(data):
        chunk, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        if chunk == b"fmt ":
            fmt = struct.unpack("<HHIIHH", data[at + 8:at + 24])
        elif chunk == b"data" and fmt is not None and fmt[0] == 1 and fmt[5] == 16:
            body = data[at + 8:at + 8 + size]
            count = len(body) // 2
            return [s / 32768.0 for s in struct.unpack("<%dh" % count, body[:count * 2])][::max(fmt[1], 1)]
        at += 8 + size + (size & 1)
    return None


def check_sound(where, data):
    samples = wav_samples(data)
    if samples is None:
        return []  # compressed or odd formats: the media check judges the format
    if not samples:
        return ["%s has no samples" % where]
    peak = max(abs(s) for s in samples)
    errors = []
    if peak < SOUND_QUIETEST_PEAK:
        errors.append("%s is silent (peak %.3f)" % (where, peak))
    if peak > SOUND_PEAK:
        errors.append("%s is too loud (peak %.3f; the house peak is %.2f)" % (where, peak, SOUND_PEAK))
    for end, value in (("starts", samples[0]), ("ends", samples[-1])):
        if abs(value) > CLICK_LEVEL:
            errors.append("%s %s with a click (%.3f of full scale)" % (where, end, value))
    return errors


def check_placeholders(media):
    errors, seen = [], set()
    for name, sections in sorted(media.resources.items()):
        for section, (kind, attributes) in sorted(sections.items()):
            file = attributes.get("file", "").lower()
            if not file or file not in media.members or (file, kind) in seen:
                continue
            seen.add((file, kind))
            where = "%s/%s (%s)" % (section, name, file)
            if kind == "Image" and name not in FLAT_BY_DESIGN:
                data = media.read(file)
                from PIL import Image

                try:
                    height = Image.open(io.BytesIO(data)).height
                except Exception:
                    height = 1
                frames = frames_of(name, attributes, height)
                # a button's last frame is its disabled look; another animation's may be empty
                errors += check_picture(where, data, frames, frames > 1 and not name.startswith("BUTTON_"))
            elif kind == "Sound":
                errors += check_sound(where, media.read(file))
    return errors


# ---------------------------------------------------------------------------
# Self-test


def png(size, colours):
    """A picture of horizontal bands, one a colour (RGBA tuples)."""
    from PIL import Image

    image = Image.new("RGBA", size, (0, 0, 0, 0))
    band = max(size[1] // len(colours), 1)
    for n, colour in enumerate(colours):
        image.paste(colour, (0, n * band, size[0], min((n + 1) * band, size[1])))
    out = io.BytesIO()
    image.save(out, format="PNG")
    return out.getvalue()


def wav(samples):
    data = struct.pack("<%dh" % len(samples), *[round(s * 32767) for s in samples])
    fmt = struct.pack("<HHIIHH", 1, 1, 44100, 88200, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def tone(peak, first=0.0, last=0.0):
    import math

    middle = [peak * math.sin(n / 5.0) * math.sin(math.pi * n / 400) for n in range(1, 400)]
    return [first] + middle + [last]


ART = png((8, 8), [(255, 0, 0, 255), (0, 0, 255, 255)])
GOOD_SOUND = wav(tone(0.8))
GOOD_RESOURCES = [("sounds", "Sound", "SOUND_GOOD", "media/sounds/good.wav", ""),
                  ("game", "Image", "ART", "media/images/art.png", ""),
                  ("game", "Image", "DIE_END_1", "media/images/art.png", ""),
                  ("game", "Font", "FONT_X", "media/images/art.png", "")]
GOOD_FILES = {"media/sounds/good.wav": GOOD_SOUND, "media/images/art.png": ART}
GOOD_DIALOGS = ('<root><Node id="dialogs"><Dialog id="DIALOG_OK"><Label name="LABEL_OK" font="FONT_X" '
                'section="game" textid="TEXT_OK"/></Dialog></Node></root>')
GOOD_TEXTS = '<texts><Text id="TEXT_OK" value="ok"/><Text id="TEXT_FORMAT_1" value="%d"/></texts>'
GOOD_CODE = ('// "SOUND_IN_A_COMMENT" is not read\n'
             'Play("SOUND_GOOD"); Show("ART", \'"\'); Text("TEXT_OK"); Open("DIALOG_OK");\n'
             'Find("LABEL_OK"); Text("TEXT_FORMAT_" + n); Build("SPRITE_FLAG");\n')


def media_of(resources=(), files=None, dialogs=GOOD_DIALOGS, texts=GOOD_TEXTS, hints=None):
    sections = {}
    for section, kind, name, file, extra in list(GOOD_RESOURCES) + list(resources):
        sections.setdefault(section, []).append('<%s id="%s" file="%s"%s/>' % (kind, name, file, extra))
    xml = "<resources><Vector id=\"Sections\">%s</Vector></resources>" % "".join(
        '<Section name="%s">%s</Section>' % (name, "".join(nodes)) for name, nodes in sections.items())
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as archive:
        for name, data in dict(GOOD_FILES, **(files or {})).items():
            archive.writestr(name, data)
        archive.writestr(PROPERTY_FOLDER + "resources.xml", xml)
        archive.writestr(PROPERTY_FOLDER + "dialogs.xml", dialogs)
        archive.writestr(PROPERTY_FOLDER + "text.xml", texts)
        if hints:
            archive.writestr(PROPERTY_FOLDER + "hints.xml", hints)
    return Media(out.getvalue())


def names_in(code):
    names = {}
    for value, prefix in literals(code):
        if re.fullmatch(r"[A-Z][A-Z0-9_]{2,}", value):
            names.setdefault(value + "*" if prefix or value.endswith("_") else value, "game/x.cpp")
    return names


def selftest():
    failures = []

    def expect(title, errors, expected):
        if expected is None and errors:
            failures.append("%s: unexpected %s" % (title, errors))
        if expected is not None and not any(expected in e for e in errors):
            failures.append("%s: expected a report with %r, got %s" % (title, expected, errors))

    name_cases = [
        ("a good game", "", {}, None),
        ("a sound the code plays and media lacks", 'Play("SOUND_MISSING");', {}, "SOUND_MISSING"),
        ("a sound id that is a picture", 'Play("SOUND_ART");',
         {"resources": [("game", "Image", "SOUND_ART", "media/images/art.png", "")]}, "as a Sound"),
        ("a picture the code shows and media lacks", 'Show("PATH_DOT");', {}, "PATH_DOT"),
        ("a text the code reads and text.xml lacks", 'Text("TEXT_GONE");', {}, "TEXT_GONE"),
        ("a dialog the code opens that has no definition", 'Open("DIALOG_GONE");', {}, "DIALOG_GONE"),
        ("a family with a member missing", 'Show("DIE_END_" + n);', {}, "DIE_END_2"),
        ("a prefix nothing starts with", 'Show("NOWHERE_" + n);', {}, "NOWHERE_"),
        ("a font of the wrong section", "",
         {"dialogs": '<root><Label name="L" font="FONT_X" section="other"/></root>'}, "FONT_X"),
        ("a click sound media lacks", "",
         {"dialogs": '<root><Button name="B" clicksound="SOUND_NONE" soundsection="sounds"/></root>'},
         "SOUND_NONE"),
        ("a tooltip text.xml lacks", "", {"dialogs": '<root><Button name="B" tooltip="TEXT_NONE"/></root>'},
         "TEXT_NONE"),
        ("a hint for a dialog with no definition", "",
         {"hints": '<hints><Hint dialog="DIALOG_NONE" textid="TEXT_OK" helpid="0"/></hints>'}, "DIALOG_NONE"),
        ("a hint pointing at a help page with no picture", "",
         {"hints": '<hints><Hint scene="DIALOG_OK" textid="TEXT_OK" helpid="7"/></hints>'}, "HELP_CONTENT_7"),
        ("a text given twice", "",
         {"texts": '<texts><Text id="TEXT_OK" value="ok"/><Text id="TEXT_OK" value="yes"/></texts>'},
         '"TEXT_OK" is given more than once'),
        ("an id of a dialog not yet written", 'Open("DIALOG_LATER");', {}, None),
        ("an id still listed as not yet built once it is in media.dat", "",
         {"resources": [("sounds", "Sound", "SOUND_LATER", "media/sounds/good.wav", "")]},
         "take it off NAMED_BY_PARTS_NOT_YET_BUILT"),
    ]
    listed = set(NAMED_BY_PARTS_NOT_YET_BUILT)
    NAMED_BY_PARTS_NOT_YET_BUILT.update({"DIALOG_LATER", "SOUND_LATER"})
    for title, code, media_args, expected in name_cases:
        media = media_of(**media_args)
        expect(title, check_names(media, names_in(GOOD_CODE + code)), expected)
    NAMED_BY_PARTS_NOT_YET_BUILT.intersection_update(listed)

    # a sound fetched from a section that does not hold it, through the file's constant,
    # and a picture through another class's constant; the right sections pass
    section_cases = [
        ("a sound of the wrong section", 'constexpr const char* kSounds = "default";\n'
         'new ModifierSound("SOUND_GOOD", kSounds, true);', {}, "fetches SOUND_GOOD from section default"),
        ("a picture through another class's section", 'GetResource(Board::kSection, "ART")',
         {"game/Board.h": 'static constexpr const char* kSection = "other";'}, "fetches ART from section other"),
        ("fetches from the right sections", 'PlayGameSound("SOUND_GOOD"); GetResource("game", "ART")', {}, None),
    ]
    for title, code, others, expected in section_cases:
        with tempfile.TemporaryDirectory() as folder:
            for name, text in dict(others, **{"game/x.cpp": code}).items():
                os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
                with open(os.path.join(folder, name), "w") as out:
                    out.write(text)
            expect(title, check_names(media_of(), {}, section_uses(folder)), expected)

    picture_cases = [
        ("a flat picture", png((8, 8), [(10, 20, 30, 255)]), "", "one flat colour"),
        ("an empty picture", png((8, 8), [(0, 0, 0, 0)]), "", "empty"),
        ("a flat frame among drawn ones", png((8, 16), [(255, 0, 0, 255), (0, 255, 0, 255),
                                                        (9, 9, 9, 255), (9, 9, 9, 255)]),
         ' nrofframes="2"', "frame 1 is one flat colour"),
        ("a blank button state", png((8, 16), [(255, 0, 0, 255), (0, 255, 0, 255), (1, 2, 3, 255),
                                               (4, 5, 6, 255), (7, 8, 9, 255), (1, 1, 1, 255),
                                               (0, 0, 0, 0), (0, 0, 0, 0)]), "", "frame 3 is empty"),
        ("a drawn picture with frames", png((8, 16), [(255, 0, 0, 255), (0, 255, 0, 255),
                                                      (0, 0, 255, 255), (255, 255, 0, 255)]),
         ' nrofframes="2"', None),
    ]
    for title, data, extra, expected in picture_cases:
        name = "BUTTON_CASE" if "button" in title else "CASE"
        media = media_of(resources=[("game", "Image", name, "media/images/case.png", extra)],
                         files={"media/images/case.png": data})
        expect(title, check_placeholders(media), expected)
    flat_tile = media_of(resources=[("dialogs", "Image", "FRAME_CENTER", "media/images/case.png", "")],
                         files={"media/images/case.png": png((8, 8), [(1, 2, 3, 255)])})
    expect("the paper's flat centre tile", check_placeholders(flat_tile), None)

    sound_cases = [
        ("a silent sound", wav([0.0] * 100), "silent"),
        ("a clipping sound", wav(tone(1.0)), "too loud"),
        ("a sound that starts with a click", wav(tone(0.8, first=0.5)), "starts with a click"),
        ("a sound that ends with a click", wav(tone(0.8, last=-0.3)), "ends with a click"),
        ("a sound without samples", wav([]), "no samples"),
    ]
    for title, data, expected in sound_cases:
        media = media_of(resources=[("sounds", "Sound", "SOUND_CASE", "media/sounds/case.wav", "")],
                         files={"media/sounds/case.wav": data})
        expect(title, check_placeholders(media), expected)
    return failures


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "names":
        with open(sys.argv[2], "rb") as archive:
            errors = check_names(Media(archive.read()), code_names(sys.argv[3]), section_uses(sys.argv[3]))
    elif len(sys.argv) == 3 and sys.argv[1] == "placeholders":
        with open(sys.argv[2], "rb") as archive:
            errors = check_placeholders(Media(archive.read()))
    elif len(sys.argv) == 2 and sys.argv[1] == "selftest":
        errors = selftest()
    else:
        sys.exit(__doc__)
    for error in errors:
        print(error)
    sys.exit(1 if errors else 0)


main()
