#!/usr/bin/python3
"""Writes the e2e playthrough's whole game as one runner script for a window
size, without its screenshots, for playthrough_bench:

    whole_game_script.py RUNNER WxH OUT

RUNNER is the game's program, which says the scene chain.
"""

import os
import sys

sys.dont_write_bytecode = True
E2E = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e")
sys.path[:0] = [E2E, os.path.join(E2E, "scenarios")]

import whole_game  # noqa: E402
from harness import SceneChain  # noqa: E402


def main():
    runner, size, out = sys.argv[1:4]
    text = whole_game.script(size, SceneChain.of(runner))
    if any(line.startswith("screenshot ") for line in text.splitlines()):
        sys.exit("whole_game_script.py: the whole game's script takes screenshots")
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
