// The script's fingers as the runner plays them: each finger a touch of its
// own, a cancel a cancel, and no point past a float's numbers ever reaching
// the game, however the script is written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Report.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/host/player/ScriptRunner.h"
#include "engine/host/sdl/SdlHost.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"

namespace {

// An empty scene whose one listener takes every finger and notes each event
// with the touch's id and its point in window pixels.
class FingersApp : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override {
        engine::Scene* scene = engine::Scene::create();
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->setOneTouchAtATime(false);
        auto note = [this](const char* what, engine::Touch* touch) {
            const engine::Point at = touch->getLocationInView();
            char line[128];
            std::snprintf(line, sizeof line, "%s%d %g,%g", what, touch->getId(), at.x, at.y);
            heard.push_back(line);
            allFinite = allFinite && std::isfinite(at.x) && std::isfinite(at.y);
        };
        touches->onTouchBegan = [note](engine::Touch* t, engine::Event*) {
            note("began", t);
            return true;
        };
        touches->onTouchMoved = [note](engine::Touch* t, engine::Event*) { note("moved", t); };
        touches->onTouchEnded = [note](engine::Touch* t, engine::Event*) { note("ended", t); };
        touches->onTouchCancelled = [note](engine::Touch* t, engine::Event*) {
            note("cancelled", t);
        };
        engine::Director::getInstance()
            ->getEventDispatcher()
            ->addEventListenerWithSceneGraphPriority(touches, scene);
        engine::Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    std::vector<std::string> heard;
    bool allFinite = true;
};

struct Played {
    int code = -1;
    std::vector<std::string> heard;
    bool allFinite = false;
    std::string error;
};

Played play(const std::string& text) {
    Played played;
    engine::ScriptParseResult script = engine::parseScript(text, "fingers.txt");
    EXPECT_TRUE(script.ok()) << script.error;
    engine::Clock::getInstance().useSimulatedTime(engine::Clock::kDefaultSimulatedStart);
    int sink = engine::addReportSink(
        [&played](const std::string& event, const engine::ReportFields& fields) {
            for (const auto& [name, value] : fields)
                if (event == "end" && name == "error")
                    played.error = value.toText();
        });
    engine::setLogToStderr(false);
    auto* app = new FingersApp();
    {
        engine::SdlHost host;
        engine::HostSettings settings;
        settings.width = 400;
        settings.height = 300;
        settings.offscreen = true;
        EXPECT_TRUE(host.init(settings));
        EXPECT_TRUE(host.launch());
        engine::RunnerSettings runner;
        runner.scriptName = "fingers.txt";
        runner.startMicros = engine::Clock::getInstance().getTimeOfDayMicros();
        played.code = engine::ScriptRunner(host, runner).run(script.commands);
    }
    played.heard = app->heard;
    played.allFinite = app->allFinite;
    delete app;
    engine::setLogToStderr(true);
    engine::removeReportSink(sink);
    return played;
}

TEST(RunnerFingers, EachFingerIsItsOwnTouchAndACancelIsACancel) {
    Played run = play(
        "down 10 10\n"
        "down2 20 20\n"
        "move2 ~5 0\n"  // from the second finger's own last point
        "cancel2 25 20\n"
        "move ~1 1\n"
        "up 11 11\n"
        "cancel 1 1\n"  // nothing is down: nothing to cancel
        "down3 7 7\n"
        "up3 8 8\n");
    EXPECT_EQ(run.code, 0) << run.error;
    EXPECT_EQ(run.heard, (std::vector<std::string>{"began0 10,10", "began1 20,20", "moved1 25,20",
                                                   "cancelled1 25,20", "moved0 11,11",
                                                   "ended0 11,11", "began2 7,7", "ended2 8,8"}));
}

// The step between two points near the float's limits is past them: taken as
// it was, the drag's moves were infinite, then not numbers at all.
TEST(RunnerFingers, ADragBetweenTheFarthestPointsMovesOnNumbersAllTheWay) {
    Played run = play("drag -3.4e38 -3.4e38 3.4e38 3.4e38 0.1\n");
    EXPECT_EQ(run.code, 0) << run.error;
    EXPECT_TRUE(run.allFinite);
    ASSERT_EQ(run.heard.size(), 8u);  // down, six moves, up
    EXPECT_EQ(run.heard.front(), "began0 -3.4e+38,-3.4e+38");
    EXPECT_EQ(run.heard[6], "moved0 3.4e+38,3.4e+38");
    EXPECT_EQ(run.heard.back(), "ended0 3.4e+38,3.4e+38");
}

TEST(RunnerFingers, AStepPastAFloatsNumbersFailsTheRunThere) {
    Played run = play("down 3e38 0\nmove ~3e38 0\nup 0 0\n");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.error.find("fingers.txt:2: at t=0.000: the point lies past any screen's numbers"),
              std::string::npos)
        << run.error;
    EXPECT_EQ(run.heard, (std::vector<std::string>{"began0 3e+38,0"}));
}

}  // namespace
