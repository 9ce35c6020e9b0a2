// Fixture for game tests: simulated time, a view of the screen size under
// test, a private writable directory (so the sound switch starts unset), the
// audio engine on the headless backend reading small sounds from a temporary
// package, the screen globals at their load-time values, and checks that
// nothing the test made outlives it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "TempDir.h"
#include "WavFile.h"
#include "app/GameGlobals.h"
#include "app/GameManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/headless/HeadlessAudioBackend.h"
#include "engine/audio/sdl/SdlSoundProbe.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/Report.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RenderView.h"
#include "engine/platform/UserDefault.h"
#include "jni/AndroidLog.h"
#include "jni/ZuAds.h"
#include "sound/MySoundUtil.h"

namespace game::testing {

using engine::testing::LogCapture;
using engine::testing::TempDir;
using engine::testing::writeFile;

// A 16-bit mono WAV of `frames` frames at 22.05 kHz.
inline void writeWav(const std::string& path, int frames) {
    engine::testing::writeWav(path, frames, 22050);
}

// The platform application the host would register; the game's own delegate
// is used only where start-up itself is under test.
class TestApplication : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Collects the Android log lines as "priority/tag: message", quietly.
class AndroidLogCapture {
  public:
    AndroidLogCapture() {
        engine::setLogToStderr(false);
        id_ = engine::addLogSink([this](const std::string& text) {
            if (std::optional<androidlog::Line> line = androidlog::parse(text))
                lines_.push_back(std::to_string(line->priority) + "/" + line->tag + ": " +
                                 line->message);
        });
    }
    ~AndroidLogCapture() {
        engine::removeLogSink(id_);
        engine::setLogToStderr(true);
    }
    AndroidLogCapture(const AndroidLogCapture&) = delete;
    AndroidLogCapture& operator=(const AndroidLogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

  private:
    int id_ = 0;
    std::vector<std::string> lines_;
};

class GameTest : public ::testing::Test {
  protected:
    // Sounds every test package holds.
    static constexpr const char* kSounds[] = {
        "Sounds/backgroundmusic.wav", "Sounds/other.wav", "Sounds/fire.wav",
        "Sounds/water.wav",           "Sounds/alarm.wav", "Sounds/next.wav"};

    void SetUp() override {
        liveAtStart_ = engine::Ref::getLiveCount();
        resetGlobals();
        engine::Clock::getInstance().useSimulatedTime(engine::Clock::kDefaultSimulatedStart);
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setResourceRoot(package.path());
        engine::FileUtils::getInstance()->setWritablePath(writable.path());
        engine::UserDefault::destroyInstance();
        for (const char* sound : kSounds)
            writeWav(package / sound, 2205);
        engine::AudioEngine* audio = engine::AudioEngine::getInstance();
        audio->useBackend(std::make_unique<engine::HeadlessAudioBackend>(
            std::make_unique<engine::SdlSoundProbe>()));
        const std::string root = package.path();
        audio->setPathResolver([root](const std::string& name) { return root + name; });
        soundSink_ = engine::addReportSink([this](const std::string& event,
                                                  const engine::ReportFields& fields) {
            if (event == "sound")
                audioEvents.push_back(fields[0].second.toText() + " " + fields[1].second.toText() +
                                      " " + fields[2].second.toText());
        });
        engine::Director::getInstance()->setDrawingEnabled(false);
    }

    void TearDown() override {
        GameManager::destroyInstance();
        MySoundUtil::destroyInstance();
        engine::AudioEngine::destroyInstance();
        engine::Director::destroyInstance();
        engine::NotificationCenter::destroyInstance();
        engine::AutoreleasePool::getInstance().clear();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::Application::clearTargetPlatformOverride();
        engine::Application::clearLanguageOverride();
        engine::removeReportSink(soundSink_);
        ZuAds::destroy();
        engine::Random::getInstance().clearRunSeed();
        resetGlobals();
        EXPECT_EQ(engine::Ref::getLiveCount(), liveAtStart_) << "engine objects leaked";
    }

    // Installs a view whose window is `width` x `height` pixels, as the host does.
    static engine::RenderView* useScreen(float width, float height) {
        engine::RenderView* view = engine::RenderView::create("test", engine::Size(width, height));
        engine::Director::getInstance()->setRenderView(view);
        return view;
    }

    static void resetGlobals() {
        screenSize = engine::Size();
        design_size = engine::Size();
        resourceType = 0;
        contentScale = 1.0f;
        blankArea_width = 0.0f;
        blankArea_height = 0.0f;
        closeAds = true;
    }

    TempDir package;
    TempDir writable;
    // "name(arg1, arg2)": a host call's report.
    static std::string describeHostCall(const engine::ReportFields& fields) {
        std::string call = fields[0].second.toText() + "(";
        for (size_t i = 1; i < fields.size(); ++i)
            call += (i > 1 ? ", " : "") + fields[i].second.toText();
        return call + ")";
    }

    // "action kind path" of every sound reported.
    std::vector<std::string> audioEvents;

  private:
    int64_t liveAtStart_ = 0;
    int soundSink_ = 0;
};

// For the sound manager's tests on either route: a registered application,
// the stored sound switch and a short text of the loop register.
class SoundTestBase : public GameTest {
  protected:
    void TearDown() override {
        app.reset();
        GameTest::TearDown();
    }
    static void storeSwitch(bool on) {
        engine::UserDefault::getInstance()->setBoolForKey("sound", on);
    }
    static MySoundUtil& sound() { return *MySoundUtil::getInstance(); }
    // "name:id" per registered loop; ids shown as "id" when an engine effect
    // stands behind the entry, as "-1" otherwise.
    static std::string loops() {
        std::string text;
        for (const auto& [name, id] : sound().getLoopSounds())
            text += (text.empty() ? "" : " ") + name + ":" + (id > 0 ? "id" : std::to_string(id));
        return text;
    }

    // A new manager under `switchOn`, with the audio record cleared (the old
    // manager's destruction shut the audio down).
    MySoundUtil& freshSound(bool switchOn) {
        MySoundUtil::destroyInstance();
        storeSwitch(switchOn);
        audioEvents.clear();
        return sound();
    }

    std::unique_ptr<TestApplication> app = std::make_unique<TestApplication>();
};

// One row of a sound manager table: the steps on a fresh manager, what the
// route under test records (audio events or host calls) and the register.
struct SoundCase {
    const char* what;
    bool switchOn;
    std::function<void(MySoundUtil&)> steps;
    std::vector<std::string> records;
    std::string loops;
};

}  // namespace game::testing
