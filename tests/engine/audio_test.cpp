/*
 * Drives the audio engine through whole sequences of calls and compares two things: the "sound"
 * reports it sends out and the record of music and effects it keeps. Most engine tests run on the
 * headless backend, where time passes only through update() and lengths come from a probe, so ends
 * fall at exact moments. A second fixture repeats key cases on SDL's dummy driver, which plays in
 * real time and has to be waited for. In between, the sound probe, the MP3 length reader and the
 * pitch resampler are tested directly with files and bytes made on the spot.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "EngineTest.h"
#include "TimeLimit.h"
#include "WavFile.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/headless/HeadlessAudioBackend.h"
#include "engine/audio/sdl/PitchShift.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/audio/sdl/SdlSoundProbe.h"
#include "engine/base/Log.h"
#include "engine/base/Report.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Collects the log lines that start with `prefix` while it lives.
class LogCapture {
  public:
    // The sink holds `this`, so the destructor has to take it out again before the object goes.
    explicit LogCapture(std::string prefix) : prefix_(std::move(prefix)) {
        id_ = addLogSink([this](const std::string& line) {
            // rfind with position 0 can match only at the start of the line, which makes it a
            // prefix test.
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
        // The id is left out so that expected texts need not know which number an effect was
        // given.
        if (name != "id")
            text += (text.empty() ? "" : " ") + value.toText();
    }
    return text;
}

// Lengths by file name, as a host's probe would tell them for files that
// exist; every question is counted. Names it does not know are no sound.
class FakeProbe : public SoundProbe {
  public:
    explicit FakeProbe(std::map<std::string, double> lengths, int* asked = nullptr)
        : lengths_(std::move(lengths)), asked_(asked) {}
    // The question is counted before anything is looked up, so files that fail count too. Only the
    // file name is matched, not the folder, and the file must also exist: absent.wav fails for
    // both reasons, noise.wav because it has no entry in the map.
    std::optional<double> getLength(const std::string& path) override {
        if (asked_)
            ++*asked_;
        auto found = lengths_.find(fs::path(path).filename().string());
        std::error_code error;
        if (found == lengths_.end() || !fs::is_regular_file(path, error))
            return std::nullopt;
        return found->second;
    }

  private:
    std::map<std::string, double> lengths_;
    // Not owned and may be null; a test's counter has to outlive the backend that holds this
    // probe.
    int* asked_;
};

// Short sounds in a fresh directory, the audio engine on a chosen backend
// (the headless one with a fake probe unless a test says otherwise), and
// every sound reported written down as "action kind path".
class AudioTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id and the test's name keep tests apart when several processes run at once.
        dir_ = fs::temp_directory_path() /
               ("audio_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        writeWav(dir_ / "beep.wav", 4410);   // 0.1 s
        writeWav(dir_ / "tone.wav", 11025);  // 0.25 s
        // A file that exists but holds no sound, to tell "cannot be decoded" from "is not there".
        std::ofstream(dir_ / "noise.wav") << "this is not a sound";
        sink_ = addReportSink([this](const std::string& event, const ReportFields& fields) {
            if (event == "sound")
                events.push_back(describe(fields));
        });
        useHeadless();
    }

    void TearDown() override {
        // The engine goes while its files and the sink are still there. The sink must be removed
        // before the fixture ends, as it writes into `events`. The base class comes last, since it
        // counts the engine objects still alive.
        AudioEngine::destroyInstance();
        removeReportSink(sink_);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
        EngineTest::TearDown();
    }

    // beep.wav lasts 0.1 s, tone.wav 0.25 s; noise.wav is no sound.
    static std::unique_ptr<SoundProbe> fakeProbe(int* asked = nullptr) {
        return std::make_unique<FakeProbe>(
            std::map<std::string, double>{{"beep.wav", 0.1}, {"tone.wav", 0.25}}, asked);
    }
    void useHeadless() { useBackend(std::make_unique<HeadlessAudioBackend>(fakeProbe())); }
    // Also the way to set up a new engine after destroyInstance(), which is why the resolver is
    // set again each time. Events are cleared last, so whatever the switch itself reported does
    // not show up in a test's list.
    void useBackend(std::unique_ptr<AudioBackend> backend) {
        audio().useBackend(std::move(backend));
        // A copy, so the resolver does not depend on the fixture: the engine is a singleton and
        // keeps the function.
        const fs::path dir = dir_;
        audio().setPathResolver([dir](const std::string& name) { return (dir / name).string(); });
        events.clear();
    }

    // Asks for the instance on each call instead of keeping a reference, because some tests
    // destroy the engine midway.
    static AudioEngine& audio() { return *AudioEngine::getInstance(); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Filled by the sink in SetUp, in the order the reports arrive.
    std::vector<std::string> events;
    fs::path dir_;
    int sink_ = 0;
};

// ---- state transitions ----

struct TransitionCase {
    const char* name;
    // Runs on an engine made for this row alone, so the first effect has id 1.
    std::function<void(AudioEngine&)> steps;
    std::vector<std::string> events;
    // Music state, then "id:path:state" per remaining effect.
    std::string record;
};

// For example "music stopped | 1:tone.wav:loop:paused". Effects that have ended or were stopped
// are no longer in getEffects() and so leave no trace here.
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
             // Six calls but two reports: a pause without music, a resume of what is not paused
             // and a second pause change nothing and say nothing.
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
             // The old track's stop is reported before the new one's start.
             a.playBackgroundMusic("tone.wav", true);
             a.playBackgroundMusic("beep.wav", true);
         },
         {"started music tone.wav", "stopped music tone.wav", "started music beep.wav"},
         "music playing"},
        {"a missing track stops the running one and plays nothing",
         [](AudioEngine& a) {
             // The running track is given up although the new one cannot be loaded, and no start
             // is reported for the missing file.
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
             // `alone` is paused before the pause of all, so that call reports only beep.wav, and
             // the resume of all brings back only what it had paused itself.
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
             // The pause in the middle changes no sound and gives no second report, yet it has to
             // be remembered: it turns a pause shared by all into the effect's own, which
             // resumeAllEffects() leaves alone.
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
             // An id already stopped, the 0 that playEffect returns on failure, and a number that
             // was not handed out here. Nothing is reported for any of them.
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
             // Unloading goes by file, so the loop playing from beep.wav stops while effect 2,
             // from another file, plays on.
             a.playEffect("beep.wav", true);
             a.playEffect("tone.wav");
             a.unloadEffect("beep.wav");
         },
         {"started loop beep.wav", "started effect tone.wav", "stopped loop beep.wav"},
         "music stopped | 2:tone.wav:playing"},
        {"end stops everything",
         [](AudioEngine& a) {
             // The expected order is effects first, then music, although the music was started
             // first.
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
        // A new engine per row: ids start from 1 again, as the records expect, and no music or
        // effect is carried over from the row before.
        AudioEngine::destroyInstance();
        useHeadless();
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
    // Stopping ends the playing state but the record still names the last track.
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().getMusicStatus().path, "tone.wav");
}

TEST_F(AudioTest, EffectIdsAreUniqueAndNeverZero) {
    std::vector<unsigned> ids;
    for (int i = 0; i < 20; ++i) {
        // The remainders mix the cases: files alternate, every third effect loops and every fourth
        // is stopped at once, so later ids are given out while earlier ones are playing or already
        // gone.
        unsigned id = audio().playEffect(i % 2 ? "beep.wav" : "tone.wav", i % 3 == 0);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 0) << id;
        ids.push_back(id);
        if (i % 4 == 0)
            audio().stopEffect(id);
    }
    // One second is longer than either file, so the remaining one-shots are over. The new id is
    // still compared with all twenty handed out before.
    audio().update(1.0f);  // the one-shots end; their ids stay used up
    EXPECT_EQ(std::count(ids.begin(), ids.end(), audio().playEffect("beep.wav")), 0);
}

TEST_F(AudioTest, ASinkThatStopsOtherEffectsDuringPauseAllIsSafe) {
    unsigned first = audio().playEffect("tone.wav", true);
    unsigned second = audio().playEffect("beep.wav", true);
    // This sink is called from inside pauseAllEffects() and stops the second effect while the
    // engine is still working through its effects, so the engine must cope with one vanishing on
    // the way.
    int sink = addReportSink([&](const std::string& event, const ReportFields& fields) {
        // describe() leaves the id out, so it is read from the last field. This depends on the
        // report putting the id there.
        if (event == "sound" && describe(fields) == "paused loop tone.wav" &&
            fields.back().second.toText() == std::to_string(first))
            audio().stopEffect(second);
    });
    audio().pauseAllEffects();
    // Removed before the ids it refers to go out of scope.
    removeReportSink(sink);
    // The second effect is stopped before its turn comes, so there is no "paused loop beep.wav".
    EXPECT_EQ(events, (std::vector<std::string>{"started loop tone.wav", "started loop beep.wav",
                                                "paused loop tone.wav", "stopped loop beep.wav"}));
    EXPECT_EQ(audio().getEffects().size(), 1u);
}

// ---- files that cannot be played ----

TEST_F(AudioTest, MissingOrUndecodableFilePlaysNothingAndLogsOnce) {
    for (const char* name : {"absent.wav", "noise.wav"}) {
        SCOPED_TRACE(name);
        int asked = 0;
        // A new backend and counter per name, so what was remembered about the first file cannot
        // hide a read of the second.
        useBackend(std::make_unique<HeadlessAudioBackend>(fakeProbe(&asked)));
        LogCapture log("cannot load sound");
        // The preload already fails, and the two plays after it must rely on that instead of
        // reading again. Effects and music keep separate memories, hence two questions to the
        // probe, but they share the one log line.
        audio().preloadEffect(name);
        EXPECT_EQ(audio().playEffect(name), 0u);
        EXPECT_EQ(audio().playEffect(name, true), 0u);
        audio().preloadBackgroundMusic(name);
        audio().playBackgroundMusic(name, true);
        EXPECT_FALSE(audio().isBackgroundMusicPlaying());
        EXPECT_TRUE(events.empty());
        EXPECT_TRUE(audio().getEffects().empty());
        EXPECT_EQ(log.lines, std::vector<std::string>{"cannot load sound: " + path(name)});
        EXPECT_EQ(asked, 2) << "a file that failed is read once as an effect, once as music";
    }
}

TEST_F(AudioTest, RecordKeepsTheGameNamesAndResolverDefaultsToTheNameAsIs) {
    unsigned id = audio().playEffect("beep.wav", false, 1.0f, -0.5f, 0.3f);
    ASSERT_NE(id, 0u);
    // The record holds the name the game used, not the full path the resolver made of it.
    EXPECT_EQ(audio().findEffect(id)->path, "beep.wav");
    audio().setPathResolver(nullptr);
    // Without a resolver the name itself is the path, and beep.wav is not in the working
    // directory; the full path on the next line does play.
    EXPECT_EQ(audio().playEffect("beep.wav"), 0u);
    EXPECT_NE(audio().playEffect(path("beep.wav")), 0u);
}

TEST_F(AudioTest, UntilAHostChoosesAStandInKeepsTheRecordWithoutLengths) {
    // The engine SetUp prepared is dropped and no backend is given to the new one, so it has to
    // choose for itself.
    AudioEngine::destroyInstance();
    const fs::path dir = dir_;
    audio().setPathResolver([dir](const std::string& name) { return (dir / name).string(); });
    unsigned id = audio().playEffect("tone.wav");
    ASSERT_NE(id, 0u);
    EXPECT_STREQ(audio().getBackendName(), "headless");
    // Lengths are unknown here, but a file that is not there is still noticed.
    EXPECT_EQ(audio().playEffect("absent.wav"), 0u);
    // Without a probe nothing is known of the length: effects end at the
    // next update, music plays until stopped.
    audio().playBackgroundMusic("tone.wav", false);
    // Far less than the 0.25 s of tone.wav, so only the unknown length can have ended the effect.
    audio().update(0.01f);
    EXPECT_FALSE(audio().findEffect(id));
    audio().update(100.0f);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

// ---- the headless backend's simulated time ----

TEST_F(AudioTest, HeadlessEndsOneShotsAfterTheirLengthInSimulatedTime) {
    unsigned beep = audio().playEffect("beep.wav");
    // Pitch 2 plays the 0.25 s in half the time.
    unsigned fast = audio().playEffect("tone.wav", false, 2.0f);  // 0.125 s
    unsigned loop = audio().playEffect("beep.wav", true);
    // Five steps make about 0.083 s, short of beep.wav's 0.1 s; the sixth step below reaches it.
    for (int i = 0; i < 5; ++i)
        audio().update(1.0f / 60);
    EXPECT_TRUE(audio().findEffect(beep));
    audio().update(1.0f / 60);  // 0.1 s
    EXPECT_FALSE(audio().findEffect(beep));
    EXPECT_TRUE(audio().findEffect(fast));
    // Brings the total to 0.125 s, where the faster effect ends; reaching the end counts as over.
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
    // Much longer than both sounds, so either would end here if paused time counted.
    audio().update(5.0f);
    EXPECT_TRUE(audio().findEffect(id));
    audio().resumeAllEffects();
    audio().resumeBackgroundMusic();
    // The effect has now played 0.05 + 0.06 = 0.11 s of its 0.1 s and is over; the music, at 0.11
    // s of 0.25 s, goes on until the next 0.15 s bring it to 0.26 s.
    audio().update(0.06f);
    EXPECT_FALSE(audio().findEffect(id));
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().update(0.15f);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(events.back(), "ended music tone.wav");
}

TEST_F(AudioTest, HeadlessAsksTheProbeOncePerLoadedFile) {
    int asked = 0;
    // The backend is used without the engine, so the caller picks the ids and passes full paths.
    HeadlessAudioBackend backend(fakeProbe(&asked));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(backend.playEffect(unsigned(i + 1), path("tone.wav"), EffectParams{}));
    ASSERT_TRUE(backend.loadMusic(path("beep.wav")));
    // Three plays of one effect cost one question, the music another.
    EXPECT_EQ(asked, 2);
    EXPECT_DOUBLE_EQ(backend.getEffectLength(path("tone.wav")), 0.25);
    EXPECT_DOUBLE_EQ(backend.getMusicLength(path("beep.wav")), 0.1);
    backend.unloadEffect(path("tone.wav"));
    ASSERT_TRUE(backend.loadEffect(path("tone.wav")));
    // Only the reload adds a question, so the two length look-ups above were answered from memory.
    EXPECT_EQ(asked, 3) << "an unloaded file is measured again";
    EXPECT_FALSE(backend.loadEffect(path("noise.wav")));
}

TEST_F(AudioTest, HeadlessTreatsALengthThatIsNotANumberAsUnknown) {
    // Both values mean "unknown": effects then end at the next update and music plays until
    // stopped. Comparisons with NaN are false, so a plain test of elapsed time against it would
    // leave the effect running for good. A negative length is also what the SDL probe gives for an
    // Ogg file.
    useBackend(std::make_unique<HeadlessAudioBackend>(std::make_unique<FakeProbe>(
        std::map<std::string, double>{{"beep.wav", std::nan("")}, {"tone.wav", -1.0}})));
    unsigned nan = audio().playEffect("beep.wav");
    unsigned unknown = audio().playEffect("tone.wav");
    audio().playBackgroundMusic("beep.wav", false);
    audio().update(0.01f);
    EXPECT_FALSE(audio().findEffect(nan));
    EXPECT_FALSE(audio().findEffect(unknown));
    audio().update(100.0f);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

// ---- the desktop's sound probe ----

// No sound when none is expected, else a length within `tolerance`.
void expectSeconds(std::optional<double> seconds, std::optional<double> expected,
                   double tolerance) {
    // Stops here on a mismatch, so a missing length is not dereferenced below.
    ASSERT_EQ(seconds.has_value(), expected.has_value());
    if (expected) {
        EXPECT_NEAR(*seconds, *expected, tolerance);
    }
}

TEST_F(AudioTest, TheSdlProbeReadsWavLengthsWithoutADevice) {
    // 2205 frames at 22050 Hz. The two channels must not double the length.
    writeWav(dir_ / "slow.wav", 2205, 22050, 2);  // 0.1 s at another rate
    // Only the first four bytes look like Ogg. The probe takes it for a sound whose length it
    // cannot tell and answers -1, unlike the text in noise.wav, which is no sound at all.
    std::ofstream(dir_ / "song.ogg") << "OggS and the rest of a page";
    std::ofstream(dir_ / "empty.mp3");
    struct Case {
        const char* name;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {"tone.wav", 0.25},           {"beep.wav", 0.1},           {"slow.wav", 0.1},
        {"song.ogg", -1.0},           {"noise.wav", std::nullopt}, {"empty.mp3", std::nullopt},
        {"absent.wav", std::nullopt},
    };
    SdlSoundProbe probe;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSeconds(probe.getLength(path(c.name)), c.seconds, 1e-6);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the probe opened an audio device";
}

// MP3s as the build makes them: encoded by lame, whose tag states the
// encoder's delay and padding, so the length is the sound's own.
TEST_F(AudioTest, TheSdlProbeTimesLameMp3sToTheSample) {
    // The shell tells whether the encoder can be run; without it there is nothing to test.
    if (std::system("command -v lame >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "lame is not installed";
    struct Case {
        const char* name;
        int frames;
        int rate;
        int channels;
        const char* options;
    };
    // The sample rates cover MPEG-1, 2 and 2.5, with constant and variable bit rates, and one file
    // starts with an ID3v2 tag that must be skipped.
    const Case cases[] = {
        {"mpeg1", 22050, 44100, 1, "-b 64"},
        {"mpeg2_vbr", 11025, 22050, 1, "-V 2"},
        {"mpeg25_stereo", 5000, 11025, 2, "-b 32"},
        {"id3_tagged", 48000, 48000, 2, "-b 128 --add-id3v2 --tt title"},
    };
    SdlSoundProbe probe;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string wav = path(std::string(c.name) + ".wav");
        std::string mp3 = path(std::string(c.name) + ".mp3");
        writeWav(wav, c.frames, c.rate, c.channels);
        std::string command =
            std::string("lame --quiet ") + c.options + " '" + wav + "' '" + mp3 + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::optional<double> seconds = probe.getLength(mp3);
        ASSERT_TRUE(seconds);
        // One sample at 48 kHz is about 0.00002 s, so this tolerance allows no sample too many or
        // too few.
        EXPECT_NEAR(*seconds, static_cast<double>(c.frames) / c.rate, 1e-9);
    }

    // Played headless, it ends when its length has passed.
    useBackend(std::make_unique<HeadlessAudioBackend>(std::make_unique<SdlSoundProbe>()));
    // 22050 frames at 44100 Hz are 0.5 s: still playing after 0.49 s, over after another 0.01 s.
    unsigned id = audio().playEffect("mpeg1.mp3");
    ASSERT_NE(id, 0u);
    audio().update(0.49f);
    EXPECT_TRUE(audio().findEffect(id));
    audio().update(0.01f);
    EXPECT_FALSE(audio().findEffect(id));
}

// Frames made by hand: a header and silence, so each case shows one rule.
std::vector<unsigned char> frames(int count, unsigned char b1 = 0xFB, unsigned char b2 = 0x90,
                                  size_t length = 417) {
    // The default header bytes mean MPEG-1 layer III, 128 kbit/s, 44.1 kHz, stereo. Such a frame
    // is 144 * 128000 / 44100 = 417 bytes long, rounded down, so `length` has to change along with
    // `b1` and `b2` or the next header is not where a reader looks for it.
    std::vector<unsigned char> bytes;
    for (int i = 0; i < count; ++i) {
        size_t at = bytes.size();
        bytes.resize(at + length, 0);
        bytes[at] = 0xFF;
        bytes[at + 1] = b1;
        bytes[at + 2] = b2;
    }
    return bytes;
}

std::vector<unsigned char> operator+(std::vector<unsigned char> a,
                                     const std::vector<unsigned char>& b) {
    // `a` is a copy, so the rows can join id3 and cut to other bytes and use them again.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<unsigned char> bytesOf(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

// An Info frame (MPEG-1 layer III, stereo) stating `count` frames and the
// encoder's delay and padding.
std::vector<unsigned char> infoFrame(uint32_t count, int delay, int padding) {
    std::vector<unsigned char> frame = frames(1);
    // Behind the 4-byte header come 32 bytes of side information, the size for MPEG-1 stereo; the
    // tag is looked for right after them.
    const size_t tag = 4 + 32;
    std::memcpy(&frame[tag], "Info", 4);
    frame[tag + 7] = 1;  // flags: the frame count only
    // Most significant byte first.
    for (int i = 0; i < 4; ++i)
        frame[tag + 8 + i] = static_cast<unsigned char>(count >> (24 - 8 * i));
    // "Info", the flags and the count take 4 bytes each. With only the count flagged, no other
    // field comes between, so the encoder's part starts 12 bytes in.
    const size_t ext = tag + 12;
    std::memcpy(&frame[ext], "LAME3.100", 9);
    // Two 12-bit numbers share three bytes: delay 576 (0x240) and padding 1000 (0x3E8) become 24
    // 03 E8.
    frame[ext + 21] = static_cast<unsigned char>(delay >> 4);
    frame[ext + 22] = static_cast<unsigned char>(((delay & 0xF) << 4) | (padding >> 8));
    frame[ext + 23] = static_cast<unsigned char>(padding & 0xFF);
    return frame;
}

TEST(Mp3Length, FramesAreCountedAndTagsHonoured) {
    // A layer III frame of MPEG-1 holds 1152 samples.
    const double frame = 1152.0 / 44100;
    // An ID3v2 tag of 300 bytes (synchsafe size 0x02 0x2C).
    std::vector<unsigned char> id3 =
        bytesOf("ID3") + std::vector<unsigned char>{4, 0, 0, 0, 0, 2, 44};
    // A synchsafe byte carries 7 bits, so the size is 2 * 128 + 44 = 300, and the 10-byte tag
    // header is not part of it.
    id3.resize(310, 0);
    std::vector<unsigned char> id3v1 = bytesOf("TAG");
    id3v1.resize(128, 'x');
    std::vector<unsigned char> cut = frames(1);
    // Less than the 417 bytes its header promises.
    cut.resize(200);
    struct Case {
        const char* name;
        std::vector<unsigned char> data;
        std::optional<double> seconds;
    };
    // The Info frame is not counted as sound. With ten frames behind it, delay 576 and padding
    // 1000 leave 11520 - 1576 = 9944 samples. When they take more than there is, 4000 of 1152, the
    // length is 0 and not negative. Free format states no bit rate, so the frame's length cannot
    // be worked out and there is no answer.
    const Case cases[] = {
        {"plain frames", frames(10), 10 * frame},
        {"behind an ID3v2 tag", id3 + frames(10), 10 * frame},
        {"before an ID3v1 tag", frames(10) + id3v1, 10 * frame},
        {"a cut last frame does not count", frames(10) + cut, 10 * frame},
        {"delay and padding come off", infoFrame(10, 576, 1000) + frames(10),
         (10 * 1152 - 1576) / 44100.0},
        {"the tag's count wins", infoFrame(8, 0, 0) + frames(10), 8 * frame},
        {"padding past the sound leaves nothing", infoFrame(1, 2000, 2000) + frames(1), 0.0},
        // MPEG-2 layer III at 22.05 kHz, 64 kbit/s: 576 samples in 208 bytes.
        {"MPEG-2", frames(5, 0xF3, 0x80, 208), 5 * 576 / 22050.0},
        {"text", bytesOf("this is not a sound at all"), std::nullopt},
        {"nothing", {}, std::nullopt},
        {"a frame longer than the data", cut, std::nullopt},
        {"free format", frames(3, 0xFB, 0x00), std::nullopt},
        {"an ID3v2 tag alone", id3, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSeconds(sdlaudio::mp3Seconds(c.data.data(), c.data.size()), c.seconds, 1e-12);
    }
}

// ---- pitch ----

struct PitchCase {
    const char* name;
    // Samples of the channels are interleaved, here and in `out`.
    std::vector<int16_t> in;
    int channels;
    float pitch;
    std::vector<int16_t> out;
};

TEST(PitchShift, ResamplesByLinearInterpolation) {
    // At half speed the output reads positions 0, 0.5, 1, 1.5, 2 and 2.5: 50 lies midway between 0
    // and 100, and 2.5, past the last sample, repeats 200. At double speed it reads 0 and 2. A
    // pitch that makes no sense leaves the sound unchanged, and a huge one still leaves one frame.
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
        // The resampler counts frames, not samples: the stereo row's 8 values are 4 frames.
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
        // The headless backend from the base SetUp is ended first. The driver name is already in
        // the environment by now, as SDL reads it when its audio starts.
        audio().end();
        useBackend(std::make_unique<SdlAudioBackend>());
    }

    // The dummy device plays in real time: wait until `done` or give up.
    bool waitFor(const std::function<bool()>& done) {
        // A steady clock, so a change of the system time cannot cut the wait short or stretch it.
        auto deadline = std::chrono::steady_clock::now() + engine::testing::timeLimit(5);
        while (std::chrono::steady_clock::now() < deadline) {
            // Ends are noticed in update(), so it has to run before each look at `done`.
            audio().update(0.01f);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

TEST_F(SdlAudioTest, PlaysARealFileToItsEndOnTheDummyDevice) {
    // Asked for its device before the engine takes ownership; afterwards the test has no pointer
    // to it.
    auto backend = std::make_unique<SdlAudioBackend>();
    EXPECT_TRUE(backend->hasDevice());
    useBackend(std::move(backend));

    unsigned plain = audio().playEffect("beep.wav", false, 1.0f, 0.7f, 0.5f);
    unsigned pitched = audio().playEffect("beep.wav", false, 1.5f, -1.0f, 2.0f);
    unsigned loop = audio().playEffect("beep.wav", true);
    ASSERT_NE(plain, 0u);
    ASSERT_NE(pitched, 0u);
    ASSERT_NE(loop, 0u);
    // Both one-shots must end by themselves, while the loop, from the same file, has to outlast
    // them.
    EXPECT_TRUE(
        waitFor([&] { return !audio().findEffect(plain) && !audio().findEffect(pitched); }));
    EXPECT_TRUE(audio().findEffect(loop));
    audio().stopEffect(loop);
    audio().update(0.01f);
    // The two ends are counted, not compared in order, as they fall in real time.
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
    // The same words in the same order as the headless backend gives for these steps.
    EXPECT_EQ(events,
              (std::vector<std::string>{"started music tone.wav", "paused music tone.wav",
                                        "resumed music tone.wav", "started loop tone.wav",
                                        "paused loop tone.wav", "resumed loop tone.wav",
                                        "stopped music tone.wav", "stopped loop tone.wav"}));
    // A one-shot track, to see music end by itself and not through a stop.
    audio().playBackgroundMusic("beep.wav", false);
    EXPECT_TRUE(waitFor([&] { return !audio().isBackgroundMusicPlaying(); }));
    EXPECT_EQ(events.back(), "ended music beep.wav");
}

// The host then times sounds without a device (tests/engine/host_audio_test.cpp).
TEST_F(SdlAudioTest, WithoutADeviceItSaysWhyOnceAndLoadsNothing) {
    // SDL looks at the driver name when its audio starts, so the running backend has to be ended
    // before the name changes, or the new one could share audio that is already open.
    audio().end();
    ::setenv("SDL_AUDIODRIVER", "nonesuch", 1);
    LogCapture log("audio: cannot start SDL audio");
    auto backend = std::make_unique<SdlAudioBackend>();
    EXPECT_FALSE(backend->hasDevice());
    EXPECT_EQ(log.lines.size(), 1u);
    // Loading and playing fail quietly, and update and shutdown must work without a device as
    // well.
    EXPECT_FALSE(backend->loadEffect(path("beep.wav")));
    EXPECT_FALSE(backend->playMusic(path("tone.wav"), true));
    backend->update(1.0f);
    backend->shutdown();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A damaged package's sounds through the real decoders: each plays what it
// holds to its end, or cannot be loaded and says so once; none stalls or
// brings the mixer down.
TEST_F(SdlAudioTest, DamagedMp3sPlayWhatTheyHoldOrSaySoOnce) {
    if (std::system("command -v lame >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "lame is not installed";
    // A tenth of a second, so the sounds that do play keep the real-time waits short.
    writeWav(path("whole.wav"), 4410, 44100, 2);
    std::string command =
        "lame --quiet -b 128 '" + path("whole.wav") + "' '" + path("whole.mp3") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(path("whole.mp3"), std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Makes sure there is enough to cut a third from and to keep 64 bytes of below.
    ASSERT_GT(whole.size(), 1000u);
    std::string noise(whole.size(), '\0');
    // A fixed seed gives the same noise on every run, so a failure can be repeated. The top byte
    // is used because the low bits of such a generator repeat after few steps.
    uint32_t state = 12345;
    for (char& c : noise) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<bool> loads;  // unset: the decoder's to say
    };
    // The garbled file keeps the first 64 bytes and with them a valid beginning. The ID3 row
    // passes the length 10 because its text contains zero bytes, which would otherwise end it
    // after the version.
    const Case cases[] = {
        {"empty.mp3", "", false},
        {"cut.mp3", whole.substr(0, whole.size() / 3), true},
        {"header only.mp3", whole.substr(0, 4), std::nullopt},
        {"garbled.mp3", whole.substr(0, 64) + noise.substr(64), std::nullopt},
        {"noise.mp3", noise, std::nullopt},
        {"noise after an id3 tag.mp3", std::string("ID3\4\0\0\0\0\0\0", 10) + noise, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path(c.name), std::ios::binary) << c.bytes;
        LogCapture log("cannot load sound");
        unsigned id = audio().playEffect(c.name);
        // The second play and the music try the same file again, so a failure that was logged more
        // than once would show.
        audio().playEffect(c.name);
        audio().playBackgroundMusic(c.name, false);
        // When nothing could be loaded, there is no effect and no music and this is true at the
        // first look. Otherwise the decoder has to reach an end, however broken the data.
        EXPECT_TRUE(waitFor([&] {
            return !audio().findEffect(id) && !audio().isBackgroundMusicPlaying();
        })) << "a damaged sound never ended";
        if (c.loads) {
            EXPECT_EQ(id != 0, *c.loads);
        }
        // Where the outcome is left to the decoder, the log still has to agree with it: one line
        // for a file refused, none for one that plays.
        if (id == 0) {
            EXPECT_EQ(log.lines, std::vector<std::string>{"cannot load sound: " + path(c.name)});
        } else {
            EXPECT_TRUE(log.lines.empty());
        }
    }
}

TEST_F(SdlAudioTest, MissingFileLogsOnce) {
    LogCapture log("cannot load sound");
    EXPECT_EQ(audio().playEffect("absent.wav"), 0u);
    EXPECT_EQ(audio().playEffect("absent.wav"), 0u);
    audio().playBackgroundMusic("noise.wav", true);
    // One line per file, in the order they first failed; the second try of absent.wav adds none,
    // and noise.wav fails as music.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"cannot load sound: " + path("absent.wav"),
                                                   "cannot load sound: " + path("noise.wav")}));
}

}  // namespace
}  // namespace engine::testing
