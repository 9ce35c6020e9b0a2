#include <gtest/gtest.h>

#include <sstream>

#include "engine/host/HostInput.h"
#include "engine/host/session/ScriptRecorder.h"

namespace engine {
namespace {

HostInput input(HostInput::Kind kind, float x = 0, float y = 0) {
    return HostInput{kind, Point(x, y)};
}

TEST(ScriptRecorder, WaitsAreTheFrameTimesBetweenInputs) {
    std::ostringstream out;
    ScriptRecorder recorder;
    recorder.openStream(&out);
    recorder.writeHeader(800, 480);
    recorder.addTime(0.5);
    recorder.addTime(0.25);
    recorder.record(input(HostInput::Kind::Down, 10, 20.5f));
    // Inputs of the same frame follow each other without a wait.
    recorder.record(input(HostInput::Kind::Move, 11, 21));
    // Three frames of a third of a millisecond less than 1/60 s each: the
    // rounding is carried, not lost.
    for (int i = 0; i < 3; ++i)
        recorder.addTime(0.0163);
    recorder.record(input(HostInput::Kind::Up, 12, 22));
    recorder.addTime(-1.0);  // a clock going back adds nothing
    recorder.record(input(HostInput::Kind::KeyBack));
    // What the device did is played again too.
    HostInput resize = input(HostInput::Kind::Resize);
    resize.width = 480;
    resize.height = 800;
    recorder.record(resize);
    recorder.record(input(HostInput::Kind::LowMemory));
    recorder.addTime(2.0);
    recorder.record(input(HostInput::Kind::Terminate));
    recorder.finish();

    EXPECT_EQ(out.str(),
              "# recorded in a 800x480 window; replay with --size 800x480\n"
              "wait 0.75\n"
              "down 10 20.5\n"
              "move 11 21\n"
              "wait 0.049\n"
              "up 12 22\n"
              "key back\n"
              "resize 480x800\n"
              "low-memory\n"
              "wait 2\n"
              "terminate\n");
    ScriptParseResult replay = parseScript(out.str(), "recorded");
    ASSERT_TRUE(replay.ok()) << replay.error;
    EXPECT_EQ(replay.commands.size(), 10u);
}

TEST(ScriptRecorder, RoundingCarriesOverManyFrames) {
    std::ostringstream out;
    ScriptRecorder recorder;
    recorder.openStream(&out);
    double total = 0.0;
    // A long session of tiny gaps between moves must not drift.
    for (int i = 0; i < 1000; ++i) {
        recorder.addTime(0.0004);
        recorder.record(input(HostInput::Kind::Move, 1, 1));
    }
    recorder.finish();
    ScriptParseResult replay = parseScript(out.str(), "recorded");
    ASSERT_TRUE(replay.ok()) << replay.error;
    for (const ScriptCommand& c : replay.commands)
        total += c.kind == ScriptCommand::Kind::Wait ? c.seconds : 0.0;
    EXPECT_NEAR(total, 0.4, 0.001);
}

}  // namespace
}  // namespace engine
