"""Renders a tune written as notes into a WAV sound with the instruments of audio.py.

    notes.py <tune.notes> (--list | <output folder>)

The tune "x.notes" becomes "media/sounds/x.wav". The note text, one statement a line,
"#" starting a comment:

    tempo 120                 beats (quarter notes) a minute
    voice bell 0.8            starts a voice: instrument and level; notes follow
    C5/8 E5/8 G5/4. r/4 C5+E5+G5/2

A note is a pitch (letter, optional # or b, octave; A4 = 440 Hz), or several joined by
"+" as a chord, or "r" for a rest, then "/" and the length as a fraction of a whole note
(1, 2, 4, 8, 16), with "." for a dotted length. Voices all start at the beginning.
"""

import os
import sys

import audio

STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def frequency(pitch):
    letter, rest = pitch[0].upper(), pitch[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    semitones = STEPS[letter] + shift + 12 * (int(rest) - 4)
    return 440.0 * 2 ** (semitones / 12)


def parse(text):
    tempo, voices = 120.0, []
    for number, line in enumerate(text.splitlines(), 1):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        try:
            if words[0] == "tempo":
                tempo = float(words[1])
            elif words[0] == "voice":
                voices.append((audio.INSTRUMENTS[words[1]], float(words[2]) if len(words) > 2 else 1.0, []))
            else:
                for word in words:
                    pitches, length = word.split("/")
                    beats = 4.0 / int(length.rstrip("."))
                    if length.endswith("."):
                        beats *= 1.5
                    voices[-1][2].append(([] if pitches == "r" else [frequency(p) for p in pitches.split("+")],
                                          beats))
        except (KeyError, IndexError, ValueError) as error:
            sys.exit("line %d: cannot read %r (%s)" % (number, line.strip(), error))
    return tempo, voices


def render(text):
    tempo, voices = parse(text)
    beat = 60.0 / tempo
    track = audio.silence(0.05)
    for instrument, level, notes in voices:
        time = 0.0
        for frequencies, beats in notes:
            for f in frequencies:
                track = audio.place(track, level * instrument(f, beats * beat), time)
            time += beats * beat
    return track


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    member = "media/sounds/%s.wav" % os.path.splitext(os.path.basename(sys.argv[1]))[0]
    if sys.argv[2] == "--list":
        print(member)
        return
    with open(sys.argv[1], encoding="utf-8") as tune:
        audio.write_wav(sys.argv[2], member, render(tune.read()))


if __name__ == "__main__":
    main()
