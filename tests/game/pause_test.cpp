// The pause manager: open pauses are counted, every pause holds the game loop
// and all sound, and only the resume that closes the last pause lets go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTest.h"

namespace game::testing {
namespace {

// Posts pause and resume notifications by name and checks the director, the audio engine, the
// manager's count and the log lines. Each test must ask for the manager before posting, because it
// begins to observe only when it is created. The fixture supplies a running application and an
// empty scene, audioStates sums up the sound in one string, and pauseLines keeps the log lines
// that concern pausing.
class PauseTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        useScreen(1027, 768);
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
    }
    void TearDown() override {
        // The application has to go before the base class cleans up. Left to the member's own
        // destructor, it would outlive TearDown.
        app.reset();
        GameTest::TearDown();
    }
    static void post(const char* name) {
        engine::NotificationCenter::getInstance()->postNotification(name);
    }
    static engine::AudioEngine& audio() { return *engine::AudioEngine::getInstance(); }
    // Music state, then one state per effect.
    static std::string audioStates() {
        std::string states = engine::toString(audio().getMusicStatus().state);
        for (const engine::EffectStatus& effect : audio().getEffects())
            states += std::string(" ") + engine::toString(effect.state);
        return states;
    }
    static std::vector<std::string> pauseLines(const LogCapture& log) {
        std::vector<std::string> lines;
        for (const std::string& line : log.lines()) {
            // rfind with position 0 can match only at the start of the line, so this is a prefix
            // test that does not search the rest.
            if (line.rfind("onPause", 0) == 0 || line.rfind("onResume", 0) == 0 ||
                line == "resumeAllEffects")
                lines.push_back(line);
        }
        return lines;
    }

    std::unique_ptr<TestApplication> app = std::make_unique<TestApplication>();
};

TEST_F(PauseTest, StaysPausedUntilEveryPauseIsMatched) {
    GameManager::getInstance();
    MySoundUtil* sound = MySoundUtil::getInstance();
    sound->playBackgroundMusic("Sounds/backgroundmusic.wav");
    sound->playLoopSound("Sounds/fire.wav");
    sound->playSound("Sounds/next.wav");
    engine::Director* director = engine::Director::getInstance();
    LogCapture log;

    post("PauseNotify");
    EXPECT_TRUE(director->isPaused());
    // The three words are the music, the loop and the single effect, in that order; a pause must
    // hold all of them.
    EXPECT_EQ(audioStates(), "paused paused paused");
    post("PauseNotify");
    post("ResumeNotify");
    // Two pauses and one resume leave a count of 1, so the game and its sound stay held.
    EXPECT_TRUE(director->isPaused());
    EXPECT_EQ(audioStates(), "paused paused paused");
    EXPECT_EQ(GameManager::getInstance()->getPauseCount(), 1);

    post("ResumeNotify");
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(audioStates(), "playing playing playing");
    EXPECT_EQ(pauseLines(log), (std::vector<std::string>{
                                   "onPauseGameNotify ===>  1",
                                   "onPauseGameNotify ===>  2",
                                   "onResumeGameNotify  ===> 1",
                                   "onResumeGameNotify  ===> 0",
                                   "resumeAllEffects",
                               }));
}

TEST_F(PauseTest, AStrayResumeIsCountedNotClamped) {
    GameManager::getInstance();
    LogCapture log;
    post("ResumeNotify");
    post("PauseNotify");
    // The resume takes the count to -1 and the pause brings it back to 0. Reaching 0 by a pause
    // releases nothing, and resumeAllEffects is absent from the log.
    EXPECT_EQ(GameManager::getInstance()->getPauseCount(), 0);
    // The pause of that pair is still in force: only a resume reaching 0 lifts it.
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    EXPECT_EQ(pauseLines(log), (std::vector<std::string>{"onResumeGameNotify  ===> -1",
                                                         "onPauseGameNotify ===>  0"}));
}

TEST_F(PauseTest, OneManagerObservingOnce) {
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    size_t before = center->getObserverCount();
    GameManager* manager = GameManager::getInstance();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(GameManager::getInstance(), manager);
    // Two observers are added, one for each notification, however often the instance is asked for.
    EXPECT_EQ(center->getObserverCount(), before + 2);
    post("PauseNotify");
    // If the manager had registered more than once, a single post would have raised the count past
    // 1.
    EXPECT_EQ(manager->getPauseCount(), 1);

    EXPECT_FALSE(manager->getDialogIsShowing());
    manager->setDialogShowing(true);
    EXPECT_TRUE(manager->getDialogIsShowing());

    // Dropped, it stops observing.
    GameManager::destroyInstance();
    // Both observers are gone with the manager, so later posts cannot reach a destroyed object.
    EXPECT_EQ(center->getObserverCount(), before);
}

}  // namespace
}  // namespace game::testing
