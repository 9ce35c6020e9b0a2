"""One output file of the package and how a worker process makes it. Workers
write beside the target and rename, so an interrupted build never leaves a
half-written file that the manifest would take for finished."""

import dataclasses
import hashlib
import io
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib
import xml.etree.ElementTree as ET

# Bump when the way a kind is produced changes, so old outputs get rebuilt.
RECIPE_VERSION = {"svg": "2", "sound": "1", "bytes": "1", "copy": "1"}
PICTURE_KINDS = {"svg"}
JPEG_QUALITY = 90


@dataclasses.dataclass
class Job:
    path: str          # package-relative output path
    kind: str          # svg | sound | bytes | copy
    payload: object    # svg: (text, file or None); sound: (assets dir, name); bytes; copy: source
    origin: str        # what produced it, for error messages
    key: str = ""
    weight: int = 1    # rough cost, to start the long jobs first
    part: str = "pictures"  # which part of the package it belongs to

    def __post_init__(self):
        if not self.key:
            self.key = digest(self.kind, RECIPE_VERSION[self.kind], self.payload_digest())

    def payload_digest(self):
        if self.kind == "svg":
            return self.payload[0]
        if self.kind == "copy":
            with open(self.payload, "rb") as f:
                return hashlib.sha256(f.read()).hexdigest()
        if self.kind == "sound":
            return self.payload[1] + self.payload[2]  # name + recipe sources digest
        return self.payload


def digest(*parts):
    h = hashlib.sha256()
    for p in parts:
        h.update(p if isinstance(p, bytes) else str(p).encode("utf-8"))
        h.update(b"\0")
    return h.hexdigest()[:32]


def run(job, out):
    """Makes one file; returns None on success or a one-line reason."""
    dest = os.path.join(out, job.path)
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    tmp = f"{dest}.tmp{os.getpid()}"
    try:
        problem = PRODUCERS[job.kind](job, tmp)
        if problem:
            return problem
        os.replace(tmp, dest)
        return None
    finally:
        if os.path.exists(tmp):
            os.remove(tmp)


# --- pictures ---------------------------------------------------------------

_LENGTH = re.compile(r"^\s*(\d+(?:\.0*)?)\s*(px)?\s*$")


def svg_size(text):
    """The picture's pixel size from the root's width/height; None if they are
    missing or not whole pixels (a picture's size is part of its contract)."""
    root = ET.fromstring(text.encode("utf-8") if isinstance(text, str) else text)
    if not root.tag.endswith("svg"):
        raise ValueError(f"root element is <{root.tag}>, not <svg>")
    size = []
    for attr in ("width", "height"):
        m = _LENGTH.match(root.get(attr, ""))
        if not m:
            raise ValueError(f"root {attr}={root.get(attr)!r} is not a whole pixel length")
        size.append(int(float(m.group(1))))
    if min(size) <= 0:
        raise ValueError(f"empty picture size {size[0]}x{size[1]}")
    return tuple(size)


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


def _render_svg(job, tmp):
    text, file = job.payload
    try:
        want = svg_size(text)
    except (ET.ParseError, ValueError) as e:
        return f"bad SVG: {e}"
    cmd = ["rsvg-convert", "--format", "png"]
    # Overrides are rendered from their file so relative references resolve.
    proc = subprocess.run(cmd + ([file] if file else []),
                          input=None if file else text.encode("utf-8"),
                          capture_output=True)
    if proc.returncode != 0 or not proc.stdout:
        err = proc.stderr.decode("utf-8", "replace").strip().splitlines()
        return "rsvg-convert failed: " + (err[-1] if err else f"exit {proc.returncode}")
    got = png_size(proc.stdout)
    if got != want:
        return f"rendered {got}, expected {want}"
    if job.path.lower().endswith(".jpg"):
        from PIL import Image
        img = Image.open(io.BytesIO(proc.stdout)).convert("RGBA")
        flat = Image.new("RGBA", img.size, (255, 255, 255, 255))
        flat.alpha_composite(img)
        flat.convert("RGB").save(tmp, "JPEG", quality=JPEG_QUALITY)
    else:
        with open(tmp, "wb") as f:
            f.write(cheap_to_decode(proc.stdout))
    return None


def _png_chunk(kind, body):
    crc = zlib.crc32(kind + body) & 0xFFFFFFFF
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)


def cheap_to_decode(png):
    """The same pixels as a PNG whose rows are filtered only by None, Sub or Up
    (for each row the one that leaves the smallest differences, as encoders
    choose). The renderer's encoder also picks Paeth, which costs a decoder
    several times as much to undo and saves almost no bytes on flat art:
    it was a fifth of the time a scene change spends building its scene.
    Pictures that are not plain 8-bit RGB or RGBA (interlaced, or with a
    transparent colour) are kept as they are."""
    import numpy as np
    from PIL import Image

    depth, colour, interlace = png[24], png[25], png[28]
    if depth != 8 or colour not in (2, 6) or interlace != 0 or b"tRNS" in png:
        return png
    with Image.open(io.BytesIO(png)) as img:
        bpp = len(img.mode)
        width, height = img.size
        pixels = np.asarray(img, dtype=np.uint8).reshape(height, width * bpp)
    above = np.vstack([np.zeros((1, width * bpp), np.uint8), pixels[:-1]])
    left = np.hstack([np.zeros((height, bpp), np.uint8), pixels[:, :-bpp]])
    # Byte arithmetic wraps, as the format's filters do.
    candidates = np.stack([pixels, pixels - left, pixels - above])
    signed = candidates.astype(np.int16)
    cost = np.minimum(signed, 256 - signed).sum(axis=2)
    choice = cost.argmin(axis=0)
    rows = candidates[choice, np.arange(height)]
    raw = np.hstack([choice.astype(np.uint8)[:, None], rows]).tobytes()
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if bpp == 4 else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _png_chunk(b"IHDR", header)
            + _png_chunk(b"IDAT", zlib.compress(raw)) + _png_chunk(b"IEND", b""))


# --- other kinds ------------------------------------------------------------

def _make_sound(job, tmp):
    assets = job.payload[0]
    if assets not in sys.path:
        sys.path.insert(0, assets)
    from sounds import build
    return build.make_mp3(job.payload[1], tmp)


def _write_bytes(job, tmp):
    data = job.payload.encode("utf-8") if isinstance(job.payload, str) else job.payload
    with open(tmp, "wb") as f:
        f.write(data)


def _copy(job, tmp):
    shutil.copyfile(job.payload, tmp)


PRODUCERS = {"svg": _render_svg, "sound": _make_sound, "bytes": _write_bytes, "copy": _copy}
