"""Synthesis helpers shared by the sound generators and the note renderer.

Every sound is made at the game's mixing rate as mono 16-bit PCM, the format the sound
resources load, and written as a plain WAV file without any chunk that would vary from
one build to the next. Random parts (noise, rattles) come from seeded generators.
"""

import os
import wave

import numpy as np

RATE = 44100


def seconds(duration):
    return np.arange(int(round(duration * RATE))) / RATE


def silence(duration):
    return np.zeros(int(round(duration * RATE)))


def envelope(length, attack, decay, sustain=0.0, release=0.0):
    """Attack to 1, exponential decay (time constant decay) towards sustain, and a
    linear release over the last release seconds."""
    t = np.arange(length) / RATE
    level = sustain + (1 - sustain) * np.exp(-np.maximum(t - attack, 0) / max(decay, 1e-4))
    level = np.where(t < attack, t / max(attack, 1e-4), level)
    if release > 0:
        tail = int(release * RATE)
        if 0 < tail < length:
            level[-tail:] *= np.linspace(1, 0, tail)
    return level


def tone(frequency, duration, partials=((1, 1.0),), vibrato=0.0, glide=1.0):
    """A sum of sine partials (multiple of the frequency, level); the pitch may glide to
    frequency * glide over the duration and wobble by vibrato (a ratio) at 5.5 Hz."""
    t = seconds(duration)
    f = frequency * np.power(glide, t / max(duration, 1e-4)) * (1 + vibrato * np.sin(2 * np.pi * 5.5 * t))
    phase = 2 * np.pi * np.cumsum(f) / RATE
    out = np.zeros_like(t)
    for multiple, level in partials:
        out += level * np.sin(multiple * phase)
    return out


def noise(duration, seed):
    return np.random.default_rng(seed).uniform(-1, 1, int(round(duration * RATE)))


def lowpass(signal, cutoff):
    """One-pole low-pass; cutoff in Hz, or an array of cutoffs per sample."""
    cutoff = np.broadcast_to(np.asarray(cutoff, dtype=float), signal.shape)
    alpha = 1 - np.exp(-2 * np.pi * cutoff / RATE)
    out = np.empty_like(signal)
    state = 0.0
    for i, (x, a) in enumerate(zip(signal, alpha)):
        state += a * (x - state)
        out[i] = state
    return out


def highpass(signal, cutoff):
    return signal - lowpass(signal, cutoff)


def place(track, sound, start):
    """Mixes sound into track from start seconds on, growing the track as needed."""
    begin = int(round(start * RATE))
    end = begin + len(sound)
    if end > len(track):
        track = np.concatenate([track, np.zeros(end - len(track))])
    track[begin:end] += sound
    return track


def swish(duration, seed, low, high):
    """A rising swish: noise through a low-pass that sweeps from low to high Hz, swelling
    in and out."""
    air = noise(duration, seed)
    sweep = np.linspace(low, high, len(air))
    return lowpass(lowpass(air, sweep), sweep) * np.sin(np.linspace(0, np.pi, len(air))) ** 2


def echo(signal, delay, feedback, count=4):
    out = signal.copy()
    for n in range(1, count + 1):
        out = place(out, signal * feedback ** n, delay * n)
    return out


PEAK = 0.89
LOUDNESS = 0.16  # root mean square: a sustained buzz must not sound louder than a chime


def finish(signal):
    """Removes any offset, fades the ends by 2 ms and scales the sound to the house
    loudness, or less where its loudest sample would pass the peak."""
    signal = signal - np.mean(signal)
    fade = min(len(signal) // 2, int(0.002 * RATE))
    if fade:
        signal[:fade] *= np.linspace(0, 1, fade)
        signal[-fade:] *= np.linspace(1, 0, fade)
    loudest, power = np.max(np.abs(signal)), np.sqrt(np.mean(signal ** 2))
    if loudest == 0:
        return signal
    return signal * min(PEAK / loudest, LOUDNESS / power)


def write_wav(out_dir, member, signal):
    path = os.path.join(out_dir, member)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    samples = np.clip(np.round(finish(signal) * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(samples.tobytes())


def main(sounds):
    """Command line of the sound generators, as for the picture generators: --list
    prints the members, a folder renders them there."""
    import sys

    if len(sys.argv) == 2 and sys.argv[1] == "--list":
        print("\n".join(sounds))
        return
    if len(sys.argv) != 2:
        sys.exit("usage: %s --list | <output folder>" % sys.argv[0])
    for member, make in sounds.items():
        write_wav(sys.argv[1], member, make())


# ---------------------------------------------------------------------------
# Instruments: note(frequency, duration) -> samples, the note ringing past its
# duration where the instrument rings.


def bell(frequency, duration):
    ring = max(duration, 0.35) + 0.4
    body = tone(frequency, ring, ((1, 1.0), (2.0, 0.45), (3.01, 0.2), (4.2, 0.12)))
    return body * envelope(len(body), 0.003, ring * 0.3, release=0.12)


def pluck(frequency, duration):
    ring = duration + 0.15
    body = tone(frequency, ring, ((1, 1.0), (2, 0.5), (3, 0.25), (4, 0.12)))
    return body * envelope(len(body), 0.002, 0.18, 0.1, 0.08)


def brass(frequency, duration):
    length = duration + 0.08
    body = tone(frequency, length, tuple((n, 0.8 / n) for n in range(1, 9)), vibrato=0.004)
    body = lowpass(body, 600 + 6 * frequency)
    return body * envelope(len(body), 0.03, 0.5, 0.7, 0.08)


def marimba(frequency, duration):
    ring = max(duration, 0.2) + 0.25
    body = tone(frequency, ring, ((1, 1.0), (4.0, 0.25), (9.9, 0.05)))
    return body * envelope(len(body), 0.002, 0.16, release=0.08)


INSTRUMENTS = {"bell": bell, "pluck": pluck, "brass": brass, "marimba": marimba}
