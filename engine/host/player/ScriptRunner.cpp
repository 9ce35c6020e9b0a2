/*
 * Plays a list of parsed script commands one after another against an SDL host, turning touches
 * and keys into host inputs and waits into whole frames. The main loop resolves points through
 * place(), sends inputs through deliver() and advances the game through frame(), and the bot
 * player uses the same three. Failures travel by side effect: fail() fills failure_, the helper
 * returns false, and the loop stops and works out the reason and exit code from that. The last
 * point of each finger is kept across commands, so bots and script lines share it.
 */
#include "engine/host/player/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessMemory.h"
#include "engine/base/Report.h"
#include "engine/director/Director.h"
#include "engine/host/player/ScriptPoints.h"
#include "engine/host/sdl/SdlHost.h"
#include "engine/host/sdl/WindowLoop.h"
#include "engine/host/session/Trace.h"
#include "engine/platform/StopSignal.h"

namespace engine {

namespace {

// The point the fraction f of the way from `a` to `b`, never past either:
// taken in doubles, the step b - a between two points near the float's
// limits cannot overflow.
Point between(Point a, Point b, double f) {
    auto along = [f](float from, float to) {
        // From 10 to 20 at f = 0.25 this is 7.5 + 5 = 12.5. The two products are rounded
        // separately, so their sum may land a hair outside the ends; the clamp brings it back.
        double at = static_cast<double>(from) * (1.0 - f) + static_cast<double>(to) * f;
        return static_cast<float>(std::clamp(at, static_cast<double>(std::min(from, to)),
                                             static_cast<double>(std::max(from, to))));
    };
    return Point(along(a.x, b.x), along(a.y, b.y));
}

}  // namespace

ScriptRunner::ScriptRunner(SdlHost& host, RunnerSettings settings)
    : host_(host), settings_(std::move(settings)) {}

// Rounds to the nearest whole frame, so the result can be 0: at an interval of 1/60 s, 0.5 s gives
// 30 frames, but 0.005 s gives 0.3, hence none. Callers that need at least one frame raise the
// result themselves.
long ScriptRunner::framesFor(double seconds) const {
    double interval = Director::getInstance()->getAnimationInterval();
    return static_cast<long>(std::llround(seconds / interval));
}

bool ScriptRunner::frame() {
    // Looked at before the frame: a long wait ends at the next one.
    if (getStopSignal() != 0)
        return false;
    // Counted before it runs, so the frame in which the game ends is in the total too.
    ++frames_;
    if (settings_.window)
        return settings_.window->step(false);
    host_.runFrame(settings_.drawEveryFrame);
    return !Director::getInstance()->isEnding();
}

// A count of zero runs nothing and returns true without looking at the stop signal; run() looks at
// it once more at the end.
bool ScriptRunner::runFrames(long count) {
    for (long i = 0; i < count; ++i) {
        if (!frame())
            return false;
    }
    return true;
}

void ScriptRunner::deliver(const HostInput& input) {
    if (settings_.window) {
        // Reported by the window loop, as it hands the input on.
        host_.pushInput(input);
        return;
    }
    reportInput(input);
    host_.deliver(input);
}

// The point is remembered for Up and Cancel as well, so a later offset can start from where a
// lifted finger last was. The finger indexes the array unchecked: it must lie in 0 to kMaxFingers
// - 1.
void ScriptRunner::deliverTouch(HostInput::Kind kind, Point pixels, int finger) {
    fingers_[static_cast<size_t>(finger)] = pixels;
    deliver(HostInput{kind, pixels, finger});
}

// On failure `pixels` keeps its old value and failure_ is set, so the caller has only to stop.
bool ScriptRunner::place(const ScriptCommand& command, const ScriptPoint& point, Point& pixels,
                         std::optional<Point> from) {
    std::string error;
    if (std::optional<Point> placed = resolveScriptPoint(point, error, from)) {
        pixels = *placed;
        return true;
    }
    fail(command, error);
    return false;
}

// Only records the message; the caller must still return false or clear its `going` flag. The time
// is in seconds since startMicros: a clock 2,500,000 microseconds past it reads t=2.500.
void ScriptRunner::fail(const ScriptCommand& command, const std::string& error) {
    double t =
        static_cast<double>(Clock::getInstance().getTimeOfDayMicros() - settings_.startMicros) /
        1e6;
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", t);
    failure_ = settings_.scriptName + ":" + std::to_string(command.line) + ": at t=" + time + ": " +
               error + ": " + formatScriptCommand(command);
}

bool ScriptRunner::playBot(const ScriptCommand& command) {
    using Kind = HostInput::Kind;
    std::unique_ptr<ScriptBot> bot = settings_.bots ? settings_.bots(command.name) : nullptr;
    if (!bot) {
        fail(command, "no bot named '" + command.name + "'");
        return false;
    }
    report("bot", {{"name", command.name}, {"action", "started"}});
    // Where each finger the bot has down is.
    std::array<std::optional<Point>, HostInput::kMaxFingers> down;
    // Ends the bot's open touches at their last points, so that the game is not left with a finger
    // down. Fingers the script itself put down are not in `down` and stay as they are.
    auto lift = [&] {
        for (size_t i = 0; i < down.size(); ++i) {
            if (down[i])
                deliverTouch(Kind::Up, *down[i], static_cast<int>(i));
            down[i].reset();
        }
    };
    // The game is left as the fault found it: no finger is lifted after one.
    auto faultless = [&] {
        std::string fault = bot->findFault();
        if (fault.empty())
            return true;
        report("bot", {{"name", command.name}, {"action", "failed"}, {"fault", fault}});
        fail(command, "the bot found a fault: " + fault);
        return false;
    };
    // At least one turn, so a bot given 0 seconds is still asked once.
    const long limit = std::max(1L, framesFor(command.seconds));
    std::vector<ScriptCommand> inputs;
    for (long i = 0; i < limit; ++i) {
        inputs.clear();
        const bool done = bot->step(inputs);
        for (const ScriptCommand& input : inputs) {
            const std::optional<Kind> kind = inputKindOf(input.kind);
            // Tested before the number is used as an index below, and for keys as well as touches.
            if (input.finger < 0 || input.finger >= HostInput::kMaxFingers) {
                lift();
                fail(command, "a bot's finger is numbered 0 to " +
                                  std::to_string(HostInput::kMaxFingers - 1) + ", not " +
                                  std::to_string(input.finger));
                return false;
            }
            // What the device does to the app is the script's to say.
            if (!kind || *kind == Kind::Resize || *kind == Kind::LowMemory ||
                *kind == Kind::Terminate) {
                lift();
                fail(command,
                     "a bot gives only touches, the back key, background and "
                     "foreground, not '" +
                         formatScriptCommand(input) + "'");
                return false;
            }
            if (HostInput{*kind, Point()}.isTouch()) {
                const auto finger = static_cast<size_t>(input.finger);
                Point at;
                // An offset starts from the runner's own record of the finger, not from `down`, so
                // a bot's first step may continue from where a script line left that finger.
                if (!place(command, input.point, at, fingers_[finger])) {
                    lift();
                    return false;
                }
                deliverTouch(*kind, at, input.finger);
                if (*kind == Kind::Up || *kind == Kind::Cancel)
                    down[finger].reset();
                else
                    down[finger] = at;
            } else {
                deliver(HostInput{*kind, Point()});
            }
            if (!faultless())
                return false;
        }
        // The inputs that came with the final answer have already been delivered; no further frame
        // runs for them here.
        if (done) {
            lift();
            report("bot", {{"name", command.name}, {"action", "done"}});
            return true;
        }
        // failure_ stays empty here: the game ended or a signal came, and run() names that as the
        // reason instead of a script error.
        if (!frame()) {
            lift();
            return false;
        }
        if (!faultless())
            return false;
    }
    lift();
    // For a bot without a goal, using up its time is success; for any other it fails the run.
    if (!bot->hasGoal()) {
        report("bot", {{"name", command.name}, {"action", "done"}});
        return true;
    }
    report("bot", {{"name", command.name}, {"action", "failed"}, {"progress", bot->progress()}});
    fail(command, "the bot did not reach its goal in time: " + bot->progress());
    return false;
}

bool ScriptRunner::screenshot(const std::string& name) {
    std::string file = name;
    // "menu" becomes "menu.png" while "menu.png" stays as it is. The length test comes first
    // because size() - 4 would wrap around for a shorter name.
    if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0)
        file += ".png";
    std::error_code ec;
    // With an error code the call does not throw; the result reported is that of the save below.
    std::filesystem::create_directories(settings_.screenshotDir, ec);
    std::string path = (std::filesystem::path(settings_.screenshotDir) / file).string();
    Size saved;
    bool ok = host_.saveScreenshot(path, &saved);
    report("screenshot", {{"name", name},
                          {"path", path},
                          {"width", static_cast<int>(saved.width)},
                          {"height", static_cast<int>(saved.height)},
                          {"ok", ok}});
    return ok;
}

int ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    using Kind = ScriptCommand::Kind;
    using Input = HostInput::Kind;
    bool screenshotsOk = true;
    const char* reason = "script ended";
    bool going = true;
    for (const ScriptCommand& command : commands) {
        if (!going)
            break;
        switch (command.kind) {
            case Kind::Down:
            case Kind::Move:
            case Kind::Up:
            case Kind::Cancel: {
                Point at;
                if (!place(command, command.point, at,
                           fingers_[static_cast<size_t>(command.finger)])) {
                    going = false;
                    break;
                }
                deliverTouch(*inputKindOf(command.kind), at, command.finger);
                break;
            }
            case Kind::KeyBack:
            case Kind::Background:
            case Kind::Foreground:
                deliver(HostInput{*inputKindOf(command.kind), Point()});
                break;
            case Kind::Tap: {
                Point at;
                if (!place(command, command.point, at, fingers_[0])) {
                    going = false;
                    break;
                }
                deliverTouch(Input::Down, at);
                going = frame();
                // Sent even when the frame ended the game, so the touch is not left open.
                deliverTouch(Input::Up, at);
                break;
            }
            case Kind::Drag: {
                Point from, to;
                // Both ends are placed before the finger goes down, so a bad end point fails the
                // command without leaving a touch behind. An offset end counts from `from`, not
                // from the finger's earlier point.
                if (!place(command, command.point, from, fingers_[0]) ||
                    !place(command, command.end, to, from)) {
                    going = false;
                    break;
                }
                deliverTouch(Input::Down, from);
                // At least one step keeps the division below from dividing by zero. With 0.5 s at
                // 1/60 s there are 30 steps, and the move after frame 15 has f = 0.5, half way.
                long steps = std::max(1L, framesFor(command.seconds));
                for (long i = 1; i <= steps && going; ++i) {
                    going = frame();
                    double f = static_cast<double>(i) / static_cast<double>(steps);
                    deliverTouch(Input::Move, between(from, to, f));
                }
                // The finger comes up even when the game ended mid-drag: its
                // handlers must not be left holding a touch.
                deliverTouch(Input::Up, to);
                break;
            }
            case Kind::Wait:
                going = runFrames(framesFor(command.seconds));
                break;
            case Kind::Screenshot:
                // The call stands on the left of && so that a later screenshot is still taken
                // after one has failed.
                screenshotsOk = screenshot(command.name) && screenshotsOk;
                break;
            case Kind::Quit:
                reason = "quit";
                going = false;
                break;
            case Kind::Bot:
                going = playBot(command);
                break;
            case Kind::Resize:
            case Kind::LowMemory:
            case Kind::Terminate: {
                HostInput input{*inputKindOf(command.kind), Point()};
                input.width = command.width;
                input.height = command.height;
                deliver(input);
                // The window's queue has the answer at once (SDL_SetWindowSize
                // queues the new size): the next command finds it taken.
                if (settings_.window)
                    going = settings_.window->takeInput();
                going = going && !host_.isTerminated();
                break;
            }
        }
        // A script error outranks the other reasons, and a quit keeps its own. Otherwise the
        // window's reason is preferred, then the host's termination, then the director's end. The
        // comparison goes through std::string because == on two char pointers would compare
        // addresses.
        if (!failure_.empty())
            reason = "script error";
        else if (!going && reason != std::string("quit"))
            reason = settings_.window && settings_.window->getEndReason()
                         ? settings_.window->getEndReason()
                     : host_.isTerminated() ? "terminated"
                                            : "director ended";
    }
    // Overrides whatever reason the loop found, even when the signal came after the last frame. A
    // failure recorded earlier is still reported in its own field.
    const int stop = getStopSignal();
    if (stop != 0)
        reason = "signal";
    if (!failure_.empty())
        log("runner: %s", failure_.c_str());
    ReportFields fields = {{"reason", reason}};
    if (!failure_.empty())
        fields.emplace_back("error", failure_);
    if (stop != 0)
        fields.emplace_back("signal", stop);
    fields.emplace_back("frames", frames_);
    fields.emplace_back("peakResident", getProcessMemory().peakResident);
    if (uint64_t anonymous = Director::getInstance()->getPeakAnonymous())
        fields.emplace_back("peakAnonymous", anonymous);
    report("end", fields);
    if (!screenshotsOk)
        log("runner: some screenshots could not be written");
    // A signal decides the exit code ahead of a failed script or screenshot.
    if (stop != 0)
        return exitCodeForSignal(stop);
    return screenshotsOk && failure_.empty() ? 0 : 1;
}

}  // namespace engine
