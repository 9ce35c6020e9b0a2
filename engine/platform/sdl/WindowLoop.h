// The frame loop of a real window: input, one frame, then a sleep until the
// next frame is due (the director's animation interval), until the window
// closes, the game ends the director or a stop signal comes
// (engine/platform/StopSignal.h).
#pragma once

namespace engine {

class ScriptRecorder;
class SdlHost;

// Input and the end are reported (engine/base/Report.h). `recorder` may be
// null. Returns the process's exit code: 0, or 128 + the stop signal.
int runWindowLoop(SdlHost& host, ScriptRecorder* recorder);

}  // namespace engine
