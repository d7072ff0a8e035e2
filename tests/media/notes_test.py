"""The note renderer reads tunes as written: pitches, lengths, chords, rests, voices.

    notes_test.py <media source folder>
"""

import sys
import unittest

sys.path.insert(0, sys.argv.pop(1) + "/sounds")
import audio  # noqa: E402
import notes  # noqa: E402


class NotesTest(unittest.TestCase):
    def test_pitches_follow_equal_temperament_from_a440(self):
        for pitch, hertz in (("A4", 440.0), ("A5", 880.0), ("C4", 261.626), ("C#4", 277.183),
                             ("Db4", 277.183), ("Bb3", 233.082), ("G2", 97.999)):
            self.assertAlmostEqual(notes.frequency(pitch), hertz, places=2, msg=pitch)

    def test_lengths_chords_rests_and_dots(self):
        tempo, voices = notes.parse("tempo 90\nvoice bell 0.5\nC5/4 r/8 C5+E5+G5/2. # a comment\n"
                                    "voice pluck\nA4/16\n")
        self.assertEqual(tempo, 90)
        self.assertEqual(len(voices), 2)
        instrument, level, melody = voices[0]
        self.assertIs(instrument, audio.bell)
        self.assertEqual(level, 0.5)
        self.assertEqual([len(chord) for chord, _ in melody], [1, 0, 3])
        self.assertEqual([beats for _, beats in melody], [1.0, 0.5, 3.0])
        self.assertEqual(voices[1][1], 1.0)
        self.assertEqual(voices[1][2], [([440.0], 0.25)])

    def test_voices_start_together_and_the_tune_lasts_its_longest_voice(self):
        # two beats at 120 a minute are one second; a plucked note rings 0.15 s past its end
        sound = notes.render("tempo 120\nvoice pluck\nr/4 A4/4\nvoice pluck\nA4/4\n")
        self.assertAlmostEqual(len(sound) / audio.RATE, 1.15, places=2)

    def test_a_line_it_cannot_read_stops_the_build(self):
        for text in ("voice kazoo\n", "voice bell\nH4/4\n", "voice bell\nC4/3x\n", "C4/4\n"):
            with self.assertRaises(SystemExit, msg=text):
                notes.parse(text)


unittest.main()
