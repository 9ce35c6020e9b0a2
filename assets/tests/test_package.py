"""The built package holds every file the game names, with the sizes its
scenes' geometry relies on."""

import os
import re
import sys
import unittest

from PIL import Image

from common import ASSETS, data_lines, expected_assets, package_dir

sys.path.insert(0, ASSETS)
from art.common.game_tables import TABLES  # noqa: E402  (needs ASSETS on the path)

BOUND = re.compile(r"^(>=)?(\d+)$|^\*$")


def parse_bound(text):
    m = BOUND.match(text)
    if not m:
        raise ValueError(f"bad size bound {text!r}")
    if text == "*":
        return lambda v: True, "any"
    value = int(m.group(2))
    if m.group(1):
        return (lambda v: v >= value), f">={value}"
    return (lambda v: v == value), str(value)


class PackageContents(unittest.TestCase):
    def setUp(self):
        self.package = package_dir()

    def test_every_named_file_exists(self):
        missing = [p for p in expected_assets() if not os.path.isfile(os.path.join(self.package, p))]
        self.assertEqual(missing, [], f"{len(missing)} named files are missing:\n  "
                         + "\n  ".join(missing))

    def test_language_variants_exist(self):
        missing = [f"UI-{lang}/{name}" for lang in ("fr", "de", "es")
                   for name in ("loadingbg.png", "home/play.png")
                   if not os.path.isfile(os.path.join(self.package, f"UI-{lang}", name))]
        self.assertEqual(missing, [])

    def test_font_ships_with_its_licence(self):
        font = os.path.join(self.package, "fonts", "SWZ721KR.TTF")
        with open(font, "rb") as f:
            magic = f.read(4)
        # TrueType outlines or an OpenType collection header, not some other file renamed.
        self.assertIn(magic, (b"\x00\x01\x00\x00", b"true", b"OTTO"))
        with open(os.path.join(self.package, "fonts", "LICENSE-font.txt"), encoding="utf-8") as f:
            self.assertIn("Bitstream", f.read())

    def test_the_crane_frames_at_their_literal_paths_are_the_ui_pictures(self):
        for n in (1, 2, 3):
            with open(os.path.join(self.package, f"put_down_fire/crane_{n}.png"), "rb") as a, \
                    open(os.path.join(self.package, f"UI/put_down_fire/crane_{n}.png"), "rb") as b:
                self.assertEqual(a.read(), b.read(), f"crane_{n}.png")

    def test_no_leftover_temporary_files(self):
        leftovers = [os.path.relpath(os.path.join(d, f), self.package)
                     for d, _, files in os.walk(self.package) for f in files if ".tmp" in f]
        self.assertEqual(leftovers, [])


class PictureSizes(unittest.TestCase):
    def setUp(self):
        self.package = package_dir()

    def size_of(self, rel):
        path = os.path.join(self.package, rel)
        if not os.path.isfile(path):
            return None  # reported by the existence test
        with Image.open(path) as img:
            return img.size

    def test_sizes_fixed_by_the_scenes(self):
        wrong = []
        for line in data_lines("picture_sizes.txt"):
            rel, w_text, h_text = line.split()
            size = self.size_of(rel)
            if size is None:
                continue
            (w_ok, w_want), (h_ok, h_want) = parse_bound(w_text), parse_bound(h_text)
            if not (w_ok(size[0]) and h_ok(size[1])):
                wrong.append(f"{rel}: {size[0]}x{size[1]}, want {w_want}x{h_want}")
        self.assertEqual(wrong, [], "\n  ".join(["pictures of the wrong size:"] + wrong))

    def test_puzzle_pieces_are_exactly_their_drop_zones(self):
        # The game's zone table: each piece is cut from the vehicle at its zone.
        wrong = []
        for i, (w, h) in enumerate(TABLES["componentSize"]):
            v, p = i // 5 + 1, i % 5 + 1
            rel = f"UI/puzzle/{v}/car_{v}_puzzle_{p}.png"
            size = self.size_of(rel)
            if size is not None and size != (int(w), int(h)):
                wrong.append(f"{rel}: {size[0]}x{size[1]}, want {int(w)}x{int(h)}")
        self.assertEqual(wrong, [], "\n  ".join(["pieces of the wrong size:"] + wrong))

    def test_pictures_shown_in_one_place_share_a_size(self):
        wrong = []
        for line in data_lines("same_size.txt"):
            sizes = {rel: self.size_of(rel) for rel in line.split()}
            found = {s for s in sizes.values() if s is not None}
            if len(found) > 1:
                wrong.append(", ".join(f"{os.path.basename(r)} {s[0]}x{s[1]}"
                                       for r, s in sizes.items() if s))
        self.assertEqual(wrong, [], "\n  ".join(["groups of differing sizes:"] + wrong))

    def test_pictures_decode_as_their_extension_says(self):
        wrong = []
        formats = {".png": "PNG", ".jpg": "JPEG"}
        for d, _, files in os.walk(self.package):
            for f in files:
                want = formats.get(os.path.splitext(f)[1].lower())
                if not want:
                    continue
                path = os.path.join(d, f)
                try:
                    with Image.open(path) as img:
                        img.load()
                        fmt = img.format
                except OSError as e:
                    fmt = f"unreadable ({e})"
                if fmt != want:
                    wrong.append(f"{os.path.relpath(path, self.package)}: {fmt}")
        self.assertEqual(wrong, [])


class DataFiles(unittest.TestCase):
    """The tables themselves: a typo there would silently check nothing."""

    def test_expected_names_are_unique_package_paths(self):
        names = expected_assets()
        self.assertEqual(len(names), len(set(names)))
        bad = [n for n in names
               if not re.match(r"^(UI(-[a-z]{2})?/|Sounds/|fonts/|put_down_fire/)", n)]
        self.assertEqual(bad, [])

    def test_size_tables_name_expected_pictures(self):
        names = set(expected_assets())
        listed = [ln.split()[0] for ln in data_lines("picture_sizes.txt")]
        listed += [p for ln in data_lines("same_size.txt") for p in ln.split()]
        self.assertEqual([p for p in listed if p not in names], [])
        for line in data_lines("picture_sizes.txt"):
            parts = line.split()
            self.assertEqual(len(parts), 3, line)
            parse_bound(parts[1])
            parse_bound(parts[2])


if __name__ == "__main__":
    unittest.main()
