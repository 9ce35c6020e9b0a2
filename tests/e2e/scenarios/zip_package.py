"""The whole game from the package as a .zip, the archive the build makes
beside the package folder, laid out as an APK holds its assets: whole_game's
script at one size, with its parts' screenshots, played from the folder and
from the zip. The two runs must be one: their traces event for event, times
included, their screenshots pixel for pixel, their photos byte for byte.

What may differ is where each run keeps its files: the package's root (the
folder, or the archive's path), the run's own folders, the random letters of
a photo's temporary file, the addresses the game logs, and the memory the
process holds. The choices' screenshots are the choices scenario's, and are
compared with its references, so neither run can pass by drawing nothing;
the rest must at least not be one colour.

One size only: each run is a whole game. Not run under emulation (the ARM
builds read archives in the package's own tests, tests/engine/package_test.cpp).
"""

import json
import os
import re

import numpy as np
from PIL import Image

import doctor
import screenshot_check
import whole_game
from harness import REFERENCES, SIZES, scenario
from trace_check import CheckFailed, expect

SIZE = SIZES[0]
MEMORY_FIELDS = ("resident", "anonymous", "peakAnonymous", "peakResident")
POINTER = re.compile(r"0x[0-9a-f]+")
# mkstemp's six letters and digits after a temporary file's mark.
TEMPORARY = re.compile(r"(\.brasslo-photo-|\.tmp-)[A-Za-z0-9]{6}")


def comparable(trace, folders):
    """The trace's events with what may differ between two runs masked:
    FOLDERS are the run's own (its writable, pictures and screenshot folders)."""
    root = trace.one("start")["package"]

    def mask(value):
        if isinstance(value, str):
            value = value.replace(root, "<package>/")
            for folder in folders:
                value = value.replace(folder, "<run>")
            return TEMPORARY.sub(r"\1XXXXXX", POINTER.sub("0x?", value))
        return value

    events = []
    for event in trace.events:
        event = {key: mask(value) for key, value in event.items()
                 if key not in MEMORY_FIELDS or event["event"] not in ("memory", "end")}
        events.append(event)
    return events


def check_same_traces(folder, archive):
    """Event for event; the first difference is named with its neighbours."""
    for i, (a, b) in enumerate(zip(folder, archive)):
        if a != b:
            around = "\n".join(f"  {json.dumps(e)}" for e in folder[max(0, i - 3):i])
            raise CheckFailed(f"the traces part at event {i + 1}:\n{around}\n"
                              f"  folder: {json.dumps(a)}\n  zip:    {json.dumps(b)}")
    expect(len(folder) == len(archive),
           f"the folder's trace has {len(folder)} events, the zip's {len(archive)}")


def pixels(path):
    with Image.open(path) as image:
        return np.asarray(image.convert("RGBA"))


def check_screenshots(runner, folder, archive):
    """The same screenshots, pixel for pixel; the choices' ones match the
    choices scenario's references, and none is one colour."""
    shots = {e["name"]: e["path"] for e in folder.where("screenshot")}
    again = {e["name"]: e["path"] for e in archive.where("screenshot")}
    expect(shots and list(shots) == list(again),
           f"screenshots {list(shots)} from the folder, {list(again)} from the zip")
    compared = 0
    for name, path in shots.items():
        expect(np.array_equal(pixels(path), pixels(again[name])),
               f"screenshot {name} differs: {path}, {again[name]}")
        reference = os.path.join(REFERENCES, "choices", f"{name}@{SIZE}.png")
        if os.path.isfile(reference):
            compared += 1
            problems = screenshot_check.check(path, reference,
                                              os.path.join(runner.out, "diffs", f"{name}.png"))
        else:
            problems = [p for p in [screenshot_check.plain_problem(path)] if p]
        if problems:
            raise CheckFailed("\n".join(problems))
    expect(compared >= 5, f"only {compared} screenshots had the choices' references")


def photos(trace):
    return [e["arg1"] for e in trace.where("host", name="refreshDCIM")]


@scenario
def zip_package(runner):
    archive = os.path.abspath(runner.package.rstrip("/") + ".zip")
    if not os.path.isfile(archive):
        raise CheckFailed(f"no package archive at {archive}: build the assets target")
    text = whole_game.script(SIZE, runner.chain, shots=True)
    traces, played = {}, {}
    for kind, package in (("folder", runner.package), ("zip", archive)):
        own, name = os.path.join(runner.out, kind), f"game_{kind}"
        trace = doctor.play_with_pictures(
            runner, SIZE, os.path.join(own, "pictures"), script="game.txt", name=name,
            text=text, package=package, writable=os.path.join(own, "writable"),
            options=["--seed", str(whole_game.SEED)], own_screenshots=True)
        expect(trace.scenes() == runner.chain.path("LoadingScene"),
               f"from the {kind}: scenes {trace.scenes()}")
        traces[kind] = trace
        played[kind] = comparable(trace, [own, os.path.join(runner.out, "shots", name)])
    root = traces["zip"].one("start")["package"]
    expect(root == archive + "/", f"the zip's run read from {root}")
    read = [e["path"] for e in traces["zip"].where("file") if e["path"].startswith(root)]
    expect(len(read) > 100, f"the zip's run read {len(read)} files from it")
    try:
        check_same_traces(played["folder"], played["zip"])
        check_screenshots(runner, traces["folder"], traces["zip"])
        taken, again = photos(traces["folder"]), photos(traces["zip"])
        expect(len(taken) == 2, f"{len(taken)} photos from the folder")
        for one, other in zip(taken, again):
            with open(one, "rb") as a, open(other, "rb") as b:
                expect(a.read() == b.read(), f"the photos {one} and {other} differ")
    except CheckFailed as failure:
        raise CheckFailed(f"{failure}\n(traces: {traces['folder'].path}, {traces['zip'].path})")
