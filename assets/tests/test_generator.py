"""The package generator on small fixture source trees: what it builds, what it
rebuilds, what it removes, and how it reports broken sources."""

import io
import json
import os
import shutil
import subprocess
import struct
import sys
import tempfile
import unittest
import zlib

from PIL import Image

from common import ASSETS

GENERATOR = os.path.join(ASSETS, "tools", "build_package.py")


def svg(w, h, colour="#e8412c", extra=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" {extra}>'
            f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" fill="{colour}"/></svg>')


def row_filters(png):
    """The filter type of each row of an 8-bit RGBA or RGB PNG."""
    width, height, _, colour = struct.unpack(">IIBB", png[16:26])
    data, pos = b"", 8
    while pos < len(png):
        (length,), kind = struct.unpack(">I", png[pos:pos + 4]), png[pos + 4:pos + 8]
        if kind == b"IDAT":
            data += png[pos + 8:pos + 8 + length]
        pos += 12 + length
    raw = zlib.decompress(data)
    stride = 1 + width * (4 if colour == 6 else 3)
    return [raw[row * stride] for row in range(height)]


def module(pictures):
    """Source of a picture module returning the given {path: svg} mapping."""
    return f"def pictures():\n    return {pictures!r}\n"


class Fixture:
    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="brasslo-gen-")
        self.assets = os.path.join(self.root, "assets")
        self.out = os.path.join(self.root, "build", "package")
        os.makedirs(os.path.join(self.assets, "art", "files"))

    def write(self, rel, text):
        path = os.path.join(self.assets, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def remove(self, rel):
        os.remove(os.path.join(self.assets, rel))

    def build(self, parts="pictures"):
        proc = subprocess.run([sys.executable, GENERATOR, "--assets", self.assets,
                               "--out", self.out, "--parts", parts, "--jobs", "2"],
                              capture_output=True, text=True)
        return proc.returncode, proc.stdout + proc.stderr

    def path(self, rel):
        return os.path.join(self.out, rel)

    def mtime(self, rel):
        return os.stat(self.path(rel)).st_mtime_ns

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.fx = Fixture()
        self.addCleanup(self.fx.close)

    def build_ok(self, parts="pictures"):
        code, log = self.fx.build(parts)
        self.assertEqual(code, 0, log)
        return log


class Building(GeneratorTest):
    def test_pictures_are_rendered_at_their_declared_size(self):
        self.fx.write("art/scene.py", module({
            "UI/scene/button.png": svg(120, 96),
            "UI/scene/bg.jpg": svg(1027, 768, extra='fill-opacity="0.5"'),
            "UI-fr/scene/button.png": svg(130, 96),
        }))
        self.fx.write("art/scene_helpers.py", "COLOUR = 1  # a helper, no pictures()\n")
        self.build_ok()
        with Image.open(self.fx.path("UI/scene/button.png")) as img:
            self.assertEqual((img.format, img.size, img.mode), ("PNG", (120, 96), "RGBA"))
        with Image.open(self.fx.path("UI/scene/bg.jpg")) as img:
            self.assertEqual((img.format, img.size, img.mode), ("JPEG", (1027, 768), "RGB"))
        with Image.open(self.fx.path("UI-fr/scene/button.png")) as img:
            self.assertEqual(img.size, (130, 96))

    def test_pngs_keep_the_rendered_pixels_in_rows_cheap_to_decode(self):
        # Stripes, a gradient and a soft edge: rows that Paeth would suit.
        art = ('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48">'
               '<defs><linearGradient id="g" x2="1" y2="1"><stop offset="0" stop-color="#fa0"/>'
               '<stop offset="1" stop-color="#05f" stop-opacity="0.4"/></linearGradient></defs>'
               '<rect width="64" height="48" fill="url(#g)"/>'
               '<circle cx="30" cy="20" r="15" fill="#e8412c" fill-opacity="0.7"/></svg>')
        self.fx.write("art/a.py", module({"UI/a/soft.png": art}))
        self.build_ok()
        rendered = subprocess.run(["rsvg-convert", "--format", "png"], input=art.encode(),
                                  capture_output=True, check=True).stdout
        with open(self.fx.path("UI/a/soft.png"), "rb") as f:
            built = f.read()
        with Image.open(io.BytesIO(rendered)) as want, Image.open(io.BytesIO(built)) as got:
            self.assertEqual((got.mode, got.size), (want.mode, want.size))
            self.assertEqual(got.tobytes(), want.tobytes())
        self.assertLessEqual(set(row_filters(built)), {0, 1, 2})

    def test_rebuilds_only_what_changed_and_removes_what_went(self):
        self.fx.write("art/a.py", module({"UI/a/one.png": svg(10, 10), "UI/a/two.png": svg(20, 20)}))
        self.build_ok()
        one, two = self.fx.mtime("UI/a/one.png"), self.fx.mtime("UI/a/two.png")

        self.assertIn(" 0 rebuilt", self.build_ok())
        self.assertEqual(self.fx.mtime("UI/a/one.png"), one)

        self.fx.write("art/a.py", module({"UI/a/one.png": svg(10, 10, "#00ff00"),
                                          "UI/a/two.png": svg(20, 20)}))
        self.assertIn(" 1 rebuilt", self.build_ok())
        self.assertNotEqual(self.fx.mtime("UI/a/one.png"), one)
        self.assertEqual(self.fx.mtime("UI/a/two.png"), two)

        self.fx.write("art/a.py", module({"UI/a/one.png": svg(10, 10, "#00ff00")}))
        self.build_ok()
        self.assertFalse(os.path.exists(self.fx.path("UI/a/two.png")))

        self.fx.remove("art/a.py")
        self.build_ok()
        self.assertFalse(os.path.exists(self.fx.path("UI/a")), "emptied folders are removed")

    def test_a_deleted_output_is_made_again(self):
        self.fx.write("art/a.py", module({"UI/a/one.png": svg(10, 10)}))
        self.build_ok()
        os.remove(self.fx.path("UI/a/one.png"))
        self.assertIn(" 1 rebuilt", self.build_ok())
        self.assertTrue(os.path.isfile(self.fx.path("UI/a/one.png")))

    def test_hand_made_override_wins_over_the_module(self):
        self.fx.write("art/a.py", module({"UI/a/one.png": svg(10, 10), "UI/a/two.png": svg(8, 8)}))
        self.fx.write("art/files/UI/a/one.png.svg", svg(33, 22))
        self.fx.write("art/files/UI/extra/new.png.svg", svg(5, 6))
        self.build_ok()
        for rel, size in [("UI/a/one.png", (33, 22)), ("UI/a/two.png", (8, 8)),
                          ("UI/extra/new.png", (5, 6))]:
            with Image.open(self.fx.path(rel)) as img:
                self.assertEqual(img.size, size, rel)

    def test_a_recorded_sound_wins_over_the_synthesised_one(self):
        # A catalog whose recipe would fail: the override must not need it.
        self.fx.write("sounds/__init__.py", "")
        self.fx.write("sounds/catalog.py",
                      "class Sound:\n    seconds = 1.0\n"
                      "SOUNDS = {'Sounds/a b.mp3': Sound()}\n")
        recorded = b"ID3\x03\x00\x00\x00\x00\x00\x00a recording"
        path = os.path.join(self.fx.assets, "sounds", "files", "Sounds", "a b.mp3")
        os.makedirs(os.path.dirname(path))
        with open(path, "wb") as f:
            f.write(recorded)
        self.build_ok("sounds")
        with open(self.fx.path("Sounds/a b.mp3"), "rb") as f:
            self.assertEqual(f.read(), recorded)
        # Only MP3s under Sounds/ can stand in for a sound.
        self.fx.write("sounds/files/Sounds/c.wav", "RIFF")
        code, log = self.fx.build("sounds")
        self.assertNotEqual(code, 0, log)
        self.assertIn("sounds/files/Sounds/c.wav", log)

    def test_a_copy_is_its_picture_at_a_second_path(self):
        self.fx.write("art/a.py", module({"UI/a/one.png": svg(10, 10)}))
        self.fx.write("art/b.py", "def copies():\n    return {'root/one.png': 'UI/a/one.png'}\n")
        self.build_ok()
        with open(self.fx.path("UI/a/one.png"), "rb") as a, open(self.fx.path("root/one.png"),
                                                                "rb") as b:
            self.assertEqual(a.read(), b.read())
        # A hand-made picture replaces both.
        self.fx.write("art/files/UI/a/one.png.svg", svg(33, 22))
        self.build_ok()
        for rel in ("UI/a/one.png", "root/one.png"):
            with Image.open(self.fx.path(rel)) as img:
                self.assertEqual(img.size, (33, 22), rel)

    def test_contact_sheet_is_written_beside_the_package(self):
        self.fx.write("art/a.py", module({f"UI/g{i % 3}/p{i}.png": svg(40 + i, 30)
                                          for i in range(12)}))
        self.build_ok("pictures,sheet")
        sheet = os.path.join(os.path.dirname(self.fx.out), "contact_sheet.png")
        with Image.open(sheet) as img:
            self.assertGreater(img.size[1], 300)
        self.assertFalse(os.path.exists(self.fx.path("contact_sheet.png")))


class ReportingFaults(GeneratorTest):
    GOOD = module({"UI/good/ok.png": svg(10, 10)})

    # (case, files to write, words the error line must contain)
    CASES = [
        ("module raises", {"art/bad.py": "def pictures():\n    raise RuntimeError('boom')\n"},
         ["art/bad.py", "RuntimeError", "boom"]),
        ("module does not import", {"art/bad.py": "import nothing_like_this\n"},
         ["art/bad.py", "nothing_like_this"]),
        ("not a dict", {"art/bad.py": "def pictures():\n    return ['x']\n"},
         ["art/bad.py", "not dict"]),
        ("path escapes the package", {"art/bad.py": module({"../evil.png": svg(4, 4)})},
         ["art/bad.py", "../evil.png"]),
        ("path outside UI", {"art/bad.py": module({"Sounds/x.png": svg(4, 4)})},
         ["art/bad.py", "Sounds/x.png"]),
        ("not a picture extension", {"art/bad.py": module({"UI/x.gif": svg(4, 4)})},
         ["art/bad.py", "UI/x.gif"]),
        ("svg without a size", {"art/bad.py": module({
            "UI/bad/nosize.png": '<svg xmlns="http://www.w3.org/2000/svg"/>'})},
         ["UI/bad/nosize.png", "art/bad.py", "width"]),
        ("size in other units", {"art/bad.py": module({"UI/bad/mm.png": svg(4, 4).replace(
            'width="4"', 'width="4mm"')})}, ["UI/bad/mm.png", "width"]),
        ("not xml", {"art/bad.py": module({"UI/bad/broken.png": "<svg"})},
         ["UI/bad/broken.png", "bad SVG"]),
        ("two modules, one path", {"art/bad.py": module({"UI/good/ok.png": svg(10, 10)})},
         ["UI/good/ok.png", "art/bad.py", "art/good.py"]),
        ("unreadable override", {"art/files/UI/bad/o.png.svg": "<svg"},
         ["UI/bad/o.png", "art/files"]),
        ("copy of nothing", {"art/bad.py": "def copies():\n    return {'x/a.png': 'UI/no.png'}\n"},
         ["art/bad.py", "x/a.png", "UI/no.png"]),
        ("copy onto a picture", {"art/bad.py": "def copies():\n"
                                 "    return {'UI/good/ok.png': 'UI/good/ok.png'}\n"},
         ["UI/good/ok.png", "art/bad.py"]),
        ("copy escapes the package", {"art/bad.py": "def copies():\n"
                                      "    return {'../x.png': 'UI/good/ok.png'}\n"},
         ["art/bad.py", "../x.png"]),
        ("copies not a dict", {"art/bad.py": "def copies():\n    return 3\n"},
         ["art/bad.py", "copies()", "not dict"]),
    ]

    def test_each_fault_fails_the_build_and_names_its_source(self):
        for case, files, words in self.CASES:
            with self.subTest(case):
                fx = Fixture()
                self.addCleanup(fx.close)
                fx.write("art/good.py", self.GOOD)
                for rel, text in files.items():
                    fx.write(rel, text)
                code, log = fx.build()
                self.assertNotEqual(code, 0, log)
                errors = [ln for ln in log.splitlines() if "error:" in ln]
                self.assertTrue(any(all(w in ln for w in words) for ln in errors),
                                f"no error line with {words}:\n{log}")
                if case != "two modules, one path":
                    self.assertTrue(os.path.isfile(fx.path("UI/good/ok.png")),
                                    "the good module's pictures are still built")

    def test_a_broken_module_keeps_its_earlier_pictures(self):
        self.fx.write("art/a.py", module({"UI/a/one.png": svg(10, 10)}))
        self.build_ok()
        self.fx.write("art/a.py", "def pictures():\n    return 1 / 0\n")
        code, _ = self.fx.build()
        self.assertNotEqual(code, 0)
        self.assertTrue(os.path.isfile(self.fx.path("UI/a/one.png")))

    def test_refuses_a_folder_that_is_not_a_package(self):
        os.makedirs(self.fx.out)
        with open(self.fx.path("precious.txt"), "w") as f:
            f.write("keep me")
        code, log = self.fx.build()
        self.assertNotEqual(code, 0)
        self.assertIn("refusing", log)
        self.assertTrue(os.path.isfile(self.fx.path("precious.txt")))

    def test_a_damaged_manifest_only_costs_a_rebuild(self):
        self.fx.write("art/a.py", module({"UI/a/one.png": svg(10, 10)}))
        self.build_ok()
        with open(self.fx.path(".manifest.json"), "w") as f:
            f.write("{not json")
        self.assertIn(" 1 rebuilt", self.build_ok())
        with open(self.fx.path(".manifest.json")) as f:
            self.assertIn("UI/a/one.png", json.load(f)["outputs"])


class FullSourceTree(unittest.TestCase):
    """The real sources' non-picture parts build into a fresh folder."""

    def test_particles_and_font_build(self):
        root = tempfile.mkdtemp(prefix="brasslo-gen-")
        self.addCleanup(shutil.rmtree, root, True)
        out = os.path.join(root, "package")
        proc = subprocess.run([sys.executable, GENERATOR, "--out", out,
                               "--parts", "particles,font"], capture_output=True, text=True)
        self.assertEqual(proc.returncode, 0, proc.stdout + proc.stderr)
        for rel in ("UI/water.plist", "UI/home/smoke.plist", "fonts/SWZ721KR.TTF",
                    "fonts/LICENSE-font.txt"):
            self.assertTrue(os.path.isfile(os.path.join(out, rel)), rel)


if __name__ == "__main__":
    unittest.main()
