#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "EngineTest.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/headless/HeadlessAudioBackend.h"
#include "engine/audio/sdl/PitchShift.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Report.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// A 16-bit PCM WAV of `frames` frames of a quiet tone.
void writeWav(const fs::path& path, int frames, int rate = 44100, int channels = 1) {
    std::vector<int16_t> samples(static_cast<size_t>(frames * channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(3000 * std::sin(static_cast<double>(i) * 0.07));
    auto u32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<char*>(&v), 4); };
    auto u16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<char*>(&v), 2); };
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    u32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(out, 16);
    u16(out, 1);
    u16(out, static_cast<uint16_t>(channels));
    u32(out, static_cast<uint32_t>(rate));
    u32(out, static_cast<uint32_t>(rate * channels * 2));
    u16(out, static_cast<uint16_t>(channels * 2));
    u16(out, 16);
    out.write("data", 4);
    u32(out, dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

// Collects the log lines that start with `prefix` while it lives.
class LogCapture {
  public:
    explicit LogCapture(std::string prefix) : prefix_(std::move(prefix)) {
        id_ = addLogSink([this](const std::string& line) {
            if (line.rfind(prefix_, 0) == 0)
                lines.push_back(line);
        });
    }
    ~LogCapture() { removeLogSink(id_); }
    std::vector<std::string> lines;

  private:
    std::string prefix_;
    int id_ = 0;
};

// "action kind path" of a sound report.
std::string describe(const ReportFields& fields) {
    std::string text;
    for (const auto& [name, value] : fields) {
        if (name != "id")
            text += (text.empty() ? "" : " ") + value.toText();
    }
    return text;
}

// Short sounds in a fresh directory, the audio engine on a chosen backend,
// and every sound reported written down as "action kind path".
class AudioTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = fs::temp_directory_path() /
               ("audio_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        writeWav(dir_ / "beep.wav", 4410);   // 0.1 s
        writeWav(dir_ / "tone.wav", 11025);  // 0.25 s
        std::ofstream(dir_ / "noise.wav") << "this is not a sound";
        sink_ = addReportSink([this](const std::string& event, const ReportFields& fields) {
            if (event == "sound")
                events.push_back(describe(fields));
        });
        useBackend("headless");
    }

    void TearDown() override {
        AudioEngine::destroyInstance();
        removeReportSink(sink_);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
        EngineTest::TearDown();
    }

    void useBackend(const std::string& name) { useBackend(AudioEngine::createBackend(name)); }
    void useBackend(std::unique_ptr<AudioBackend> backend) {
        audio().useBackend(std::move(backend));
        const fs::path dir = dir_;
        audio().setPathResolver([dir](const std::string& name) { return (dir / name).string(); });
        events.clear();
    }

    static AudioEngine& audio() { return *AudioEngine::getInstance(); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::vector<std::string> events;
    fs::path dir_;
    int sink_ = 0;
};

// ---- state transitions ----

struct TransitionCase {
    const char* name;
    std::function<void(AudioEngine&)> steps;
    std::vector<std::string> events;
    // Music state, then "id:path:state" per remaining effect.
    std::string record;
};

std::string summarize(const AudioEngine& audio) {
    std::string text = std::string("music ") + toString(audio.getMusicStatus().state);
    for (const EffectStatus& e : audio.getEffects())
        text += " | " + std::to_string(e.id) + ":" + e.path + (e.loop ? ":loop:" : ":") +
                toString(e.state);
    return text;
}

TEST_F(AudioTest, StateTransitions) {
    const TransitionCase cases[] = {
        {"music play pause resume stop",
         [](AudioEngine& a) {
             a.playBackgroundMusic("tone.wav", true);
             a.pauseBackgroundMusic();
             a.resumeBackgroundMusic();
             a.stopBackgroundMusic(true);
         },
         {"started music tone.wav", "paused music tone.wav", "resumed music tone.wav",
          "stopped music tone.wav"},
         "music stopped"},
        {"music pause and resume out of turn are ignored",
         [](AudioEngine& a) {
             a.pauseBackgroundMusic();
             a.resumeBackgroundMusic();
             a.playBackgroundMusic("tone.wav", true);
             a.resumeBackgroundMusic();
             a.pauseBackgroundMusic();
             a.pauseBackgroundMusic();
         },
         {"started music tone.wav", "paused music tone.wav"},
         "music paused"},
        {"a new track replaces the running one",
         [](AudioEngine& a) {
             a.playBackgroundMusic("tone.wav", true);
             a.playBackgroundMusic("beep.wav", true);
         },
         {"started music tone.wav", "stopped music tone.wav", "started music beep.wav"},
         "music playing"},
        {"a missing track stops the running one and plays nothing",
         [](AudioEngine& a) {
             a.playBackgroundMusic("tone.wav", true);
             a.playBackgroundMusic("absent.wav", true);
         },
         {"started music tone.wav", "stopped music tone.wav"},
         "music stopped"},
        {"effect play pause resume stop",
         [](AudioEngine& a) {
             unsigned id = a.playEffect("beep.wav");
             a.pauseEffect(id);
             a.resumeEffect(id);
             a.stopEffect(id);
         },
         {"started effect beep.wav", "paused effect beep.wav", "resumed effect beep.wav",
          "stopped effect beep.wav"},
         "music stopped"},
        {"a looping effect is a loop",
         [](AudioEngine& a) {
             unsigned id = a.playEffect("tone.wav", true);
             a.pauseEffect(id);
         },
         {"started loop tone.wav", "paused loop tone.wav"},
         "music stopped | 1:tone.wav:loop:paused"},
        {"pause all and resume all leave an effect paused on its own paused",
         [](AudioEngine& a) {
             a.playEffect("beep.wav");
             unsigned alone = a.playEffect("tone.wav", true);
             a.pauseEffect(alone);
             a.pauseAllEffects();
             a.resumeAllEffects();
         },
         {"started effect beep.wav", "started loop tone.wav", "paused loop tone.wav",
          "paused effect beep.wav", "resumed effect beep.wav"},
         "music stopped | 1:beep.wav:playing | 2:tone.wav:loop:paused"},
        {"an effect paused on its own during pause all stays paused",
         [](AudioEngine& a) {
             unsigned id = a.playEffect("tone.wav", true);
             a.pauseAllEffects();
             a.pauseEffect(id);
             a.resumeAllEffects();
         },
         {"started loop tone.wav", "paused loop tone.wav"},
         "music stopped | 1:tone.wav:loop:paused"},
        {"stop all stops playing and paused effects",
         [](AudioEngine& a) {
             a.playEffect("beep.wav");
             a.pauseEffect(a.playEffect("tone.wav", true));
             a.stopAllEffects();
         },
         {"started effect beep.wav", "started loop tone.wav", "paused loop tone.wav",
          "stopped effect beep.wav", "stopped loop tone.wav"},
         "music stopped"},
        {"unknown and stale ids are harmless",
         [](AudioEngine& a) {
             unsigned id = a.playEffect("beep.wav");
             a.stopEffect(id);
             for (unsigned bad : {id, 0u, 999u}) {
                 a.stopEffect(bad);
                 a.pauseEffect(bad);
                 a.resumeEffect(bad);
             }
         },
         {"started effect beep.wav", "stopped effect beep.wav"},
         "music stopped"},
        {"unloading an effect stops what plays from it",
         [](AudioEngine& a) {
             a.playEffect("beep.wav", true);
             a.playEffect("tone.wav");
             a.unloadEffect("beep.wav");
         },
         {"started loop beep.wav", "started effect tone.wav", "stopped loop beep.wav"},
         "music stopped | 2:tone.wav:playing"},
        {"end stops everything",
         [](AudioEngine& a) {
             a.playBackgroundMusic("tone.wav", false);
             a.playEffect("beep.wav", true);
             a.end();
         },
         {"started music tone.wav", "started loop beep.wav", "stopped loop beep.wav",
          "stopped music tone.wav"},
         "music stopped"},
    };
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(c.name);
        AudioEngine::destroyInstance();
        useBackend("headless");
        c.steps(audio());
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(summarize(audio()), c.record);
    }
}

TEST_F(AudioTest, MusicCountsAsPlayingWhilePaused) {
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().stopBackgroundMusic(false);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().getMusicStatus().path, "tone.wav");
}

TEST_F(AudioTest, EffectIdsAreUniqueAndNeverZero) {
    std::vector<unsigned> ids;
    for (int i = 0; i < 20; ++i) {
        unsigned id = audio().playEffect(i % 2 ? "beep.wav" : "tone.wav", i % 3 == 0);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 0) << id;
        ids.push_back(id);
        if (i % 4 == 0)
            audio().stopEffect(id);
    }
    audio().update(1.0f);  // the one-shots end; their ids stay used up
    EXPECT_EQ(std::count(ids.begin(), ids.end(), audio().playEffect("beep.wav")), 0);
}

TEST_F(AudioTest, ASinkThatStopsOtherEffectsDuringPauseAllIsSafe) {
    unsigned first = audio().playEffect("tone.wav", true);
    unsigned second = audio().playEffect("beep.wav", true);
    int sink = addReportSink([&](const std::string& event, const ReportFields& fields) {
        if (event == "sound" && describe(fields) == "paused loop tone.wav" &&
            fields.back().second.toText() == std::to_string(first))
            audio().stopEffect(second);
    });
    audio().pauseAllEffects();
    removeReportSink(sink);
    EXPECT_EQ(events, (std::vector<std::string>{"started loop tone.wav", "started loop beep.wav",
                                                "paused loop tone.wav", "stopped loop beep.wav"}));
    EXPECT_EQ(audio().getEffects().size(), 1u);
}

// ---- files that cannot be played ----

TEST_F(AudioTest, MissingOrUndecodableFilePlaysNothingAndLogsOnce) {
    for (const char* name : {"absent.wav", "noise.wav"}) {
        SCOPED_TRACE(name);
        LogCapture log("cannot load sound");
        events.clear();
        audio().preloadEffect(name);
        EXPECT_EQ(audio().playEffect(name), 0u);
        EXPECT_EQ(audio().playEffect(name, true), 0u);
        audio().preloadBackgroundMusic(name);
        audio().playBackgroundMusic(name, true);
        EXPECT_FALSE(audio().isBackgroundMusicPlaying());
        EXPECT_TRUE(events.empty());
        EXPECT_TRUE(audio().getEffects().empty());
        EXPECT_EQ(log.lines, std::vector<std::string>{"cannot load sound: " + path(name)});
    }
}

TEST_F(AudioTest, RecordKeepsTheGameNamesAndResolverDefaultsToTheNameAsIs) {
    unsigned id = audio().playEffect("beep.wav", false, 1.0f, -0.5f, 0.3f);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(audio().findEffect(id)->path, "beep.wav");
    audio().setPathResolver(nullptr);
    EXPECT_EQ(audio().playEffect("beep.wav"), 0u);
    EXPECT_NE(audio().playEffect(path("beep.wav")), 0u);
}

TEST_F(AudioTest, UnknownBackendFallsBackToHeadless) {
    LogCapture log("audio: unknown backend");
    EXPECT_FALSE(audio().useBackend("nonesuch"));
    EXPECT_STREQ(audio().getBackendName(), "headless");
    EXPECT_EQ(log.lines.size(), 1u);
}

// ---- the headless backend's simulated time ----

TEST_F(AudioTest, HeadlessEndsOneShotsAfterTheirLengthInSimulatedTime) {
    unsigned beep = audio().playEffect("beep.wav");
    unsigned fast = audio().playEffect("tone.wav", false, 2.0f);  // 0.125 s
    unsigned loop = audio().playEffect("beep.wav", true);
    for (int i = 0; i < 5; ++i)
        audio().update(1.0f / 60);
    EXPECT_TRUE(audio().findEffect(beep));
    audio().update(1.0f / 60);  // 0.1 s
    EXPECT_FALSE(audio().findEffect(beep));
    EXPECT_TRUE(audio().findEffect(fast));
    audio().update(0.025f);
    EXPECT_FALSE(audio().findEffect(fast));
    audio().update(10.0f);
    EXPECT_TRUE(audio().findEffect(loop));
    EXPECT_EQ(events, (std::vector<std::string>{"started effect beep.wav",
                                                "started effect tone.wav", "started loop beep.wav",
                                                "ended effect beep.wav", "ended effect tone.wav"}));
}

TEST_F(AudioTest, HeadlessTimeStandsStillWhilePaused) {
    unsigned id = audio().playEffect("beep.wav");
    audio().playBackgroundMusic("tone.wav", false);
    audio().update(0.05f);
    audio().pauseAllEffects();
    audio().pauseBackgroundMusic();
    audio().update(5.0f);
    EXPECT_TRUE(audio().findEffect(id));
    audio().resumeAllEffects();
    audio().resumeBackgroundMusic();
    audio().update(0.06f);
    EXPECT_FALSE(audio().findEffect(id));
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().update(0.15f);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(events.back(), "ended music tone.wav");
}

TEST_F(AudioTest, HeadlessMeasuresDecodedLengths) {
    HeadlessAudioBackend backend;
    ASSERT_TRUE(backend.loadEffect(path("tone.wav")));
    EXPECT_NEAR(backend.getEffectLength(path("tone.wav")), 0.25, 1e-3);
    ASSERT_TRUE(backend.loadMusic(path("beep.wav")));
    EXPECT_NEAR(backend.getMusicLength(path("beep.wav")), 0.1, 1e-3);
    writeWav(dir_ / "slow.wav", 2205, 22050, 2);  // 0.1 s at another rate
    ASSERT_TRUE(backend.loadEffect(path("slow.wav")));
    EXPECT_NEAR(backend.getEffectLength(path("slow.wav")), 0.1, 2e-3);
}

TEST_F(AudioTest, Mp3PlaysWhenItCanBeMade) {
    if (std::system("command -v lame >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "lame is not installed";
    writeWav(dir_ / "long.wav", 22050);  // 0.5 s
    std::string command =
        "lame --quiet -b 64 '" + path("long.wav") + "' '" + path("long.mp3") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    HeadlessAudioBackend backend;
    ASSERT_TRUE(backend.loadEffect(path("long.mp3")));
    // The encoder pads by up to a few frames of 1152 samples.
    EXPECT_NEAR(backend.getEffectLength(path("long.mp3")), 0.5, 0.1);
    EXPECT_NE(audio().playEffect("long.mp3"), 0u);
    audio().playBackgroundMusic("long.mp3", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

// ---- pitch ----

struct PitchCase {
    const char* name;
    std::vector<int16_t> in;
    int channels;
    float pitch;
    std::vector<int16_t> out;
};

TEST(PitchShift, ResamplesByLinearInterpolation) {
    const PitchCase cases[] = {
        {"unchanged", {0, 100, 200, 300}, 1, 1.0f, {0, 100, 200, 300}},
        {"twice as fast", {0, 100, 200, 300}, 1, 2.0f, {0, 200}},
        {"half speed", {0, 100, 200}, 1, 0.5f, {0, 50, 100, 150, 200, 200}},
        {"stereo keeps channels apart",
         {0, -10, 100, -20, 200, -30, 300, -40},
         2,
         2.0f,
         {0, -10, 200, -30}},
        {"zero pitch copies", {1, 2, 3}, 1, 0.0f, {1, 2, 3}},
        {"negative pitch copies", {1, 2, 3}, 1, -2.0f, {1, 2, 3}},
        {"not a number copies", {1, 2, 3}, 1, std::nanf(""), {1, 2, 3}},
        {"huge pitch is clamped and keeps one frame", {5, 6}, 1, 1000.0f, {5}},
        {"nothing in, nothing out", {}, 1, 2.0f, {}},
    };
    for (const PitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        size_t frames = c.in.size() / static_cast<size_t>(c.channels);
        EXPECT_EQ(sdlaudio::resampleS16(c.in.data(), frames, c.channels, c.pitch), c.out);
    }
}

// ---- the SDL backend on the dummy driver ----

class SdlAudioTest : public AudioTest {
  protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioTest::SetUp();
        useBackend("sdl");
    }

    // The dummy device plays in real time: wait until `done` or give up.
    bool waitFor(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            audio().update(0.01f);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

TEST_F(SdlAudioTest, PlaysARealFileToItsEndOnTheDummyDevice) {
    auto backend = std::make_unique<SdlAudioBackend>();
    EXPECT_TRUE(backend->hasDevice());
    useBackend(std::move(backend));

    unsigned plain = audio().playEffect("beep.wav", false, 1.0f, 0.7f, 0.5f);
    unsigned pitched = audio().playEffect("beep.wav", false, 1.5f, -1.0f, 2.0f);
    unsigned loop = audio().playEffect("beep.wav", true);
    ASSERT_NE(plain, 0u);
    ASSERT_NE(pitched, 0u);
    ASSERT_NE(loop, 0u);
    EXPECT_TRUE(
        waitFor([&] { return !audio().findEffect(plain) && !audio().findEffect(pitched); }));
    EXPECT_TRUE(audio().findEffect(loop));
    audio().stopEffect(loop);
    audio().update(0.01f);
    EXPECT_EQ(std::count(events.begin(), events.end(), "ended effect beep.wav"), 2);
    EXPECT_EQ(events.back(), "stopped loop beep.wav");
}

TEST_F(SdlAudioTest, MusicAndEffectTransitionsOnTheDummyDevice) {
    audio().playBackgroundMusic("tone.wav", true);
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    unsigned id = audio().playEffect("tone.wav", true);
    audio().pauseAllEffects();
    audio().resumeAllEffects();
    audio().stopBackgroundMusic(true);
    audio().stopEffect(id);
    audio().update(0.01f);
    EXPECT_EQ(events,
              (std::vector<std::string>{"started music tone.wav", "paused music tone.wav",
                                        "resumed music tone.wav", "started loop tone.wav",
                                        "paused loop tone.wav", "resumed loop tone.wav",
                                        "stopped music tone.wav", "stopped loop tone.wav"}));
    audio().playBackgroundMusic("beep.wav", false);
    EXPECT_TRUE(waitFor([&] { return !audio().isBackgroundMusicPlaying(); }));
    EXPECT_EQ(events.back(), "ended music beep.wav");
}

TEST_F(SdlAudioTest, WithoutADeviceItTimesSoundsSilently) {
    audio().end();
    ::setenv("SDL_AUDIODRIVER", "nonesuch", 1);
    LogCapture log("audio: no sound device");
    auto backend = std::make_unique<SdlAudioBackend>();
    EXPECT_FALSE(backend->hasDevice());
    EXPECT_EQ(log.lines.size(), 1u);
    useBackend(std::move(backend));
    unsigned id = audio().playEffect("beep.wav");
    ASSERT_NE(id, 0u);
    EXPECT_EQ(audio().playEffect("absent.wav"), 0u);
    audio().update(0.05f);
    EXPECT_TRUE(audio().findEffect(id));
    audio().update(0.05f);
    EXPECT_FALSE(audio().findEffect(id));
    EXPECT_EQ(events.back(), "ended effect beep.wav");
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST_F(SdlAudioTest, MissingFileLogsOnce) {
    LogCapture log("cannot load sound");
    EXPECT_EQ(audio().playEffect("absent.wav"), 0u);
    EXPECT_EQ(audio().playEffect("absent.wav"), 0u);
    audio().playBackgroundMusic("noise.wav", true);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"cannot load sound: " + path("absent.wav"),
                                                   "cannot load sound: " + path("noise.wav")}));
}

}  // namespace
}  // namespace engine::testing
