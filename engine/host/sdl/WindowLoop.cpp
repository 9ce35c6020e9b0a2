/*
 * Paces the game by the performance counter: run() repeats step(), which takes input through
 * takeInput(), runs the frames owed since nextFrame_ and sleeps off the rest. Whichever part sees
 * the end stores a string in endReason_ and returns false; once set, it makes later turns stop
 * before they poll. The recorder, when given, gets an input before the game does and one interval
 * after each frame, so both stay in the order the game met them.
 */
#include "engine/host/sdl/WindowLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/ProcessMemory.h"
#include "engine/base/Report.h"
#include "engine/director/Director.h"
#include "engine/host/sdl/SdlHost.h"
#include "engine/host/session/ScriptRecorder.h"
#include "engine/platform/StopSignal.h"

namespace engine {

namespace {
// A turn runs at most this many frames to catch up; being later than that
// is a stall, whose time is dropped.
constexpr long kMostFramesATurn = 4;
}  // namespace

// The first frame is due at once. realSeconds() divides by ticksPerSecond_, so that member must
// stay declared before nextFrame_.
WindowLoop::WindowLoop(SdlHost& host, ScriptRecorder* recorder)
    : host_(host),
      recorder_(recorder),
      ticksPerSecond_(static_cast<double>(SDL_GetPerformanceFrequency())),
      nextFrame_(realSeconds()) {}

double WindowLoop::realSeconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / ticksPerSecond_;
}

bool WindowLoop::takeInput() {
    if (endReason_)
        return false;
    if (getStopSignal() != 0) {
        endReason_ = "signal";
        return false;
    }
    std::vector<HostInput> inputs;
    host_.pollEvents(inputs);
    for (auto input = inputs.begin(); input != inputs.end(); ++input) {
        if (input->kind == HostInput::Kind::Quit) {
            // Android's SDL asks to quit, then says the system ends the app.
            auto end = std::find_if(input, inputs.end(), [](const HostInput& later) {
                return later.kind == HostInput::Kind::Terminate;
            });
            // Inputs between the quit and the terminate are skipped: Quit, Background, Terminate
            // delivers just the Terminate.
            if (end == inputs.end()) {
                endReason_ = "window closed";
                return false;
            }
            input = end;
        }
        if (recorder_)
            recorder_->record(*input);
        reportInput(*input);
        host_.deliver(*input);
        // Nothing after the end is taken, a touch least of all.
        if (host_.isTerminated()) {
            endReason_ = "terminated";
            return false;
        }
    }
    return true;
}

bool WindowLoop::step(bool keepUp) {
    if (!takeInput())
        return false;

    Director* director = Director::getInstance();
    const double interval = director->getAnimationInterval();
    double late = realSeconds() - nextFrame_;
    // With an interval of 0.02 s, being 0.05 s late gives 1 + 2 = 3 frames.
    long due = late > 0.0 && keepUp ? 1 + static_cast<long>(late / interval) : 1;
    // The second test catches a stall without keepUp, where due stays 1 however late the turn is.
    if (due > kMostFramesATurn || late > kMostFramesATurn * interval) {
        nextFrame_ = realSeconds();
        due = 1;
    }
    for (long i = 0; i < due; ++i) {
        host_.runFrame(i == due - 1 && !host_.isInBackground());
        ++frames_;
        if (recorder_)
            recorder_->addTime(interval);
        if (director->isEnding()) {
            endReason_ = "director ended";
            return false;
        }
    }
    // Counted from the due time, not from now, so small oversleeps do not add up.
    nextFrame_ += static_cast<double>(due) * interval;

    double wait = nextFrame_ - realSeconds();
    // The cast cuts to whole milliseconds: 16.7 waits 16.
    if (wait > 0.0)
        SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    return true;
}

int WindowLoop::run() {
    while (step()) {
    }
    if (recorder_)
        recorder_->finish();
    ReportFields fields = {{"reason", endReason_}};
    const int stop = getStopSignal();
    if (stop != 0)
        fields.emplace_back("signal", stop);
    fields.emplace_back("frames", frames_);
    fields.emplace_back("peakResident", getProcessMemory().peakResident);
    report("end", fields);
    return stop != 0 ? exitCodeForSignal(stop) : 0;
}

}  // namespace engine
