"""--start-scene: any scene can be run first, with a preset game record."""

import subprocess

from harness import limit, scenario
from trace_check import expect


@scenario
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
                            capture_output=True, text=True, timeout=limit(60))
    expect(result.returncode == 2 and "no scene named 'NoSuchScene'" in result.stderr,
           f"an unknown scene: exit {result.returncode}, {result.stderr!r}")
