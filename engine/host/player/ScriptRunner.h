// Plays a script offscreen in simulated time, as fast as the machine allows
// (or, given a window loop, in a window at the pace of the real clock).
//
// Timing: a command happens at the current simulated time; input commands
// (down, move, up, cancel, key back, background, foreground) take no time by
// themselves. Frames run only in these:
//   tap X Y            down, one frame, up
//   drag X1 Y1 X2 Y2 S down at the start, then n = round(S / interval)
//                      frames (at least one), each followed by a move one
//                      n-th further along, then up at the end
//   wait S             round(S / interval) frames
// so "tap" lasts one frame interval, "drag" and "wait" S seconds (to the
// nearest frame). A screenshot draws the scene as it is now. The run ends
// at the end of the script, at "quit" or when the game ends the director.
//
// Design points and node names become window pixels as their command
// starts (a drag's two ends both then); a step (~) goes from where the
// same finger was last put, a drag's end from the drag's start. A point that
// cannot be placed (a name missing or hidden, a step with no finger before
// it, a point past any screen's numbers) ends the run there as failed.
// Tap and drag are the first finger's; the other fingers are put down,
// moved, lifted and cancelled by their own lines.
//
//   resize WxH, low-memory, terminate
//                      what a device does to the app, at once: the window
//                      becomes W x H pixels (the game fitted into it); the
//                      pictures and copies that can be made again are freed;
//                      the store is saved and the run ends ("terminated")
//
//   bot NAME S         each frame the bot gives its input, then the frame
//                      runs, until the bot says its goal is reached; not
//                      reached within S seconds (or a bot of no such name)
//                      fails the run there, unless the bot has no goal. A
//                      fault the bot finds after an input or a frame fails
//                      the run at once
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/HostInput.h"
#include "engine/host/player/ScriptBot.h"
#include "engine/host/session/Script.h"

namespace engine {

class SdlHost;
class WindowLoop;

struct RunnerSettings {
    std::string screenshotDir = ".";
    // Draw frames nobody looks at too (slower; for renderer checks).
    bool drawEveryFrame = false;
    // For messages: the script's name and the clock's time at t = 0.
    std::string scriptName = "script";
    int64_t startMicros = 0;
    // The bots `bot NAME S` may call on; none without it.
    ScriptBotFactory bots;
    // A script played in a window: each frame is a turn of the window's loop
    // (one frame, paced by the real clock) and each input goes into the
    // window's event queue, so it comes back through the window's own
    // translation, recording and trace as a player's would. Null: frames and
    // input go straight to the host.
    WindowLoop* window = nullptr;
};

class ScriptRunner {
  public:
    // Input, screenshots and the end are reported (engine/base/Report.h).
    ScriptRunner(SdlHost& host, RunnerSettings settings);

    // The process's exit code: 0 when the script played to its end; 1 when
    // a screenshot could not be written (the run goes on to its end) or a
    // point could not be placed (the run stops there); 128 + the signal when
    // a stop signal ended it (engine/platform/StopSignal.h) before its next frame.
    int run(const std::vector<ScriptCommand>& commands);

    uint64_t getFramesRun() const { return frames_; }

  private:
    // False once the game has asked to end.
    bool frame();
    bool runFrames(long count);
    void deliver(const HostInput& input);
    void deliverTouch(HostInput::Kind kind, Point pixels, int finger = 0);
    // The point in window pixels, an offset taken from `from`; false (with
    // failure_ set) when it cannot be placed.
    bool place(const ScriptCommand& command, const ScriptPoint& point, Point& pixels,
               std::optional<Point> from);
    bool screenshot(const std::string& name);
    // False when the run must stop: the game ended, or the bot failed.
    bool playBot(const ScriptCommand& command);
    // Ends the run as failed at `command`, saying `error`.
    void fail(const ScriptCommand& command, const std::string& error);
    long framesFor(double seconds) const;

    SdlHost& host_;
    RunnerSettings settings_;
    uint64_t frames_ = 0;
    std::string failure_;
    // Where each finger was last put, in window pixels: its steps start there.
    std::array<std::optional<Point>, HostInput::kMaxFingers> fingers_;
};

}  // namespace engine
