"""The screenshot comparison on pictures made from the committed references:
a scene passes against its own reference at either window size, and a
black, half-drawn or wrong frame fails."""

import os
import tempfile
import unittest

import numpy as np
from PIL import Image

import screenshot_check as C

REFERENCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "references", "screenshots")


def reference(name, size):
    return os.path.join(REFERENCES, f"{name}@{size}.png")


def window_sized(name, size):
    """The reference blown up to the window it was taken at: the screenshot
    as the runner would take it, to within the shrinking's rounding."""
    width, height = (int(n) for n in size.split("x"))
    with Image.open(reference(name, size)) as small:
        return np.asarray(small.convert("RGB").resize((width, height), Image.Resampling.BICUBIC))


class ScreenshotCheckTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def shot(self, pixels, name="shot.png"):
        path = os.path.join(self.dir.name, name)
        Image.fromarray(pixels).save(path)
        return path

    def test_a_scene_passes_against_its_own_reference_at_each_size(self):
        for size in ("1027x768", "1920x1080"):
            for name in ("home", "crash", "quit_dialog"):
                pixels = window_sized(name, size)
                self.assertEqual(C.check(self.shot(pixels), reference(name, size)), [],
                                 f"{name}@{size}")
                # Drawn one pixel over: still the same scene.
                moved = np.roll(pixels, 1, axis=1)
                self.assertEqual(C.check(self.shot(moved), reference(name, size)), [],
                                 f"{name}@{size} one pixel over")

    def test_frames_that_must_fail(self):
        home = window_sized("home", "1920x1080")
        half = home.copy()
        half[home.shape[0] // 2:] = 0
        cases = [
            ("black", np.zeros_like(home), "almost all one colour"),
            ("white", np.full_like(home, 255), "almost all one colour"),
            ("half drawn", half, "differs from"),
            ("wrong scene", window_sized("crash", "1920x1080"), "differs from"),
            ("tinted", (home * 0.9).astype(np.uint8), "differs from"),
        ]
        for what, pixels, problem in cases:
            problems = C.check(self.shot(pixels), reference("home", "1920x1080"))
            self.assertEqual(len(problems), 1, what)
            self.assertIn(problem, problems[0], what)

    def test_a_black_reference_does_not_pass_a_black_frame(self):
        black = self.shot(np.zeros((768, 1027, 3), np.uint8))
        target = os.path.join(self.dir.name, "refs", "black@1027x768.png")
        self.assertIn("almost all one colour", C.write_reference(black, target))
        self.assertFalse(os.path.exists(target))
        # Nor does one made some other way.
        os.makedirs(os.path.dirname(target))
        Image.new("RGB", (256, 191)).save(target)
        self.assertIn("almost all one colour", C.check(black, target)[0])

    def test_a_reference_belongs_to_one_window_size(self):
        wide = self.shot(window_sized("home", "1920x1080"))
        problems = C.check(wide, reference("home", "1027x768"))
        self.assertEqual(len(problems), 1)
        self.assertIn("shrinks to 256x144", problems[0])
        self.assertIn("is 256x191", problems[0])

    def test_a_missing_reference_is_named(self):
        path = os.path.join(self.dir.name, "nowhere.png")
        problems = C.check(self.shot(window_sized("home", "1027x768")), path)
        self.assertEqual(problems, [f"no reference {path}"])

    def test_a_failed_comparison_shows_both_pictures_and_their_difference(self):
        diff = os.path.join(self.dir.name, "diffs", "home.png")
        crash = self.shot(window_sized("crash", "1027x768"))
        problems = C.check(crash, reference("home", "1027x768"), diff)
        self.assertIn(diff, problems[0])
        with Image.open(diff) as side_by_side:
            self.assertEqual(side_by_side.size, (3 * 256, 191))

    def test_a_written_reference_is_the_shrunk_screenshot(self):
        pixels = window_sized("home", "1027x768")
        target = os.path.join(self.dir.name, "refs", "home@1027x768.png")
        self.assertIsNone(C.write_reference(self.shot(pixels), target))
        with Image.open(target) as written:
            self.assertEqual((written.size, written.mode), ((256, 191), "RGB"))
        self.assertEqual(C.check(self.shot(pixels), target), [])


if __name__ == "__main__":
    unittest.main()
