// The endurance bot's watch over the game: quiet while the game does what it
// should, and naming each fault it exists to catch.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "SceneTest.h"
#include "desktop/bots/GameBots.h"
#include "desktop/bots/GameWatch.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Transition.h"
#include "engine/events/NotificationCenter.h"
#include "sound/MySoundUtil.h"
#include "ui/Dialog.h"
#include "ui/ExtensionScene.h"

namespace game::testing {
namespace {

// The scene, the direct playEffect call and the expected messages must agree on this path;
// changing it means changing the message that spells it out.
constexpr const char* kLoop = "Sounds/fire.mp3";

// A scene of the chain that may start a loop when it is built and stop it
// as it is left, as the game's scenes do.
class LoopScene : public ExtensionScene {
  public:
    static LoopScene* create(bool plays, bool stops) {
        auto* scene = new LoopScene();
        scene->plays = plays;
        scene->stops = stops;
        return createScene(scene);
    }
    void loadNodes() override {
        if (plays)
            MySoundUtil::getInstance()->playLoopSound(kLoop);
    }
    void onExitTransitionDidStart() override {
        ExtensionScene::onExitTransitionDidStart();
        if (stops)
            MySoundUtil::getInstance()->stopLoopSound(kLoop);
    }
    bool plays = false;
    bool stops = false;
};

class GameWatchTest : public SceneTest {
  protected:
    // Brings up the base fixture first, then starts the game, so a test body begins with the game
    // already running.
    void SetUp() override {
        SceneTest::SetUp();
        launch();
    }
    // One event of the game: a frame, then the watch's say.
    std::string frameAndCheck(bool foreground = true) {
        frame();
        return watch.check(foreground);
    }
    bots::GameWatch watch;
};

// Walks through a normal stretch of play with one watch and expects an empty answer after each
// step: a looping scene, a dialog opened, sent to the background and answered, and a slide to the
// next scene.
TEST_F(GameWatchTest, IsQuietWhileTheGameHoldsTogether) {
    // Checks without running a frame, so the state is judged directly after the step.
    // frameAndCheck lets a frame pass first.
    auto quiet = [this](const char* when, bool foreground = true) {
        EXPECT_EQ(watch.check(foreground), "") << when;
    };
    EXPECT_EQ(frameAndCheck(), "") << "the loading scene";
    show(LoopScene::create(true, true));
    quiet("a scene with its loop");
    backKey();
    quiet("a dialog open");
    app().applicationDidEnterBackground();
    quiet("a dialog open in the background", false);
    app().applicationWillEnterForeground();
    quiet("back from the background");
    // Answers with the second button of the one open dialog. The watch is asked at once, while the
    // dialog is still closing, and again after a quarter of a second.
    tap(buttonsOf(dialogsOnScreen()[0])[1]);
    quiet("the dialog closing");
    wait(0.25f);
    quiet("the dialog answered");
    // A slide to a scene that starts the same loop again: the old one stops
    // its loop as it goes, the new one registers it anew.
    engine::Director::getInstance()->replaceScene(
        engine::TransitionSlideInR::create(0.2f, LoopScene::create(true, true)));
    quiet("the next scene made");
    // Checking frame by frame covers the moments within the 0.2 s slide, not just the state it
    // ends in.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(frameAndCheck(), "") << "sliding, frame " << i;
}

TEST_F(GameWatchTest, NamesEveryFaultItIsThereFor) {
    // `make` makes the fault, the watch checking after each step it takes
    // as after every event of a game.
    struct Case {
        const char* fault;
        std::function<void(bots::GameWatch&)> make;
        const char* says;
        bool foreground = true;
    };
    engine::RefPtr<LoopScene> kept;
    const Case cases[] = {
        {"a loop left behind by the scene it replaced",
         [](bots::GameWatch& watch) {
             show(LoopScene::create(true, false));
             EXPECT_EQ(watch.check(true), "");
             show(LoopScene::create(false, false));
         },
         "the loop Sounds/fire.mp3 is still registered from before LoopScene was made"},
        {"a loop nothing can stop",
         [](bots::GameWatch&) { engine::AudioEngine::getInstance()->playEffect(kLoop, true); },
         "playing) is not in the loop register"},
        {"a replaced scene kept alive",
         [&kept](bots::GameWatch& watch) {
             kept = LoopScene::create(false, false);
             show(kept.get());
             EXPECT_EQ(watch.check(true), "");
             show(LoopScene::create(false, false));
         },
         "2 game scenes are alive with LoopScene running"},
        {"a pause nobody holds",
         [](bots::GameWatch&) {
             engine::NotificationCenter::getInstance()->postNotification("PauseNotify");
         },
         "the pause count is 1, not 0, in the foreground with no dialog on screen"},
        {"an open dialog's pause given back",
         [](bots::GameWatch&) {
             backKey();
             engine::NotificationCenter::getInstance()->postNotification("ResumeNotify");
         },
         "the pause count is 0, not 1, in the foreground with a dialog open"},
        {"a dialog marked showing that is not there",
         [](bots::GameWatch&) { GameManager::getInstance()->setDialogShowing(true); },
         "a dialog is marked showing"},
        {"a closing dialog's refusal left behind",
         [](bots::GameWatch&) { GameManager::getInstance()->setDialogClosing(true); },
         "a dialog is marked closing"},
        {"the background without its pause", [](bots::GameWatch&) {},
         "the pause count is 0, not 1, in the background", false},
        {"a slide held by a pause nothing on screen can release",
         [](bots::GameWatch& watch) {
             // A question on the scene that slides in holds the pause, and
             // no press reaches it before the slide ends, which the pause
             // stops.
             engine::RefPtr<Dialog> question = Dialog::create(engine::Size(650, 400), nullptr, 2);
             LoopScene* next = LoopScene::create(false, false);
             engine::Director::getInstance()->replaceScene(
                 engine::TransitionSlideInR::create(0.2f, next));
             frame();
             EXPECT_EQ(watch.check(true), "");
             next->addChild(question.get());
         },
         "the slide to LoopScene stands still under a pause that nothing on screen can release"},
        {"two dialogs",
         [](bots::GameWatch&) {
             // Both made before either shows, so neither is refused.
             Dialog* first = Dialog::create(engine::Size(650, 400), nullptr, 2);
             Dialog* second = Dialog::create(engine::Size(650, 400), nullptr, 2);
             running()->addChild(first);
             running()->addChild(second);
         },
         "2 dialogs are on screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        delete engine::Application::getInstance();
        engine::Director::destroyInstance();
        GameManager::destroyInstance();
        MySoundUtil::destroyInstance();
        engine::AudioEngine::getInstance()->stopAllEffects();
        launch();
        bots::GameWatch fresh;
        show(LoopScene::create(false, false));
        ASSERT_EQ(fresh.check(true), "");
        c.make(fresh);
        frame();
        std::string said = fresh.check(c.foreground);
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        kept = nullptr;
    }
}

TEST(MonkeyName, CarriesItsSeed) {
    // A bare "monkey" means seed 0, and a dash must be followed by digits alone.
    // 18446744073709551615 is 2^64 - 1, the largest seed; one more yields no seed instead of
    // wrapping to 0.
    const std::pair<const char*, std::optional<uint64_t>> cases[] = {
        {"monkey", 0},
        {"monkey-17", 17},
        {"monkey-18446744073709551615", 18446744073709551615ull},
        {"monkey-18446744073709551616", std::nullopt},
        {"monkey-", std::nullopt},
        {"monkey-x", std::nullopt},
        {"monkey-1x", std::nullopt},
        {"monkeys", std::nullopt},
        {"drive", std::nullopt},
    };
    for (const auto& [name, seed] : cases)
        EXPECT_EQ(bots::monkeySeed(name), seed) << name;
}

}  // namespace
}  // namespace game::testing
