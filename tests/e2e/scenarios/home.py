"""The loading and home scenes: start-up, the sound switch, the questions
of the back key, play and its cut-scene, and the screens at two sizes."""

from harness import SIZES, scenario
from trace_check import at, expect

HOME_MUSIC = "Sounds/backgroundmusic.mp3"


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


@scenario
def start(runner):
    trace = runner.play("start.txt")
    home = home_arrives(trace)
    at(home, 3.0, "HomeScene after the loading scene")
    expect(trace.scenes() == runner.chain.path("LoadingScene", "HomeScene"),
           f"scenes: {trace.scenes()}")
    at(trace.one("host", name="showNewsBlast"), home["t"], "the news blast")
    at(trace.one("sound", action="started", kind="music", path=HOME_MUSIC), home["t"],
       "the home music")
    trace.none("host", name="requestAds")


@scenario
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


@scenario
def home_back_cancel(runner):
    trace = runner.play("home_back_cancel.txt")
    home_arrives(trace)
    key = trace.inputs("key")[0]["t"]
    opened = trace.question(103, "Are you sure you want to quit the game?", "YES", "CANCEL")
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


@scenario
def loading_back_yes(runner):
    trace = runner.play("loading_back_yes.txt")
    key = trace.inputs("key")[0]["t"]
    opened = trace.question(101, "Are you sure you want to start over?", "YES", "NO")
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


@scenario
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
    at(trace.one("scene", name=runner.chain.after("HomeScene")), slide["t"] + 0.2,
       "the outfit choice")


# The worked examples of the screen adaptation: the globals that start-up
# publishes for each screen, as the trace reports them.
ADAPTATION = [
    ("1920x1080", "1365.3334x768", 1.869523, 169.167, 0.0),
    ("1280x800", "1228.8x768", 1.246349, 100.9, 0.0),
    ("800x480", "1280x768", 0.778968, 126.5, 0.0),
    ("2048x1536", "1027x770.25", 2.0, 0.0, 1.125),
]


@scenario
def screen_globals(runner):
    for size, visible, scale, blank_w, blank_h in ADAPTATION:
        g = runner.play("launch.txt", size=size).one("globals")
        expect(g["screenSize"] == visible and g["design_size"] == "1027x768",
               f"{size}: screenSize {g['screenSize']}, design_size {g['design_size']}")
        for field, want in (("contentScale", scale), ("blankArea_width", blank_w),
                            ("blankArea_height", blank_h)):
            expect(abs(g[field] - want) < 0.0005, f"{size}: {field} {g[field]}, want {want}")
        expect(g["resourceType"] == 0 and g["closeAds"] is False, f"{size}: {g}")


@scenario
def screenshots(runner):
    # Every screenshot is compared with its reference by the harness.
    names = ["loading", "start_over_dialog", "home", "quit_dialog", "crash"]
    for size in SIZES:
        trace = runner.play("shots.txt", size=size)
        expect([e["name"] for e in trace.where("screenshot")] == names,
               f"screenshots at {size}: {trace.describe('screenshot')}")
        # Both questions were asked and closed.
        codes = [e["code"] for e in trace.where("dialog", action="opened")]
        expect(codes == [101, 103], f"dialogs at {size}: {codes}")


@scenario
def more_games(runner):
    trace = runner.play("more_games.txt")
    home_arrives(trace)
    press = trace.inputs("up")[0]["t"]
    at(trace.one("host", name="showMoreGame"), press, "more games")
    at(trace.one("sound", action="started", kind="effect", path="Sounds/next.mp3"), press,
       "the click")


@scenario
def home_hides_base_buttons(runner):
    # The home scene keeps the base scene's buttons, hidden: a script that
    # reaches for one fails at that line.
    for button in ("homeButton", "moregameButton", "nextButton"):
        trace = runner.play(f"{button}.txt", text=f"wait 3.5\ntap @{button}\nwait 1\n",
                            fails_with=f":2: at t=3.500: node '{button}' is not visible: hidden")
        end = trace.where("end")[-1]
        expect(end["reason"] == "script error", f"{button}: {end}")
