/*
 * Plays a list of script commands against the host without pacing by a clock: waiting means
 * running the matching number of frames. Input goes through one place that reports it before the
 * host gets it, and each frame run is counted and tells whether the director is ending. The run
 * stops at a quit command or at such a frame, then reports the reason and the frame count.
 */
#include "engine/platform/headless/HeadlessRunner.h"

#include <cmath>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/Report.h"
#include "engine/director/Director.h"
#include "engine/platform/sdl/SdlHost.h"
#include "engine/platform/session/Trace.h"

namespace engine {

HeadlessRunner::HeadlessRunner(SdlHost& host, RunnerSettings settings)
    : host_(host), settings_(std::move(settings)) {}

long HeadlessRunner::framesFor(double seconds) const {
    double interval = Director::getInstance()->getAnimationInterval();
    return static_cast<long>(std::llround(seconds / interval));
}

bool HeadlessRunner::frame() {
    host_.runFrame(settings_.drawEveryFrame);
    ++frames_;
    return !Director::getInstance()->isEnding();
}

bool HeadlessRunner::runFrames(long count) {
    for (long i = 0; i < count; ++i) {
        if (!frame())
            return false;
    }
    return true;
}

void HeadlessRunner::deliver(const ScriptCommand& input) {
    reportInput(input);
    host_.deliver(input);
}

bool HeadlessRunner::screenshot(const std::string& name) {
    std::string file = name;
    // The length test comes first because size() - 4 would wrap round for a shorter name and make
    // compare throw.
    if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0)
        file += ".png";
    std::error_code ec;
    // The error code overload keeps a failure here from throwing; a folder that is missing shows
    // up as a failed save below.
    std::filesystem::create_directories(settings_.screenshotDir, ec);
    std::string path = (std::filesystem::path(settings_.screenshotDir) / file).string();
    bool ok = host_.saveScreenshot(path);
    report("screenshot", {{"name", name},
                          {"path", path},
                          {"width", host_.getPixelWidth()},
                          {"height", host_.getPixelHeight()},
                          {"ok", ok}});
    return ok;
}

// Returns 0, or 1 when a screenshot failed. Commands left over after a quit or the director's end
// are skipped and do not change the result.
int HeadlessRunner::run(const std::vector<ScriptCommand>& commands) {
    using Kind = ScriptCommand::Kind;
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
            case Kind::KeyBack:
            case Kind::Background:
            case Kind::Foreground:
                deliver(command);
                break;
            case Kind::Tap: {
                ScriptCommand touch = command;
                touch.kind = Kind::Down;
                deliver(touch);
                // A frame between down and up lets the game run with the finger down; the up
                // follows even if that frame ended the game.
                going = frame();
                touch.kind = Kind::Up;
                deliver(touch);
                break;
            }
            case Kind::Drag: {
                ScriptCommand touch = command;
                touch.kind = Kind::Down;
                deliver(touch);
                // At least one step, so a drag of zero seconds still moves and the division below
                // is never by zero.
                long steps = std::max(1L, framesFor(command.seconds));
                for (long i = 1; i <= steps && going; ++i) {
                    going = frame();
                    // Counting from 1 puts the last move exactly on the end point: 4 steps from x
                    // = 100 to x = 200 give 125, 150, 175, 200.
                    float f = static_cast<float>(i) / static_cast<float>(steps);
                    touch.kind = Kind::Move;
                    touch.point = command.point + (command.end - command.point) * f;
                    deliver(touch);
                }
                // The finger comes up even when the game ended mid-drag: its
                // handlers must not be left holding a touch.
                touch.kind = Kind::Up;
                touch.point = command.end;
                deliver(touch);
                break;
            }
            case Kind::Wait:
                going = runFrames(framesFor(command.seconds));
                break;
            case Kind::Screenshot:
                // The call stands on the left of && so that one failed picture does not keep later
                // ones from being taken.
                screenshotsOk = screenshot(command.name) && screenshotsOk;
                break;
            case Kind::Quit:
                reason = "quit";
                going = false;
                break;
        }
        if (!going && reason != std::string("quit"))
            reason = "director ended";
    }
    report("end", {{"reason", reason}, {"frames", frames_}});
    if (!screenshotsOk)
        log("runner: some screenshots could not be written");
    return screenshotsOk ? 0 : 1;
}

}  // namespace engine
