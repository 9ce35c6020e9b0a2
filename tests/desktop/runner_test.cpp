// The program played end to end offscreen: the script runs in simulated time,
// the trace tells what happened, screenshots land on the disk.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../engine/TempDir.h"
#include "../engine/TimeLimit.h"
#include "engine/host/session/Trace.h"

namespace {

using engine::testing::readFile;
using engine::testing::TempDir;
using engine::testing::writeFile;

// What one run left behind. A default Played fails the tests' checks for exit code 0, 1 or 2, so a
// run that never started cannot pass for a good one.
struct Played {
    // Stays -1 when the pipe could not be opened or the command did not end by exiting.
    int exitCode = -1;
    std::string output;  // standard output and error
    std::vector<std::string> trace;
};

// The whole lines of a trace.
std::vector<std::string> lines(const std::string& text) {
    // Only text closed by a newline counts: "a\nb\nc" gives "a" and "b", and the unfinished "c" is
    // dropped. An event cut off in mid-write is therefore never matched.
    std::vector<std::string> found;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        found.push_back(text.substr(start, end - start));
    return found;
}

// Runs the program headless (or in its window) on `script` in `dir`, with
// `extra` arguments, `before` the program (a command that runs it).
Played play(const TempDir& dir, const std::string& script, const std::string& extra = "",
            const std::string& before = "", bool headless = true) {
    writeFile(dir / "script.txt", script);
    std::string command = before + " '" + BRASSLO_PROGRAM + "'" + (headless ? " --headless" : "") +
                          " --script '" + (dir / "script.txt") + "' --trace '" +
                          (dir / "trace.jsonl") + "' --screenshot-dir '" + (dir / "shots") + "' " +
                          extra + " 2>&1";
    Played run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.trace = lines(readFile(dir / "trace.jsonl"));
    return run;
}

// The first trace line holding every fragment, or "".
std::string find(const Played& run, std::initializer_list<std::string> fragments) {
    // Fragments are plain substrings, in whatever order they stand in the line. A shortened number
    // matches more: "\"t\": 0.7" takes in 0.717 as well as 0.733.
    for (const std::string& line : run.trace) {
        bool all = true;
        for (const std::string& f : fragments)
            all = all && line.find(f) != std::string::npos;
        if (all)
            return line;
    }
    return "";
}

// Width and height from a PNG's header; 0 x 0 when it is not a PNG.
std::pair<uint32_t, uint32_t> pngSize(const std::string& path) {
    std::string data = readFile(path);
    // A PNG has 8 bytes of signature, then the header chunk's length and type in 4 bytes each,
    // then width at 16 and height at 20: 24 bytes in all. The compare starts at 1 because the
    // first signature byte is not a letter.
    if (data.size() < 24 || data.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        // Most significant byte first: 0, 0, 2, 128 gives 2 * 256 + 128 = 640. Without the cast, a
        // signed char of 128 or more would turn negative and its sign bits would overwrite the
        // higher bytes.
        for (size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(data[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

// Simulated time moves only by waits and frames. The screenshot costs none, so the tap's down is
// still at 0.500; its up comes one frame of 1/60 s later, at 0.517, and the last wait ends at
// 1.517.
TEST(Runner, PlaysAScriptAndTracesIt) {
    TempDir dir;
    Played run = play(dir,
                      "# the demo's button sits in the middle of the window\n"
                      "wait 0.5\n"
                      "screenshot home\n"
                      "tap 320 200\n"
                      "wait 1\n",
                      "--size 640x400");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(find(run, {"\"t\": 0.000", "\"event\": \"scene\"", "\"name\": \"DemoScene\""}), "");
    EXPECT_NE(find(run, {"\"t\": 0.500", "\"event\": \"screenshot\"", "\"name\": \"home\"",
                         "\"width\": 640", "\"height\": 400", "\"ok\": true"}),
              "");
    // A tap is down, one frame, up.
    EXPECT_NE(find(run, {"\"t\": 0.500", "\"input\"", "\"down\"", "\"x\": 320", "\"y\": 200"}), "");
    EXPECT_NE(find(run, {"\"t\": 0.517", "\"input\"", "\"up\""}), "");
    // The button slides in the next page.
    EXPECT_NE(find(run, {"\"scene\"", "TransitionSlideInR"}), "");
    EXPECT_NE(find(run, {"\"log\"", "button pressed"}), "");
    EXPECT_NE(find(run, {"\"t\": 0.000", "\"sound\"", "\"started\"", "\"kind\": \"music\"",
                         "\"path\": \"Sounds/backgroundmusic.mp3\""}),
              "");
    // The effect carries the time of the up, not of the down: the button acts on release.
    EXPECT_NE(find(run, {"\"t\": 0.517", "\"sound\"", "\"started\"", "\"kind\": \"effect\"",
                         "\"path\": \"Sounds/next.mp3\""}),
              "");
    EXPECT_NE(find(run, {"\"t\": 1.517", "\"end\"", "\"script ended\""}), "");

    // Measured from the file itself, so the size in the trace is not simply taken at its word.
    auto [width, height] = pngSize(dir / "shots/home.png");
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 400u);
}

TEST(Runner, TheStartEventShowsTheRunSeed) {
    // The second seed is 2^63 - 1, the largest signed 64-bit value. A double cannot hold it
    // exactly, so a detour through one on the way to the trace would show here.
    const std::pair<const char*, const char*> cases[] = {
        {"--seed 42", "\"seed\": 42"},
        {"--seed 9223372036854775807", "\"seed\": 9223372036854775807"},
        {"", "\"seed\": 0"},  // headless runs repeat unless asked otherwise
    };
    for (const auto& [option, field] : cases) {
        SCOPED_TRACE(option);
        // A new folder for each case, so that the trace of the case before cannot satisfy this
        // one.
        TempDir dir;
        Played run = play(dir, "quit\n", option);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(find(run, {"\"event\": \"start\"", field}), "");
    }
}

TEST(Runner, AStartRequestTheApplicationCannotHonourIsABadCommandLine) {
    // The demo has no scenes to start at; the game's table is tested with the game.
    TempDir dir;
    Played run = play(dir, "quit\n", "--start-scene HomeScene");
    // Code 2 sets a refused command line apart from the 1 that failed runs give.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("the engine demo has no scenes to start at"), std::string::npos)
        << run.output;
}

TEST(Runner, EveryTraceLineIsStampedJson) {
    TempDir dir;
    // At 60 frames a second 0.05 s is three frames, so the drag's last move and its up share the
    // time 0.050.
    Played run = play(dir, "drag 10 10 100 50 0.05\nkey back\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_FALSE(run.trace.empty());
    for (const std::string& line : run.trace) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(line.rfind("{\"t\": ", 0), 0u) << line;
        EXPECT_NE(line.find(", \"event\": \""), std::string::npos) << line;
        EXPECT_EQ(line.back(), '}') << line;
    }
    // Three frames of moves, the last one at the end point.
    EXPECT_NE(find(run, {"\"t\": 0.050", "\"move\"", "\"x\": 100", "\"y\": 50"}), "");
    EXPECT_NE(find(run, {"\"t\": 0.050", "\"up\"", "\"x\": 100"}), "");
}

TEST(Runner, TimeGoesOnInTheBackground) {
    TempDir dir;
    Played run = play(dir, "background\nwait 2\nforeground\nwait 0.25\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The pair of times shows that the wait of 2 s was played in the background: paused at 0.000,
    // resumed at 2.000, and the end 0.25 s after that.
    EXPECT_NE(find(run, {"\"t\": 0.000", "\"background\""}), "");
    EXPECT_NE(find(run, {"\"t\": 2.000", "\"foreground\""}), "");
    EXPECT_NE(find(run, {"\"t\": 0.000", "\"sound\"", "\"paused\"", "\"music\""}), "");
    EXPECT_NE(find(run, {"\"t\": 2.000", "\"sound\"", "\"resumed\"", "\"music\""}), "");
    EXPECT_NE(find(run, {"\"t\": 2.250", "\"end\""}), "");
}

TEST(Runner, QuitAndTheGameEndingStopTheScript) {
    struct Case {
        const char* script;
        const char* reason;
        const char* time;
    };
    // Both scripts go on with a wait and a screenshot that must not happen. The quit falls right
    // after the wait, at 0.100; the back key needs one frame to end the director, hence 0.017.
    const Case cases[] = {
        {"wait 0.1\nquit\nwait 5\nscreenshot after\n", "\"quit\"", "\"t\": 0.100"},
        // The demo ends on the back key.
        {"key back\nwait 5\nscreenshot after\n", "\"director ended\"", "\"t\": 0.017"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Played run = play(dir, c.script);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(find(run, {"\"end\"", c.reason, c.time}), "") << c.script;
        EXPECT_EQ(find(run, {"\"screenshot\""}), "") << c.script;
        EXPECT_TRUE(dir.list("shots").empty()) << c.script;
    }
}

TEST(Runner, AMalformedScriptStopsBeforeAnythingRuns) {
    TempDir dir;
    // The first two lines are valid and only the third is wrong, so an empty trace and an empty
    // folder show that the whole script is parsed before its first command runs.
    Played run = play(dir, "wait 1\nscreenshot early\ntap 10\n");
    EXPECT_NE(run.exitCode, 0);
    // The slash binds tighter than the plus: the path is joined first, then the text is appended
    // to it.
    EXPECT_NE(run.output.find(dir / "script.txt" + ":3: expected 'tap P'"), std::string::npos)
        << run.output;
    EXPECT_TRUE(run.trace.empty());
    EXPECT_TRUE(dir.list("shots").empty());
}

TEST(Runner, NamesArePlacedWhenTheirCommandRuns) {
    TempDir dir;
    // The second tap finds the button of the page that slid in meanwhile.
    Played run =
        play(dir, "wait 0.5\ntap @button\nwait 0.5\ntap @button\nwait 0.5\n", "--size 640x400");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(find(run, {"\"t\": 0.500", "\"down\"", "\"x\": 320", "\"y\": 200"}), "");
    // 0.5 s of waiting, one frame for the first tap and 0.5 s more make 1.017, by when the slide
    // is over. The new page's button sits at the same point as the old one's.
    EXPECT_NE(find(run, {"\"t\": 1.017", "\"down\"", "\"x\": 320", "\"y\": 200"}), "");
    EXPECT_NE(find(run, {"\"log\"", "button pressed, page 2"}), "");
    EXPECT_NE(find(run, {"\"log\"", "button pressed, page 3"}), "");
}

TEST(Runner, StepsGoFromWhereTheFingerWasLastPut) {
    TempDir dir;
    Played run =
        play(dir, "down 100 300\nmove ~0 -12\nup ~5 0\ndrag 50 50 ~30 0 0.05\n", "--size 640x400");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Each step adds to the point before it: 300 - 12 = 288 here, then 100 + 5 = 105 with y
    // unchanged for the up.
    EXPECT_NE(find(run, {"\"move\"", "\"x\": 100", "\"y\": 288"}), "");
    EXPECT_NE(find(run, {"\"up\"", "\"x\": 105", "\"y\": 288"}), "");
    // A drag's end steps from its own start.
    EXPECT_NE(find(run, {"\"up\"", "\"x\": 80", "\"y\": 50"}), "");
}

TEST(Runner, APointThatCannotBePlacedFailsTheRunThere) {
    struct Case {
        const char* script;
        const char* message;  // after "<script>:"
        const char* time;
    };
    // In the second case the tap ends at 0.017 and starts a slide of 0.2 s; the wait of 0.1 s then
    // reaches 0.117, when the slide is still running.
    const Case cases[] = {
        {"wait 0.5\ntap @nowhere\nwait 1\n",
         "2: at t=0.500: no node named 'nowhere' in the running scene: tap @nowhere",
         "\"t\": 0.500"},
        // Mid-slide the scene is the transition, which holds no button.
        {"tap @button\nwait 0.1\ndrag 10 10 @button 0.5\nwait 1\n",
         "3: at t=0.117: no node named 'button' in the running scene (a transition is running): "
         "drag 10 10 @button 0.5",
         "\"t\": 0.117"},
        {"wait 0.2\nmove ~0 5\n",
         "2: at t=0.200: a step (~) needs a point the finger was at before: move ~0 5",
         "\"t\": 0.200"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Played run = play(dir, c.script);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        std::string message = dir / "script.txt" + ":" + c.message;
        EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
        // The time matters in the checks below too: the second case's tap has an up of its own at
        // 0.017, which must not be taken for one from the failed drag.
        std::string end = find(run, {"\"end\"", "\"reason\": \"script error\"", c.time});
        EXPECT_NE(end, "") << c.script;
        // The trace holds the message as a JSON string, so it is quoted the same way before it is
        // looked for.
        EXPECT_NE(end.find(engine::Trace::quoteJson(message)), std::string::npos) << end;
        // Nothing after the failed line ran.
        EXPECT_EQ(find(run, {"\"input\"", "\"up\"", c.time}), "") << c.script;
    }
}

TEST(Runner, ABotPlaysUntilItsGoalThenTheScriptGoesOn) {
    TempDir dir;
    // The demo's bot presses the button and is done once page 2 has slid in.
    Played run = play(dir, "wait 0.5\nbot press 5\nscreenshot after\n", "--size 640x400");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(find(run, {"\"t\": 0.500", "\"bot\"", "\"press\"", "\"started\""}), "");
    // Its touches are a player's: traced as input, in window pixels.
    EXPECT_NE(find(run, {"\"t\": 0.500", "\"input\"", "\"down\"", "\"x\": 320"}), "");
    EXPECT_NE(find(run, {"\"t\": 0.517", "\"input\"", "\"up\"", "\"x\": 320"}), "");
    EXPECT_NE(find(run, {"\"log\"", "button pressed, page 2"}), "");
    // The slide ends 0.2 s after the press; the bot sees page 2 the frame after.
    std::string done = find(run, {"\"bot\"", "\"press\"", "\"done\""});
    // The up at 0.517 plus 0.2 s of slide is 0.717, and a frame more is about 0.733; the short
    // fragment leaves room for a frame either way. If no such line was found, `done` is empty and
    // this fails.
    EXPECT_NE(done.find("\"t\": 0.7"), std::string::npos) << done;
    EXPECT_NE(find(run, {"\"screenshot\"", "\"after\"", "\"ok\": true"}), "");
    EXPECT_NE(find(run, {"\"end\"", "\"script ended\""}), "");
}

TEST(Runner, ABotOutOfTimeFailsTheRunThere) {
    TempDir dir;
    // 0.1 s is enough to press the button but not for the slide of 0.2 s, so the bot is sure to
    // run out of time with one press made.
    Played run = play(dir, "bot press 0.1\nscreenshot after\n");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The parts are the script's line, the time, the reason, the bot's own progress and the
    // command as written.
    std::string message = dir / "script.txt" +
                          ":1: at t=0.100: the bot did not reach its goal in time: pressed the "
                          "button 1 times: bot press 0.1";
    EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
    EXPECT_NE(find(run, {"\"bot\"", "\"failed\"", "\"progress\": \"pressed the button 1"}), "");
    EXPECT_NE(find(run, {"\"end\"", "\"reason\": \"script error\""}), "");
    EXPECT_EQ(find(run, {"\"screenshot\""}), "");
}

TEST(Runner, ABotTheProgramLacksStopsTheScriptBeforeAnythingRuns) {
    TempDir dir;
    Played run = play(dir, "wait 1\nbot fly 5\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find(dir / "script.txt" + ":2: no bot named 'fly': bot fly 5"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(run.trace.empty());
}

TEST(Runner, AMissingScriptIsAnError) {
    TempDir dir;
    // Put together by hand because play() would write the script it is given.
    std::string command = std::string("'") + BRASSLO_PROGRAM + "' --headless --script '" +
                          (dir / "nowhere.txt") + "' >/dev/null 2>&1";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
}

TEST(Runner, AScreenshotThatCannotBeWrittenFailsTheRun) {
    TempDir dir;
    // The screenshot folder is a file: nothing can be written into it.
    writeFile(dir / "shots", "in the way");
    Played run = play(dir, "screenshot x\nwait 0.1\n");
    // The failure shows only in the exit code at the end; it does not stop the script as a point
    // that cannot be placed does.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(find(run, {"\"screenshot\"", "\"ok\": false"}), "");
    // The run still played to its end.
    EXPECT_NE(find(run, {"\"t\": 0.100", "\"end\""}), "");
}

TEST(Runner, AScreenshotReplacesALinkInItsPlaceAndLeavesItsTargetAlone) {
    TempDir dir;
    writeFile(dir / "outside.txt", "not the game's");
    // The folder has to exist before the link can be made in it.
    std::filesystem::create_directories(dir / "shots");
    // The link bears the very name the screenshot will get. Writing through it would overwrite
    // outside.txt.
    std::filesystem::create_symlink(dir / "outside.txt", dir / "shots/x.png");
    Played run = play(dir, "screenshot x\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // symlink_status looks at the link itself. The plain check would follow it to outside.txt, a
    // regular file, and pass even if the link were still there.
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / "shots/x.png")));
    EXPECT_NE(pngSize(dir / "shots/x.png").first, 0u);
    EXPECT_EQ(readFile(dir / "outside.txt"), "not the game's");
}

TEST(Runner, ATraceThatCannotBeWrittenFailsTheRun) {
    TempDir dir;
    // A device that is always full, as a disk can be (the later --trace counts).
    Played run = play(dir, "wait 0.1\n", "--trace /dev/full");
    // Only the exit code and the output are checked: the trace went to the device, not to the file
    // play() reads.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("could not be written"), std::string::npos) << run.output;
}

// What runs the program so that file permissions bind it: nothing for a
// plain user; for root, a command that drops the rights to pass them.
std::string withoutRights() {
    return ::geteuid() == 0 ? "setpriv --inh-caps=-all "
                              "--bounding-set=-dac_override,-dac_read_search,-fowner --"
                            : "";
}

TEST(Runner, AScriptThatCannotBeReadWholeFailsTheRunBeforeAnythingRuns) {
    struct Case {
        const char* label;
        std::function<std::string(const TempDir&)> arrange;  // the extra arguments
        std::string before;
        const char* said;
    };
    const Case cases[] = {
        {"a script nobody may read",
         [](const TempDir& dir) {
             writeFile(dir / "locked.txt", "wait 0.1\n");
             std::filesystem::permissions(dir / "locked.txt", std::filesystem::perms::none);
             return "--script '" + dir / "locked.txt" + "'";
         },
         withoutRights(), "cannot read the script"},
        {"a script larger than any session",
         [](const TempDir& dir) {
             // Sparse: a size past the limit without the bytes.
             writeFile(dir / "huge.txt", "wait 0.1\n");
             std::filesystem::resize_file(dir / "huge.txt", (64ull << 20) + 1);
             return "--script '" + dir / "huge.txt" + "'";
         },
         "", "cannot read the script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        Played run = play(dir, "wait 0.1\n", c.arrange(dir), c.before);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        EXPECT_TRUE(run.trace.empty()) << "nothing ran";
    }
}

// What a device does to the app, played from a script: headless straight to
// the host, in the window (through SDL_main, as a phone starts the game)
// through SDL's own queue.
TEST(Runner, TheDevicesOwnEventsPlayFromTheScriptAndTheTraceSaysWhatEachDid) {
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "in the window" : "headless");
        TempDir dir;
        const std::string script =
            "wait 0.2\n"
            "resize 400x640\n"
            "screenshot tall\n"
            "low-memory\n"
            "wait 0.1\n"
            "terminate\n"
            "screenshot never\n";
        // In the window: SDL's in-memory one, no display, and no graphics
        // library whose allocations the sanitizer build would call ours.
        const Played run =
            play(dir, script,
                 window ? "--size 640x400 --writable '" + dir / "w" + "'" : "--size 640x400",
                 window ? "SDL_VIDEODRIVER=dummy" : "", !window);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(find(run, {"\"t\": 0.200", "\"input\"", "\"kind\": \"resize\"", "\"width\": 400",
                             "\"height\": 640"}),
                  "");
        EXPECT_NE(find(run, {"\"t\": 0.200", "\"resized\"", "\"width\": 400", "\"height\": 640"}),
                  "");
        EXPECT_NE(find(run, {"\"screenshot\"", "\"name\": \"tall\"", "\"width\": 400",
                             "\"height\": 640", "\"ok\": true"}),
                  "");
        auto [width, height] = pngSize(dir / "shots/tall.png");
        EXPECT_EQ(width, 400u);
        EXPECT_EQ(height, 640u);
        EXPECT_NE(find(run, {"\"t\": 0.200", "\"input\"", "\"kind\": \"low-memory\""}), "");
        EXPECT_NE(find(run, {"\"t\": 0.200", "\"trimmed\"", "\"bytes\": "}), "");
        EXPECT_NE(find(run, {"\"t\": 0.300", "\"terminated\"", "\"saved\": true"}), "");
        EXPECT_NE(find(run, {"\"t\": 0.300", "\"end\"", "\"reason\": \"terminated\""}), "");
        EXPECT_EQ(find(run, {"\"name\": \"never\""}), "") << "the run went on after the end";
    }
}

// A package named on the command line must be one: a typo, or an archive
// that is none, would otherwise play a game without pictures or sounds.
TEST(Runner, APackageThatIsNoneIsAnErrorAtStartUp) {
    struct Case {
        const char* label;
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* said;
    };
    const Case cases[] = {
        {"no folder", "no-such-package", [](const std::string&) {}, "No such file or directory"},
        {"no zip", "no-such-package.zip", [](const std::string&) {}, "No such file or directory"},
        {"a zip that is none", "garbage.zip",
         [](const std::string& path) { writeFile(path, std::string(4000, '\x17')); },
         "Not a zip archive"},
        {"a FIFO", "fifo.zip", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); },
         "neither a folder nor an archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        c.make(dir / c.name);
        Played run = play(dir, "wait 0.1\n", "--package '" + dir / c.name + "'");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("cannot open the package " + dir / c.name + ": " + c.said),
                  std::string::npos)
            << run.output;
        EXPECT_TRUE(run.trace.empty()) << "nothing ran";
    }
}

// Starts the program with `args`, its output thrown away; the process id.
pid_t start(const std::vector<std::string>& args) {
    // Started without a shell in between, so the id returned is the program's own and a signal
    // sent to it reaches the program. On failure it is -1, which the caller must check.
    pid_t child = ::fork();
    if (child == 0) {
        int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        // A window without a display; the offscreen driver's GL stack leaks
        // at exit, which the sanitizer build would report as ours.
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The pointers borrow from `args`, which outlives the call to execv; execv does not change
        // the strings, so the casts do no harm.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(BRASSLO_PROGRAM));
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        // execv needs the closing null and returns only if it failed. The _exit then keeps the
        // child from going on as a second copy of the tests, and skips the exit handlers it
        // inherited.
        argv.push_back(nullptr);
        ::execv(BRASSLO_PROGRAM, argv.data());
        ::_exit(127);
    }
    return child;
}

// Waits up to `seconds` (scaled to the build) for `done`; false when it never came.
template <typename Done>
bool waitFor(double seconds, Done done) {
    auto until = std::chrono::steady_clock::now() + engine::testing::timeLimit(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The exit status of `child`, once it ends within `seconds`; -1 (and the
// child killed) when it does not.
int exitWithin(pid_t child, double seconds) {
    int status = 0;
    bool ended = waitFor(seconds, [&] { return ::waitpid(child, &status, WNOHANG) == child; });
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return -1;
    }
    return status;
}

TEST(Runner, ARecordingOrTraceThatCannotBeWrittenFailsTheRunWithoutHanging) {
    struct Case {
        const char* label;
        bool headless;
        const char* option;
        const char* file;  // in the test's folder, or absolute
    };
    const Case cases[] = {
        {"a trace FIFO nobody reads", true, "--trace", "fifo"},
        {"a recording FIFO nobody reads", false, "--record", "fifo"},
        {"a recording to a full device", false, "--record", "/dev/full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
        writeFile(dir / "script.txt", "wait 0.1\n");
        std::string file = c.file[0] == '/' ? std::string(c.file) : dir / c.file;
        std::vector<std::string> args = {"--script", dir / "script.txt", c.option,
                                         file,       "--writable",       dir / "w"};
        if (c.headless)
            args.insert(args.begin(), "--headless");
        pid_t child = start(args);
        ASSERT_GT(child, 0);
        int status = exitWithin(child, 30);
        ASSERT_NE(status, -1) << "still running: waiting for a reader?";
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
    }
}

TEST(Runner, StopSignalsEndTheRunPromptlyWithTheTraceClosed) {
    struct Case {
        const char* label;
        bool headless;
        int signal;
    };
    const Case cases[] = {
        {"headless, terminated", true, SIGTERM},
        {"headless, interrupted", true, SIGINT},
        {"window, terminated", false, SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        // A day of simulated time: far longer than the test waits.
        writeFile(dir / "script.txt", "wait 86400\n");
        std::vector<std::string> args = {"--trace", dir / "trace.jsonl", "--writable", dir / "w"};
        if (c.headless)
            args.insert(args.end(), {"--headless", "--script", dir / "script.txt"});
        pid_t child = start(args);
        // This must stop the test: kill with an id of -1 would signal every process the user may
        // signal.
        ASSERT_GT(child, 0);
        // Running: the first scene is on the screen.
        bool running = waitFor(30, [&] {
            // The trace is read while the program is still writing it. Waiting for this event
            // keeps the signal from arriving before the program has started up.
            return readFile(dir / "trace.jsonl").find("\"event\": \"scene\"") != std::string::npos;
        });
        // Does not stop the test, so that the child is still signalled and reaped below.
        EXPECT_TRUE(running);
        ::kill(child, c.signal);
        int status = 0;
        // With WNOHANG waitpid gives 0 while the child runs and its id once it has ended. That
        // also reaps it, so it must not be asked again after a success.
        bool ended = waitFor(30, [&] { return ::waitpid(child, &status, WNOHANG) == child; });
        // Cleaned up before the ASSERT leaves the test; otherwise a program that ignores the
        // signal would live on.
        if (!ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        ASSERT_TRUE(ended) << "still running after the signal";
        ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of ending the run";
        // The shell's convention for a signal: 143 for SIGTERM (15), 130 for SIGINT (2).
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
        Played run;
        // Since lines() drops an unfinished line, finding the end event also shows that it was
        // written out whole.
        run.trace = lines(readFile(dir / "trace.jsonl"));
        EXPECT_NE(find(run, {"\"end\"", "\"reason\": \"signal\"",
                             "\"signal\": " + std::to_string(c.signal)}),
                  "");
    }
}

}  // namespace
