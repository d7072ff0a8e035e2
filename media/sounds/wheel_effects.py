"""The tick of the hub's category wheel, one per space its light passes, which is also
the clock of a question running out: short and light, so that a quick run of them
sounds like a spinning wheel rather than a drum roll."""

import audio


def running_out():
    # a bright little tock over a soft body, shorter than the button's click
    length = 0.045
    tock = audio.tone(2600, length, ((1, 1.0), (2.2, 0.25)))
    tock = tock * audio.envelope(len(tock), 0.0004, 0.005)
    body = audio.tone(880, length)
    body = body * audio.envelope(len(body), 0.0008, 0.01)
    tap = audio.highpass(audio.noise(0.008, seed=31), 3500)
    tap = tap * audio.envelope(len(tap), 0.0002, 0.0015)
    return audio.place(tock + 0.5 * body[: len(tock)], 0.35 * tap, 0)


audio.main({
    "media/sounds/running_out.wav": running_out,
})
