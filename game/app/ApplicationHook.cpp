// The entry the host calls once when the native side starts: it creates the
// one application delegate, which registers itself with the engine.
#include "app/ApplicationHook.h"

#include "app/GameDelegate.h"
#include "jni/AndroidLog.h"

extern "C" void brassloCreateApplication(void* /*env*/, void* /*activity*/) {
    // A second call would make a second delegate that takes the engine's
    // application slot from the first; one is all the game has.
    static bool created = false;
    if (created) {
        __android_log_print(ANDROID_LOG_DEBUG, "main", "application already created");
        return;
    }
    created = true;
    __android_log_print(ANDROID_LOG_DEBUG, "main", "creating the application delegate");
    new GameDelegate();
}
