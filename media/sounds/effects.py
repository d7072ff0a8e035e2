"""The game's sound effects, synthesised: the button click, a dialog opening and closing,
the right and the wrong answer, the throw of the die, the wedge flying into the middle,
and the board appearing and building up space by space."""

import numpy as np

import audio


def click():
    # a soft wooden tick: a short high knock over a small body
    knock = audio.tone(1900, 0.05, ((1, 1.0), (2.7, 0.3))) * audio.envelope(int(0.05 * audio.RATE), 0.0005, 0.006)
    body = audio.tone(640, 0.06) * audio.envelope(int(0.06 * audio.RATE), 0.001, 0.012)
    tap = audio.highpass(audio.noise(0.01, seed=1), 3000) * audio.envelope(int(0.01 * audio.RATE), 0.0002, 0.002)
    return audio.place(knock + 0.6 * body[: len(knock)], 0.4 * tap, 0)


def right_answer():
    # two bright chimes a fourth apart, with a little sparkle on top
    track = audio.silence(0.05)
    track = audio.place(track, audio.bell(1046.5, 0.12), 0.0)
    track = audio.place(track, audio.bell(1396.9, 0.4), 0.09)
    sparkle = audio.tone(4186, 0.3, ((1, 1.0),)) * audio.envelope(int(0.3 * audio.RATE), 0.002, 0.06)
    track = audio.place(track, 0.12 * sparkle, 0.1)
    return audio.echo(track, 0.11, 0.25, 2)


def wrong_answer():
    # a low soft buzz that sags a semitone, twice
    track = audio.silence(0.05)
    for start, frequency in ((0.0, 233.1), (0.2, 207.7)):
        length = 0.18 if start == 0 else 0.36
        note = audio.tone(frequency, length, tuple((n, 0.9 / n) for n in (1, 3, 5, 7)), vibrato=0.01,
                          glide=0.94)
        note = audio.lowpass(note, 900) * audio.envelope(len(note), 0.01, 0.25, 0.4, 0.06)
        track = audio.place(track, note, start)
    return track


def die_throw():
    # the die rattles in the hand and tumbles to a stop: knocks closing up and fading
    rng = np.random.default_rng(6)
    track = audio.silence(0.05)
    time, gap, level = 0.0, 0.11, 1.0
    for hit in range(11):
        pitch = rng.uniform(700, 1500)
        length = 0.045
        knock = audio.tone(pitch, length, ((1, 1.0), (1.7, 0.5), (2.9, 0.2)))
        knock = knock * audio.envelope(len(knock), 0.0005, 0.009)
        grit = audio.highpass(audio.noise(length, seed=10 + hit), 2500) * audio.envelope(len(knock), 0.0003, 0.004)
        track = audio.place(track, level * (knock + 0.5 * grit), time)
        time += gap * rng.uniform(0.8, 1.2)
        gap *= 0.82
        level *= 0.86
    return track


def wedge_fly():
    # a rising swish of filtered noise with a glitter of high notes
    length = 0.9
    track = 0.8 * audio.swish(length, 3, 400, 5000)
    for n, frequency in enumerate((2093, 2637, 3136, 3520, 4186, 5274)):
        ping = audio.tone(frequency, 0.25) * audio.envelope(int(0.25 * audio.RATE), 0.002, 0.05)
        track = audio.place(track, 0.25 * ping, 0.12 + n * 0.11)
    return track


def dialog_slide(rising):
    # a soft airy glide, up as a dialog opens and down as it closes
    length = 0.22
    start, glide = (520.0, 1.6) if rising else (830.0, 1 / 1.6)
    sweep = audio.tone(start, length, ((1, 1.0), (2, 0.3)), glide=glide)
    air = audio.lowpass(audio.noise(length, seed=4 if rising else 5), 2500)
    shape = np.sin(np.linspace(0, np.pi, len(sweep))) ** 1.5
    return (sweep + 0.25 * air) * shape


def board_appear():
    # a soft low bloom as the empty board opens out from the hub
    length = 0.4
    swell = audio.tone(196, length, ((1, 1.0), (2, 0.4), (3, 0.15)), glide=1.5)
    air = audio.lowpass(audio.noise(length, seed=8), 1800)
    return (swell + 0.3 * air) * audio.envelope(len(swell), 0.03, 0.3)


def board_buildup():
    # the spaces dropping into place: a quick run of wooden taps rising up a scale
    track = audio.silence(0.05)
    for n, frequency in enumerate((523.3, 587.3, 659.3, 784.0, 880.0, 1046.5, 1174.7, 1318.5, 1568.0, 1760.0)):
        tap = audio.marimba(frequency, 0.12)
        track = audio.place(track, (0.5 + 0.05 * n) * tap, n * 0.05)
    return track


def flag_show():
    # the flags popping up around the board: two soft fluttering plucks
    track = audio.silence(0.05)
    for n, frequency in enumerate((880.0, 1318.5)):
        flutter = audio.lowpass(audio.noise(0.08, seed=20 + n), 3000) * audio.envelope(int(0.08 * audio.RATE), 0.002, 0.02)
        track = audio.place(track, 0.6 * audio.pluck(frequency, 0.16), n * 0.07)
        track = audio.place(track, 0.2 * flutter, n * 0.07)
    return track


def life_pop(step):
    # a player's lives popping in one after another, each a marimba note higher
    frequency = (659.3, 784.0, 880.0, 1046.5, 1174.7)[step]
    return audio.marimba(frequency, 0.14)


def lose_life():
    # a life going out: a soft falling blip
    note = audio.tone(880.0, 0.28, ((1, 1.0), (2, 0.25)), glide=0.5)
    return note * audio.envelope(len(note), 0.004, 0.12)


audio.main({
    "media/sounds/click.wav": click,
    "media/sounds/dialog_show.wav": lambda: dialog_slide(True),
    "media/sounds/dialog_hide.wav": lambda: dialog_slide(False),
    "media/sounds/right_answer.wav": right_answer,
    "media/sounds/wrong_answer.wav": wrong_answer,
    "media/sounds/die_throw.wav": die_throw,
    "media/sounds/wedge_fly.wav": wedge_fly,
    "media/sounds/board_appear.wav": board_appear,
    "media/sounds/board_buildup.wav": board_buildup,
    "media/sounds/flag_show.wav": flag_show,
    "media/sounds/life_1.wav": lambda: life_pop(0),
    "media/sounds/life_2.wav": lambda: life_pop(1),
    "media/sounds/life_3.wav": lambda: life_pop(2),
    "media/sounds/life_4.wav": lambda: life_pop(3),
    "media/sounds/life_5.wav": lambda: life_pop(4),
    "media/sounds/lose_life.wav": lose_life,
})
