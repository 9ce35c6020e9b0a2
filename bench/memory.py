#!/usr/bin/python3
"""The game's memory over the whole playthrough, measured on the runner
program as it plays, drawing every frame as a phone does: the process's peak
resident memory for one chain (against the 100 MB target) and for three in
a row (no higher than one), the pictures each scene holds and what the
texture cache keeps beside them, and the live engine objects at every
return home.

    bench/memory.py [--build DIR] [--size WxH]

DIR is a build folder (default build/release: measure an optimised build);
its runner and asset package are used. The play is the e2e scenario
`memory` (tests/e2e/scenarios/memory.py): the whole game from the loading
picture to two photos, then home through the start-over question, three
times. Figures come from the trace's "memory" events, one at each scene
change once the old scene is gone and the cache trimmed, and the peak from
its "end" event. The same play with no texture budget shows what the
scenes themselves hold. The plays run side by side, each one twice, as the
decode workers' timing moves a peak by a megabyte or two: the higher of the
two is the figure.
"""

import argparse
import concurrent.futures
import os
import platform
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
E2E = os.path.join(ROOT, "tests", "e2e")
sys.path[:0] = [E2E, os.path.join(E2E, "scenarios")]

from PIL import Image  # noqa: E402

import memory  # noqa: E402
import whole_game  # noqa: E402
from harness import SceneChain  # noqa: E402
from trace_check import TraceEvents  # noqa: E402

TARGET_MB = 100
TWICE = 2
MIB = 1 << 20


def machine():
    model = "unknown processor"
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    total = ""
    try:
        with open("/proc/meminfo", encoding="utf-8") as f:
            total = f"{int(f.readline().split()[1]) / (1 << 20):.0f} GiB"
    except (OSError, ValueError, IndexError):
        pass
    return f"{model}, {os.cpu_count()} threads, {total} RAM, {platform.system()} {platform.release()}"


def all_pictures(package):
    total = 0
    for root, _, files in os.walk(package):
        for name in files:
            if name.endswith((".png", ".jpg")):
                with Image.open(os.path.join(root, name)) as picture:
                    total += picture.size[0] * picture.size[1] * 4
    return total


def play(runner, package, size, chains, budget, folder, take=0):
    name = f"{chains}x_{'engine' if budget is None else budget}_{take}"
    script = os.path.join(folder, name + ".txt")
    trace = os.path.join(folder, name + ".jsonl")
    with open(script, "w", encoding="utf-8") as f:
        f.write(memory.script(size, SceneChain.of(runner), chains))
    command = [runner, "--headless", "--draw-every-frame", "--size", size, "--script", script,
               "--trace", trace, "--package", package, "--seed", str(whole_game.SEED)]
    if budget is not None:
        command += ["--texture-budget", str(budget)]
    env = dict(os.environ, BRASSLO_PICTURES_DIR=os.path.join(folder, name + "_pictures"),
               SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    result = subprocess.run(command, capture_output=True, text=True, env=env)
    if result.returncode != 0:
        sys.exit(f"memory.py: {' '.join(command)} exited with {result.returncode}:\n"
                 f"{result.stderr[-2000:]}")
    return TraceEvents(trace)


def chain_peaks(trace):
    """The most anonymous memory of each chain of a play: its scene changes'
    peaks up to and including its return home."""
    peaks, current = [], 0
    homes = 0
    for e in trace.where("memory"):
        current = max(current, e["peakAnonymous"])
        if e["scene"] == "HomeScene":
            homes += 1
            if homes > 1:
                peaks.append(current)
                current = 0
    return peaks


def mb(n):
    return f"{n / MIB:7.1f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--size", default="1280x800")
    args = parser.parse_args()
    runner = os.path.join(args.build, "desktop", "brasslo")
    package = os.path.join(args.build, "package")
    if not os.access(runner, os.X_OK) or not os.path.isdir(package):
        sys.exit(f"memory.py: no runner or package in {args.build}: build it first "
                 "(cmake --preset release && cmake --build --preset release)")

    with tempfile.TemporaryDirectory(prefix="brasslo-memory-") as folder:
        kinds = [(1, None), (memory.CHAINS, None), (memory.CHAINS, 0)]
        with concurrent.futures.ThreadPoolExecutor(len(kinds) * TWICE) as pool:
            futures = {(chains, budget, take): pool.submit(play, runner, package, args.size,
                                                           chains, budget, folder, take)
                       for chains, budget in kinds for take in range(TWICE)}
            traces = {key: future.result() for key, future in futures.items()}

    def peak(trace, field="peakResident"):
        return trace.one("end")[field]

    def highest(chains, budget, field="peakResident"):
        return max(peak(traces[(chains, budget, take)], field) for take in range(TWICE))

    once, thrice = traces[(1, None, 0)], traces[(memory.CHAINS, None, 0)]
    bare = traces[(memory.CHAINS, 0, 0)]
    print(f"machine: {machine()}")
    print(f"build:   {os.path.relpath(args.build, ROOT)}, window {args.size}, seed "
          f"{whole_game.SEED}, every frame drawn\n")
    budget = once.where("memory")[0]["textureBudget"]
    target = TARGET_MB * 1e6
    print(f"peak resident memory (MiB), the higher of {TWICE} plays each; texture budget "
          f"{budget / MIB:.0f} MiB:")
    def spread(field):
        # How far two plays alike land apart: the noise a comparison must allow.
        return max(abs(peak(traces[(c, None, 0)], field) - peak(traces[(c, None, 1)], field))
                   for c in (1, memory.CHAINS))

    def compare(label, field):
        one, three = highest(1, None, field), highest(memory.CHAINS, None, field)
        noise = spread(field)
        verdict = "met" if three <= one + noise else "MISSED"
        print(f"  {label}")
        print(f"    one chain                      {mb(one)}")
        print(f"    {memory.CHAINS} chains in a row              {mb(three)}   target no higher than"
              f" one chain: {verdict} ({(three - one) / MIB:+.1f} MiB; two plays alike differ"
              f" by up to {noise / MIB:.1f})")
        return one

    one = highest(1, None)
    print(f"  one chain                        {mb(one)}   target under {TARGET_MB} MB ="
          f" {target / MIB:.1f} MiB: {'met' if one < target else 'MISSED'}")
    compare("all resident pages:", "peakResident")
    compare("the pages the game allocated (anonymous), without its code as first run:",
            "peakAnonymous")
    print("    (the first chain runs the victory's and the photo's code only after its peak;"
          " those\n    pages are the program's own, shared, and dropped by the system at will)")
    # Whether a later chain holds more than the first: the peak of three
    # chains is the first chain's when none does, so the comparison above
    # weighs two plays of one chain. Each chain's own peak, against what the
    # first chain reaches from play to play (the decode workers' timing moves
    # a peak by a megabyte or two).
    firsts = [peak(traces[(1, None, take)], "peakAnonymous") for take in range(TWICE)]
    later = []
    for take in range(TWICE):
        chains = chain_peaks(traces[(memory.CHAINS, None, take)])
        firsts.append(chains[0])
        later += chains[1:]
    print(f"  each chain's own anonymous peak, {len(firsts)} plays of the first chain and"
          f" {len(later)} later chains:")
    print(f"    the first chain                {mb(min(firsts))} to {mb(max(firsts)).strip()}")
    print(f"    a later chain                  {mb(min(later))} to {mb(max(later)).strip()}"
          f"   target no higher than the first chain: "
          f"{'met' if max(later) <= max(firsts) else 'MISSED'}"
          f" ({(max(later) - max(firsts)) / MIB:+.1f} MiB)")
    print(f"  {memory.CHAINS} chains, texture budget 0        {mb(highest(memory.CHAINS, 0))}"
          "   what the scenes themselves hold")
    print(f"  every picture of the package decoded, 4 bytes a pixel: {mb(all_pictures(package))}"
          " (the most the cache can come to keep;\n  the pictures of the other languages are"
          " never loaded)\n")

    print(f"at each scene change of the first chain (MiB; texture budget {budget / MIB:.0f}):")
    print("  scene               in use   cached   kept unused  renderer copies  resident")
    for e in once.where("memory"):
        unused = e["textureBytes"] - e["textureBytesInUse"]
        print(f"  {e['scene']:<18} {mb(e['textureBytesInUse'])}  {mb(e['textureBytes'])}"
              f"  {mb(unused)}      {mb(e['rendererBytes'])}          {mb(e['resident'])}")
    print()

    for label, trace in (("engine budget", thrice), ("texture budget 0", bare)):
        homes = memory.homecomings(trace)
        print(f"at each return home, {label}:")
        print("  after chain  objects (pictures aside)  pictures in use  cached  resident")
        for n, e in enumerate(homes, 1):
            print(f"  {n:>11}  {e['objects'] - e['textures']:>24}  {mb(e['textureBytesInUse'])}"
                  f"       {mb(e['textureBytes'])}  {mb(e['resident'])}")
        print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
