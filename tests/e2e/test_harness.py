"""The playthrough's missing-file check on small traces, the scene chain
as the runner prints it, and the stale-reference check of a run that plays
some of the sizes."""

import json
import os
import shutil
import tempfile
import unittest

import harness
from harness import Runner, SceneChain, check_misses
from trace_check import CheckFailed, TraceEvents


class MissingFileCheckTest(unittest.TestCase):
    def trace(self, *lines):
        handle, path = tempfile.mkstemp(suffix=".jsonl")
        self.addCleanup(os.remove, path)
        with os.fdopen(handle, "w", encoding="utf-8") as f:
            f.write(json.dumps({"t": 0.0, "event": "scene", "name": "HomeScene"}) + "\n")
            for line in lines:
                f.write(json.dumps({"t": 0.0, "event": "log", "line": line}) + "\n")
        return TraceEvents(path)

    def test_cases(self):
        picture = "cannot load picture: put_down_fire/crane_1.png"
        cases = [
            # (log lines, declared fragments, what the failure says or None)
            (["host: drawing with the software renderer (software)"], (), None),
            ([picture], (), "files missing:\n  " + picture),
            (["file not found: fonts/x.ttf"], (), "file not found: fonts/x.ttf"),
            (["cannot load sound: Sounds/a.mp3"], (), "cannot load sound"),
            (["cannot load particle file: UI/a.plist: not found"], (), "cannot load particle file"),
            ([picture], ("crane_1.png",), None),
            ([picture, "cannot load font: fonts/x.ttf (size 30)"], ("crane_1.png",),
             "cannot load font"),
            (["host: drawing with the software renderer (software)"], ("crane_1.png",),
             "did not appear: crane_1.png"),
        ]
        for lines, expected, failure in cases:
            with self.subTest(lines=lines, expected=expected):
                trace = self.trace(*lines)
                if failure is None:
                    check_misses(trace, expected)
                else:
                    with self.assertRaises(CheckFailed) as raised:
                        check_misses(trace, expected)
                    self.assertIn(failure, str(raised.exception))


if __name__ == "__main__":
    unittest.main()


class SceneChainTest(unittest.TestCase):
    CHAIN = SceneChain("A at-once silent\nB slide next\nC slide next\nD\n")

    def test_order_and_paths(self):
        chain = self.CHAIN
        self.assertEqual(chain.names, ["A", "B", "C", "D"])
        self.assertEqual(chain.after("B"), "C")
        self.assertIsNone(chain.after("D"))
        slide = SceneChain.SLIDE
        self.assertEqual(chain.path("A"), ["A", "B", slide, "C", slide, "D"])
        self.assertEqual(chain.path("A", "B"), ["A", "B"])
        self.assertEqual(chain.path("C", "C"), ["C"])

    def test_no_chain_is_an_error(self):
        with self.assertRaises(CheckFailed):
            SceneChain("\n")


class StaleReferenceTest(unittest.TestCase):
    """A reference no screenshot was compared with is stale, unless the run
    did not play its size (playthrough.py --sizes)."""

    def test_cases(self):
        cases = [
            # (sizes played, references compared, what the failure names or None)
            (harness.ALL_SIZES, {"a@1027x768.png", "a@1920x1080.png", "a@2400x1080.png"}, None),
            (harness.ALL_SIZES, {"a@1027x768.png", "a@1920x1080.png"}, "a@2400x1080.png"),
            (("1027x768",), {"a@1027x768.png"}, None),
            (("1027x768",), set(), "a@1027x768.png"),
        ]
        for sizes, compared, failure in cases:
            with self.subTest(sizes=sizes, compared=compared):
                out = tempfile.mkdtemp()
                self.addCleanup(shutil.rmtree, out, True)
                runner = Runner("brasslo", "package", os.path.join(out, "run"), "scenario")
                runner.references = os.path.join(out, "references")
                os.makedirs(runner.references)
                for size in harness.ALL_SIZES:
                    open(os.path.join(runner.references, f"a@{size}.png"), "wb").close()
                runner.compared = compared
                played, harness.SIZES = harness.SIZES, sizes
                try:
                    if failure is None:
                        runner.finish()
                    else:
                        with self.assertRaises(CheckFailed) as raised:
                            runner.finish()
                        self.assertIn(failure, str(raised.exception))
                finally:
                    harness.SIZES = played
