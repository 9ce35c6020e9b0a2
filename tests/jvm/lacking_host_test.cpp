// A loop-sound host class whose methods are not the ones the bridge asks
// for: each call that finds no method says which, leaves no Java exception
// behind, and the one method that is right still reaches the host. The class
// stays in the VM for good, so this runs last, alone in its process (CTest
// runs every test so); in a run of the whole program the right host is
// loaded first, and this is skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JvmFixture.h"
#include "jni/LoadedJavaVM.h"
#include "sound/LoopSound.h"

namespace jvmtest {
namespace {

LogLine noMethod(const char* method) {
    return {ANDROID_LOG_DEBUG, "libLoopSouund",
            std::string("Failed to find static method id of ") + method};
}

class LackingHostTest : public BridgeTest {};

TEST_F(LackingHostTest, EachCallWithoutItsMethodSaysWhichAndTheRestStillWork) {
    if (loopHostInstalled())
        GTEST_SKIP() << "another loop-sound host is already loaded in this VM";
    ASSERT_TRUE(installLoopHost(LoopHost::Lacking));
    setLoadedJavaVM(vm());
    takeHostCalls();
    struct Case {
        const char* what;
        void (*call)();
        std::vector<LogLine> logged;
        std::vector<std::string> hostCalls;
    };
    const Case cases[] = {
        {"preload: only a singular one",
         [] { preloadLoopSoundJNI("Sounds/5.Fire.mp3"); },
         {noMethod("preloadLoopSounds")},
         {}},
        {"unload: none",
         [] { unloadLoopSoundJNI("Sounds/5.Fire.mp3"); },
         {noMethod("unloadLoopSounds")},
         {}},
        {"play: an int flag",
         [] { playLoopSoundJNI("Sounds/5.Fire.mp3", true); },
         {noMethod("playLoopSound")},
         {}},
        {"stop: not static",
         [] { stopLoopSoundJNI("Sounds/5.Fire.mp3"); },
         {noMethod("stopLoopSound")},
         {}},
        {"pause: as asked for",
         [] { pauseLoopSoundJNI("Sounds/5.Fire.mp3"); },
         {},
         {"HostLoopSound.pauseLoopSound(Sounds/5.Fire.mp3, main)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.call();
        EXPECT_EQ(log.take(), c.logged);
        EXPECT_FALSE(env()->ExceptionCheck()) << "a failed lookup left its exception pending";
        EXPECT_EQ(takeHostCalls(), c.hostCalls);
    }
    setLoadedJavaVM(nullptr);
}

}  // namespace
}  // namespace jvmtest
