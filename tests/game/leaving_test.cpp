// However a player leaves an action scene (next, home and YES, the back key
// and YES), every loop sound the scene started stops at that moment, not
// when the slide to the next scene is over.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ActionSceneTest.h"
#include "engine/ui/Button.h"
#include "scenes/DriveScene.h"
#include "scenes/DropScene.h"
#include "scenes/FireScene.h"

namespace game::testing {
namespace {

class LeavingTest : public ActionSceneTest {};

enum class Way { Next, HomeYes, BackYes };

struct SceneCase {
    const char* name;
    std::function<ExtensionScene*()> create;
    float settle;  // seconds before leaving
    std::vector<std::string> loops;
};

TEST_F(LeavingTest, EveryLoopStopsTheMomentTheSceneIsLeft) {
    const SceneCase scenes[] = {
        {"drive", [] { return DriveScene::create(); }, 1.0f, {"Sounds/11.driving.mp3"}},
        // In the room, its crackle on.
        {"fire", [] { return FireScene::create(); }, 3.0f, {"Sounds/5.Fire.mp3"}},
        // The siren would stop by itself after 1 s.
        {"drop", [] { return DropScene::create(); }, 0.5f, {"Sounds/17.Ambulance.mp3"}},
    };
    for (const SceneCase& c : scenes) {
        for (Way way : {Way::Next, Way::HomeYes, Way::BackYes}) {
            SCOPED_TRACE(::testing::Message() << c.name << " way " << static_cast<int>(way));
            launch();
            ExtensionScene* scene = c.create();
            show(scene);
            wait(c.settle);
            for (const std::string& loop : c.loops)
                ASSERT_TRUE(loopRegistered(loop)) << loop;
            audioEvents.clear();
            dialogs.clear();

            if (way == Way::Next) {
                // The goal is not what is under test here.
                scene->getNextButton()->setVisible(true);
                scene->getNextButton()->setTouchEnabled(true);
                tap(centre(scene->getNextButton()));
                EXPECT_EQ(running(), scene);
            } else {
                leaveByYes(way == Way::HomeYes ? Leave::HomeYes : Leave::BackYes, scene);
                EXPECT_TRUE(sliding());
            }
            // The next button acts on the spot; YES's answer has started the
            // slide in its own frame.
            for (const std::string& loop : c.loops) {
                EXPECT_FALSE(loopRegistered(loop)) << loop;
                std::vector<std::string> events = eventsFor(loop);
                EXPECT_FALSE(events.empty()) << loop;
                if (!events.empty()) {
                    EXPECT_EQ(events.back(), "stopped loop") << loop;
                }
            }
            wait(0.3f);
            EXPECT_NE(running(), scene);
            for (const std::string& loop : c.loops) {
                int stops = 0;
                for (const std::string& e : eventsFor(loop))
                    stops += e == "stopped loop";
                EXPECT_EQ(stops, 1) << loop << ": stopped again when the slide ended";
            }

            delete engine::Application::getInstance();
            engine::Director::destroyInstance();
            MySoundUtil::destroyInstance();
        }
    }
}

}  // namespace
}  // namespace game::testing
