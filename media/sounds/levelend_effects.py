"""The sounds of the level end, synthesised: a bright fanfare when the player still had
lives, a falling phrase when they were used up, and the short tick of a count."""

import audio


def game_won():
    # a rising major arpeggio on brass, landing on a held chord with a bell on top
    track = audio.silence(0.05)
    for n, frequency in enumerate((523.3, 659.3, 784.0)):
        track = audio.place(track, 0.7 * audio.brass(frequency, 0.16), n * 0.11)
    for frequency in (523.3, 659.3, 784.0, 1046.5):
        track = audio.place(track, 0.45 * audio.brass(frequency, 0.7), 0.33)
    track = audio.place(track, 0.5 * audio.bell(2093.0, 0.8), 0.33)
    return audio.echo(track, 0.12, 0.18, 2)


def game_over():
    # three falling plucks and a low, soft minor close: a sigh, not an alarm
    track = audio.silence(0.05)
    for n, frequency in enumerate((659.3, 587.3, 523.3)):
        track = audio.place(track, 0.8 * audio.pluck(frequency, 0.3), n * 0.2)
    for frequency in (440.0, 523.3, 659.3):
        track = audio.place(track, 0.4 * audio.marimba(frequency / 2, 0.9), 0.6)
    return audio.lowpass(track, 3500)


def score_tick():
    # a tiny high marimba tap, short enough to repeat every few frames
    return audio.lowpass(audio.marimba(1568.0, 0.05), 7000)


audio.main({
    "media/sounds/game_won.wav": game_won,
    "media/sounds/game_over.wav": game_over,
    "media/sounds/score_tick.wav": score_tick,
})
