"""One frame carrying several inputs: the next button's release with the
back key makes one change of scene, and the key is the next scene's."""

from harness import scenario
from trace_check import at, expect


@scenario
def next_with_back(runner):
    trace = runner.play("next_with_back.txt",
                        options=["--start-scene", "CarChooseScene", "--game-data", "1,0,1"])
    scenes = trace.scenes()
    puzzle_scene = runner.chain.after("CarChooseScene")
    expect(scenes == runner.chain.path("CarChooseScene", puzzle_scene), f"scenes: {scenes}")
    trace.one("sound", action="started", kind="effect", path="Sounds/next.mp3")
    banners = trace.where("host", name="requestAds")
    expect(len(banners) == 2, f"{len(banners)} banners asked for, not one a scene")
    # The question waited for the puzzle and opened as it arrived.
    puzzle = trace.one("scene", name=puzzle_scene)
    opened = trace.where("dialog", action="opened")
    expect(len(opened) == 2, "not one question for the back key and one for home:\n"
           + trace.describe("dialog"))
    at(opened[0], puzzle["t"], "the back key's question")
    answered = trace.where("dialog", action="answered")
    expect(answered and answered[0]["button"] == "negative", trace.describe("dialog"))
    # Playing on: the home button asks again.
    at(opened[1], trace.inputs("up")[-1]["t"], "the home button's question")
