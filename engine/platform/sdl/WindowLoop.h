// The frame loop of a real window: input, one frame, then a sleep until the
// next frame is due (the director's animation interval), until the window
// closes or the game ends the director.
#pragma once

namespace engine {

class HostTrace;
class ScriptRecorder;
class SdlHost;

// `trace` and `recorder` may be null. Returns the process's exit code.
int runWindowLoop(SdlHost& host, HostTrace* trace, ScriptRecorder* recorder);

}  // namespace engine
