#!/usr/bin/python3
"""Plays the game headless from the scripts in scripts/ and checks the traces.

    playthrough.py --runner BRASSLO --package DIR --out DIR SCENARIO

Each scenario runs the runner once or more (same --writable folder within a
scenario, so a setting survives a restart) and checks what the traces show.
"""

import argparse
import os
import shutil
import subprocess
import sys

from trace_check import CheckFailed, TraceEvents, at, expect

HERE = os.path.dirname(os.path.abspath(__file__))
HOME_MUSIC = "Sounds/backgroundmusic.mp3"


class Runner:
    def __init__(self, program, package, out):
        self.program = program
        self.package = package
        self.out = out
        self.writable = os.path.join(out, "writable")
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(self.writable)

    def play(self, script, size="1027x768", name=None, text=None, fails_with=None,
             options=()):
        """Plays scripts/SCRIPT (or TEXT, written to the output folder as
        SCRIPT) at SIZE, with OPTIONS after the usual ones, and returns its
        trace. The run must succeed, or, with FAILS_WITH, fail with a message
        holding that text."""
        name = name or os.path.splitext(script)[0]
        if text is None:
            script_path = os.path.join(HERE, "scripts", script)
        else:
            script_path = os.path.join(self.out, script)
            with open(script_path, "w", encoding="utf-8") as f:
                f.write(text)
        trace = os.path.join(self.out, name + ".jsonl")
        command = [self.program, "--headless", "--size", size,
                   "--script", script_path,
                   "--trace", trace, "--package", self.package,
                   "--writable", self.writable,
                   "--screenshot-dir", os.path.join(self.out, "shots", size), *options]
        result = subprocess.run(command, capture_output=True, text=True, timeout=120)
        if fails_with is None and result.returncode != 0:
            raise CheckFailed(f"{' '.join(command)} exited with {result.returncode}:\n"
                              f"{result.stderr[-2000:]}")
        if fails_with is not None and (result.returncode != 1 or fails_with not in result.stderr):
            raise CheckFailed(f"{' '.join(command)} exited with {result.returncode}, "
                              f"expected 1 and {fails_with!r}:\n{result.stderr[-2000:]}")
        return TraceEvents(trace)


def home_arrives(trace):
    """The time the home scene came, checked against the loading scene's entry."""
    loading = trace.one("scene", name="LoadingScene")
    # The first scene runs at launch, so its entry has finished at t=0; the
    # hand-over is due 3.0 s later, on the first frame whose timer time has
    # reached it.
    at(loading, 0.0, "LoadingScene")
    home = trace.where("scene", name="HomeScene")
    expect(home, "no HomeScene:\n" + trace.describe("scene"))
    return home[0]


def start(runner):
    trace = runner.play("start.txt")
    home = home_arrives(trace)
    at(home, 3.0, "HomeScene after the loading scene")
    expect(trace.scenes() == ["LoadingScene", "HomeScene"], f"scenes: {trace.scenes()}")
    at(trace.one("host", name="showNewsBlast"), home["t"], "the news blast")
    at(trace.one("sound", action="started", kind="music", path=HOME_MUSIC), home["t"],
       "the home music")
    trace.none("host", name="requestAds")


def sound_restart(runner):
    first = runner.play("sound_off.txt")
    tap = first.inputs("up")[0]["t"]
    first.one("sound", action="started", kind="effect", path="Sounds/next.mp3")
    at(first.one("sound", action="stopped", kind="music", path=HOME_MUSIC), tap,
       "music stopped by the switch")

    second = runner.play("sound_restart.txt")
    home_arrives(second)
    tap = second.inputs("up")[0]["t"]
    music = second.where("sound", action="started", kind="music")
    expect(len(music) == 1 and music[0]["t"] >= tap,
           "the restarted game was not silent until the switch:\n" + second.describe("sound"))
    # The off switch was the one shown: pressing it turned sound on, and its
    # click (played before the switch) was not heard.
    second.none("sound", action="started", kind="effect", path="Sounds/next.mp3")
    second.one("screenshot", name="home_silent", ok=True)


def home_back_cancel(runner):
    trace = runner.play("home_back_cancel.txt")
    home_arrives(trace)
    key = trace.inputs("key")[0]["t"]
    opened = trace.one("dialog", action="opened")
    expect(opened["code"] == 103 and opened["content"] == "Are you sure you want to quit the game?"
           and opened["button1"] == "YES" and opened["button2"] == "CANCEL",
           f"the quit question: {opened}")
    at(opened, key, "the quit question")
    at(trace.one("sound", action="paused", kind="music"), key, "music paused")
    cancel = trace.inputs("up")[0]["t"]
    answered = trace.one("dialog", action="answered")
    expect(answered["button"] == "negative" and answered["text"] == "CANCEL", f"{answered}")
    at(answered, cancel + 0.2, "the answer, 0.2 s after the press")
    at(trace.one("sound", action="resumed", kind="music"), cancel, "music resumed")
    trace.none("host", name="endSession")
    play = trace.inputs("up")[1]["t"]
    at(trace.one("sound", action="started", kind="effect", path="Sounds/play.mp3"), play,
       "play after CANCEL")
    expect(trace.where("end")[-1]["reason"] == "script ended", "the game ended early")


def loading_back_yes(runner):
    trace = runner.play("loading_back_yes.txt")
    key = trace.inputs("key")[0]["t"]
    opened = trace.one("dialog", action="opened")
    expect(opened["code"] == 101 and opened["content"] == "Are you sure you want to start over?"
           and opened["button1"] == "YES" and opened["button2"] == "NO",
           f"the start-over question: {opened}")
    at(opened, key, "the start-over question")
    yes = trace.inputs("up")[0]["t"]
    expect(yes > 3.0, "the script must answer after the loading scene's 3 s")
    answered = trace.one("dialog", action="answered", button="positive", text="YES")
    at(answered, yes + 0.2, "YES answered 0.2 s after the press")
    at(trace.one("host", name="requestInterstitialAds", arg1="1"), answered["t"],
       "the interstitial")
    expect(trace.scenes() == ["LoadingScene", "TransitionSlideInR", "HomeScene"],
           f"scenes: {trace.scenes()}")
    slide = trace.one("scene", name="TransitionSlideInR")
    at(trace.one("scene", name="HomeScene"), slide["t"] + 0.2, "home after the slide")
    trace.none("host", name="showNewsBlast")


def play(runner):
    trace = runner.play("play.txt")
    home_arrives(trace)
    press = trace.inputs("up")[0]["t"]
    at(trace.one("host", name="requestInterstitialAds", arg1="1"), press, "interstitial on play")
    at(trace.one("sound", action="started", kind="effect", path="Sounds/play.mp3"), press,
       "the play sound")
    at(trace.one("sound", action="started", kind="loop", path="Sounds/6.alarm-1.mp3"), press,
       "the alarm")
    at(trace.one("sound", action="started", kind="loop", path="Sounds/TruckDriving1.mp3"), press,
       "the engine")
    at(trace.one("sound", action="stopped", kind="loop", path="Sounds/TruckDriving1.mp3"),
       press + 1.0, "the engine stops at the crash")
    at(trace.one("sound", action="started", kind="effect", path="Sounds/TruckDriving1_crash.mp3"),
       press + 1.0, "the crash")
    at(trace.one("sound", action="stopped", kind="loop", path="Sounds/6.alarm-1.mp3"),
       press + 3.0, "the alarm stops")
    slide = trace.one("scene", name="TransitionSlideInR")
    at(slide, press + 3.0, "the outfit choice slides in 3 s after play")
    at(trace.one("scene", name="PersonChooseScene"), slide["t"] + 0.2, "the outfit choice")


# The worked examples of the screen adaptation: the globals that start-up
# publishes for each screen, as the trace reports them.
ADAPTATION = [
    ("1920x1080", "1365.3334x768", 1.869523, 169.167, 0.0),
    ("1280x800", "1228.8x768", 1.246349, 100.9, 0.0),
    ("800x480", "1280x768", 0.778968, 126.5, 0.0),
    ("2048x1536", "1027x770.25", 2.0, 0.0, 1.125),
]


def screen_globals(runner):
    for size, visible, scale, blank_w, blank_h in ADAPTATION:
        g = runner.play("launch.txt", size=size, name=f"launch_{size}").one("globals")
        expect(g["screenSize"] == visible and g["design_size"] == "1027x768",
               f"{size}: screenSize {g['screenSize']}, design_size {g['design_size']}")
        for field, want in (("contentScale", scale), ("blankArea_width", blank_w),
                            ("blankArea_height", blank_h)):
            expect(abs(g[field] - want) < 0.0005, f"{size}: {field} {g[field]}, want {want}")
        expect(g["resourceType"] == 0 and g["closeAds"] is False, f"{size}: {g}")


def screenshots(runner):
    names = ["loading", "start_over_dialog", "home", "quit_dialog", "crash"]
    for size in ("1027x768", "1920x1080"):
        trace = runner.play("shots.txt", size=size, name=f"shots_{size}")
        width, height = (int(n) for n in size.split("x"))
        for name in names:
            shot = trace.one("screenshot", name=name)
            expect(shot["ok"] and shot["width"] == width and shot["height"] == height,
                   f"screenshot {name} at {size}: {shot}")
        # Both questions were asked and closed.
        codes = [e["code"] for e in trace.where("dialog", action="opened")]
        expect(codes == [101, 103], f"dialogs at {size}: {codes}")


def more_games(runner):
    trace = runner.play("more_games.txt")
    home_arrives(trace)
    press = trace.inputs("up")[0]["t"]
    at(trace.one("host", name="showMoreGame"), press, "more games")
    at(trace.one("sound", action="started", kind="effect", path="Sounds/next.mp3"), press,
       "the click")


def home_hides_base_buttons(runner):
    # The home scene keeps the base scene's buttons, hidden: a script that
    # reaches for one fails at that line.
    for button in ("homeButton", "moregameButton", "nextButton"):
        trace = runner.play(f"{button}.txt", text=f"wait 3.5\ntap @{button}\nwait 1\n",
                            fails_with=f":2: at t=3.500: node '{button}' is not visible: hidden")
        expect(trace.where("end")[-1]["reason"] == "script error", f"{button}: {trace.where('end')}")


def start_scene(runner):
    """--start-scene runs the named scene first, after the normal start-up."""
    trace = runner.play("launch.txt", name="start_puzzle",
                        options=["--start-scene", "PuzzleScene", "--game-data", "3,2,1"])
    expect(trace.scenes() == ["PuzzleScene"], f"scenes: {trace.scenes()}")
    scene = trace.one("scene", name="PuzzleScene")
    record = [(e["field"], e["value"]) for e in trace.where("gameData")]
    expect(record == [("clothes", 3), ("car", 2), ("child", 1)], f"the preset record: {record}")
    expect(all(e["t"] <= scene["t"] for e in trace.where("gameData")),
           "the record was written after the scene was made")
    expect(trace.one("globals")["closeAds"] is False, "start-up did not run as usual")

    result = subprocess.run([runner.program, "--headless", "--start-scene", "NoSuchScene"],
                            capture_output=True, text=True, timeout=60)
    expect(result.returncode == 2 and "no scene named 'NoSuchScene'" in result.stderr,
           f"an unknown scene: exit {result.returncode}, {result.stderr!r}")


SCENARIOS = {f.__name__: f for f in
             (start, sound_restart, home_back_cancel, loading_back_yes, play, screenshots,
              screen_globals, more_games, home_hides_base_buttons,
              start_scene)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runner", required=True)
    parser.add_argument("--package", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    args = parser.parse_args()
    if not os.path.isdir(args.package):
        print(f"no asset package at {args.package}: build the assets target", file=sys.stderr)
        return 1
    try:
        SCENARIOS[args.scenario](Runner(args.runner, args.package, args.out))
    except CheckFailed as failure:
        print(f"{args.scenario}: {failure}", file=sys.stderr)
        return 1
    print(f"{args.scenario}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
