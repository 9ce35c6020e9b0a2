"""What every playthrough scenario stands on: playing a script headless and
checking what every run must show.

A scenario is a function of one Runner, registered with @scenario, in a
module under scenarios/. It plays scripts with runner.play() and asserts on
the traces (trace_check.py). Every play also checks, without being asked:

- the runner exited 0 (or, with fails_with, 1 with that message);
- every screenshot was written at the window's size (the play's, or the
  last `resized` event's before it) and matches its reference,
  references/<scenario>/<name>@<W>x<H>.png, W x H the play's size
  (screenshot_check.py), unless the play leaves the comparing to its
  scenario (own_screenshots);
- no log line says "file not found" or "cannot load" (the engine's words for
  a file that is missing or does not load) unless the play declares it with
  expected_misses, and each declared one appears (a play of a damaged
  package gives its own check instead, misses=).

When the scenario ends, every reference in its folder must have been
compared, so a renamed or dropped screenshot leaves no stale picture behind.

With a render driver (playthrough.py --render-driver opengles2), every play
draws in a real window through that SDL renderer (--in-window, under the X
display the caller provides) instead of the software renderer offscreen,
and is compared with the same references: the phones' renderer must draw
what the software one draws. The frames still run in simulated time.
"""

import os
import re
import shutil
import subprocess

import screenshot_check
from trace_check import CheckFailed, TraceEvents

HERE = os.path.dirname(os.path.abspath(__file__))

# What every time limit below is multiplied by: CTest hands the build's
# factor to the test (cmake/TestLimits.cmake), more than 1 under the
# sanitizers and under emulation; a run by hand uses the limits as written.
TIMEOUT_FACTOR = int(os.environ.get("BRASSLO_TIMEOUT_FACTOR", "1"))


def limit(seconds):
    """SECONDS, the time a run takes at most in a native build, scaled to this one."""
    return seconds * TIMEOUT_FACTOR
SCRIPTS = os.path.join(HERE, "scripts")
REFERENCES = os.path.join(HERE, "references")

# The window sizes the screenshots are checked at: the design area itself,
# a 16:9 screen that shows more of the scene beside it, and a 20:9 phone,
# where the backgrounds are cut the most at the top and bottom. A run may
# play only some of them (playthrough.py --sizes, which sets SIZES before
# the scenarios are loaded): the screenshots and references of the others
# are then neither taken nor asked for.
ALL_SIZES = ("1027x768", "1920x1080", "2400x1080")
SIZES = ALL_SIZES

MISSING_FILE = re.compile(r"file not found|cannot load")

SCENARIOS = {}


def scenario(function):
    """Registers a scenario under its function's name."""
    if function.__name__ in SCENARIOS:
        raise ValueError(f"two scenarios named {function.__name__}")
    SCENARIOS[function.__name__] = function
    return function


def check_misses(trace, expected=()):
    """Fails on a missing-file log line that no fragment of EXPECTED names,
    and on an EXPECTED fragment that no such line holds."""
    lines = [e["line"] for e in trace.where("log") if MISSING_FILE.search(e["line"])]
    unexpected = [line for line in lines if not any(f in line for f in expected)]
    if unexpected:
        raise CheckFailed(f"{trace.path}: files missing:\n  " + "\n  ".join(unexpected))
    absent = [f for f in expected if not any(f in line for line in lines)]
    if absent:
        raise CheckFailed(f"{trace.path}: the expected missing-file lines did not appear: "
                          + ", ".join(absent))


# Runs a command under an X server of its own (tests/in_xvfb.sh).
IN_XVFB = os.path.join(HERE, "..", "in_xvfb.sh")


def run_in_window(command, screen, env):
    """Runs COMMAND, the program in its window: under an X server of its own
    of SCREEN (WxHxDEPTH) when Xvfb is there, else in SDL's in-memory
    window, which the sanitizer build asks for (BRASSLO_WINDOW_VIDEO: the X
    and D-Bus client libraries keep allocations to the end that its leak
    check would report as ours). Raises CheckFailed unless it exits 0."""
    env = dict(env)
    driver = os.environ.get("BRASSLO_WINDOW_VIDEO") or ("x11" if shutil.which("Xvfb")
                                                         else "dummy")
    env["SDL_VIDEODRIVER"] = driver
    if driver == "x11":
        command = ["sh", IN_XVFB, screen, *command]
    result = subprocess.run(command, capture_output=True, text=True, env=env,
                            timeout=limit(240))
    if result.returncode != 0:
        raise CheckFailed(f"{' '.join(command)} exited with {result.returncode}:\n"
                          f"{result.stderr[-2000:]}")


class SceneChain:
    """The game's scenes in playing order, as the runner prints them
    (--print-scene-chain) from the one place the order is written, the
    scene table (game/scenes/SceneTable.cpp)."""

    SLIDE = "TransitionSlideInR"

    def __init__(self, text):
        self.names = []
        self._slides = set()  # the scenes whose successor slides in
        for line in text.splitlines():
            fields = line.split()
            if not fields:
                continue
            self.names.append(fields[0])
            if fields[1:2] == ["slide"]:
                self._slides.add(fields[0])
        if not self.names:
            raise CheckFailed("the runner printed no scene chain")

    @classmethod
    def of(cls, program):
        """The chain of the game PROGRAM plays (asked once a program)."""
        if program not in _chains:
            result = subprocess.run([program, "--print-scene-chain"], capture_output=True,
                                    text=True, timeout=limit(60))
            if result.returncode != 0:
                raise CheckFailed(f"{program} --print-scene-chain exited with "
                                  f"{result.returncode}:\n{result.stderr[-2000:]}")
            _chains[program] = cls(result.stdout)
        return _chains[program]

    def after(self, name):
        """The scene that follows NAME; None after the last."""
        i = self.names.index(name)
        return self.names[i + 1] if i + 1 < len(self.names) else None

    def path(self, first, last=None):
        """The trace's scene events of a play from FIRST on through LAST
        (default: the last scene): each scene, the slide before each one
        that slides in."""
        end = self.names.index(last) if last else len(self.names) - 1
        events = [first]
        for name in self.names[self.names.index(first):end]:
            events += [self.SLIDE] if name in self._slides else []
            events.append(self.after(name))
        return events


_chains = {}


class Runner:
    def __init__(self, program, package, out, name, refresh=False, render_driver=None):
        self.program = program
        self.render_driver = render_driver
        self.package = package
        self.name = name
        self.out = out
        self.refresh = refresh
        self.writable = os.path.join(out, "writable")
        self.references = os.path.join(REFERENCES, name)
        self.compared = set()
        self.problems = []
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(self.writable)

    @property
    def chain(self):
        return SceneChain.of(self.program)

    def play(self, script, size="1027x768", name=None, text=None, fails_with=None,
             options=(), expected_misses=(), misses=None, package=None, writable=None,
             wrapper=(), own_screenshots=False):
        """Plays scripts/SCRIPT (or TEXT, written to the output folder as
        SCRIPT) at SIZE, with OPTIONS after the usual ones, and returns its
        trace. The run must succeed, or, with FAILS_WITH, fail with a message
        holding that text. EXPECTED_MISSES are fragments of the missing-file
        log lines this run is meant to show (a scenario about a missing file);
        MISSES, a function of the trace, checks them instead. PACKAGE and
        WRITABLE replace the runner's folders; WRAPPER goes before the
        program (a command that runs it with fewer rights). With
        OWN_SCREENSHOTS the screenshots are only checked to be written whole:
        the scenario compares them itself."""
        name = name or f"{os.path.splitext(script)[0]}_{size}"
        if text is None:
            script_path = os.path.join(SCRIPTS, script)
        else:
            script_path = os.path.join(self.out, script)
            with open(script_path, "w", encoding="utf-8") as f:
                f.write(text)
        trace_path = os.path.join(self.out, name + ".jsonl")
        shots = os.path.join(self.out, "shots", name)
        command = [*wrapper, self.program, "--headless", "--size", size,
                   "--script", script_path, "--trace", trace_path,
                   "--package", package or self.package,
                   "--writable", writable or self.writable,
                   "--screenshot-dir", shots, *options]
        env = None
        if self.render_driver:
            command.insert(len(wrapper) + 2, "--in-window")
            env = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_RENDER_DRIVER=self.render_driver)
        result = subprocess.run(command, capture_output=True, text=True, timeout=limit(120),
                                env=env)
        said = f"{' '.join(command)} exited with {result.returncode}:\n{result.stderr[-2000:]}"
        if fails_with is None and result.returncode != 0:
            raise CheckFailed(said)
        if fails_with is not None and (result.returncode != 1 or fails_with not in result.stderr):
            raise CheckFailed(f"expected exit code 1 and {fails_with!r}; {said}")
        trace = TraceEvents(trace_path)
        if self.render_driver:
            # SDL falls back to another renderer without a word; that is no test of this one.
            drew = trace.one("renderer")["name"]
            if drew != self.render_driver:
                raise CheckFailed(f"{name}: drawn by {drew}, not {self.render_driver}")
        self._check_screenshots(trace, size, compare=not own_screenshots)
        if misses is None:
            check_misses(trace, expected_misses)
        else:
            misses(trace)
        return trace

    def _check_screenshots(self, trace, size, compare=True):
        width, height = (int(n) for n in size.split("x"))
        for event in trace.events:
            # A resized window's screenshots have its new size.
            if event["event"] == "resized":
                width, height = event["width"], event["height"]
            if event["event"] != "screenshot":
                continue
            shot = event
            if not (shot["ok"] and shot["width"] == width and shot["height"] == height):
                raise CheckFailed(f"screenshot {shot['name']} at {width}x{height}: {shot}")
            if not compare:
                continue
            file = f"{shot['name']}@{size}.png"
            if file in self.compared:
                raise CheckFailed(f"{self.name}: screenshot {shot['name']} taken twice at {size}")
            self.compared.add(file)
            reference = os.path.join(self.references, file)
            if self.refresh:
                problem = screenshot_check.write_reference(shot["path"], reference)
                problems = [problem] if problem else []
            else:
                diff = os.path.join(self.out, "diffs", file)
                problems = screenshot_check.check(shot["path"], reference, diff)
                if problems and not os.path.isfile(reference):
                    problems.append("refresh the references: tests/e2e/playthrough.py --refresh "
                                    f"{self.name}")
            self.problems.extend(problems)

    def finish(self):
        """The scenario's end: what its screenshots showed, and no stale
        references (removed when refreshing)."""
        stored = set(os.listdir(self.references)) if os.path.isdir(self.references) else set()
        played = tuple(f"@{size}.png" for size in SIZES)
        stale = sorted(f for f in stored - self.compared if f.endswith(played))
        if self.refresh:
            for file in stale:
                os.remove(os.path.join(self.references, file))
            if os.path.isdir(self.references) and not os.listdir(self.references):
                os.rmdir(self.references)
        elif stale:
            self.problems.append(f"references without a screenshot in {self.name}: "
                                 + ", ".join(stale))
        if self.problems:
            raise CheckFailed("\n".join(self.problems))
