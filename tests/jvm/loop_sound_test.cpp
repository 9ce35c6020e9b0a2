// The looping-sound bridge inside a real VM: without a VM, without the host
// class, and with it, from the main thread and from a thread the VM has not
// seen yet.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "JvmFixture.h"
#include "jni/LoadedJavaVM.h"
#include "sound/LoopSound.h"

namespace jvmtest {
namespace {

// Sends the looping-sound calls through the bridge in three states, with no VM, with a VM that
// lacks the host class and with the class installed, and checks the Android log and the calls the
// host recorded. loopCases() supplies the same six calls for all three. The VM pointer is shared
// by the whole process, so the tests that depend on it set it first. An installed host class stays
// for good, so the test without it must run before those that install it, or it is skipped.
LogLine loopLog(const std::string& message) {
    return {ANDROID_LOG_DEBUG, "libLoopSouund", message};
}

struct LoopCase {
    const char* name;
    std::function<void()> call;
    const char* hostCall;
};

// Built once and shared by the tests. The lambdas ask for the instance when they run, so no
// pointer to it is kept from one test to the next. "main" in hostCall is the Java thread name,
// which holds because the tests run these calls on the main thread.
const std::vector<LoopCase>& loopCases() {
    static const std::vector<LoopCase> cases = {
        {"preload", [] { LoopSound::getInstance()->preloadLoopSound("Sounds/5.Fire.mp3"); },
         "HostLoopSound.preloadLoopSounds(Sounds/5.Fire.mp3, main)"},
        {"unload", [] { LoopSound::getInstance()->unloadLoopSound("Sounds/5.Fire.mp3"); },
         "HostLoopSound.unloadLoopSounds(Sounds/5.Fire.mp3, main)"},
        {"play looping", [] { LoopSound::getInstance()->playLoopSound("Sounds/alarm.mp3", true); },
         "HostLoopSound.playLoopSound(Sounds/alarm.mp3, true, main)"},
        {"play once", [] { LoopSound::getInstance()->playLoopSound("Sounds/alarm.mp3", false); },
         "HostLoopSound.playLoopSound(Sounds/alarm.mp3, false, main)"},
        {"pause", [] { LoopSound::getInstance()->pauseLoopSound("Sounds/water.mp3"); },
         "HostLoopSound.pauseLoopSound(Sounds/water.mp3, main)"},
        {"stop", [] { LoopSound::getInstance()->stopLoopSound("Sounds/water.mp3"); },
         "HostLoopSound.stopLoopSound(Sounds/water.mp3, main)"},
    };
    return cases;
}

class LoopSoundTest : public BridgeTest {};

TEST_F(LoopSoundTest, WithoutAVmEveryCallLogsAndGivesUp) {
    setLoadedJavaVM(nullptr);
    for (const LoopCase& c : loopCases()) {
        SCOPED_TRACE(c.name);
        c.call();
        EXPECT_EQ(log.take(), std::vector<LogLine>{
                                  loopLog("Failed to get the JNI environment: no Java VM is set")});
    }
    EXPECT_TRUE(takeHostCalls().empty());
}

TEST_F(LoopSoundTest, WithoutTheHostClassEveryCallLogsTheClassPath) {
    if (loopHostInstalled())
        GTEST_SKIP() << "the host class is already loaded in this VM";
    setLoadedJavaVM(vm());
    for (const LoopCase& c : loopCases()) {
        SCOPED_TRACE(c.name);
        c.call();
        EXPECT_EQ(log.take(),
                  std::vector<LogLine>{loopLog(
                      "Failed to find class of com/norvamble/android_brasslo/HostLoopSound")});
        // A failed class lookup raises a Java exception, and JNI allows few calls while one is
        // pending, so the bridge has to clear it.
        EXPECT_FALSE(env()->ExceptionCheck());
    }
}

TEST_F(LoopSoundTest, WithTheHostClassEveryCallReachesItsStaticMethod) {
    ASSERT_TRUE(installLoopHost());
    setLoadedJavaVM(vm());
    for (const LoopCase& c : loopCases()) {
        SCOPED_TRACE(c.name);
        c.call();
        EXPECT_EQ(takeHostCalls(), std::vector<std::string>{c.hostCall});
    }
    EXPECT_TRUE(log.take().empty());
}

TEST_F(LoopSoundTest, AThreadTheVmDoesNotKnowIsAttachedWhileItLives) {
    ASSERT_TRUE(installLoopHost());
    setLoadedJavaVM(vm());
    const int threadsBefore = liveJavaThreads();
    // Both start at something other than the expected value, so a worker that never got that far
    // fails the test.
    jint before = JNI_OK;
    jint after = JNI_ERR;
    std::string threadName;
    std::thread worker([&] {
        void* threadEnv = nullptr;
        // GetEnv only asks and never attaches, so it can show the state before and after the call.
        before = vm()->GetEnv(&threadEnv, JNI_VERSION_1_4);
        playLoopSoundJNI("Sounds/ambulance.mp3", true);
        after = vm()->GetEnv(&threadEnv, JNI_VERSION_1_4);
        if (after == JNI_OK)
            threadName = currentJavaThreadName(static_cast<JNIEnv*>(threadEnv));
    });
    worker.join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(after, JNI_OK);
    EXPECT_EQ(liveJavaThreads(), threadsBefore) << "the thread ended attached";
    // The Java name of the worker is not known beforehand, so it is read inside the thread and put
    // into the expected text.
    EXPECT_EQ(takeHostCalls(), std::vector<std::string>{"HostLoopSound.playLoopSound(Sounds/"
                                                        "ambulance.mp3, true, " +
                                                        threadName + ")"});
    EXPECT_TRUE(log.take().empty());
}

TEST_F(LoopSoundTest, JniOnLoadRecordsTheVm) {
    EXPECT_EQ(JNI_OnLoad(vm(), nullptr), JNI_VERSION_1_4);
    EXPECT_EQ(getLoadedJavaVM(), vm());
}

TEST_F(LoopSoundTest, ANullNameReachesTheHostAsAnEmptyName) {
    ASSERT_TRUE(installLoopHost());
    setLoadedJavaVM(vm());
    stopLoopSoundJNI(nullptr);
    EXPECT_EQ(takeHostCalls(), std::vector<std::string>{"HostLoopSound.stopLoopSound(, main)"});
}

}  // namespace
}  // namespace jvmtest
