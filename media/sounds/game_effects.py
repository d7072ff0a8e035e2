"""The sounds of a turn on the game screen, synthesised: the game and each turn starting,
the die's roll prompt and its result, the token setting off and landing (on a plain
space, a wedge space or the hub, a roll-again space), and the sixth step of a path
(steps one to five are the lives' notes of effects.py, and this one goes on up their
scale)."""

import audio


def knock(frequency, length, seed, decay=0.012):
    # a wooden knock: a short pitched body with a touch of grit on its attack
    body = audio.tone(frequency, length, ((1, 1.0), (1.6, 0.4), (2.7, 0.15)))
    body = body * audio.envelope(len(body), 0.0006, decay)
    grit = audio.highpass(audio.noise(length, seed), 2500) * audio.envelope(len(body), 0.0003, 0.003)
    return body + 0.35 * grit


def game_start():
    # a bright little fanfare: a rising arpeggio of plucks, closed by a bell
    track = audio.silence(0.05)
    for n, frequency in enumerate((523.3, 659.3, 784.0)):
        track = audio.place(track, 0.7 * audio.pluck(frequency, 0.1), n * 0.09)
    track = audio.place(track, 0.8 * audio.bell(1046.5, 0.45), 0.27)
    track = audio.place(track, 0.35 * audio.bell(1568.0, 0.35), 0.29)
    return audio.echo(track, 0.12, 0.18, 2)


def turn_start():
    # the next player's call: two soft bell notes, up a fifth
    track = audio.silence(0.05)
    track = audio.place(track, 0.8 * audio.bell(784.0, 0.12), 0.0)
    track = audio.place(track, 0.8 * audio.bell(1174.7, 0.3), 0.11)
    return audio.lowpass(track, 6000)


def roll_show():
    # the die asking to be thrown: a rounded pop that bounces up
    pop = audio.tone(330.0, 0.16, ((1, 1.0), (2, 0.3)), glide=2.2)
    pop = pop * audio.envelope(len(pop), 0.004, 0.05)
    track = audio.place(audio.silence(0.05), pop, 0.0)
    return audio.place(track, 0.55 * audio.marimba(1046.5, 0.1), 0.08)


def roll_die():
    # the die coming to rest on its number: a firm clack and a clear note
    track = audio.place(audio.silence(0.05), knock(1150.0, 0.05, seed=31), 0.0)
    track = audio.place(track, 0.5 * knock(900.0, 0.04, seed=32), 0.045)
    return audio.place(track, 0.7 * audio.marimba(1568.0, 0.2), 0.05)


def token_move():
    # the token lifting off: a short airy slide up with a soft pluck
    track = 0.7 * audio.swish(0.26, 33, 700, 3500)
    return audio.place(track, 0.5 * audio.pluck(880.0, 0.08), 0.02)


def token_placed():
    # the token set down on a space: a soft low wooden tap
    tap = knock(420.0, 0.09, seed=34, decay=0.02)
    return audio.place(audio.silence(0.04), audio.lowpass(tap, 3000), 0.0)


def position_wedge():
    # landing where a wedge can be won: a warm bell chord that rings a moment
    track = audio.silence(0.05)
    track = audio.place(track, 0.5 * knock(420.0, 0.09, seed=35, decay=0.02), 0.0)
    for n, frequency in enumerate((659.3, 830.6, 987.8)):
        track = audio.place(track, 0.6 * audio.bell(frequency, 0.5), 0.03 + n * 0.04)
    return audio.lowpass(track, 5000)


def roll_again():
    # landing on a roll-again space: a little rattle and three quick notes skipping up
    track = audio.silence(0.05)
    for hit, (start, pitch) in enumerate(((0.0, 1200.0), (0.05, 950.0), (0.09, 1350.0))):
        track = audio.place(track, 0.5 * knock(pitch, 0.04, seed=40 + hit), start)
    for n, frequency in enumerate((784.0, 987.8, 1318.5)):
        track = audio.place(track, 0.7 * audio.marimba(frequency, 0.08 if n < 2 else 0.2), 0.14 + n * 0.07)
    return track


def step_six():
    # the sixth dot of a path: the note above the lives' five
    return audio.marimba(1318.5, 0.14)


audio.main({
    "media/sounds/game_start.wav": game_start,
    "media/sounds/turn_start.wav": turn_start,
    "media/sounds/roll_show.wav": roll_show,
    "media/sounds/roll_die.wav": roll_die,
    "media/sounds/token_move.wav": token_move,
    "media/sounds/token_placed.wav": token_placed,
    "media/sounds/position_wedge.wav": position_wedge,
    "media/sounds/roll_again.wav": roll_again,
    "media/sounds/step_6.wav": step_six,
})
