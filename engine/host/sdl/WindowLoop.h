// The frame loop of a real window: the platform's input, the frames that are
// due, then a sleep until the next frame is due, until the window closes or
// the game ends the director.
//
// The game's time steps by the director's frame interval every frame, as in
// the script runner offscreen; the real clock only paces the frames. A turn that
// finds itself late runs the frames it owes (a few at most, only the last
// drawn), so the game keeps up with real time; after a longer stall (a
// debugger, a suspended machine) the lost time is dropped. Because every
// frame is one interval of game time, the recorder's waits between inputs
// are whole frames, and a recorded game replays offscreen frame for frame.
#pragma once

#include <cstdint>

namespace engine {

class ScriptRecorder;
class SdlHost;

class WindowLoop {
  public:
    // `recorder` may be null. The clock must be simulated (set to the real
    // time of day at the start), so that every clock the game reads follows
    // the frames.
    WindowLoop(SdlHost& host, ScriptRecorder* recorder);

    // One turn: the platform's input handed to the game (recorded and
    // reported, engine/base/Report.h), the frames due, the sleep. Without
    // `keepUp` a late turn still runs one frame only (a script played in
    // the window: its waits then last the frames they say). False once the
    // window was asked to close or the game ended the director.
    bool step(bool keepUp = true);
    // The input part of a turn alone, no frame: what a script played in the
    // window does after a command SDL answers at once in the queue (a
    // resize), so the commands after it find it done. False as step().
    bool takeInput();
    // Turns until the end, which it reports; the process's exit code.
    int run();

    // "window closed", "director ended", "terminated" (the system ended
    // the app) or "signal" once step() said false.
    const char* getEndReason() const { return endReason_; }
    uint64_t getFramesRun() const { return frames_; }

  private:
    double realSeconds() const;

    SdlHost& host_;
    ScriptRecorder* recorder_;
    const double ticksPerSecond_;
    // When the next frame is due, in real seconds.
    double nextFrame_;
    uint64_t frames_ = 0;
    const char* endReason_ = nullptr;
};

}  // namespace engine
