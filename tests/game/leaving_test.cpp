// However a player leaves a scene that plays loop sounds (its next button or
// timed hand-over, home and YES, the back key and YES, the quit question's
// YES), and however else a scene goes (a slide away begun by other code, the
// scene freed while it still runs), every loop the scene started and has not
// stopped stops at that moment, once, in the order the scene started them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ActionSceneTest.h"
#include "engine/director/Transition.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "scenes/DriveScene.h"
#include "scenes/DropScene.h"
#include "scenes/FireScene.h"
#include "scenes/HomeScene.h"

namespace game::testing {
namespace {

class LeavingTest : public ActionSceneTest {
  protected:
    void SetUp() override {
        ActionSceneTest::SetUp();
        for (const char* sound : {"Sounds/6.alarm-1.wav", "Sounds/TruckDriving1.wav"})
            writeWav(package / sound, 2205);
    }
};

// A scene no part of the game would slide to by itself.
class ElsewhereScene : public engine::Scene {
  public:
    static ElsewhereScene* create() {
        auto* scene = new ElsewhereScene();
        return engine::autoreleased(scene, scene->init());
    }
};

enum class Way { Next, HomeYes, BackYes, Quit, SlidAway, Freed };
const char* nameOf(Way way) {
    switch (way) {
        case Way::Next:
            return "next";
        case Way::HomeYes:
            return "home and YES";
        case Way::BackYes:
            return "back and YES";
        case Way::Quit:
            return "quit";
        case Way::SlidAway:
            return "slid away";
        case Way::Freed:
            return "freed";
    }
    return "?";
}

struct SceneCase {
    const char* name;
    std::function<ExtensionScene*()> create;
    // Brings the scene to where its loops play; returns what the next button
    // stands for here (false: the scene leaves by its own timer).
    std::function<bool(ExtensionScene*)> settle;
    // The loops then playing, in the order the scene started them.
    std::vector<std::string> loops;
    std::vector<Way> ways;
};

TEST_F(LeavingTest, EveryLoopStopsOnceTheMomentTheSceneGoes) {
    const std::vector<Way> chain = {Way::Next, Way::HomeYes, Way::BackYes, Way::SlidAway,
                                    Way::Freed};
    const SceneCase scenes[] = {
        // The cut-scene, its alarm and engine both on; it leaves by its timer.
        {"home",
         [] { return HomeScene::create(NewsBlastModeLaunch); },
         [](ExtensionScene* scene) {
             tap(scene->getUILayer()->getChildByName("playButton"));
             wait(0.5f);
             return false;
         },
         {"Sounds/6.alarm-1.mp3", "Sounds/TruckDriving1.mp3"},
         {Way::Next, Way::Quit, Way::SlidAway, Way::Freed}},
        {"drive",
         [] { return DriveScene::create(); },
         [](ExtensionScene*) {
             wait(1.0f);
             return true;
         },
         {"Sounds/11.driving.mp3"},
         chain},
        // In the room, the crackle on and the hose spraying.
        {"fire",
         [] { return FireScene::create(); },
         [](ExtensionScene* scene) {
             wait(3.0f);
             // A second finger: the taps that leave come from the first.
             dispatcher()->dispatchTouchBegan(2, centre(static_cast<FireScene*>(scene)->getHose()));
             frame();
             return true;
         },
         {"Sounds/5.Fire.mp3", "Sounds/15.water pipe.mp3"},
         chain},
        // The siren would stop by itself after 1 s.
        {"drop",
         [] { return DropScene::create(); },
         [](ExtensionScene*) {
             wait(0.5f);
             return true;
         },
         {"Sounds/17.Ambulance.mp3"},
         chain},
    };
    for (const SceneCase& c : scenes) {
        for (Way way : c.ways) {
            SCOPED_TRACE(::testing::Message() << c.name << ", " << nameOf(way));
            launch();
            ExtensionScene* scene = c.create();
            show(scene);
            const bool hasNextButton = c.settle(scene);
            for (const std::string& loop : c.loops)
                ASSERT_TRUE(loopRegistered(loop)) << loop;
            ASSERT_EQ(scene->getLoopSounds(), c.loops);
            audioEvents.clear();
            dialogs.clear();

            // What plays as the scene goes: a loop the scene stopped itself
            // on the way (the cut-scene's engine at the crash, a spray as
            // the question opens) is not the frame's to stop.
            std::vector<std::string> playing = c.loops;
            auto untilLeaving = [&] {
                for (int i = 0; i < 600 && !scene->isLeaving(); ++i) {
                    playing = scene->getLoopSounds();
                    audioEvents.clear();
                    frame();
                }
            };
            auto answerYes = [&] {
                ASSERT_EQ(dialogsOnScreen().size(), 1u);
                tap(centre(buttonsOf(dialogsOnScreen()[0])[0]));
            };
            bool freed = false;
            switch (way) {
                case Way::Next:
                    if (hasNextButton) {
                        // The goal is not what is under test here.
                        scene->getNextButton()->setVisible(true);
                        scene->getNextButton()->setTouchEnabled(true);
                        tap(centre(scene->getNextButton()));
                    } else {
                        untilLeaving();
                    }
                    break;
                case Way::HomeYes:
                    tap(centre(scene->getHomeButton()));
                    answerYes();
                    untilLeaving();
                    break;
                case Way::BackYes:
                    backKey();
                    answerYes();
                    untilLeaving();
                    break;
                case Way::Quit:
                    backKey();
                    answerYes();
                    for (int i = 0; i < 60 && !answered(); ++i) {
                        playing = scene->getLoopSounds();
                        audioEvents.clear();
                        frame();
                    }
                    ASSERT_TRUE(answered());
                    break;
                case Way::SlidAway:
                    engine::Director::getInstance()->replaceScene(
                        engine::TransitionSlideInR::create(0.2f, ElsewhereScene::create()));
                    frame();
                    break;
                case Way::Freed:
                    delete engine::Application::getInstance();
                    engine::Director::destroyInstance();
                    freed = true;
                    break;
            }
            // Of this scene's loops: the next scene has its own.
            auto stops = [&] {
                std::vector<std::string> stopped;
                for (const std::string& event : audioEvents) {
                    if (!event.starts_with("stopped loop "))
                        continue;
                    std::string loop = event.substr(std::string("stopped loop ").size());
                    if (std::find(c.loops.begin(), c.loops.end(), loop) != c.loops.end())
                        stopped.push_back(loop);
                }
                return stopped;
            };
            // At that moment, in the order they started.
            EXPECT_EQ(stops(), playing);
            for (const std::string& loop : c.loops)
                EXPECT_FALSE(loopRegistered(loop)) << loop;
            if (!freed) {
                EXPECT_TRUE(scene->getLoopSounds().empty());
                // Once: not again as the slide ends, nor as the scene is freed
                // (a quit game's scene goes with the host).
                wait(0.5f);
                if (way != Way::Quit) {
                    EXPECT_NE(running(), scene);
                }
                delete engine::Application::getInstance();
                engine::Director::destroyInstance();
                EXPECT_EQ(stops(), playing);
            }
            MySoundUtil::destroyInstance();
        }
    }
}

// A loop the scene stops itself is its own affair: it is not stopped again.
TEST_F(LeavingTest, ALoopStoppedEarlyIsNotStoppedAgain) {
    DropScene* scene = start<DropScene>();
    wait(1.2f);
    EXPECT_TRUE(scene->getLoopSounds().empty());
    audioEvents.clear();
    scene->getNextButton()->setVisible(true);
    scene->getNextButton()->setTouchEnabled(true);
    tap(centre(scene->getNextButton()));
    EXPECT_TRUE(eventsFor("Sounds/17.Ambulance.mp3").empty());
}

}  // namespace
}  // namespace game::testing
