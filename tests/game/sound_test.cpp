// The sound manager on the engine's route: its players observed through the
// audio engine's record and events (headless backend). The host's route on
// Android is tested against a real VM in tests/jvm.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTest.h"

namespace game::testing {
namespace {

// The cases build their expected events and loop lists from these names, so a sound asked for and
// the record it leaves cannot drift apart.
const std::string kMusic = "Sounds/backgroundmusic.wav";
const std::string kOther = "Sounds/other.wav";
const std::string kFire = "Sounds/fire.wav";
const std::string kWater = "Sounds/water.wav";
const std::string kAlarm = "Sounds/alarm.wav";

using SoundTest = SoundTestBase;

TEST_F(SoundTest, SwitchIsOnWithoutAStoredSettingAndReReadOnEveryCall) {
    EXPECT_TRUE(sound().isSoundEnabled());
    // The setting is changed in the store, not through the manager, so a value cached by the first
    // call would show here.
    storeSwitch(false);
    EXPECT_FALSE(sound().isSoundEnabled());
    EXPECT_EQ(mySoundUtil, &sound());
}

// Table-driven: each case gives a description, the switch at the start, the steps, the full list
// of audio events in order, and the loops registered at the end as "name:id" or "name:-1". Calls
// that should do nothing are proved by the events they do not add.
TEST_F(SoundTest, EngineRoute) {
    const SoundCase cases[] = {
        {"music off: remembered, then started by the switch",
         false,
         [](MySoundUtil& s) {
             // With the switch off the call just stores the name and leaves no event.
             // `changeMusic` then returns the new state, saves it and starts the stored track,
             // looping.
             s.playBackgroundMusic(kMusic);
             EXPECT_EQ(s.getMusicName(), kMusic);
             EXPECT_TRUE(s.changeMusic());
             EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("sound", false));
             EXPECT_TRUE(engine::AudioEngine::getInstance()->getMusicStatus().loop);
         },
         {"started music " + kMusic},
         ""},
        {"switching off stops the music, not the loops",
         true,
         [](MySoundUtil& s) {
             s.playLoopSound(kFire);
             s.playBackgroundMusic(kMusic);
             // Only the music gets a stop event. The loop stays registered with its id, so
             // switching off does not end loops already running.
             EXPECT_FALSE(s.changeMusic());
             EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("sound", true));
         },
         {"started loop " + kFire, "started music " + kMusic, "stopped music " + kMusic},
         kFire + ":id"},
        {"the same track is not restarted, another one replaces it",
         true,
         [](MySoundUtil& s) {
             s.playBackgroundMusic(kMusic);
             // Asking by name for the track already playing adds no event; a different name stops
             // the old track before starting the new one.
             s.playBackgroundMusic(kMusic);
             s.playBackgroundMusic(kOther);
         },
         {"started music " + kMusic, "stopped music " + kMusic, "started music " + kOther},
         ""},
        {"replaying the remembered track starts it over",
         true,
         [](MySoundUtil& s) {
             s.playBackgroundMusic(kMusic);
             // Without a name the remembered track is stopped and started again, unlike the same
             // call with the name, which leaves it playing.
             s.playBackgroundMusic();
         },
         {"started music " + kMusic, "stopped music " + kMusic, "started music " + kMusic},
         ""},
        {"stopping music ignores the switch",
         false,
         [](MySoundUtil&) {
             // The switch must be on for the music to start at all. It goes off again before the
             // stop, which has to work regardless.
             storeSwitch(true);
             MySoundUtil::getInstance()->playBackgroundMusic(kMusic);
             storeSwitch(false);
             MySoundUtil::getInstance()->stopBackgroundMusic();
         },
         {"started music " + kMusic, "stopped music " + kMusic},
         ""},
        {"effects only with the switch on",
         false,
         [](MySoundUtil& s) {
             s.playSound(kWater);
             // No track is remembered and the switch is off, so this leaves no event either. The
             // single event expected comes from the last call.
             s.playBackgroundMusic();
             storeSwitch(true);
             MySoundUtil::getInstance()->playSound(kWater);
         },
         {"started effect " + kWater},
         ""},
        {"one loop effect per name; stop removes it",
         true,
         [](MySoundUtil& s) {
             s.playLoopSound(kFire);
             // The name is already registered and its loop is playing, so there is neither a
             // second start nor a second entry.
             s.playLoopSound(kFire);
             EXPECT_EQ(loops(), kFire + ":id");
             s.stopLoopSound(kFire);
         },
         {"started loop " + kFire, "stopped loop " + kFire},
         ""},
        {"stopping a loop never played changes nothing",
         true,
         [](MySoundUtil& s) {
             s.playLoopSound(kFire);
             // The unknown name leaves no event, and the fire loop keeps both its entry and its
             // id.
             s.stopLoopSound(kWater);
         },
         {"started loop " + kFire},
         kFire + ":id"},
        {"a loop asked for while off is registered silent and stays silent",
         false,
         [](MySoundUtil& s) {
             // The loop enters the register with id -1 because nothing was started. Once the
             // switch is on, playing it again finds the name registered and tries to resume it,
             // and -1 has nothing to resume, so no event follows.
             s.playLoopSound(kFire);
             storeSwitch(true);
             MySoundUtil::getInstance()->playLoopSound(kFire);
             MySoundUtil::getInstance()->resumeLoopSound(kFire);
         },
         {},
         kFire + ":-1"},
        {"pause and resume by name; unknown names ignored",
         true,
         [](MySoundUtil& s) {
             s.playLoopSound(kFire);
             s.pauseLoopSound(kFire);
             // The calls for water, which was never registered, leave no trace in the events;
             // those for fire alternate between paused and resumed.
             s.pauseLoopSound(kWater);
             s.resumeLoopSound(kFire);
             s.resumeLoopSound(kWater);
             s.pauseLoopSound(kFire);
             s.playLoopSound(kFire);  // a registered loop is resumed, not started again
         },
         {"started loop " + kFire, "paused loop " + kFire, "resumed loop " + kFire,
          "paused loop " + kFire, "resumed loop " + kFire},
         kFire + ":id"},
        {"pausing ignores the switch, resuming needs it",
         true,
         [](MySoundUtil& s) {
             s.playLoopSound(kFire);
             storeSwitch(false);
             MySoundUtil::getInstance()->pauseLoopSound(kFire);
             // With the switch off the resume adds no event, so "paused" is followed directly by
             // "stopped". Stopping, like pausing, does not look at the switch.
             MySoundUtil::getInstance()->resumeLoopSound(kFire);
             MySoundUtil::getInstance()->stopLoopSound(kFire);
         },
         {"started loop " + kFire, "paused loop " + kFire, "stopped loop " + kFire},
         ""},
        {"loops keep their registration order",
         true,
         [](MySoundUtil& s) {
             s.playLoopSound(kWater);
             s.playLoopSound(kFire);
             s.playLoopSound(kAlarm);
             s.stopLoopSound(kFire);
             // Water is still registered and keeps its first place. Fire was removed, so playing
             // it again appends it, and the order ends as water, alarm, fire.
             s.playLoopSound(kWater);
             s.playLoopSound(kFire);
         },
         {"started loop " + kWater, "started loop " + kFire, "started loop " + kAlarm,
          "stopped loop " + kFire, "started loop " + kFire},
         kWater + ":id " + kAlarm + ":id " + kFire + ":id"},
        {"a missing sound registers -1",
         true,
         [](MySoundUtil& s) { s.playLoopSound("Sounds/missing.wav"); },
         {},
         "Sounds/missing.wav:-1"},
        {"unloading an effect silences what plays from it",
         true,
         [](MySoundUtil& s) {
             s.preloadSounds({kFire, kWater});
             s.preloadLoopSound(kAlarm);
             s.playLoopSound(kAlarm);
             s.unloadSounds({kWater});
             // Unloading stops the alarm that is playing but leaves its entry and id in the
             // register, unlike `stopLoopSound`, which removes them. Unloading water adds no
             // event, as nothing plays from it.
             s.unloadLoopSound(kAlarm);
         },
         {"started loop " + kAlarm, "stopped loop " + kAlarm},
         kAlarm + ":id"},
        {"pause and resume of the manager leave engine loops alone",
         true,
         [](MySoundUtil& s) {
             s.playLoopSound(kFire);
             // Neither call may add an event: the manager does not pause or resume these loops
             // itself on this route.
             s.onPause();
             s.onResume();
         },
         {"started loop " + kFire},
         kFire + ":id"},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own fresh manager with the switch set beforehand, so tracks and loops
        // left by one case do not reach the next.
        c.steps(freshSound(c.switchOn));
        // The lists must match entirely, order included, so an unexpected extra event fails as
        // surely as a missing one.
        EXPECT_EQ(audioEvents, c.records);
        EXPECT_EQ(loops(), c.loops);
    }
}

}  // namespace
}  // namespace game::testing
