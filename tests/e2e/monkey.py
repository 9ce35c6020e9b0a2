#!/usr/bin/python3
"""The endurance test: the runner's monkey bot (desktop/bots/MonkeyBot.cpp)
let loose on the game, one run a seed, each started in a scene of the chain.

    monkey.py [--seeds N] [--first S] [--frames F] [-j JOBS]    seeds S .. S+N-1
    monkey.py --seed S [--frames F]                            one seed again

Seed S starts in scene S mod N of the chain of N scenes (the scene table,
as the runner prints it with --print-scene-chain), at one of five window sizes, with a record of choices made from S; the game's
own run seed (--seed) is S too, and the monkey's input comes from its own
generator seeded with S, so a seed plays the same game every time. The
monkey plays F frames (default 10000); after every input and every frame it
checks the game's invariants (desktop/bots/GameWatch.h) and a broken one
fails the run there. Each run must also exit cleanly (no crash, no sanitizer
report), play all its frames, write a well-formed trace (every line JSON,
times that never go back, an end event) and miss no file. A failing seed is
printed with the one line that replays it.

Seeds that once found a fault (KNOWN) are played with every run of several
seeds, so that what they found stays mended.

The defaults are the debug build's program and package; traces land in
OUT/monkey/, and are kept only for failed seeds (or with --keep).
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # the modules live in the source tree

from harness import SceneChain, check_misses, limit  # noqa: E402
from trace_check import CheckFailed, TraceEvents  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
DEFAULT_BUILD = os.path.join(ROOT, "build", "debug")
DEFAULT_RUNNER = os.path.join(DEFAULT_BUILD, "desktop", "brasslo")
DEFAULT_PACKAGE = os.path.join(DEFAULT_BUILD, "package")

# A tablet, a phone, a wide screen, the design area itself and a 20:9 phone.
SIZES = ("1280x800", "800x480", "1920x1080", "1027x768", "2400x1080")
FRAME = 1.0 / 60.0
# Seeds that found a fault, each with the scene and size it started in (so
# that a longer chain does not move it) and what it found; played beside the
# seeds asked for.
KNOWN = (
    (83, "CarChooseScene", "1027x768", "the next button released in the same frame as the back key opened the start-over "
         "question on the vehicle choice as it left; its pause held the slide to the puzzle "
         "for good (13.6 s in)"),
)
SANITIZER = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
             "UndefinedBehaviorSanitizer", "WARNING: ThreadSanitizer")


class Run:
    """What seed S plays: where it starts and with which choices."""

    def __init__(self, seed, frames, scenes, known=None):
        self.seed = seed
        self.frames = frames
        self.scene = scenes[seed % len(scenes)]
        self.size = SIZES[(seed // len(scenes)) % len(SIZES)]
        if known:
            self.scene, self.size = known
        self.game_data = f"{1 + seed * 7 % 10},{seed * 5 % 6},{1 + seed // 3 % 2}"

    def describe(self):
        return f"seed {self.seed} ({self.scene}, {self.size}, game data {self.game_data})"

    def replay(self, args):
        line = f"tests/e2e/monkey.py --seed {self.seed} --frames {self.frames}"
        for option, value, default in (("--runner", args.runner, DEFAULT_RUNNER),
                                       ("--package", args.package, DEFAULT_PACKAGE)):
            if os.path.abspath(value) != os.path.abspath(default):
                line += f" {option} {value}"
        return line


def check_trace(path, frames):
    """The trace is well-formed and the run played all its frames; returns
    the trace."""
    trace = TraceEvents(path)
    last = None
    for number, event in enumerate(trace.events, 1):
        t = event.get("t")
        if not isinstance(t, (int, float)) or not isinstance(event.get("event"), str):
            raise CheckFailed(f"{path}:{number}: no time or event: {json.dumps(event)}")
        if last is not None and t < last:
            raise CheckFailed(f"{path}:{number}: time goes back from {last} to {t}")
        last = t
    ends = trace.where("end")
    if len(ends) != 1:
        raise CheckFailed(f"{path}: {len(ends)} end events")
    end = ends[0]
    if end.get("reason") != "script ended":
        raise CheckFailed(f"{end.get('reason')}: {end.get('error', '')}")
    if end.get("frames") != frames:
        raise CheckFailed(f"played {end.get('frames')} frames of {frames}")
    check_misses(trace)
    return trace


def play(run, args):
    """Plays one seed; returns None when it held, else what went wrong."""
    folder = os.path.join(args.out, f"seed-{run.seed}")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    script = os.path.join(folder, "script.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write(f"bot monkey-{run.seed} {run.frames * FRAME:.6f}\n")
    trace_path = os.path.join(folder, "trace.jsonl")
    command = [args.runner, "--headless", "--size", run.size, "--start-scene", run.scene,
               "--game-data", run.game_data, "--seed", str(run.seed), "--script", script,
               "--trace", trace_path, "--package", args.package]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
               BRASSLO_PICTURES_DIR=os.path.join(folder, "pictures"))
    try:
        result = subprocess.run(command, capture_output=True, text=True, env=env,
                                timeout=limit(600))
    except subprocess.TimeoutExpired:
        return f"no end after {limit(600)} s; trace {trace_path}"
    problem = None
    reports = [line for line in result.stderr.splitlines() if any(s in line for s in SANITIZER)]
    if reports:
        problem = "sanitizer: " + reports[0]
    elif result.returncode != 0:
        # The runner names the fault on its last lines.
        said = [line for line in result.stderr.splitlines() if line.startswith("runner:")]
        problem = f"exit code {result.returncode}: " + (said[-1] if said else
                                                        result.stderr[-1500:].strip())
    else:
        try:
            check_trace(trace_path, run.frames)
        except (CheckFailed, OSError) as failure:
            problem = str(failure)
    if problem is None:
        if not args.keep:
            shutil.rmtree(folder, ignore_errors=True)
        return None
    return f"{problem}\n  trace: {trace_path}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runner", default=DEFAULT_RUNNER)
    parser.add_argument("--package", default=DEFAULT_PACKAGE)
    parser.add_argument("--out", default=os.path.join(DEFAULT_BUILD, "tests", "e2e"))
    parser.add_argument("--seeds", type=int, default=100, help="how many seeds (default 100)")
    parser.add_argument("--first", type=int, default=1, help="the first seed (default 1)")
    parser.add_argument("--seed", type=int, help="plays this one seed")
    parser.add_argument("--frames", type=int, default=10000,
                        help="frames each seed plays (default 10000)")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--keep", action="store_true", help="keep the traces of passed seeds")
    args = parser.parse_args()
    if args.frames < 1 or args.seeds < 1:
        parser.error("--frames and --seeds take a number above 0")
    args.out = os.path.join(args.out, "monkey")
    os.makedirs(args.out, exist_ok=True)

    if args.seed is not None:
        seeds = [args.seed]
    else:
        seeds = list(range(args.first, args.first + args.seeds))
        seeds += [seed for seed, *_ in KNOWN if seed not in seeds]
    scenes = SceneChain.of(args.runner).names
    known = {seed: (scene, size) for seed, scene, size, _ in KNOWN}
    runs = [Run(seed, args.frames, scenes, known.get(seed)) for seed in seeds]
    started = time.monotonic()
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for run, problem in zip(runs, pool.map(lambda r: play(r, args), runs)):
            if problem:
                failed.append(run)
                print(f"FAILED {run.describe()}: {problem}\n  replay: {run.replay(args)}",
                      file=sys.stderr)
    took = time.monotonic() - started
    total = len(runs) * args.frames
    print(f"monkey: {len(runs)} seeds x {args.frames} frames ({total} frames, "
          f"{total * FRAME / 3600:.1f} hours of play) in {took:.1f} s: "
          + (f"{len(failed)} failed" if failed else "all held"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
