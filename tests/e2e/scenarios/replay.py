"""A game played in a window with --record replays headless, with the same
size and seed, to the same scenes, sounds and game-record writes, at the
same times.

The window half is the desktop host itself, with a real window (under Xvfb
when it is there, else SDL's in-memory window): a script played in the
window goes into the window's event queue as mouse, key and window events
and comes back through the window's own translation and recorder, as a
player's input does. The game's time steps by the frame interval in the
window as headless, the real clock only pacing it, so the recording's waits
are whole frames and the replay runs the same frames with the same input.
Sounds end on the game's own clock here: there is no sound device
(SDL_AUDIODRIVER=dummy).
"""

import json
import os
import shutil

from harness import SCRIPTS, run_in_window, scenario
from trace_check import CheckFailed, TraceEvents, expect

COMPARED = ("scene", "sound", "gameData")


def fresh_folder(runner, name):
    """An empty writable folder: the game's saved settings (the sound switch)
    are part of where a game starts, so both halves start from none."""
    path = os.path.join(runner.out, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def play_in_window(runner, script, name, size, options):
    """Plays SCRIPT in the window at SIZE; returns its trace and recording."""
    trace_path = os.path.join(runner.out, f"{name}_window.jsonl")
    record_path = os.path.join(runner.out, f"{name}_recorded.txt")
    command = [runner.program, "--size", size, "--script", os.path.join(SCRIPTS, script),
               "--record", record_path, "--trace", trace_path, "--package", runner.package,
               "--writable", fresh_folder(runner, f"{name}_window_writable"), *options]
    run_in_window(command, "2000x1200x24", dict(os.environ, SDL_AUDIODRIVER="dummy"))
    with open(record_path, encoding="utf-8") as f:
        recording = f.read()
    return TraceEvents(trace_path), recording


def compared(trace):
    return [e for e in trace.events if e["event"] in COMPARED]


def check_same(window, replay, what):
    seen, again = compared(window), compared(replay)
    for number, (a, b) in enumerate(zip(seen, again), 1):
        if a != b:
            raise CheckFailed(f"{what}: event {number} differs:\n  window: {json.dumps(a)}\n"
                              f"  replay: {json.dumps(b)}")
    expect(len(seen) == len(again),
           f"{what}: {len(seen)} events in the window, {len(again)} in the replay")


@scenario
def window_replay(runner):
    plays = [
        # The chain: scenes, loops, a dialog, the background, an outfit.
        ("window_chain.txt", "chain", "1027x768", ["--seed", "7", "--start-scene", "HomeScene"]),
        # The driving game's random props, steered by the monkey (which lets
        # the driving bot play a while), with the back key and the background.
        ("window_drive.txt", "drive", "1280x800",
         ["--seed", "6", "--start-scene", "DriveScene", "--game-data", "3,2,1"]),
    ]
    for script, name, size, options in plays:
        window, recording = play_in_window(runner, script, name, size, options)
        header = recording.splitlines()[0]
        expect(header == f"# recorded in a {size} window; replay with --size {size} "
               + " ".join(options), f"{name}: the recording's first line: {header}")
        expect(window.one("start")["headless"] is False, f"{name}: not played in a window")
        expect(window.one("end")["reason"] == "script ended", f"{name}: {window.one('end')}")
        replay = runner.play(f"{name}_recorded.txt", size=size, name=f"{name}_replay",
                             text=recording,
                             options=[*options, "--writable",
                                      fresh_folder(runner, f"{name}_replay_writable")])
        check_same(window, replay, name)
        # Not a comparison of two empty lists.
        kinds = {e["event"] for e in compared(window)}
        inputs = {e["kind"] for e in window.where("input")}
        expect(kinds == set(COMPARED), f"{name}: only {sorted(kinds)} in the window's trace")
        expect({"down", "up", "key", "background", "foreground"} <= inputs,
               f"{name}: the window's input was only {sorted(inputs)}")
        expect(len(window.where("sound")) >= 8, f"{name}: few sounds: {window.where('sound')}")
