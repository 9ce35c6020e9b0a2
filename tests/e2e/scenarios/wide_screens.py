"""The widest screens (20:9, at two resolutions): the pictures the art
composes for every shape show what matters whole. At each moment a
screenshot is taken, the bot `whole` checks the named nodes: the loading
picture's and the home picture's design bands (the title, the sign), the
play button on its sign, the cut-scene's truck and its wheels, the arriving
vehicle once it has stopped and the crane, the room's fires, the firemen
with their net and the ambulance, inside the window. A scene at a time, by
its start option, so no part of the game is played twice."""

import harness
from harness import scenario
from trace_check import expect

WIDE, WIDER = "2400x1080", "3200x1440"


def sizes():
    """The 20:9 window sizes this run plays: 2400x1080 where the run plays
    it, and 3200x1440 besides in a run of every size (one of fewer, as the
    emulated GLES runs are, leaves it out)."""
    chosen = [WIDE] if WIDE in harness.SIZES else []
    if tuple(harness.SIZES) == harness.ALL_SIZES:
        chosen.append(WIDER)
    return chosen

# (start scene and record, or None for the loading picture; script)
PARTS = {
    "start": (None, """
wait 0.6
bot whole 1
screenshot wide_loading
wait 3.0
bot whole 1
screenshot wide_home
tap @playButton
wait 1.6
bot whole 1
screenshot wide_crash
"""),
    "fire": ("FireScene,3,3,1", """
wait 1.2
bot whole 1
screenshot wide_arrival
wait 2.5
bot whole 1
screenshot wide_room
"""),
    "drop": ("DropScene,3,3,1", """
wait 1.2
bot whole 1
screenshot wide_net_hint
tap 500d 150d
wait 0.5
bot whole 1
screenshot wide_net
"""),
}


@scenario
def wide_screens(runner):
    for size in sizes():
        for part, (start, text) in PARTS.items():
            options = ["--seed", "4"]
            if start:
                scene, record = start.split(",", 1)
                options += ["--start-scene", scene, "--game-data", record]
            trace = runner.play(f"wide_{part}.txt", size=size, name=f"wide_{part}_{size}",
                                text=text.lstrip(), options=options)
            checks = trace.where("bot", name="whole")
            done = [e for e in checks if e["action"] == "done"]
            expect(len(done) == text.count("bot whole") and len(done) * 2 == len(checks),
                   f"{part} at {size}: the checks {checks}")
