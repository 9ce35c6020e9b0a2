// One change of scene per request, whatever else the same frame carries: a
// phone hands a slow frame's taps and keys over together, so the next
// button's release may come with a second release, the home button, the back
// key or the app going to the background. The scene that asked to leave
// takes none of it, opens no dialog, and the next scene, its sound and its
// host calls come once; afterwards the game still answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "ActionSceneTest.h"
#include "app/GameManager.h"
#include "engine/base/Report.h"
#include "engine/director/Transition.h"
#include "engine/ui/Button.h"
#include "scenes/DriveScene.h"
#include "scenes/DropScene.h"
#include "scenes/FireScene.h"
#include "scenes/PuzzleScene.h"
#include "scenes/SceneTable.h"

namespace game::testing {
namespace {

class SceneChangeTest : public ActionSceneTest {
  protected:
    void SetUp() override {
        ActionSceneTest::SetUp();
        sink_ = engine::addReportSink(
            [this](const std::string& event, const engine::ReportFields& fields) {
                if (event == "scene" && fields[0].second.toText() != "TransitionSlideInR")
                    scenes.push_back(fields[0].second.toText());
            });
    }
    void TearDown() override {
        engine::removeReportSink(sink_);
        ActionSceneTest::TearDown();
    }
    void restart() {
        delete engine::Application::getInstance();
        engine::Director::destroyInstance();
        GameManager::destroyInstance();
        MySoundUtil::destroyInstance();
        launch();
    }
    // Down and up at once: no frame between, as in a burst.
    static void press(engine::Node* node) {
        engine::Point at = centre(node);
        down(at);
        up(at);
    }
    void clearRecords() {
        hostCalls.clear();
        audioEvents.clear();
        dialogs.clear();
        scenes.clear();
    }
    int dialogsOpened() const {
        int opened = 0;
        for (const DialogSeen& seen : dialogs)
            opened += seen.action == "opened";
        return opened;
    }
    // The game answers: nothing holds it, and the back key asks its question
    // on the running scene, which NO closes again.
    void expectAnswers() {
        ASSERT_FALSE(sliding());
        const bool asked = !dialogsOnScreen().empty();
        EXPECT_EQ(engine::Director::getInstance()->isPaused(), asked);
        EXPECT_EQ(GameManager::getInstance()->getPauseCount(), asked ? 1 : 0);
        if (!asked)
            backKey();
        ASSERT_EQ(dialogsOnScreen().size(), 1u) << "the back key opens no question";
        EXPECT_TRUE(engine::Director::getInstance()->isPaused());
        tap(buttonsOf(dialogsOnScreen()[0])[1]);
        wait(0.3f);
        EXPECT_TRUE(dialogsOnScreen().empty());
        EXPECT_FALSE(engine::Director::getInstance()->isPaused());
        EXPECT_EQ(GameManager::getInstance()->getPauseCount(), 0);
    }

    std::vector<std::string> scenes;  // game scenes that became the running one

  private:
    int sink_ = 0;
};

// What a frame carries with the next button's release (or before it).
enum class Burst {
    NextAlone,
    NextTwice,
    NextThenBack,
    NextThenHome,
    NextThenBackground,
    BackThenNext,
    HomeThenNext,
};

const char* nameOf(Burst burst) {
    switch (burst) {
        case Burst::NextAlone:
            return "next";
        case Burst::NextTwice:
            return "next twice";
        case Burst::NextThenBack:
            return "next, back";
        case Burst::NextThenHome:
            return "next, home";
        case Burst::NextThenBackground:
            return "next, background";
        case Burst::BackThenNext:
            return "back, next";
        case Burst::HomeThenNext:
            return "home, next";
    }
    return "";
}

TEST_F(SceneChangeTest, EveryNextButtonMakesOneChangeWhateverTheFrameCarriesWithIt) {
    // Every scene the next button leaves (those the table leaves with its
    // sound), on to the scene after it in the table.
    int nextButtonScenes = 0;
    for (const SceneTableEntry& entry : sceneTable()) {
        if (entry.leaveSound != LeaveSound::Next)
            continue;
        ++nextButtonScenes;
        const std::string following = nextSceneName(entry.name);
        // What a lone next does: the record each burst must match.
        std::vector<std::string> aloneHost;
        int aloneNext = 0;
        for (Burst burst :
             {Burst::NextAlone, Burst::NextTwice, Burst::NextThenBack, Burst::NextThenHome,
              Burst::NextThenBackground, Burst::BackThenNext, Burst::HomeThenNext}) {
            SCOPED_TRACE(::testing::Message() << entry.name << ", " << nameOf(burst));
            restart();
            ExtensionScene* scene = entry.create();
            show(scene);
            wait(0.5f);
            // The goal is not what is under test here.
            scene->getNextButton()->setVisible(true);
            scene->getNextButton()->setTouchEnabled(true);
            scene->getHomeButton()->setVisible(true);
            scene->getHomeButton()->setEnabled(true);
            clearRecords();

            bool leaves = true;
            switch (burst) {
                case Burst::NextAlone:
                    press(scene->getNextButton());
                    break;
                case Burst::NextTwice:
                    press(scene->getNextButton());
                    press(scene->getNextButton());
                    break;
                case Burst::NextThenBack:
                    press(scene->getNextButton());
                    backKey();
                    break;
                case Burst::NextThenHome:
                    press(scene->getNextButton());
                    press(scene->getHomeButton());
                    break;
                case Burst::NextThenBackground:
                    press(scene->getNextButton());
                    app().applicationDidEnterBackground();
                    frame();
                    app().applicationWillEnterForeground();
                    break;
                case Burst::BackThenNext:
                    backKey();
                    press(scene->getNextButton());
                    leaves = false;
                    break;
                case Burst::HomeThenNext:
                    press(scene->getHomeButton());
                    press(scene->getNextButton());
                    leaves = false;
                    break;
            }
            EXPECT_TRUE(scene->isLeaving() == leaves);
            if (leaves) {
                EXPECT_TRUE(dialogsOnScreen().empty()) << "a question on the leaving scene";
                EXPECT_FALSE(GameManager::getInstance()->getDialogIsShowing());
            }
            wait(0.5f);

            if (!leaves) {
                EXPECT_EQ(running(), scene) << "the question came first and holds the scene";
                EXPECT_TRUE(scenes.empty());
                EXPECT_EQ(effectsStarted("Sounds/next.mp3"), 0);
                expectAnswers();
                continue;
            }
            ASSERT_FALSE(sliding());
            EXPECT_EQ(engine::getClassName(typeid(*running())), following);
            EXPECT_EQ(scenes, std::vector<std::string>{following});
            EXPECT_EQ(ExtensionScene::getLiveCount(), 1);
            if (burst == Burst::NextAlone) {
                aloneHost = hostCalls;
                aloneNext = effectsStarted("Sounds/next.mp3");
                EXPECT_EQ(aloneNext, 1);
            } else {
                std::vector<std::string> expected = aloneHost;
                // The return from the background asks for its own advert.
                if (burst == Burst::NextThenBackground)
                    expected.push_back("requestInterstitialAds(0)");
                EXPECT_EQ(hostCalls, expected) << "the host asked twice";
                EXPECT_EQ(effectsStarted("Sounds/next.mp3"), aloneNext);
            }
            // The back key of the burst was the player's: the scene that came
            // asks its question.
            EXPECT_EQ(dialogsOpened(), burst == Burst::NextThenBack ? 1 : 0);
            if (burst == Burst::NextThenBack) {
                ASSERT_EQ(dialogsOnScreen().size(), 1u);
            }
            expectAnswers();
        }
    }
    EXPECT_GT(nextButtonScenes, 0);
}

TEST_F(SceneChangeTest, ASecondRequestIsIgnoredWhicheverWayItComes) {
    // The next button, YES to the start-over question (home button or back
    // key) and the rescue net's NO all end in the one change of scene.
    struct Case {
        const char* ways;
        std::function<void(ExtensionScene*)> first;
        std::function<void(ExtensionScene*)> second;
        std::string arrives;
        int nextSounds;
        int interstitials;
    };
    auto next = [](ExtensionScene* scene) {
        scene->onNextClick(scene->getNextButton(), engine::ui::TouchEventType::Ended);
    };
    auto yes = [](ExtensionScene* scene) {
        scene->onPositiveClick(reinterpret_cast<void*>(static_cast<intptr_t>(DialogHome)));
    };
    auto netNo = [](ExtensionScene* scene) {
        // The replay question's NO is the next handler under another button.
        scene->onNextClick(nullptr, engine::ui::TouchEventType::Ended);
    };
    const std::string afterNet = nextSceneName("DropScene");
    const Case cases[] = {
        {"next, then YES", next, yes, afterNet, 1, 0},
        {"YES, then next", yes, next, "HomeScene", 0, 1},
        {"YES twice", yes, yes, "HomeScene", 0, 1},
        {"NO of the net, then next", netNo, next, afterNet, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ways);
        restart();
        auto* scene = DropScene::create();
        show(scene);
        wait(0.5f);
        clearRecords();
        c.first(scene);
        c.second(scene);
        wait(0.5f);
        EXPECT_EQ(scenes, std::vector<std::string>{c.arrives});
        EXPECT_EQ(ExtensionScene::getLiveCount(), 1);
        EXPECT_EQ(effectsStarted("Sounds/next.mp3"), c.nextSounds);
        int interstitials = 0;
        for (const std::string& call : hostCalls)
            interstitials += call.rfind("requestInterstitialAds", 0) == 0;
        EXPECT_EQ(interstitials, c.interstitials);
    }
}

TEST_F(SceneChangeTest, TheFireLoopOfTheSceneThatArrivesStaysOn) {
    // Two presses of the driving game's next in one frame once built two
    // firefighting scenes; the second one's end stopped the loop they share.
    restart();
    auto* scene = DriveScene::create();
    show(scene);
    wait(0.5f);
    scene->getNextButton()->setVisible(true);
    scene->getNextButton()->setTouchEnabled(true);
    press(scene->getNextButton());
    press(scene->getNextButton());
    wait(3.5f);
    ASSERT_NE(dynamic_cast<FireScene*>(running()), nullptr);
    EXPECT_TRUE(loopRegistered("Sounds/5.Fire.mp3"));
}

TEST_F(SceneChangeTest, NoQuestionOpensWhileTheSceneChanges) {
    restart();
    auto* scene = PuzzleScene::create();
    show(scene);
    engine::Director::getInstance()->replaceScene(
        engine::TransitionSlideInR::create(0.2f, PuzzleScene::create()));
    EXPECT_EQ(Dialog::create(engine::Size(650, 400), nullptr, 2), nullptr) << "pending";
    frame();
    ASSERT_TRUE(sliding());
    EXPECT_EQ(Dialog::create(engine::Size(650, 400), nullptr, 2), nullptr) << "sliding";
    wait(0.3f);
    EXPECT_NE(Dialog::create(engine::Size(650, 400), nullptr, 2), nullptr) << "arrived";
}

TEST_F(SceneChangeTest, AQuestionWhoseSceneLeavesGivesItsPauseBackAndTheSlideRuns) {
    // However the scene is replaced under an open question (here as a timer
    // of the game would, past the input rules), no pause outlives it.
    restart();
    auto* scene = PuzzleScene::create();
    show(scene);
    backKey();
    ASSERT_EQ(dialogsOnScreen().size(), 1u);
    ASSERT_TRUE(engine::Director::getInstance()->isPaused());
    engine::Director::getInstance()->replaceScene(
        engine::TransitionSlideInR::create(0.2f, DriveScene::create()));
    frame();
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_FALSE(GameManager::getInstance()->getDialogIsShowing());
    EXPECT_EQ(GameManager::getInstance()->getPauseCount(), 0);
    wait(0.3f);
    ASSERT_NE(dynamic_cast<DriveScene*>(running()), nullptr) << "the slide came to its end";
    expectAnswers();
}

}  // namespace
}  // namespace game::testing
