// Connects what the engine reports to a trace while alive: scene changes
// (by class name), sounds, log lines; the host adds input and screenshots.
// It also makes the trace the process's current one for engine::trace().
#pragma once

#include <string>

#include "engine/platform/session/Script.h"
#include "engine/platform/session/Trace.h"

namespace engine {

class Scene;

class HostTrace {
  public:
    // `startMicros` is the clock's time of the run's start (t = 0).
    HostTrace(Trace& trace, int64_t startMicros);
    ~HostTrace();
    HostTrace(const HostTrace&) = delete;
    HostTrace& operator=(const HostTrace&) = delete;

    // Call once the director exists; scene changes are watched from then on.
    void watchScenes();
    void input(const ScriptCommand& command);
    Trace& getTrace() { return trace_; }

    // The class name of the object without namespaces ("HomeScene").
    static std::string className(const Scene* scene);

  private:
    Trace& trace_;
    int logSink_ = 0;
    int sceneObserver_ = 0;
};

}  // namespace engine
