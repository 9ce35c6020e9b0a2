/*
 * Feeds one trace from hooks set in the rest of the engine. The constructor makes the trace
 * current and hooks the log and the sounds; scene changes join later, in watchScenes(), because
 * they need the director. The hooks capture this object, so the destructor takes them out again.
 * Input is not observed: the host passes it to input() itself.
 */
#include "engine/platform/sdl/HostTrace.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/sdl/HostAudio.h"
#include "engine/scene/Scene.h"

namespace engine {

HostTrace::HostTrace(Trace& trace, int64_t startMicros) : trace_(trace) {
    // The start time is captured by value, so the time source does not depend on this object and
    // can stay set after it. With a start of 1000000 and the clock at 2500000, the trace's time is
    // 1.5 seconds.
    trace_.setTimeSource([startMicros] {
        return static_cast<double>(Clock::getInstance().getTimeOfDayMicros() - startMicros) / 1e6;
    });
    Trace::setCurrent(&trace_);
    logSink_ = addLogSink([this](const std::string& line) {
        trace_.trace("log", {{"line", line}});
    });
    setHostSoundObserver([this](const HostSound& sound) {
        trace_.trace("sound", {{"action", sound.action},
                               {"kind", sound.kind},
                               {"path", sound.path},
                               {"id", sound.id}});
    });
}

HostTrace::~HostTrace() {
    // The director may be destroyed before this object, and then there is no observer left to
    // remove.
    if (sceneObserver_ && Director::getInstanceIfExists())
        Director::getInstance()->removeSceneObserver(sceneObserver_);
    setHostSoundObserver(nullptr);
    removeLogSink(logSink_);
    // Another trace may have become the current one since; only our own is cleared.
    if (Trace::getCurrent() == &trace_)
        Trace::setCurrent(nullptr);
}

void HostTrace::watchScenes() {
    // Zero means not watching yet. A second observer would write each scene change twice.
    if (sceneObserver_)
        return;
    sceneObserver_ = Director::getInstance()->addSceneObserver([this](Scene* scene) {
        trace_.trace("scene", {{"name", className(scene)}});
    });
}

std::string HostTrace::className(const Scene* scene) {
    if (!scene)
        return "";
    const char* mangled = typeid(*scene).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // When demangling fails the raw name stands in. The demangled buffer comes from malloc, hence
    // free(), which also accepts null.
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Only the outer name's namespaces go: "a::B<c::D>" keeps its argument whole.
    size_t angle = name.find('<');
    // The search runs backwards from the first angle bracket: "game::ui::HomeScene" becomes
    // "HomeScene", and "a::B<c::D>" becomes "B<c::D>".
    size_t colons = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    if (colons != std::string::npos)
        name.erase(0, colons + 2);
    return name;
}

void HostTrace::input(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
        case Kind::Down:
        case Kind::Move:
        case Kind::Up: {
            std::string kind = command.kind == Kind::Down   ? "down"
                               : command.kind == Kind::Move ? "move"
                                                            : "up";
            trace_.trace(
                "input",
                {{"kind", kind}, {"x", command.point.value.x}, {"y", command.point.value.y}});
            break;
        }
        case Kind::KeyBack:
            trace_.trace("input", {{"kind", "key"}, {"key", "back"}});
            break;
        case Kind::Background:
            trace_.trace("input", {{"kind", "background"}});
            break;
        case Kind::Foreground:
            trace_.trace("input", {{"kind", "foreground"}});
            break;
        default:
            break;
    }
}

}  // namespace engine
