"""The sounds of the wedge piece, synthesised: its flight into the player's panel, the
shake of a missed wedge and the puff of smoke it vanishes in."""

import numpy as np

import audio


def wedge_to_token():
    # a short falling swish that lands on a soft bell: the wedge drops into its slot
    length = 0.5
    swish = audio.noise(length, seed=31)
    sweep = np.linspace(4500, 700, len(swish))
    swish = audio.lowpass(audio.lowpass(swish, sweep), sweep) * np.sin(np.linspace(0, np.pi, len(swish))) ** 2
    track = audio.place(audio.silence(0.7), 0.6 * swish, 0.0)
    track = audio.place(track, 0.7 * audio.bell(1568.0, 0.3), 0.45)
    return audio.echo(track, 0.08, 0.2, 2)


def wedge_shake():
    # a low wooden rattle, the piece trembling in place
    rng = np.random.default_rng(32)
    track = audio.silence(0.95)
    for hit in range(18):
        start = hit * 0.05 + rng.uniform(0, 0.008)
        knock = audio.tone(rng.uniform(220, 300), 0.04, ((1, 1.0), (2.3, 0.4)))
        knock = audio.lowpass(knock * audio.envelope(len(knock), 0.001, 0.012), 1500)
        track = audio.place(track, (0.5 + 0.5 * (hit % 2)) * knock, start)
    return track * np.linspace(1.0, 0.5, len(track))


def wedge_vanish():
    # a soft puff of breath: noise that opens and closes, with a low thump under it
    length = 0.45
    puff = audio.lowpass(audio.noise(length, seed=33), 1800) * audio.envelope(int(length * audio.RATE), 0.01, 0.2)
    thump = audio.tone(110, 0.2, glide=0.7) * audio.envelope(int(0.2 * audio.RATE), 0.002, 0.06)
    return audio.place(puff, 0.5 * thump, 0.0)


audio.main({
    "media/sounds/wedge_to_token.wav": wedge_to_token,
    "media/sounds/wedge_shake.wav": wedge_shake,
    "media/sounds/wedge_vanish.wav": wedge_vanish,
})
