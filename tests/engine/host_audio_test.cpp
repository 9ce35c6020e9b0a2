// The host's choice of audio backend, and that the backend it gives times
// sounds by their real length without opening a device.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "WavFile.h"
#include "engine/audio/AudioEngine.h"
#include "engine/host/sdl/HostAudio.h"
#include "engine/platform/FileUtils.h"

namespace {

using engine::testing::LogCapture;
using engine::testing::ScopedEnv;
using engine::testing::TempDir;

// All three cases must end up on the headless backend; they differ in whether the missing device
// is worth a log line. It is only for a window whose driver cannot be used, not where the dummy
// driver was asked for.
TEST(HostAudio, TimesSoundsWithoutADeviceWhereNoneIsHeard) {
    struct Case {
        const char* name;
        bool offscreen;
        const char* driver;
        int complaints;  // "no sound device" lines
    };
    const Case cases[] = {
        {"the runner", true, "dummy", 0},
        {"a window on the dummy driver", false, "dummy", 0},
        {"a window without a device", false, "nonesuch", 1},
    };
    TempDir dir;
    engine::testing::writeWav(dir / "beep.wav", 4410);  // 0.1 s
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the backend is created, because SDL reads this variable when its audio is
        // initialised.
        ScopedEnv driver("SDL_AUDIODRIVER", std::string(c.driver));
        LogCapture log;
        engine::AudioEngine* audio = engine::AudioEngine::getInstance();
        audio->useBackend(engine::createHostAudioBackend(c.offscreen));
        EXPECT_STREQ(audio->getBackendName(), "headless");
        EXPECT_EQ(log.count("audio: no sound device"), c.complaints);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a device was left open";

        // The probe knows the length: the effect lasts 0.1 s, not one frame.
        unsigned id = audio->playEffect(dir / "beep.wav");
        ASSERT_NE(id, 0u);
        // 0.09 s leaves the effect playing and the next 0.01 s completes its 0.1 s, so the end is
        // pinned to the real length from both sides.
        audio->update(0.09f);
        EXPECT_TRUE(audio->findEffect(id));
        audio->update(0.01f);
        EXPECT_FALSE(audio->findEffect(id));
        // The next case must start with a new engine and not with the backend chosen here.
        engine::AudioEngine::destroyInstance();
    }
}

TEST(HostAudio, ASoundMissingFromThePackageIsOneLineHoweverOftenPlayed) {
    TempDir dir;
    engine::testing::writeWav(dir / "Sounds/beep.wav", 4410);
    engine::FileUtils::getInstance()->setResourceRoot(dir.path());
    LogCapture log;
    engine::startHostAudio(true);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    EXPECT_NE(audio->playEffect("Sounds/beep.wav"), 0u) << "found in the package";
    // Six requests for the missing sound, three as an effect and three as music, share one report.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio->playEffect("Sounds/gone.mp3"), 0u);
        audio->playBackgroundMusic("Sounds/gone.mp3", true);
    }
    engine::stopHostAudio();
    engine::FileUtils::destroyInstance();
    // The whole log is compared, so a separate "file not found" line from the look-up would fail
    // the test as much as a repeated one.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"cannot load sound: Sounds/gone.mp3"});
}

}  // namespace
