"""The sounds of the question box, synthesised: the box flying in (brighter when a wedge
is at stake), the clock running out, a missed wedge, the right answer shown after a
wrong one, the time-out, and the four rising tiers of the score floater."""

import audio


def question_show(wedge):
    # an airy rising swish, with a bell on top when a wedge can be won
    length = 0.3
    swish = audio.lowpass(audio.highpass(audio.noise(length, seed=7), 900), 4200)
    swish = swish * audio.envelope(len(swish), 0.12, 0.18)
    track = audio.place(audio.silence(0.05), 0.35 * swish, 0.0)
    track = audio.place(track, 0.7 * audio.marimba(659.3, 0.15), 0.12)
    if wedge:
        track = audio.place(track, 0.6 * audio.bell(1318.5, 0.3), 0.2)
    return track


def running_out():
    # a dry clock tick, a little lower than the button's click
    tick = audio.tone(1400, 0.04, ((1, 1.0), (2.3, 0.4))) * audio.envelope(int(0.04 * audio.RATE), 0.0005, 0.008)
    tock = audio.tone(520, 0.05) * audio.envelope(int(0.05 * audio.RATE), 0.001, 0.012)
    return audio.place(tick, 0.5 * tock[: len(tick)], 0)


def wrong_wedge():
    # the wrong answer's sag, slower, with a low bell for the wedge that got away
    track = audio.silence(0.05)
    for start, frequency in ((0.0, 220.0), (0.22, 196.0), (0.44, 174.6)):
        note = audio.tone(frequency, 0.22, tuple((n, 0.9 / n) for n in (1, 3, 5)), glide=0.95)
        note = audio.lowpass(note, 800) * audio.envelope(len(note), 0.01, 0.2, 0.4, 0.05)
        track = audio.place(track, note, start)
    return audio.place(track, 0.5 * audio.bell(293.7, 0.5), 0.5)


def wrong_correct():
    # one soft marimba note: this one would have been right
    return audio.place(audio.silence(0.05), audio.marimba(587.3, 0.3), 0.0)


def time_out():
    # two falling bell notes, the time is up
    track = audio.silence(0.05)
    track = audio.place(track, audio.bell(784.0, 0.15), 0.0)
    return audio.place(track, audio.bell(523.3, 0.4), 0.15)


def bonus(tier):
    # a quick arpeggio that climbs one note further for each tier
    notes = (523.3, 659.3, 784.0, 1046.5, 1318.5)[: tier + 1]
    track = audio.silence(0.05)
    for n, frequency in enumerate(notes):
        track = audio.place(track, 0.8 * audio.pluck(frequency, 0.12 if n < len(notes) - 1 else 0.3), n * 0.07)
    return audio.echo(track, 0.1, 0.2, 2)


audio.main({
    "media/sounds/question_show.wav": lambda: question_show(False),
    "media/sounds/question_show_wedge.wav": lambda: question_show(True),
    "media/sounds/question_runningout.wav": running_out,
    "media/sounds/question_wrong_wedge.wav": wrong_wedge,
    "media/sounds/question_wrong_correct.wav": wrong_correct,
    "media/sounds/question_timeout.wav": time_out,
    **{"media/sounds/question_bonus_%d.wav" % tier: (lambda tier=tier: bonus(tier)) for tier in range(1, 5)},
})
