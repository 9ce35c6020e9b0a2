// The entry the host calls once when the native side starts: it creates the
// one application delegate, which registers itself with the engine.
#include "app/ApplicationHook.h"

#include "app/GameDelegate.h"
#include "engine/platform/Application.h"
#include "jni/AndroidLog.h"

extern "C" void brassloCreateApplication(void* /*env*/, void* /*activity*/) {
    // A second delegate would take the engine's application slot from the
    // first one and leave it unreachable; one is all the game has.
    if (engine::Application::getInstance()) {
        __android_log_print(ANDROID_LOG_DEBUG, "main", "an application exists already");
        return;
    }
    __android_log_print(ANDROID_LOG_DEBUG, "main", "creating the application delegate");
    new GameDelegate();
}
