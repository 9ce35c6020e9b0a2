// The sound manager's host route inside a real VM: with the engine reporting
// Android, looping sounds reach the recording Java host, and the game's pause
// and resume reach it through the manager. The engine state (store, headless
// audio, director) is the game tests' own fixture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTest.h"
#include "JvmFixture.h"
#include "jni/LoadedJavaVM.h"

namespace jvmtest {
namespace {

const std::string kFire = "Sounds/fire.wav";
const std::string kWater = "Sounds/water.wav";
const std::string kAlarm = "Sounds/alarm.wav";
const char* const kHostClass = "com/norvamble/android_brasslo/HostLoopSound";

// What the host records for a call made on the main thread.
std::string host(const std::string& method, const std::string& name) {
    // "main" is the name of the calling thread, so these records fit only calls made by the test's
    // own thread.
    return "HostLoopSound." + method + "(" + name + ", main)";
}
// The flag is fixed at true because the manager starts its loops as looping sounds.
std::string hostPlay(const std::string& name) {
    return "HostLoopSound.playLoopSound(" + name + ", true, main)";
}
LogLine loopLog(const std::string& message) {
    return {ANDROID_LOG_DEBUG, "libLoopSouund", message};
}

// Joins the game tests' sound fixture with the VM. The base is set up first, then the VM and the
// Android override are put in place, so calls made in a test body take the host route.
class SoundManagerTest : public game::testing::SoundTestBase {
  protected:
    void SetUp() override {
        SoundTestBase::SetUp();
        ASSERT_NE(vm(), nullptr) << "no Java VM";
        setLoadedJavaVM(vm());
        engine::Application::setTargetPlatformOverride(engine::Platform::Android);
        // Drops records left by whatever ran before, so each test sees its own calls alone.
        takeHostCalls();
    }
    void TearDown() override {
        // The base is torn down while the VM is still set. Whatever its cleanup sends to the host
        // is discarded by the last takeHostCalls.
        SoundTestBase::TearDown();
        setLoadedJavaVM(nullptr);
        takeHostCalls();
    }
};

TEST_F(SoundManagerTest, HostRouteOnAndroid) {
    ASSERT_TRUE(installLoopHost());
    // Each row gives the sound switch, the steps, the host records in order and the register of
    // loops afterwards. The register is written as name and ":-1" per loop, separated by a space,
    // and is empty when no loop is registered.
    const game::testing::SoundCase cases[] = {
        {"play preloads, then plays looping",
         true,
         [](MySoundUtil& s) { s.playLoopSound(kFire); },
         {host("preloadLoopSounds", kFire), hostPlay(kFire)},
         kFire + ":-1"},
        {"off: registered, not played, silent through pause and resume",
         false,
         [](MySoundUtil& s) {
             // With the switch off the play adds the name to the register without preloading or
             // playing. onPause still stops it, which is the one record expected, and onResume
             // sends nothing.
             s.playLoopSound(kFire);
             s.onPause();
             s.onResume();
         },
         {host("stopLoopSound", kFire)},
         kFire + ":-1"},
        {"stop of a name never played still reaches the host",
         true,
         [](MySoundUtil& s) { s.stopLoopSound(kWater); },
         {host("stopLoopSound", kWater), host("unloadLoopSounds", kWater)},
         ""},
        {"a stopped loop leaves the register, a replayed one keeps its place",
         true,
         [](MySoundUtil& s) {
             // The register goes from water, fire, alarm to water, alarm when fire is stopped.
             // Playing water again preloads and plays it once more but adds no second entry and
             // does not move it behind alarm.
             s.playLoopSound(kWater);
             s.playLoopSound(kFire);
             s.playLoopSound(kAlarm);
             s.stopLoopSound(kFire);
             s.playLoopSound(kWater);
         },
         {host("preloadLoopSounds", kWater), hostPlay(kWater), host("preloadLoopSounds", kFire),
          hostPlay(kFire), host("preloadLoopSounds", kAlarm), hostPlay(kAlarm),
          host("stopLoopSound", kFire), host("unloadLoopSounds", kFire),
          host("preloadLoopSounds", kWater), hostPlay(kWater)},
         kWater + ":-1 " + kAlarm + ":-1"},
        {"pause by name ignores the switch, resume by name needs it",
         true,
         [](MySoundUtil& s) {
             // The name was never played, yet pause and resume by name reach the host, and neither
             // adds it to the register. After the switch goes off the pause is still sent, giving
             // the third record, while the resume sends nothing.
             s.pauseLoopSound(kFire);
             s.resumeLoopSound(kFire);
             storeSwitch(false);
             MySoundUtil::getInstance()->pauseLoopSound(kFire);
             MySoundUtil::getInstance()->resumeLoopSound(kFire);
         },
         {host("pauseLoopSound", kFire), hostPlay(kFire), host("pauseLoopSound", kFire)},
         ""},
        {"preload and unload go to the host",
         false,
         [](MySoundUtil& s) {
             // The switch is off in this row and both calls still go through; preloading alone
             // does not register a loop.
             s.preloadLoopSound(kAlarm);
             s.unloadLoopSound(kAlarm);
         },
         {host("preloadLoopSounds", kAlarm), host("unloadLoopSounds", kAlarm)},
         ""},
    };
    for (const game::testing::SoundCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from a fresh manager with its switch set, so no register or switch state
        // passes from one row to the next.
        c.steps(freshSound(c.switchOn));
        EXPECT_EQ(takeHostCalls(), c.records);
        EXPECT_EQ(loops(), c.loops);
        // The host plays these sounds; the engine's players stay silent.
        EXPECT_EQ(audioEvents, std::vector<std::string>{});
        EXPECT_FALSE(env()->ExceptionCheck());
    }
}

TEST_F(SoundManagerTest, HostPauseAndResumeInRegistrationOrder) {
    ASSERT_TRUE(installLoopHost());
    MySoundUtil& s = sound();
    s.playLoopSound(kWater);
    s.playLoopSound(kFire);
    s.playLoopSound(kAlarm);
    // Taking out the middle entry shows that the other two keep their order.
    s.stopLoopSound(kFire);
    takeHostCalls();
    // Through the whole-game pause the host is asked to stop the loops, not to pause them, and the
    // resume plays them again without a new preload.
    s.onPause();
    s.onResume();
    EXPECT_EQ(takeHostCalls(), (std::vector<std::string>{
                                   host("stopLoopSound", kWater),
                                   host("stopLoopSound", kAlarm),
                                   hostPlay(kWater),
                                   hostPlay(kAlarm),
                               }));
}

TEST_F(SoundManagerTest, TheRouteIsChosenAtEveryCall) {
    ASSERT_TRUE(installLoopHost());
    // Without the override the platform is the one the test runs on, so the first sound goes to
    // the engine's own player. Setting it again between two calls must redirect the second sound,
    // so the manager may not remember a route from its creation.
    engine::Application::clearTargetPlatformOverride();
    sound().playLoopSound(kFire);
    engine::Application::setTargetPlatformOverride(engine::Platform::Android);
    sound().playLoopSound(kWater);
    EXPECT_EQ(audioEvents, std::vector<std::string>{"started loop " + kFire});
    EXPECT_EQ(takeHostCalls(),
              (std::vector<std::string>{host("preloadLoopSounds", kWater), hostPlay(kWater)}));
}

TEST_F(SoundManagerTest, WithoutTheHostClassEveryRequestSaysSoAndNothingElseHappens) {
    // A class the VM has found once stays loaded for the rest of the process.
    if (loopHostInstalled())
        GTEST_SKIP() << "the host class is already loaded in this VM";
    // This fixture has no capture of its own, so one is made here, after the set-up, and sees only
    // what the steps below log.
    AndroidLogCapture log;
    MySoundUtil& s = sound();
    s.playLoopSound(kFire);  // preload and play
    s.pauseLoopSound(kFire);
    s.stopLoopSound(kFire);  // stop and unload
    // Play gives two lines, pause one and stop two, which makes five. The missing class is
    // reported afresh by each request.
    EXPECT_EQ(log.take(), std::vector<LogLine>(
                              5, loopLog("Failed to find class of " + std::string(kHostClass))));
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_TRUE(takeHostCalls().empty());
    // The stop takes the name out of the register although the host never received it.
    EXPECT_EQ(loops(), "");
    EXPECT_EQ(audioEvents, std::vector<std::string>{});
}

TEST_F(SoundManagerTest, WithoutAnyVmTheBridgeSaysSo) {
    // The class is present, so the missing VM is the only thing that can stop the calls.
    ASSERT_TRUE(installLoopHost());
    setLoadedJavaVM(nullptr);
    AndroidLogCapture log;
    sound().playLoopSound(kFire);
    EXPECT_EQ(log.take(), std::vector<LogLine>(2, loopLog("Failed to get the JNI environment: "
                                                          "no Java VM is set")));
    EXPECT_TRUE(takeHostCalls().empty());
    // The loop is registered although neither request reached the host: the register records what
    // the game asked for, not what is heard.
    EXPECT_EQ(loops(), kFire + ":-1");
}

// The game's main thread never returns to Java, so a local reference the
// bridge forgot would keep its name alive for the whole run.
TEST_F(SoundManagerTest, NoNameHandedToTheHostStaysReferenced) {
    ASSERT_TRUE(installLoopHost());
    MySoundUtil& s = sound();
    s.playLoopSound(kFire);  // preload and play
    s.pauseLoopSound(kFire);
    s.onPause();
    s.onResume();
    s.stopLoopSound(kFire);  // stop and unload
    s.preloadLoopSound(kAlarm);
    s.unloadLoopSound(kAlarm);
    // Play gives 2, pause 1, onPause 1, onResume 1, stop 2, preload 1 and unload 1, which makes 9.
    // Checking the count first ensures that the zero below is not merely the result of no names
    // having been handed over.
    EXPECT_EQ(takeHostCalls().size(), 9u);
    jclass cls = env()->FindClass(kHostClass);
    ASSERT_NE(cls, nullptr);
    // "()I" is the signature of a method that takes nothing and returns an int; a different one
    // would make the lookup fail.
    jmethodID reachable = env()->GetStaticMethodID(cls, "namesStillReachable", "()I");
    ASSERT_NE(reachable, nullptr);
    EXPECT_EQ(env()->CallStaticIntMethod(cls, reachable), 0);
    EXPECT_FALSE(env()->ExceptionCheck());
    // The test frees its own class reference for the same reason: nothing returns to Java here to
    // release it.
    env()->DeleteLocalRef(cls);
}

// GameManager's pause counting on Android: every pause stops the host's
// loops, only the resume closing the last pause plays them again.
class AndroidPauseTest : public SoundManagerTest {
  protected:
    void SetUp() override {
        SoundManagerTest::SetUp();
        useScreen(1027, 768);
        // The test reads the director's paused state, so a scene is set running before
        // notifications are posted.
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
    }
    static void post(const char* name) {
        engine::NotificationCenter::getInstance()->postNotification(name);
    }
};

TEST_F(AndroidPauseTest, OnAndroidTheHostStopsAndRestartsTheLoops) {
    ASSERT_TRUE(installLoopHost());
    // The result is unused; the call makes sure the manager exists before the first notification
    // is posted.
    GameManager::getInstance();
    MySoundUtil* s = MySoundUtil::getInstance();
    s->playLoopSound(kFire);
    s->playLoopSound(kAlarm);
    takeHostCalls();

    // The open pauses go 1, 2, 1, 0. Both pauses stop both loops, which gives four stops; the
    // first resume leaves one pause open and sends nothing, and the second plays both again.
    post("PauseNotify");
    post("PauseNotify");
    post("ResumeNotify");
    // Read straight after the post, so a notification has to be handled before postNotification
    // returns.
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    post("ResumeNotify");
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_EQ(takeHostCalls(), (std::vector<std::string>{
                                   host("stopLoopSound", kFire),
                                   host("stopLoopSound", kAlarm),
                                   host("stopLoopSound", kFire),
                                   host("stopLoopSound", kAlarm),
                                   hostPlay(kFire),
                                   hostPlay(kAlarm),
                               }));
}

}  // namespace
}  // namespace jvmtest
