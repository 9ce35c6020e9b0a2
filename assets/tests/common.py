"""Shared by the package tests: where the built package is, the data files
that say what it must hold, and MP3 decoding through lame."""

import os
import subprocess
import tempfile
import unittest
import wave

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)


def package_dir():
    """The package the build made (CTest passes its folder)."""
    path = os.environ.get("BRASSLO_PACKAGE_DIR")
    if not path:
        raise unittest.SkipTest("BRASSLO_PACKAGE_DIR is not set; run through ctest")
    if not os.path.isdir(path):
        raise AssertionError(f"package folder {path} does not exist; build the 'assets' target")
    return path


def data_lines(name):
    """Non-empty, non-comment lines of a data file beside the tests."""
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        return [ln.strip() for ln in f if ln.strip() and not ln.lstrip().startswith("#")]


def expected_assets():
    return data_lines("expected_assets.txt")


def decode_mp3(path):
    """(samples as floats in [-1, 1], sample rate); lame strips the encoder's
    delay and padding using the tag it wrote."""
    with tempfile.TemporaryDirectory(prefix="brasslo-test-") as tmp:
        wav = os.path.join(tmp, "out.wav")
        proc = subprocess.run(["lame", "--quiet", "--decode", path, wav], capture_output=True)
        if proc.returncode != 0 or not os.path.isfile(wav):
            raise AssertionError(f"lame cannot decode {path}: "
                                 + proc.stderr.decode("utf-8", "replace").strip())
        with wave.open(wav) as w:
            rate, channels = w.getframerate(), w.getnchannels()
            pcm = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(float)
    if channels > 1:
        pcm = pcm.reshape(-1, channels).mean(axis=1)
    return pcm / 32768.0, rate
