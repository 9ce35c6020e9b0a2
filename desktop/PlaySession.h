// What the desktop program adds to a run of the game (engine::RunSession):
// the trace (--trace), the recording of a window game (--record), and the
// script (--script), played in the window at the pace of the real clock or
// offscreen in simulated time; and at the end, whether the trace and the
// recording were written whole.
#pragma once

#include <vector>

#include "desktop/CommandLine.h"
#include "engine/host/player/ScriptRunner.h"
#include "engine/host/sdl/DeviceMain.h"
#include "engine/host/session/Script.h"
#include "engine/host/session/ScriptRecorder.h"
#include "engine/host/session/Trace.h"

namespace brasslo {

class PlaySession : public engine::RunSession {
  public:
    explicit PlaySession(const CommandLine& options) : options_(options) {}

    // The whole script, checked before anything starts; false (said on
    // standard error) when it cannot be read whole or has a bad line.
    bool loadScript();

    bool begin(const engine::RunStart& start) override;
    int play(engine::SdlHost& host) override;
    // A trace or a recording with holes (a full disk) is not a record of the
    // run: the run fails.
    int end(int code) override;

  private:
    const CommandLine& options_;
    std::vector<engine::ScriptCommand> script_;
    engine::Trace trace_;
    engine::ScriptRecorder recorder_;
    int64_t startMicros_ = 0;
};

}  // namespace brasslo
