// The game as a device starts it. SDL_main is the one way in for every host
// that shows the game in a window: on Android SDL's activity loads the
// library and calls SDL_main on a thread of its own; the desktop program's
// main calls it for its window. It runs the window host (SdlHost, WindowLoop)
// on the real clock, with the device's sound and the renderer SDL chooses,
// and takes the device's facts from SDL (DeviceFacts.h): its languages, its
// writable folder, its package. The back key is the game's (SDL hands it to
// the system otherwise, which would close the app instead of asking).
//
// A program around the entry may hand the next call what its own command
// line says (setDeviceRun): a window size, folders, a language, a seed, a
// texture budget, and a session that opens a trace and a recording before
// the game starts and plays a script in the window. The library grows no
// command line for it: SDL_main's arguments are the activity's, and are not
// read. The desktop's headless runner plays through the same start-up
// offscreen (runOnHost), outside SDL_main, which is the window's alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/host/sdl/SdlHost.h"

namespace engine {

struct RunOptions {
    // A window by default; on Android of the screen's size (0 x 0).
    HostSettings host;
    std::string package;          // empty: the device's own (DeviceFacts.h)
    std::string writable;         // empty: the device's own
    std::string language;         // a two-letter code; empty: the device's preferred languages
    std::optional<int64_t> seed;  // the run seed; none: a fresh one
    std::optional<size_t> textureBudget;  // bytes; none: the cache's own
    std::optional<int64_t> clockStart;    // the game's time at the start, in
                                          // microseconds; none: the time of day
};

struct RunStart {
    int64_t startMicros;  // the clock at t = 0
    int64_t seed;
};

// What a program around the entry adds to a run.
class RunSession {
  public:
    virtual ~RunSession() = default;
    // Before anything of the game starts or reports (a trace subscribes
    // here, so that it sees the whole run). False ends the run, exit code 1.
    virtual bool begin(const RunStart& start) = 0;
    // Plays the launched game to its end; the exit code. Without a session
    // the window's loop plays it.
    virtual int play(SdlHost& host) = 0;
    // After the host has shut down: the run's exit code, given the play's.
    virtual int end(int code) { return code; }
};

// One game on the SDL host, from start-up to shut-down: the exit code (1
// when start-up fails).
int runOnHost(const RunOptions& options, RunSession* session);

// What the next SDL_main runs with; taken by it, so a device that calls it
// again later runs as itself. The session must outlive that call.
void setDeviceRun(RunOptions options, RunSession* session);

}  // namespace engine
