"""Turns a sound recipe into the MP3 the game plays: synthesis, levelling,
16-bit WAV, then the lame encoder at 44.1 kHz. lame writes its gapless tag
(encoder delay and padding), so decoders that honour it play loops without the
encoder's leading silence."""

import os
import subprocess
import tempfile
import wave

import numpy as np

from sounds import catalog, synth

LAME = ["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", "128", "--resample", "44.1"]


def rotate_to_zero_crossing(x, search_s=0.1):
    """Starts a loop at an upward zero crossing, so a player that restarts it
    imperfectly still begins from silence rather than mid-wave."""
    head = x[:max(2, synth.samples(search_s))]
    ups = np.nonzero((head[:-1] <= 0) & (head[1:] > 0))[0] + 1
    if len(ups) == 0:
        return x
    best = ups[np.argmin(np.abs(head[ups]) + np.abs(head[ups - 1]))]
    return np.roll(x, -int(best))


def render(name):
    """The levelled samples of a sound, floats in [-1, 1]."""
    sound = catalog.SOUNDS[name]
    x = np.asarray(sound.make(), dtype=float)
    if x.ndim != 1 or len(x) == 0 or not np.all(np.isfinite(x)):
        raise ValueError(f"{name}: recipe produced no usable samples")
    x = synth.level(x, sound.loudness_db)
    if sound.loop:
        x = rotate_to_zero_crossing(x)
    else:
        x = synth.fade(x)
    return np.clip(x, -1.0, 1.0)


def write_wav(path, x):
    pcm = np.round(x * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(synth.SR)
        w.writeframes(pcm.tobytes())


def make_mp3(name, dest):
    """Writes the sound to dest; returns None or a one-line reason."""
    if name not in catalog.SOUNDS:
        return "no recipe for this sound"
    try:
        x = render(name)
    except Exception as e:
        return f"synthesis failed: {type(e).__name__}: {e}"
    with tempfile.TemporaryDirectory(prefix="brasslo-snd-") as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, x)
        proc = subprocess.run(LAME + [wav, dest], capture_output=True)
        if proc.returncode != 0 or not os.path.isfile(dest):
            err = proc.stderr.decode("utf-8", "replace").strip().splitlines()
            return "lame failed: " + (err[-1] if err else f"exit {proc.returncode}")
    return None
