#!/usr/bin/python3
"""Damaged copies of the asset package, made from a seed: pictures, sounds,
particle files and the font removed, emptied, cut short, overwritten with
noise, garbled behind an intact header, or, for pictures, claiming a size no
device could hold, and for particle files, holding numbers out of all range.

    damage(package, copy, seed, read) -> {package path: kind}

What is damaged, and how, hangs on the seed and on each file's own path
only, never on which other files the package holds, so a file added to the
package changes nothing for the others. For each kind of damage of each sort
of file one file the game reads (READ: the files an intact run reads) is
chosen, the one whose path hashes lowest with the seed and the kind; where
fewer files of a sort are read than it has kinds (the one font) the seed
turns which kinds they get. Besides, any file of the package whose path
hashes with the seed below EXTRA_SHARE is damaged too, read or not, in a
kind its hash gives. The damaged bytes come from the seed and the path.

The pictures the playthrough cannot do without are left alone (VITAL): a
button or a tool without its picture has no size, so no finger, script or
bot can press it, and the game cannot be played past it by anyone. Every
other file may go; every other picture may go at once (without_pictures),
which the damaged package test plays through, so no picture is left out by
chance.

    damage.py SEED PACKAGE COPY [READ]    prints what it did, one line a file
                                          (READ: a file of package paths the
                                          game reads, one a line; else all)
"""

import hashlib
import os
import random
import re
import shutil
import struct
import sys
import zlib

# The playthrough presses these, drags them, or finds them by their size;
# without them it stops where they are needed.
VITAL = {
    "UI/home/play.png": "the play button",
    "UI/buttons/right.png": "the next button",
    "UI/buttons/camera.png": "the camera button",
    "UI/person_choose/kuang.jpg": "the outfit list's frame, which gives the list its size",
    "UI/car_choose/car_1.png": "a vehicle the playthrough swipes from and chooses",
    "UI/car_choose/car_3.png": "a vehicle the playthrough swipes from",
    "UI/car_drive/oil_meter_2.png": "the gauge's unit, which the drive bot counts",
    "UI/put_down_fire/yes.png": "the replay question's yes button, pressed to play on",
    "UI/room/pipe.png": "the hose the fire bot holds",
    "UI/room/extinguisher.png": "the extinguisher the fire bot holds",
}
VITAL_PATTERNS = {
    r"UI/person_choose/clothes_\d+\.png": "an outfit, chosen by a tap on it",
    r"UI/puzzle/1/car_1_puzzle_\d\.png": "a piece of the chosen vehicle, dragged into place",
    r"UI/put_down_fire/firefighting_child_\d\.png":
        "a person falling from the building: the net goes where they show, and a miss "
        "starts the count again",
    r"UI/doctor/(thermometer|bandage|ice_bag|medicine_1|capsule_1|eyewash_2|x_ray|pliers"
    r"|band-aid)\.png": "a doctor's tool, picked up by its picture",
    r"UI/doctor/(bruise|bruised|scar|stab|bloodshot_eye_\d|hospital_child_\d_mouth)\.png":
        "an injury, which a tool is brought onto",
    r"UI/car_drive/add_water_\d\.png":
        "a water canister, steered under where it shows: unseen, and the barriers unseen too, "
        "the gauge never fills",
}

# Files the playthrough can lose one of, not all: the photo notice's OK
# button takes its size from its picture, or without it from its text.
VITAL_TOGETHER = {
    ("UI/dialog/dialog_btn_pos.png", "fonts/SWZ721KR.TTF"):
        "the dialogs' left button, sized by its picture or else by its text",
}

PICTURE = (".png", ".jpg")
SOUND = (".mp3",)
PARTICLES = (".plist",)
FONT = (".ttf", ".TTF")

# A file damaged so never loads, and the game reads it: it must say so once.
NEVER_LOADS = {"removed", "empty", "noise", "oversized"}
# Kinds a reader may still make something of (a cut JPEG shows its top, a
# cut MP3 plays its start); if it cannot, it says so once.
KINDS = {
    PICTURE: ("removed", "empty", "truncated", "noise", "garbled", "oversized"),
    SOUND: ("removed", "empty", "truncated", "noise", "garbled"),
    PARTICLES: ("removed", "empty", "truncated", "noise", "wild"),
    FONT: ("removed", "empty", "truncated", "noise", "garbled"),
}


def vital_reason(path):
    if path in VITAL:
        return VITAL[path]
    for pattern, reason in VITAL_PATTERNS.items():
        if re.fullmatch(pattern, path):
            return reason
    return None


def candidates(package):
    """The package's pictures, sounds, particle files and fonts that may be
    damaged, in a fixed order."""
    found = []
    for root, _, files in os.walk(package):
        for name in files:
            path = os.path.relpath(os.path.join(root, name), package).replace(os.sep, "/")
            if path.endswith(PICTURE + SOUND + PARTICLES + FONT) and vital_reason(path) is None:
                found.append(path)
    return sorted(found)


def kinds_for(path):
    for suffixes, kinds in KINDS.items():
        if path.endswith(suffixes):
            return kinds
    raise ValueError(f"{path}: not a picture, sound, particle file or font")


def oversized_png():
    """A PNG header claiming 100000 x 100000 pixels, and nothing else."""
    header = struct.pack(">IIBBBBB", 100000, 100000, 8, 6, 0, 0, 0)
    chunk = b"IHDR" + header
    return (b"\x89PNG\r\n\x1a\n" + struct.pack(">I", len(header)) + chunk
            + struct.pack(">I", zlib.crc32(chunk)))


WILD_NUMBERS = ("1e30", "-1e30", "3.4e38", "1e400", "-5", "0", "nan", "inf", "99999999999")


def damaged_bytes(data, kind, rng):
    if kind == "empty":
        return b""
    if kind == "truncated":
        return data[:rng.randrange(1, max(2, len(data)))]
    if kind == "noise":
        return rng.randbytes(max(1, len(data)))
    if kind == "garbled":
        keep = min(len(data), 64)
        return data[:keep] + rng.randbytes(max(0, len(data) - keep))
    if kind == "oversized":
        return oversized_png()
    if kind == "wild":
        text = data.decode("utf-8", "replace")
        return re.sub(r"<(real|integer)>[^<]*",
                      lambda m: f"<{m.group(1)}>{rng.choice(WILD_NUMBERS)}", text).encode()
    raise ValueError(kind)


# Of every file of the package, about this share is damaged besides the
# files chosen for each kind.
EXTRA_SHARE = 0.02


def hashed(*parts):
    """A number from 0 to 1 that hangs on PARTS alone."""
    digest = hashlib.sha256("\0".join(str(part) for part in parts).encode()).digest()
    return int.from_bytes(digest[:8], "big") / 2.0 ** 64


def choose(pool, read, seed):
    """{path: kind} of the files of POOL (the candidates) to damage, READ
    being the files the game reads. A file's fate hangs on the seed and its
    own path, and on which files are read, never on the others in POOL."""
    chosen = {}
    for suffixes, kinds in KINDS.items():
        files = sorted(p for p in pool if p in read and p.endswith(suffixes))
        if not files:
            continue
        turn = seed % len(kinds)
        for kind in (kinds[turn:] + kinds[:turn])[:len(files)]:
            left = [p for p in files if p not in chosen]
            chosen[min(left, key=lambda p: hashed(seed, kind, p))] = kind
    for path in sorted(pool):
        if path not in chosen and hashed(seed, "extra", path) < EXTRA_SHARE:
            kinds = kinds_for(path)
            chosen[path] = kinds[int(hashed(seed, "kind", path) * len(kinds))]
    for group in VITAL_TOGETHER:
        if all(path in chosen for path in group):
            # The first of them is spared.
            del chosen[group[0]]
    return chosen


def damage(package, copy, seed, read=None):
    """Copies PACKAGE to COPY (replacing it) and damages the files `choose`
    picks for SEED (READ: the files the game reads, all candidates when
    None); returns {package path: kind}."""
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(package, copy)
    pool = candidates(copy)
    chosen = choose(pool, set(pool) if read is None else set(read), seed)
    for path, kind in sorted(chosen.items()):
        target = os.path.join(copy, path)
        with open(target, "rb") as f:
            data = f.read()
        os.remove(target)
        if kind != "removed":
            rng = random.Random(f"{seed}:{path}")
            with open(target, "wb") as f:
                f.write(damaged_bytes(data, kind, rng))
    return dict(sorted(chosen.items()))


def describe(damaged):
    """The damage, one line a file, for messages."""
    return "\n".join(f"  {kind:9} {path}" for path, kind in damaged.items())


def without_pictures(package, copy):
    """Copies PACKAGE to COPY (replacing it) without every picture the game
    can do without, all of them at once; returns {package path: "removed"}."""
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(package, copy)
    removed = {}
    for path in candidates(copy):
        if path.endswith(PICTURE):
            os.remove(os.path.join(copy, path))
            removed[path] = "removed"
    return removed


def main(argv):
    if len(argv) not in (4, 5):
        print(__doc__, file=sys.stderr)
        return 2
    seed, package, copy = int(argv[1]), argv[2], argv[3]
    read = None
    if len(argv) == 5:
        with open(argv[4], encoding="utf-8") as f:
            read = {line.strip() for line in f if line.strip()}
    for path, kind in damage(package, copy, seed, read).items():
        print(f"{kind:9} {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
