/*
 * Drives the game in a window: every pass checks for a stop signal, drains the host's input, runs
 * one frame and sleeps until the next is due. Input goes to the recorder first and then to the
 * host, and the length of each completed pass follows it. All exits meet below the loop, where the
 * recording is finished and the end reported.
 */
#include "engine/platform/sdl/WindowLoop.h"

#include <SDL.h>

#include <vector>

#include "engine/base/ProcessMemory.h"
#include "engine/base/Report.h"
#include "engine/director/Director.h"
#include "engine/platform/StopSignal.h"
#include "engine/platform/sdl/SdlHost.h"
#include "engine/platform/session/ScriptRecorder.h"
#include "engine/platform/session/Trace.h"

namespace engine {

int runWindowLoop(SdlHost& host, ScriptRecorder* recorder) {
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 lastFrame = SDL_GetPerformanceCounter();
    std::vector<ScriptCommand> inputs;
    const char* reason = "window closed";
    int code = 0;
    for (;;) {
        // Looked at once a pass, so a signal that comes mid-frame lets that frame finish first.
        if (int stop = getStopSignal()) {
            reason = "signal";
            code = exitCodeForSignal(stop);
            break;
        }
        inputs.clear();
        host.pollEvents(inputs);
        bool quit = false;
        for (const ScriptCommand& input : inputs) {
            // Quit is neither recorded nor delivered, and whatever follows it in the batch is
            // dropped.
            if (input.kind == ScriptCommand::Kind::Quit) {
                quit = true;
                break;
            }
            if (recorder)
                recorder->record(input);
            reportInput(input);
            host.deliver(input);
        }
        if (quit)
            break;

        host.runFrame(!host.isInBackground());
        Director* director = Director::getInstance();
        if (director->isEnding()) {
            reason = "director ended";
            break;
        }

        // Sleep off what is left of the frame; a late frame starts the next at once.
        double interval = director->getAnimationInterval();
        double elapsed =
            static_cast<double>(SDL_GetPerformanceCounter() - lastFrame) / ticksPerSecond;
        // The test keeps a negative rest out of the unsigned cast. With an interval of 0.020 and
        // 0.005 elapsed, it sleeps about 15 ms; fractions of a millisecond are cut off.
        if (elapsed < interval)
            SDL_Delay(static_cast<Uint32>((interval - elapsed) * 1000.0));
        // Read again so the recorded time includes the sleep. The same reading starts the next
        // pass, so no time falls between two passes.
        Uint64 now = SDL_GetPerformanceCounter();
        if (recorder)
            recorder->addTime(static_cast<double>(now - lastFrame) / ticksPerSecond);
        lastFrame = now;
    }
    if (recorder)
        recorder->finish();
    ReportFields fields = {{"reason", reason}};
    if (code != 0)
        fields.emplace_back("signal", getStopSignal());
    fields.emplace_back("peakResident", getProcessMemory().peakResident);
    report("end", fields);
    return code;
}

}  // namespace engine
