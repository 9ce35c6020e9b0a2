"""The reader of the numbers the art shares with the game's scenes: it takes
the header's one form and refuses anything else, so a table the art misses
is an error, not a silent default."""

import os
import sys
import unittest

from common import ASSETS

sys.path.insert(0, ASSETS)
from art.common import game_tables  # noqa: E402  (needs ASSETS on the path)


class Reader(unittest.TestCase):
    def test_points_and_tables_with_comments_anywhere(self):
        text = """
            // a comment with inline constexpr in it
            inline constexpr engine::Point smoke = {337, 126.5};  /* trailing */
            inline constexpr engine::Size zones[2] = {
                {91, 107},  // first
                {-2.5, 0},
            };
        """
        self.assertEqual(game_tables.parse(text),
                         {"smoke": (337.0, 126.5), "zones": ((91.0, 107.0), (-2.5, 0.0))})

    def test_other_forms_are_refused(self):
        cases = {
            "fewer rows than declared":
                "inline constexpr engine::Point a[3] = {{1, 2}, {3, 4}};",
            "more rows than declared":
                "inline constexpr engine::Point a[1] = {{1, 2}, {3, 4}};",
            "an expression": "inline constexpr engine::Point a[1] = {{1 + 1, 2}};",
            "a float suffix": "inline constexpr engine::Point a = {1.5f, 2};",
            "a single value with three numbers": "inline constexpr engine::Point a = {1, 2, 3};",
            "a type the reader does not know": "inline constexpr float a[2] = {1, 2};",
            "a name twice": "inline constexpr engine::Point a = {1, 2};\n"
                            "inline constexpr engine::Point a = {1, 2};",
        }
        for what, text in cases.items():
            with self.subTest(what), self.assertRaises(ValueError):
                game_tables.parse(text, where="fixture")

    def test_the_game_header_holds_every_table_the_art_reads(self):
        tables = game_tables.TABLES
        lengths = {"craneWheelPositions": 2, "componentPosi": 30, "componentSize": 30,
                   "mouthPositions": 2, "thermometerPositions": 2, "bandagePositions": 2}
        for name, length in lengths.items():
            self.assertEqual(len(tables[name]), length, name)
        for name in ("craneSmokePosition", "patientPosition", "eye1Position", "eye2Position",
                     "stabPosition", "bruisedPosition", "bruisePosition", "scarPosition",
                     "xrayToolPosition", "pliersPosition"):
            self.assertEqual(len(tables[name]), 2, name)
        self.assertTrue(os.path.isfile(game_tables.HEADER))


if __name__ == "__main__":
    unittest.main()
