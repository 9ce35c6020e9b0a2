#!/usr/bin/python3
"""Plays the game headless from the scripts in scripts/ and checks the traces
and screenshots (harness.py says what every run is checked for).

    playthrough.py [--runner BRASSLO] [--package DIR] [--out DIR] [SCENARIO ...]
    playthrough.py --refresh [SCENARIO ...]     rewrite the reference pictures
    playthrough.py --list                       the scenarios, one a line
    playthrough.py --render-driver opengles2 [SCENARIO ...]
                                                draw in a window with that SDL
                                                renderer (needs an X display)
    playthrough.py --sizes 2400x1080 [SCENARIO ...]
                                                play at some of the sizes only

Without scenarios, all of them run. The defaults are the debug build's
program and package; each scenario writes into OUT/<scenario>.
"""

import argparse
import glob
import importlib
import os
import sys

sys.dont_write_bytecode = True  # the scenarios live in the source tree

import harness  # noqa: E402
from trace_check import CheckFailed  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(harness.HERE))
DEFAULT_BUILD = os.path.join(ROOT, "build", "debug")


def load_scenarios():
    """Every module under scenarios/ registers its own."""
    sys.path.insert(0, os.path.join(harness.HERE, "scenarios"))
    for file in sorted(glob.glob(os.path.join(harness.HERE, "scenarios", "*.py"))):
        importlib.import_module(os.path.splitext(os.path.basename(file))[0])
    return harness.SCENARIOS


def run(name, function, args):
    runner = harness.Runner(args.runner, args.package, os.path.join(args.out, name), name,
                            refresh=args.refresh, render_driver=args.render_driver)
    try:
        function(runner)
        runner.finish()
    except CheckFailed as failure:
        # What the screenshots showed is worth knowing even when a trace check failed first.
        found = [str(failure)] + [p for p in runner.problems if p not in str(failure)]
        print(f"{name}: " + "\n".join(found), file=sys.stderr)
        return False
    print(f"{name}: {'references written' if args.refresh else 'passed'}")
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runner", default=os.path.join(DEFAULT_BUILD, "desktop", "brasslo"))
    parser.add_argument("--package", default=os.path.join(DEFAULT_BUILD, "package"))
    parser.add_argument("--out", default=os.path.join(DEFAULT_BUILD, "tests", "e2e"))
    parser.add_argument("--refresh", action="store_true",
                        help="write every screenshot's reference instead of comparing")
    parser.add_argument("--list", action="store_true", help="print the scenario names")
    parser.add_argument("--render-driver",
                        help="draw in a window through this SDL renderer (opengles2, ...)")
    parser.add_argument("--sizes", type=lambda text: tuple(text.split(",")),
                        default=harness.ALL_SIZES,
                        help="play only these of the window sizes, W1xH1,W2xH2 "
                             f"(default: all, {','.join(harness.ALL_SIZES)})")
    parser.add_argument("scenario", nargs="*")
    args = parser.parse_args()
    unknown = [s for s in args.sizes if s not in harness.ALL_SIZES]
    if unknown or not args.sizes:
        parser.error(f"--sizes takes some of {','.join(harness.ALL_SIZES)}, not {','.join(unknown)}")
    harness.SIZES = args.sizes
    if args.refresh and args.render_driver:
        parser.error("references come from the software renderer; refresh without --render-driver")
    scenarios = load_scenarios()
    if args.list:
        print("\n".join(sorted(scenarios)))
        return 0
    unknown = [s for s in args.scenario if s not in scenarios]
    if unknown:
        parser.error(f"no scenario {', '.join(unknown)}; there are: {', '.join(sorted(scenarios))}")
    if not os.access(args.runner, os.X_OK):
        print(f"no runner at {args.runner}: build it first (cmake --build --preset debug)",
              file=sys.stderr)
        return 1
    if not os.path.isdir(args.package):
        print(f"no asset package at {args.package}: build the assets target", file=sys.stderr)
        return 1
    results = [run(name, scenarios[name], args) for name in (args.scenario or sorted(scenarios))]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
