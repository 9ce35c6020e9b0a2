"""--start-scene: any scene can be run first, with a preset game record."""

import os
import subprocess
import tempfile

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


@scenario
def headless_album(runner):
    """A headless run's photo goes into its own writable folder, not into the
    user's pictures, unless BRASSLO_PICTURES_DIR or --pictures names them."""
    home = tempfile.mkdtemp(dir=runner.out)
    saved = {key: os.environ.pop(key, None)
             for key in ("BRASSLO_PICTURES_DIR", "XDG_PICTURES_DIR", "XDG_CONFIG_HOME")}
    os.environ["HOME"], old_home = home, os.environ.get("HOME")
    try:
        for case, options, album in (
                ("own", [], os.path.join(runner.writable, "Pictures", "Brasslo")),
                ("named", ["--pictures", os.path.join(runner.out, "named")],
                 os.path.join(runner.out, "named", "Brasslo"))):
            trace = runner.play("photo.txt", name=f"headless_album_{case}",
                                text="wait 0.5\ntap @cameraButton\nwait 0.5\n",
                                options=["--start-scene", "VictoryScene",
                                         "--game-data", "7,2,1"] + options)
            refreshed = [e["arg1"] for e in trace.where("host", name="refreshDCIM")]
            expect(len(refreshed) == 1 and os.path.dirname(refreshed[0]) == album
                   and os.path.isfile(refreshed[0]),
                   f"{case}: the photo went to {refreshed}, not into {album}")
        expect(not os.listdir(home), f"written into the user's home: {os.listdir(home)}")
    finally:
        if old_home is None:
            del os.environ["HOME"]
        else:
            os.environ["HOME"] = old_home
        for key, value in saved.items():
            if value is not None:
                os.environ[key] = value
