"""Small synthesis kit for the game's sounds: oscillators, envelopes, noise,
spectral filters and the loudness levelling every sound goes through.

Looping sounds are built in the circular domain: every tone has a whole number
of cycles per loop, noise is shaped with circular (FFT) filters and notes that
run past the end wrap around to the start, so the last sample leads into the
first exactly as any sample leads into the next and the seam cannot click."""

import numpy as np

SR = 44100


def seconds(n):
    return n / SR


def samples(s):
    return int(round(s * SR))


def time_axis(n):
    return np.arange(n) / SR


def rng(seed):
    return np.random.default_rng(seed)


# --- oscillators ------------------------------------------------------------

def phase_of(freq, n=None, periodic=False):
    """Phase in cycles of a (possibly varying) frequency. With periodic, the
    frequencies are nudged so the buffer holds a whole number of cycles."""
    f = np.full(n, float(freq)) if np.isscalar(freq) else np.asarray(freq, dtype=float)
    if periodic:
        cycles = f.sum() / SR
        whole = max(1.0, round(cycles))
        f = f * (whole / cycles)
    return np.concatenate(([0.0], np.cumsum(f[:-1]))) / SR


def sine(freq, n=None, periodic=False, phase0=0.0):
    return np.sin(2 * np.pi * (phase_of(freq, n, periodic) + phase0))


def additive(freq, partials, n=None, periodic=False):
    """Sum of harmonics: partials is a list of (harmonic number, amplitude).
    Harmonics above Nyquist are left out so nothing aliases."""
    ph = phase_of(freq, n, periodic)
    top = np.max(freq) if not np.isscalar(freq) else freq
    out = np.zeros(len(ph))
    for k, amp in partials:
        if k * top < SR / 2 - 500:
            out += amp * np.sin(2 * np.pi * k * ph)
    return out


def square_soft(freq, n=None, periodic=False, harmonics=9):
    return additive(freq, [(k, 1.0 / k) for k in range(1, harmonics + 1, 2)], n, periodic)


def saw_soft(freq, n=None, periodic=False, harmonics=12):
    return additive(freq, [(k, 1.0 / k) for k in range(1, harmonics + 1)], n, periodic)


def triangle(freq, n=None, periodic=False):
    return additive(freq, [(k, (1.0 if (k // 2) % 2 == 0 else -1.0) / (k * k))
                           for k in range(1, 12, 2)], n, periodic)


def glide(f0, f1, n, curve="exp"):
    """A frequency track from f0 to f1 over n samples."""
    x = np.linspace(0.0, 1.0, n)
    if curve == "exp":
        return f0 * (f1 / f0) ** x
    return f0 + (f1 - f0) * x


# --- envelopes --------------------------------------------------------------

def adsr(n, attack=0.005, decay=0.05, sustain=0.7, release=0.05):
    a, d, r = samples(attack), samples(decay), samples(release)
    s = max(0, n - a - d - r)
    env = np.concatenate([
        np.linspace(0, 1, a, endpoint=False),
        np.linspace(1, sustain, d, endpoint=False),
        np.full(s, sustain),
        np.linspace(sustain, 0, r),
    ])
    return _fit(env, n)


def decay_env(n, tau, attack=0.002):
    t = time_axis(n)
    env = np.exp(-t / tau)
    a = min(n, samples(attack))
    if a:
        env[:a] *= np.linspace(0, 1, a)
    return env


def fade(x, fade_in=0.003, fade_out=0.01):
    """Short ramps at both ends so a one-shot never starts or stops with a click."""
    x = x.copy()
    a, b = min(len(x), samples(fade_in)), min(len(x), samples(fade_out))
    if a:
        x[:a] *= np.linspace(0, 1, a)
    if b:
        x[-b:] *= np.linspace(1, 0, b)
    return x


def _fit(x, n):
    return x[:n] if len(x) >= n else np.concatenate([x, np.zeros(n - len(x))])


# --- noise and filters ------------------------------------------------------

def white(n, seed):
    return rng(seed).standard_normal(n)


def spectral(x, response, circular=False):
    """Filters x by a magnitude response given as a function of frequency (Hz).
    Circular filtering keeps a loop seamless; otherwise the signal is padded so
    the filter's tail does not wrap onto its start."""
    n = len(x)
    pad = 0 if circular else min(n, SR // 4)
    y = np.fft.rfft(np.concatenate([x, np.zeros(pad)]))
    f = np.fft.rfftfreq(n + pad, 1 / SR)
    return np.fft.irfft(y * response(f), n + pad)[:n]


def bandpass(lo, hi, order=2):
    def r(f):
        f = np.maximum(f, 1e-3)
        return 1 / np.sqrt(1 + (lo / f) ** (2 * order)) / np.sqrt(1 + (f / hi) ** (2 * order))
    return r


def lowpass(hi, order=2):
    return lambda f: 1 / np.sqrt(1 + (f / hi) ** (2 * order))


def highpass(lo, order=2):
    return lambda f: 1 / np.sqrt(1 + (lo / np.maximum(f, 1e-3)) ** (2 * order))


def formants(peaks):
    """Vowel-like resonances: peaks is a list of (centre Hz, bandwidth Hz, gain)."""
    def r(f):
        out = np.full_like(f, 0.02)
        for c, bw, g in peaks:
            out += g / (1 + ((f - c) / (bw / 2)) ** 2)
        return out
    return r


def noise_band(n, lo, hi, seed, circular=False):
    return spectral(white(n, seed), bandpass(lo, hi), circular)


def brown(n, seed, circular=False):
    return spectral(white(n, seed), lambda f: 1 / np.maximum(f, 20.0), circular)


# --- placing events ---------------------------------------------------------

def place(buf, sound, at, gain=1.0, wrap=False):
    """Mixes sound into buf starting at sample at; with wrap, the part past the
    end continues at the start (a loop's circular timeline)."""
    n = len(buf)
    at = int(at)
    if wrap:
        idx = (at + np.arange(len(sound))) % n
        np.add.at(buf, idx, gain * sound)
        return buf
    if at >= n:
        return buf
    end = min(n, at + len(sound))
    buf[max(at, 0):end] += gain * sound[max(0, -at):end - at]
    return buf


def mix(n, *parts):
    out = np.zeros(n)
    for p in parts:
        out[:len(p)] += p[:n]
    return out


# --- levelling --------------------------------------------------------------

def active_rms(x, block=0.05, floor_db=-45.0):
    """RMS over the blocks that actually sound, so a short click and a long
    loop end up equally loud rather than equally energetic."""
    b = samples(block)
    blocks = x[:len(x) // b * b].reshape(-1, b) if len(x) >= b else x.reshape(1, -1)
    r = np.sqrt((blocks ** 2).mean(axis=1))
    peak = r.max()
    if peak <= 0:
        return 0.0
    loud = r[r > peak * 10 ** (floor_db / 20)]
    return float(np.sqrt((loud ** 2).mean()))


def level(x, target_db=-16.0, ceiling=0.89):
    """Normalises to the target loudness, then soft-limits peaks above the
    ceiling (a hard clip would crackle, scaling down would undo the levelling)."""
    r = active_rms(x)
    if r <= 0:
        return x
    y = x * (10 ** (target_db / 20) / r)
    knee = ceiling * 0.8
    over = np.abs(y) > knee
    head = ceiling - knee
    y[over] = np.sign(y[over]) * (knee + head * np.tanh((np.abs(y[over]) - knee) / head))
    return y
