"""The background music: a cheerful 16-bar tune in C major at 120 beats a
minute (lead, off-beat chords, bass and drums), 32 s that loop seamlessly.
At 120 bpm a beat is exactly 22050 samples, so every note starts on a whole
sample and the tails of the last bar ring on into the first."""

import numpy as np

from sounds.synth import (SR, additive, decay_env, noise_band, place, samples, sine, glide,
                          spectral, lowpass, highpass)

BPM = 120
BEAT = SR * 60 // BPM
BARS = 16
LENGTH_S = BARS * 4 * BEAT / SR

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(name):
    """'C5' -> Hz (A4 = 440)."""
    semis = NOTE_INDEX[name[0]] + 12 * (int(name[-1]) + 1) + (1 if "#" in name else 0)
    return 440.0 * 2 ** ((semis - 69) / 12)


CHORDS = {"C": ["C4", "E4", "G4"], "G": ["B3", "D4", "G4"], "Am": ["A3", "C4", "E4"],
          "F": ["A3", "C4", "F4"]}
BASS = {"C": ("C3", "G2"), "G": ("G2", "D3"), "Am": ("A2", "E3"), "F": ("F2", "C3")}
PROGRESSION = "C G Am F C G Am G F G C Am F G C C".split()

# One bar per line: note/beats pairs ("-" is a rest); every bar holds 4 beats.
MELODY = """
E5 1 D5 .5 C5 .5 D5 1 E5 1
D5 1 B4 1 G4 2
C5 1 E5 1 A5 1 G5 1
F5 .5 E5 .5 D5 1 C5 2
E5 1 D5 .5 C5 .5 D5 1 E5 1
D5 1 G5 1 B4 2
C5 .5 D5 .5 E5 1 A4 1 C5 1
B4 1 D5 1 G5 2
A5 1 G5 .5 F5 .5 A5 1 C6 1
B5 1 G5 1 D5 2
E5 .5 G5 .5 C6 1 G5 1 E5 1
A5 1 E5 1 C5 2
F5 1 A5 1 G5 .5 F5 .5 E5 1
D5 .5 E5 .5 F5 1 D5 1 B4 1
C5 1 E5 1 G5 1 E5 1
C5 2 - 1 G4 1
"""


def melody_notes():
    notes, beat = [], 0.0
    for bar, line in enumerate(MELODY.strip().splitlines()):
        tokens = line.split()
        pairs = list(zip(tokens[::2], tokens[1::2]))
        length = sum(float(b) for _, b in pairs)
        if abs(length - 4) > 1e-9:
            raise ValueError(f"melody bar {bar + 1} holds {length} beats, not 4")
        for name, beats in pairs:
            if name != "-":
                notes.append((beat, float(beats), freq(name)))
            beat += float(beats)
    return notes


def lead(f, beats):
    n = int(beats * BEAT)
    t = np.arange(n) / SR
    vib = 1 + 0.006 * np.sin(2 * np.pi * 5.5 * t) * np.minimum(1, t / 0.25)
    tone = additive(f * vib, [(1, 1.0), (2, 0.25), (3, 0.3), (4, 0.08), (5, 0.12), (7, 0.05)], n)
    env = np.minimum(1, t / 0.008) * (0.55 + 0.45 * np.exp(-t / 0.12))
    tail = min(n, samples(0.04))
    env[-tail:] *= np.linspace(1, 0, tail)
    return tone * env


def chord_stab(names):
    n = samples(0.16)
    out = np.zeros(n)
    for name in names:
        out += additive(freq(name), [(1, 1.0), (2, 0.4), (3, 0.2)], n)
    return out * decay_env(n, 0.05, 0.003)


def bass_note(f):
    n = int(0.9 * BEAT)
    tone = additive(f, [(1, 1.0), (2, 0.5), (3, 0.25), (4, 0.1)], n)
    return tone * decay_env(n, 0.25, 0.004)


def kick():
    n = samples(0.25)
    return sine(glide(140, 45, n), n) * decay_env(n, 0.08, 0.001)


def snare(seed):
    n = samples(0.18)
    body = sine(190.0, n) * decay_env(n, 0.04)
    rattle = noise_band(n, 1200, 8000, seed) * decay_env(n, 0.06)
    return 0.6 * body + rattle


def hat(seed):
    n = samples(0.05)
    return spectral(noise_band(n, 6000, 14000, seed), highpass(6000)) * decay_env(n, 0.012)


def background_music():
    n = BARS * 4 * BEAT
    lead_bus, chords, bass, drums = (np.zeros(n) for _ in range(4))
    for beat, beats, f in melody_notes():
        place(lead_bus, lead(f, beats), int(beat * BEAT), wrap=True)
    for bar, chord in enumerate(PROGRESSION):
        start = bar * 4 * BEAT
        stab = chord_stab(CHORDS[chord])
        for b in range(4):
            place(chords, stab, start + b * BEAT + BEAT // 2, wrap=True)
        root, fifth = BASS[chord]
        for b, name in enumerate([root, fifth, root, fifth]):
            place(bass, bass_note(freq(name)), start + b * BEAT, wrap=True)
        for b in range(4):
            at = start + b * BEAT
            if b in (0, 2):
                place(drums, kick(), at, 1.0, wrap=True)
            else:
                place(drums, snare(300 + bar * 4 + b), at, 0.55, wrap=True)
            for half in (0, 1):
                place(drums, hat(500 + bar * 8 + b * 2 + half), at + half * BEAT // 2,
                      0.25 if half else 0.18, wrap=True)
    chords = spectral(chords, lowpass(2500), circular=True)
    return 0.55 * lead_bus + 0.22 * chords + 0.5 * bass + 0.5 * drums
