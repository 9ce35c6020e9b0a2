"""Compares a playthrough screenshot with its reference picture.

A reference is the screenshot shrunk to REFERENCE_WIDTH pixels across (each
reference pixel the average of the window pixels it covers), saved as an RGB
PNG that a reviewer can open. A screenshot passes when, shrunk the same way,

- it is not almost one colour: no more than PLAIN_SHARE of its pixels lie
  within PLAIN_LEVELS of its median colour (a black, white or unpainted
  frame fails whatever its reference says, and is never made a reference);
- it has the reference's size (a reference belongs to one window size);
- with both pictures softened over 3 x 3 pixels, no more than CHANGED_SHARE
  of its pixels differ from the reference by more than CHANGED_LEVELS in
  some channel, and the mean difference of all channels stays under
  MEAN_LEVELS.

Why these numbers (measured on the home, dialog and cut-scene screenshots
at 1027 x 768 and 1920 x 1080): the headless renderer is deterministic, so
the same build gives the same pixels, and what the tolerance must absorb is
edges drawn a shade or a pixel differently (another SDL or Pillow version, a
rounding change). Antialiasing-sized changes (a 0.7-pixel blur, noise of 6
levels) change no pixel and move the mean by under 1 level; the whole scene
drawn one window pixel over changes at most 0.02 % of the pixels (the 3 x 3
softening is what absorbs it: sharp, a one-pixel shift of a dark outline
moves a 4-pixel-wide average by a quarter of its contrast) and the mean by
under 4 levels. What must fail shows far above that: a 60 x 60 design-unit
button gone changes 0.2 to 0.5 % of the pixels, a line of dialog text 0.6 to
2.5 %, a half-drawn frame half of them, a wrong scene most, a tint of the
whole frame the mean.
"""

import os

import numpy as np
from PIL import Image, ImageFilter

REFERENCE_WIDTH = 256
PLAIN_LEVELS = 12
PLAIN_SHARE = 0.97
CHANGED_LEVELS = 32
CHANGED_SHARE = 0.001
MEAN_LEVELS = 6.0


def shrink(image):
    """The picture REFERENCE_WIDTH pixels across, in RGB, by area averaging."""
    rgb = image.convert("RGB")
    height = max(1, round(rgb.height * REFERENCE_WIDTH / rgb.width))
    return rgb.resize((REFERENCE_WIDTH, height), Image.Resampling.BOX)


def plainness(pixels):
    """The share of pixels near the median colour."""
    flat = pixels.reshape(-1, 3).astype(np.int16)
    median = np.median(flat, axis=0)
    near = np.abs(flat - median).max(axis=1) <= PLAIN_LEVELS
    return float(near.mean())


def soften(pixels):
    return np.asarray(Image.fromarray(pixels).filter(ImageFilter.BoxBlur(1)))


def difference(shot, reference):
    """(share of changed pixels, mean difference) of two same-size RGB arrays."""
    diff = np.abs(soften(shot).astype(np.int16) - soften(reference).astype(np.int16))
    changed = diff.max(axis=2) > CHANGED_LEVELS
    return float(changed.mean()), float(diff.mean())


def plain_problem(shot_path, pixels=None):
    """What is wrong with a screenshot that is almost all one colour (a
    black, white or unpainted frame), or None. PIXELS: it shrunk, if at hand."""
    if pixels is None:
        with Image.open(shot_path) as image:
            pixels = np.asarray(shrink(image))
    share = plainness(pixels)
    if share <= PLAIN_SHARE:
        return None
    colour = tuple(int(c) for c in np.median(pixels.reshape(-1, 3), axis=0))
    return f"{shot_path} is almost all one colour ({share:.1%} near RGB {colour})"


def check(shot_path, reference_path, diff_path=None):
    """Problems with the screenshot (an empty list when it passes). With
    `diff_path`, a failed comparison also writes the shrunk screenshot, the
    reference and their difference side by side there."""
    with Image.open(shot_path) as image:
        small = shrink(image)
    pixels = np.asarray(small)
    plain = plain_problem(shot_path, pixels)
    if plain:
        return [plain]
    if not os.path.isfile(reference_path):
        return [f"no reference {reference_path}"]
    with Image.open(reference_path) as image:
        reference = np.asarray(image.convert("RGB"))
    if reference.shape != pixels.shape:
        return [f"{shot_path} shrinks to {pixels.shape[1]}x{pixels.shape[0]}, its reference "
                f"{reference_path} is {reference.shape[1]}x{reference.shape[0]}"]
    changed, mean = difference(pixels, reference)
    if changed <= CHANGED_SHARE and mean <= MEAN_LEVELS:
        return []
    if diff_path:
        write_diff(pixels, reference, diff_path)
    seen = f" (side by side in {diff_path})" if diff_path else ""
    return [f"{shot_path} differs from {reference_path}: {changed:.2%} of its pixels changed "
            f"(at most {CHANGED_SHARE:.2%}), mean difference {mean:.2f} levels "
            f"(at most {MEAN_LEVELS}){seen}"]


def write_reference(shot_path, reference_path):
    """Writes the screenshot's reference; refuses (returns the problem) a
    screenshot that is almost all one colour."""
    with Image.open(shot_path) as image:
        small = shrink(image)
    share = plainness(np.asarray(small))
    if share > PLAIN_SHARE:
        return f"{shot_path} is almost all one colour ({share:.1%}); no reference written"
    os.makedirs(os.path.dirname(reference_path), exist_ok=True)
    small.save(reference_path, optimize=True)
    return None


def write_diff(shot, reference, path):
    """Screenshot | reference | difference (brightened four times)."""
    diff = np.abs(shot.astype(np.int16) - reference.astype(np.int16))
    diff = np.clip(diff * 4, 0, 255).astype(np.uint8)
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    Image.fromarray(np.concatenate([shot, reference, diff], axis=1)).save(path)
