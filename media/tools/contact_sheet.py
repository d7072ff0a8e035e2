"""Lays every picture of the built media tree on one PNG, by resource section, each with
the resource names that use it, after previews of pictures put together as the game
shows them, so that the whole look can be reviewed at a glance.

    contact_sheet.py <media folder> <resources.xml> <output.png>

The media folder is the staged tree whose members are "media/images/...".
"""

import os
import sys
import xml.etree.ElementTree as ElementTree

from PIL import Image, ImageDraw, ImageFont

SHEET_WIDTH = 1500
PAD = 14
CAPTION = 16
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
BACKDROP = (38, 44, 62, 255)
CHECKS = ((70, 78, 100, 255), (84, 92, 116, 255))


def names_by_file(resources):
    names = {}
    for section in ElementTree.parse(resources).getroot().iter("Section"):
        for node in section:
            # a mask font's picture is its mask
            for member in {node.get(key, "").lower() for key in ("file", "mask")} - {""}:
                names.setdefault(member, []).append((node.get("id", "?"), section.get("name")))
    return names


def checker(size, square=8):
    tile = Image.new("RGBA", size, CHECKS[0])
    draw = ImageDraw.Draw(tile)
    for y in range(0, size[1], square):
        for x in range(0, size[0], square):
            if (x // square + y // square) % 2:
                draw.rectangle((x, y, x + square - 1, y + square - 1), fill=CHECKS[1])
    return tile


def nine_slice(root, width, height, corners=None):
    """A dialog frame painted from the nine frame pieces, as the dialog painter tiles them;
    `corners` replaces pieces by number with other pictures (the hint box's arrows)."""
    pieces = [Image.open(os.path.join(root, "media/images/frame_%s.png" % name)).convert("RGBA")
              for name in ("topleft", "top", "topright", "left", "center", "right",
                           "bottomleft", "bottom", "bottomright")]
    for index, name in (corners or {}).items():
        pieces[index] = Image.open(os.path.join(root, "media/images", name)).convert("RGBA")
    dialog = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    left, top, right, bottom = pieces[3].width, pieces[1].height, pieces[5].width, pieces[7].height

    def tile(piece, x0, y0, w, h):
        region = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        for y in range(0, h, piece.height):
            for x in range(0, w, piece.width):
                region.paste(piece, (x, y))
        dialog.paste(region, (x0, y0))

    tile(pieces[4], left, top, width - left - right, height - top - bottom)
    tile(pieces[1], pieces[0].width, 0, width - pieces[0].width - pieces[2].width, top)
    tile(pieces[7], pieces[6].width, height - bottom, width - pieces[6].width - pieces[8].width, bottom)
    tile(pieces[3], 0, pieces[0].height, left, height - pieces[0].height - pieces[6].height)
    tile(pieces[5], width - right, pieces[2].height, right, height - pieces[2].height - pieces[8].height)
    for piece, x, y in ((pieces[0], 0, 0), (pieces[2], width - pieces[2].width, 0),
                        (pieces[6], 0, height - pieces[6].height),
                        (pieces[8], width - pieces[8].width, height - pieces[8].height)):
        dialog.paste(piece, (x, y))
    return dialog


def title_mock(root):
    """The title screen as it stands once loading is two thirds done."""
    def picture(name):
        return Image.open(os.path.join(root, "media/images", name)).convert("RGBA")

    screen = picture("title_background.png")
    trough, bar, start = picture("loading_trough.png"), picture("loading_bar.png"), picture("button_start.png")
    x, y = (screen.width - trough.width) // 2, 428
    screen.alpha_composite(trough, (x, y))
    screen.alpha_composite(bar.crop((0, 0, bar.width * 2 // 3, bar.height)), (x + 6, y + 6))
    frame = start.crop((0, 0, start.width, start.height // 4))
    screen.alpha_composite(frame, ((screen.width - frame.width) // 2, 318))
    dialog = nine_slice(root, 224, 144)
    screen.alpha_composite(dialog, (16, 16))
    return screen


def dialog_mock(root):
    """A framed dialog over the game area with the category badges and the buttons."""
    def picture(name):
        return Image.open(os.path.join(root, "media/images", name)).convert("RGBA")

    screen = picture("title_background.png").crop((70, 40, 570, 440))
    shade = Image.new("RGBA", screen.size, (29, 37, 64, 140))  # the darkened game behind a dialog
    screen.alpha_composite(shade)
    dialog = nine_slice(root, 400, 240)
    paper = picture("frame_background.png").crop((50, 80, 50 + 400 - 24, 80 + 240 - 24))
    dialog.alpha_composite(paper, (12, 12))
    dialog.alpha_composite(nine_slice(root, 400, 240))
    for category in range(6):
        dialog.alpha_composite(picture("category_symbol_%d.png" % category), (22 + category * 60, 40))
    large, small = picture("button_large.png"), picture("button_small.png")
    dialog.alpha_composite(large.crop((0, 0, large.width, large.height // 4)), (16, 150))
    dialog.alpha_composite(large.crop((0, large.height // 4, large.width, large.height // 2)), (204, 150))
    dialog.alpha_composite(small.crop((0, small.height * 3 // 4, small.width, small.height)), (140, 110))
    screen.alpha_composite(dialog, (50, 80))
    screen.alpha_composite(picture("speaker_off.png"), (440, 12))
    return screen


def board_mock(root, base, pieces):
    """The board in the window: `base` under the rim, with the spaces `pieces` maps to a
    picture cut from that picture by the board map, as the board view cuts them."""
    def picture(name):
        return Image.open(os.path.join(root, "media/images", name)).convert("RGBA")

    board_map = picture("board_map.png")
    reds, alphas = board_map.getchannel("R"), board_map.getchannel("A")
    board = picture(base)
    for name, spaces in pieces.items():
        mask = Image.eval(reds, lambda red: 255 if red in spaces else 0)
        mask = Image.composite(alphas, Image.new("L", mask.size, 0), mask)
        board.paste(picture(name), (0, 0), mask)
    board.alpha_composite(picture("board_edges.png"))
    screen = Image.new("RGBA", (640, 480), (27, 43, 87, 255))
    screen.alpha_composite(board)
    return screen


def helper_mock(root):
    """The pause screen's veil, with a hint box pointing at each corner's neighbour."""
    def picture(name):
        return Image.open(os.path.join(root, "media/images", name)).convert("RGBA")

    screen = picture("title_background.png").crop((70, 40, 570, 440))
    screen.alpha_composite(picture("pause_layer.png"))
    for n, (corner, name) in enumerate(((0, "topleft"), (2, "topright"), (6, "bottomleft"),
                                        (8, "bottomright"))):
        box = nine_slice(root, 176, 96, {corner: "hint_corner_%s.png" % name})
        screen.alpha_composite(box, (24 + (n % 2) * 276, 24 + (n // 2) * 260))
    switch = picture("hint_switch.png")
    for frame in range(8):
        face = switch.crop((0, frame * switch.height // 8, switch.width, (frame + 1) * switch.height // 8))
        screen.alpha_composite(face, (60 + frame * 30, 60))
    return screen


def previews(root):
    shown = []
    hub_and_spokes = {73} | set(range(42, 73, 6)) | set(range(41, 73, 6))
    for caption, mock in (("preview: title screen with a dialog frame of 224 x 144", title_mock),
                          ("preview: a dialog over the darkened game, buttons normal, hover, disabled",
                           dialog_mock),
                          ("preview: the board in the window, the spaces a roll of 4 from space 6 reaches highlighted",
                           lambda root: board_mock(root, "board.png", {"board_highlight.png": {2, 10, 40}})),
                          ("preview: the board building up, the hub and the spokes' inner spaces in place",
                           lambda root: board_mock(root, "board_empty.png", {"board.png": hub_and_spokes})),
                          ("preview: the pause veil, hint boxes by arrow corner, the check box's frames",
                           helper_mock)):
        try:
            shown.append((caption, mock(root)))
        except OSError:
            pass
    return shown


def gather(root, resources):
    """The pictures by the section of their first resource, each with its caption."""
    names, groups = names_by_file(resources), {}
    for folder, _, files in os.walk(os.path.join(root, "media")):
        for file in files:
            if file.lower().endswith((".png", ".jpg", ".jpeg")):
                path = os.path.join(folder, file)
                member = os.path.relpath(path, root).replace(os.sep, "/").lower()
                used = names.get(member, [(member, "named by nothing")])
                caption = ", ".join(name for name, _ in used)
                groups.setdefault(used[0][1], []).append((caption, Image.open(path).convert("RGBA")))
    return groups


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    root, resources, output = sys.argv[1:]
    groups = gather(root, resources)
    sections = [section.get("name") for section in ElementTree.parse(resources).getroot().iter("Section")]
    order = [("previews", previews(root))] + [
        (section, sorted(groups[section], key=lambda item: (-item[1].height, item[0])))
        for section in sorted(groups, key=lambda name: sections.index(name) if name in sections else len(sections))]
    font, heading = ImageFont.truetype(FONT, 12), ImageFont.truetype(FONT_BOLD, 18)

    # one band a section; in it, tallest first, left to right, a new row when one is full
    placed, texts, y = [], [], PAD
    for section, pictures in order:
        if not pictures:
            continue
        texts.append((PAD, y, section, heading))
        x, y, row_height = PAD, y + 28, 0
        for caption, image in pictures:
            width = max(image.width, int(font.getlength(caption)))
            if x + width > SHEET_WIDTH - PAD and x > PAD:
                x, y, row_height = PAD, y + row_height + PAD, 0
            placed.append((x, y, image))
            texts.append((x, y + image.height + 2, caption, font))
            x += width + PAD
            row_height = max(row_height, image.height + CAPTION)
        y += row_height + 2 * PAD
    sheet = Image.new("RGBA", (SHEET_WIDTH, y), BACKDROP)
    draw = ImageDraw.Draw(sheet)
    for x, y, image in placed:
        sheet.alpha_composite(checker(image.size), (x, y))
        sheet.alpha_composite(image, (x, y))
    for x, y, text, face in texts:
        draw.text((x, y), text, font=face, fill=(235, 238, 245, 255))
    sheet.convert("RGB").save(output, optimize=False)


main()
