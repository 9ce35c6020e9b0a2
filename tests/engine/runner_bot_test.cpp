// The runner's side of a bot, in process with a bot of the test's own: what
// the bot gives is delivered as a script's input would be (touches, the back
// key, the app's life cycle), the bot is asked for faults after every input
// and every frame, a fault fails the run right there, and a bot without a
// goal is done when its time is up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Report.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/host/player/ScriptRunner.h"
#include "engine/host/sdl/SdlHost.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"

// The host's hook for a program's application; these tests register their own.
extern "C" void brasslo_create_application(void) {}

namespace {

using Kind = engine::ScriptCommand::Kind;

// An empty scene that notes what reaches the game.
class NotingApp : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override {
        engine::Scene* scene = engine::Scene::create();
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](engine::KeyCode, engine::Event*) { heard.push_back("back"); };
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            heard.push_back("down");
            return true;
        };
        touches->onTouchEnded = [this](engine::Touch*, engine::Event*) { heard.push_back("up"); };
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->addEventListenerWithSceneGraphPriority(keys, scene);
        dispatcher->addEventListenerWithSceneGraphPriority(touches, scene);
        engine::Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        heard.push_back("background");
        engine::Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        heard.push_back("foreground");
        engine::Director::getInstance()->startAnimation();
    }
    std::vector<std::string> heard;
};

// Gives the input of its list frame by frame; asked for faults, names one
// at its `faultAt`-th asking (from 1), if any.
class ListBot : public engine::ScriptBot {
  public:
    ListBot(std::vector<std::vector<engine::ScriptCommand>> frames, bool goal, int faultAt,
            std::vector<std::string>& asked)
        : frames_(std::move(frames)), goal_(goal), faultAt_(faultAt), asked_(asked) {}
    bool step(std::vector<engine::ScriptCommand>& inputs) override {
        if (next_ < frames_.size())
            inputs = frames_[next_];
        ++next_;
        stepped_ = inputs.size();
        return false;
    }
    std::string progress() const override { return "frame " + std::to_string(next_); }
    bool hasGoal() const override { return goal_; }
    std::string findFault() override {
        // After an input, or after the frame once the inputs are done.
        asked_.push_back(stepped_ > 0 ? "input" : "frame");
        if (stepped_ > 0)
            --stepped_;
        return static_cast<int>(asked_.size()) == faultAt_ ? "the sky fell" : "";
    }

  private:
    std::vector<std::vector<engine::ScriptCommand>> frames_;
    bool goal_;
    int faultAt_;
    std::vector<std::string>& asked_;
    size_t next_ = 0;
    size_t stepped_ = 0;
};

engine::ScriptCommand input(Kind kind) {
    engine::ScriptCommand command;
    command.kind = kind;
    return command;
}

engine::ScriptCommand touch(Kind kind) {
    engine::ScriptCommand command = input(kind);
    command.point = engine::ScriptPoint::design(engine::Point(100, 100));
    return command;
}

struct Played {
    int code = -1;
    std::vector<std::string> heard;  // by the game
    std::vector<std::string> asked;  // the bot, for faults
    std::vector<std::string> bot;    // the bot's reports: action, then fault or progress
    std::string error;               // the end's
    uint64_t frames = 0;
};

// Plays `bot NAME 0.1` (six frames) with that bot on a fresh host.
Played play(std::vector<std::vector<engine::ScriptCommand>> frames, bool goal, int faultAt = 0) {
    Played played;
    engine::Clock::getInstance().useSimulatedTime(engine::Clock::kDefaultSimulatedStart);
    int sink = engine::addReportSink(
        [&played](const std::string& event, const engine::ReportFields& fields) {
            if (event == "bot") {
                for (const auto& [name, value] : fields)
                    if (name != "name")
                        played.bot.push_back(value.toText());
            } else if (event == "end") {
                for (const auto& [name, value] : fields)
                    if (name == "error")
                        played.error = value.toText();
            }
        });
    auto* app = new NotingApp();
    {
        engine::SdlHost host;
        engine::HostSettings settings;
        settings.width = 400;
        settings.height = 300;
        settings.offscreen = true;
        EXPECT_TRUE(host.init(settings));
        EXPECT_TRUE(host.launch());
        engine::RunnerSettings runner;
        runner.scriptName = "test.txt";
        runner.startMicros = engine::Clock::getInstance().getTimeOfDayMicros();
        runner.bots = [&](const std::string&) {
            return std::make_unique<ListBot>(frames, goal, faultAt, played.asked);
        };
        engine::ScriptRunner player(host, runner);
        engine::ScriptCommand command = input(Kind::Bot);
        command.name = "list";
        command.seconds = 0.1;
        command.line = 1;
        played.code = player.run({command});
        played.frames = player.getFramesRun();
    }
    played.heard = app->heard;
    delete app;
    engine::removeReportSink(sink);
    return played;
}

TEST(RunnerBot, ItsKeysAndLifeCycleReachTheGameAndItIsAskedAfterEach) {
    Played run = play({{input(Kind::KeyBack)},
                       {input(Kind::Background)},
                       {},
                       {input(Kind::Foreground), touch(Kind::Down)},
                       {touch(Kind::Up)}},
                      false);
    EXPECT_EQ(run.code, 0) << run.error;
    EXPECT_EQ(run.heard,
              (std::vector<std::string>{"back", "background", "foreground", "down", "up"}));
    // Six frames, each after the inputs given before it.
    EXPECT_EQ(run.asked,
              (std::vector<std::string>{"input", "frame", "input", "frame", "frame", "input",
                                        "input", "frame", "input", "frame", "frame"}));
    EXPECT_EQ(run.bot, (std::vector<std::string>{"started", "done"})) << "no goal: done in time";
    EXPECT_EQ(run.frames, 6u);
}

TEST(RunnerBot, AFaultItNamesFailsTheRunThere) {
    // Its fourth asking: after the frame that followed the down.
    Played run = play({{input(Kind::KeyBack)}, {touch(Kind::Down)}, {touch(Kind::Up)}}, false, 4);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.error,
              "test.txt:1: at t=0.033: the bot found a fault: the sky fell: bot list 0.1");
    EXPECT_EQ(run.bot, (std::vector<std::string>{"started", "failed", "the sky fell"}));
    EXPECT_EQ(run.frames, 2u);
    // The game is left as the fault found it: the finger stays down.
    EXPECT_EQ(run.heard, (std::vector<std::string>{"back", "down"}));
}

TEST(RunnerBot, ABotWithAGoalFailsWhenItsTimeIsUp) {
    Played run = play({}, true);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.bot, (std::vector<std::string>{"started", "failed", "frame 6"}));
}

TEST(RunnerBot, ABotMayNotGiveWhatIsNoInput) {
    engine::ScriptCommand wait = input(Kind::Wait);
    wait.seconds = 1;
    Played run = play({{wait}}, false);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.error.find("a bot gives only touches, the back key, background and "
                             "foreground, not 'wait 1'"),
              std::string::npos)
        << run.error;
}

}  // namespace
