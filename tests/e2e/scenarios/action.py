"""The action scenes: the driving game, the firefighting and the rescue net,
played by their bots (desktop/bots/) for two seeds at both window sizes on
to the doctor; leaving each of them with home and YES or the back key and
YES; and each of them at its busiest moment.

Every scene stops the loop sounds it started the moment it is left, whichever
way; the checks below hold each loop's stop to that moment.
"""

from harness import SIZES, scenario
from trace_check import CheckFailed, at, expect

SEEDS = (1, 2)
ENGINE = "Sounds/11.driving.mp3"
BARRIER_HIT = "Sounds/12.driving1.mp3"
WATER = "Sounds/13.scaleplate.mp3"
CRACKLE = "Sounds/5.Fire.mp3"
HOSE = "Sounds/15.water pipe.mp3"
EXTINGUISHER = "Sounds/16.foam extinguisher.mp3"
AMBULANCE = "Sounds/17.Ambulance.mp3"
JUMP = "Sounds/18.people fall.mp3"
CATCH = "Sounds/19.people fall and up.mp3"


def sounds(trace, action, path, since=0.0, until=None):
    return [e for e in trace.where("sound", action=action, path=path)
            if e["t"] >= since and (until is None or e["t"] <= until)]


FRAME = 1 / 60
ROUNDING = 0.0015


def near(t, expected, what, slack=FRAME):
    """T lies within SLACK before EXPECTED (a frame: a tap's effect and the
    slide it asks for are a frame apart)."""
    if not expected - slack - ROUNDING <= t <= expected + ROUNDING:
        raise CheckFailed(f"{what}: at t={t:.3f}, expected {expected:.3f}")


def made_at(trace, name):
    """When the scene began to run: at once for the first, else as the
    slide that brings it in began (it was made a frame before)."""
    events = trace.where("scene")
    i = [e["name"] for e in events].index(name)
    return 0.0 if i == 0 else events[i - 1]["t"]


def left_at(trace, name):
    """When the slide away from the scene began (the frame of the tap or
    the answer that left it)."""
    names = trace.scenes()
    events = trace.where("scene")
    i = names.index(name)
    expect(i + 1 < len(names) and names[i + 1] == "TransitionSlideInR",
           f"{name} was not left by a slide: {names}")
    return events[i + 1]["t"]


def stopped_when_left(trace, loop, left):
    """The loop's one stop came in the frame the scene was left (the slide
    starts in the frame after the tap that asked for it)."""
    stops = trace.where("sound", action="stopped", path=loop)
    expect(len(stops) == 1, f"{loop}: {len(stops)} stops:\n" + trace.describe("sound"))
    near(stops[0]["t"], left, f"{loop} stopped as the scene was left")


def check_drive(trace):
    start, left = made_at(trace, "DriveScene"), left_at(trace, "DriveScene")
    at(trace.one("sound", action="started", path=ENGINE), start, "the engine")
    stopped_when_left(trace, ENGINE, left)
    hits = sounds(trace, "started", BARRIER_HIT, until=left)
    water = sounds(trace, "started", WATER, until=left)
    # The bot drives into exactly one barrier, on purpose.
    expect(len(hits) == 1, f"the car hit {len(hits)} barriers")
    # The gauge holds 11: one unit for each canister, less those the
    # barriers took once there was water to take.
    expect(len(water) >= 11, f"{len(water)} canisters caught")
    done = trace.one("bot", name="drive", action="done")
    expect(done["t"] < left, "the bot was not done before next was pressed")


def check_fire(trace):
    start, left = made_at(trace, "FireScene"), left_at(trace, "FireScene")
    near(trace.one("sound", action="started", path=CRACKLE)["t"], start, "the crackle")
    stopped_when_left(trace, CRACKLE, left)
    # Both tools sprayed (one of them the wrong one, tried first), and each
    # spray's loop stopped when the finger lifted.
    for loop in (HOSE, EXTINGUISHER):
        started = sounds(trace, "started", loop, since=start)
        stopped = sounds(trace, "stopped", loop, since=start)
        expect(started, f"{loop} never sounded")
        expect(len(started) == len(stopped), f"{loop}: {len(started)} starts, "
               f"{len(stopped)} stops")
        # The room comes 2.5 s into the scene.
        expect(started[0]["t"] >= start + 2.5 - ROUNDING, f"{loop} before the room")


def check_drop(trace):
    start, left = made_at(trace, "DropScene"), left_at(trace, "DropScene")
    siren = trace.one("sound", action="started", path=AMBULANCE)["t"]
    near(siren, start, "the siren")
    # The scene runs from the start of the slide that brings it in; the
    # ambulance rolls for 1 s.
    at(trace.one("sound", action="stopped", path=AMBULANCE), start + 1.0,
       "the siren stops as it stands")
    jumps = sounds(trace, "started", JUMP, since=start)
    catches = sounds(trace, "started", CATCH, since=start)
    record = [e for e in trace.where("gameData", field="child") if e["t"] >= start]
    # One missed first: with no catch yet, the game starts again by itself
    # 3 s later, and the next person climbs 2.5 s after that.
    expect(len(jumps) == len(catches) + 1, f"{len(jumps)} jumps, {len(catches)} catches")
    expect(len(catches) == 10, f"{len(catches)} catches")
    expect(catches[0]["t"] - jumps[0]["t"] > 3.0 + 2.5,
           "the first person was caught, not missed")
    expect(len(record) == 10 and all(e["value"] in (1, 2) for e in record),
           f"the record of the child: {record}")
    at(record[-1], catches[-1]["t"], "the last catch is recorded")


@scenario
def action_playthrough(runner):
    for seed in SEEDS:
        for size in SIZES:
            trace = runner.play("action_bots.txt", size=size, name=f"bots_seed{seed}_{size}",
                                options=["--start-scene", "DriveScene", "--game-data", "4,2,1",
                                         "--seed", str(seed)])
            chain = runner.chain.path("DriveScene", runner.chain.after("DropScene"))
            expect(trace.scenes() == chain, f"seed {seed} at {size}: {trace.scenes()}")
            for bot in ("drive", "fire", "drop"):
                trace.one("bot", name=bot, action="done")
            check_drive(trace)
            check_fire(trace)
            check_drop(trace)
            child = trace.where("gameData", field="child")[-1]["value"]
            expect(child in (1, 2), f"the doctor gets child {child}")


# Each scene, and how long to let it run first: the room must be there in
# the firefighting scene, and the rescue net is left before its siren stops
# by itself.
LEAVING = (("DriveScene", 1.0, [ENGINE]), ("FireScene", 3.0, [CRACKLE]),
           ("DropScene", 0.5, [AMBULANCE]))
WAYS = {"home": "tap @homeButton", "back": "key back"}


@scenario
def action_leave(runner):
    for scene, settle, loops in LEAVING:
        for way, ask in WAYS.items():
            text = (f"# {scene}, left by {way} and YES.\nwait {settle}\n{ask}\nwait 0.1\n"
                    "tap @positiveButton\nwait 0.6\n")
            trace = runner.play(f"leave_{scene}_{way}.txt", text=text,
                                name=f"leave_{scene}_{way}",
                                options=["--start-scene", scene, "--seed", "1"])
            expect(trace.scenes() == [scene, "TransitionSlideInR", "HomeScene"],
                   f"{scene} by {way}: {trace.scenes()}")
            answered = trace.one("dialog", action="answered", button="positive")
            for loop in loops:
                stopped_when_left(trace, loop, answered["t"])
                # Not stopped again when the slide is over and the scene goes.


@scenario
def action_screenshots(runner):
    for size in SIZES:
        for scene, script in (("DriveScene", "drive_shots.txt"), ("FireScene", "fire_shots.txt"),
                              ("DropScene", "drop_shots.txt")):
            trace = runner.play(script, size=size,
                                options=["--start-scene", scene, "--seed", "1"])
            expect(trace.scenes()[0] == scene, f"{script} at {size}: {trace.scenes()}")


# Rooms that once held the fire bot up: seed 4's first fire burns under the
# hose where it rests, which the spray reaches only once the hose moves.
FIRE_SEEDS = (4,)


@scenario
def fire_bot_rooms(runner):
    for seed in FIRE_SEEDS:
        for size in SIZES:
            trace = runner.play("fire_bot.txt", size=size, name=f"fire_seed{seed}_{size}",
                                text="wait 3.2\nbot fire 120\ntap @nextButton\nwait 0.5\n",
                                options=["--start-scene", "FireScene", "--seed", str(seed)])
            trace.one("bot", name="fire", action="done")
            check_fire(trace)
