// Start-up as the host drives it: the creation hook, the launch-finished
// handler with its screen adaptation, the first scene, and the trips to the
// background and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "GameTest.h"
#include "ReportCapture.h"
#include "app/ApplicationHook.h"
#include "app/LaunchDelegate.h"
#include "engine/base/Random.h"
#include "jni/HostPlatform.h"
#include "scenes/LoadingScene.h"
#include "utils/Utils.h"

namespace game::testing {
namespace {

// The reusable delegate with the game's design size, HD allowed or not.
class TestDelegate : public LaunchDelegate {
  public:
    explicit TestDelegate(bool supportHD) : supportHD_(supportHD) {}
    engine::Size getDesignSize() override { return engine::Size(1027.0f, 768.0f); }
    bool isSupportHD() override { return supportHD_; }
    // Takes the globals as text at the moment of the call. Comparing that text with the globals
    // after the launch shows whether anything was still changed once onStart had run.
    void onStart() override {
        ++starts;
        globalsAtStart = describeScreenGlobals();
    }

    int starts = 0;
    std::string globalsAtStart;

  private:
    bool supportHD_;
};

using StartupTest = GameTest;

// One screen and what the adaptation must make of it. `width` and `height` are the frame given to
// the view; `fit` is the view's scale, `contentScale` the global of that name, and the last two
// pairs are the expected `screenSize` and blank area.
struct AdaptationCase {
    float width, height;
    float fit, contentScale;
    float visibleWidth, visibleHeight;
    float blankWidth, blankHeight;
};

// The smaller of the two ratios of frame to design size becomes the view's scale, the larger one
// the content scale. For 1920 x 1080 they are 1920 / 1027 = 1.8695 and 1080 / 768 = 1.40625, so
// the visible width is 1920 / 1.40625 = 1365.333. The blank area is the surplus on one side:
// (1365.333 - 1027) / 2 = 169.167.
TEST_F(StartupTest, AdaptsTheDesignAreaToEachScreen) {
    // Tolerances only for the digits printed in the table; the exact
    // dimension of the visible area is compared exactly.
    const AdaptationCase cases[] = {
        {1920, 1080, 1.40625f, 1.869523f, 1365.333f, 768, 169.167f, 0},
        {1280, 800, 1.041667f, 1.246349f, 1228.8f, 768, 100.9f, 0},
        {800, 480, 0.625f, 0.778968f, 1280, 768, 126.5f, 0},
        {2048, 1536, 1.994158f, 2.0f, 1027, 770.25f, 0, 1.125f},
        {1027, 768, 1, 1, 1027, 768, 0, 0},
        {2054, 1536, 2, 2, 1027, 768, 0, 0},
    };
    for (const AdaptationCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // The results live in globals, so each case starts from reset ones and cannot pass on the
        // values of the previous screen.
        resetGlobals();
        engine::RenderView* view = useScreen(c.width, c.height);
        // Switched on beforehand, so that finding it off afterwards proves the launch did it.
        view->setFrameStatisticsShown(true);
        TestDelegate delegate(false);
        EXPECT_TRUE(delegate.applicationDidFinishLaunching());

        EXPECT_NEAR(view->getScaleX(), c.fit, 5e-6f);
        EXPECT_NEAR(contentScale, c.contentScale, 5e-6f);
        EXPECT_NEAR(screenSize.width, c.visibleWidth, 5e-4f);
        EXPECT_NEAR(screenSize.height, c.visibleHeight, 5e-4f);
        // The axis with the smaller ratio keeps its design length and only the other one grows, so
        // one of the two must match without any rounding.
        EXPECT_TRUE(screenSize.width == 1027.0f || screenSize.height == 768.0f);
        EXPECT_NEAR(blankArea_width, c.blankWidth, 5e-4f);
        EXPECT_NEAR(blankArea_height, c.blankHeight, 5e-4f);
        EXPECT_EQ(design_size, engine::Size(1027, 768));
        EXPECT_EQ(resourceType, 0);

        // The view's design resolution is the enlarged visible area, not the 1027 x 768 the
        // delegate asked for.
        EXPECT_EQ(view->getDesignResolutionSize(), screenSize);
        EXPECT_FALSE(view->isFrameStatisticsShown());
        EXPECT_DOUBLE_EQ(engine::Director::getInstance()->getAnimationInterval(), 1.0 / 60.0);
        // onStart comes last, once, with every global already in place.
        EXPECT_EQ(delegate.starts, 1);
        EXPECT_EQ(delegate.globalsAtStart, describeScreenGlobals());
    }
}

// Three conditions must hold together: the platform is IPad, the delegate allows HD, and at least
// one side of the screen is above 2000. Each refused case breaks just one of them, so a failure
// points at the condition that was lost.
TEST_F(StartupTest, HdResourcesOnlyForLargeIPadScreensWhenAllowed) {
    struct Case {
        const char* what;
        engine::Platform platform;
        bool supportHD;
        float width, height;
        int resourceType;
    };
    const Case cases[] = {
        {"large iPad", engine::Platform::IPad, true, 2048, 1536, 1},
        {"width just over 2000", engine::Platform::IPad, true, 2001, 1200, 1},
        {"height just over 2000", engine::Platform::IPad, true, 1200, 2001, 1},
        {"exactly 2000 is not HD", engine::Platform::IPad, true, 2000, 2000, 0},
        {"not an iPad", engine::Platform::Linux, true, 2001, 1200, 0},
        {"Android never", engine::Platform::Android, true, 2560, 1600, 0},
        {"HD refused", engine::Platform::IPad, false, 2048, 1536, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetGlobals();
        engine::Application::setTargetPlatformOverride(c.platform);
        useScreen(c.width, c.height);
        TestDelegate delegate(c.supportHD);
        delegate.applicationDidFinishLaunching();
        EXPECT_EQ(resourceType, c.resourceType);
    }

    // With HD the target is the doubled design area.
    resetGlobals();
    // The target is now 2054 x 1536, so the ratios are 2048 / 2054 = 0.99708 and 1. The larger
    // gives a content scale of 1. The smaller gives a visible height of 1536 / 0.99708 = 1540.5,
    // which leaves (1540.5 - 1536) / 2 = 2.25 blank.
    engine::Application::setTargetPlatformOverride(engine::Platform::IPad);
    useScreen(2048, 1536);
    TestDelegate delegate(true);
    delegate.applicationDidFinishLaunching();
    EXPECT_FLOAT_EQ(contentScale, 1.0f);
    EXPECT_FLOAT_EQ(screenSize.width, 2054.0f);
    EXPECT_NEAR(screenSize.height, 1540.5f, 1e-3f);
    EXPECT_FLOAT_EQ(blankArea_width, 0.0f);
    EXPECT_NEAR(blankArea_height, 2.25f, 1e-3f);
}

TEST_F(StartupTest, WithoutAViewOneIsMadeAndAViewWithoutAreaFallsBack) {
    {
        // No useScreen call comes first here, so the launch finds no view and has to make one
        // itself.
        TestDelegate delegate(false);
        delegate.applicationDidFinishLaunching();
        engine::RenderView* view = engine::Director::getInstance()->getRenderView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getName(), "My Game");
        EXPECT_EQ(screenSize, engine::Size(1027, 768));
    }
    {
        resetGlobals();
        LogCapture log;
        // A frame of 0 x 0 would give ratios of zero and then a division by zero. The design size
        // and a scale of 1 stand in for them, the log says so once, and the start still goes on to
        // onStart.
        useScreen(0, 0);
        TestDelegate delegate(false);
        delegate.applicationDidFinishLaunching();
        EXPECT_EQ(screenSize, engine::Size(1027, 768));
        EXPECT_FLOAT_EQ(contentScale, 1.0f);
        EXPECT_EQ(log.count("the view has no area"), 1);
        EXPECT_EQ(delegate.starts, 1);
    }
}

// Drives the game's own delegate the way the host does: hook, then launch.
class GameStartTest : public GameTest {
  protected:
    // The screen is set before the hook and the handler, because the adaptation reads the view
    // during the launch. A failing ASSERT leaves only this helper, not the test that called it.
    void launch(float width, float height) {
        useScreen(width, height);
        brassloCreateApplication(nullptr, nullptr);
        ASSERT_NE(engine::Application::getInstance(), nullptr);
        EXPECT_TRUE(engine::Application::getInstance()->applicationDidFinishLaunching());
    }
    // The sink's callback holds `this`, so it is removed before the fixture goes away, and before
    // the deletion below could report anything to it. Deleting the application is harmless when a
    // test made none.
    void TearDown() override {
        engine::removeReportSink(sink_);
        delete engine::Application::getInstance();
        GameTest::TearDown();
    }
    // The host calls of the running test in the order they were reported, each as text. Tests
    // clear it when they want to leave out what start-up itself asked for.
    std::vector<std::string> hostCalls;
    static engine::Application& app() { return *engine::Application::getInstance(); }
    void SetUp() override {
        GameTest::SetUp();
        sink_ = engine::addReportSink(
            [this](const std::string& event, const engine::ReportFields& fields) {
                if (event == "host")
                    hostCalls.push_back(describeHostCall(fields));
            });
    }
    // The handle from addReportSink, kept because removal needs it.
    int sink_ = 0;
};

TEST_F(GameStartTest, StartsThroughTheHookIntoTheLoadingScene) {
    AndroidLogCapture androidLog;
    LogCapture log;
    launch(1920, 1080);

    EXPECT_EQ(androidLog.lines(),
              std::vector<std::string>{"3/main: creating the application delegate"});
    EXPECT_EQ(describeScreenGlobals(),
              "screenSize=1365.333x768 design_size=1027x768 resourceType=0 "
              "contentScale=1.869523 blankArea_width=169.1667 blankArea_height=0 "
              "closeAds=false");
    // The cast gives null for a scene of another type as well as for no scene at all, so one check
    // covers both.
    EXPECT_NE(dynamic_cast<LoadingScene*>(engine::Director::getInstance()->getRunningScene()),
              nullptr);
    // Both observers must be in place after the launch: the trips to the background and back reach
    // the manager through these two notifications.
    EXPECT_TRUE(engine::NotificationCenter::getInstance()->hasObserver(GameManager::getInstance(),
                                                                       "PauseNotify"));
    EXPECT_TRUE(engine::NotificationCenter::getInstance()->hasObserver(GameManager::getInstance(),
                                                                       "ResumeNotify"));

    // Seeded with the current time: time stands still here, so seeding again
    // with it must give the same draw.
    long first = Utils::lrand48();
    Utils::srand48(Utils::getCurrentTime());
    EXPECT_EQ(Utils::lrand48(), first);

    // The hook makes one delegate only.
    engine::Application* delegate = &app();
    // The second call still writes its log line, which makes two, but keeps the existing instance.
    // A host may therefore call the hook again without losing the running delegate.
    brassloCreateApplication(nullptr, nullptr);
    EXPECT_EQ(engine::Application::getInstance(), delegate);
    EXPECT_EQ(androidLog.lines().size(), 2u);
}

TEST_F(GameStartTest, StartUpSeedsWithTheClockUnlessTheRunnerGaveASeed) {
    // The first draws after start-up, with the clock starting at `start`.
    auto drawsAfterStart = [this](int64_t start) {
        // Everything from the previous start goes first, and the clock is set before the launch
        // because the seed is taken during it. Setting the time afterwards would leave the draws
        // unchanged.
        delete engine::Application::getInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance().clear();
        engine::Clock::getInstance().useSimulatedTime(start);
        launch(1027, 768);
        std::vector<long> draws;
        for (int i = 0; i < 8; ++i)
            draws.push_back(Utils::lrand48());
        return draws;
    };
    const int64_t morning = engine::Clock::kDefaultSimulatedStart;
    // Nine hours in microseconds, 32,400,000,000, which does not fit in 32 bits; the int64_t
    // factor makes the last multiplication a 64-bit one.
    const int64_t evening = morning + 9 * 3600 * int64_t{1'000'000};

    EXPECT_NE(drawsAfterStart(morning), drawsAfterStart(evening)) << "a device game differs";
    // The same clock gives the same eight draws, so the difference above comes from the time and
    // not from something else that varies between starts.
    EXPECT_EQ(drawsAfterStart(morning), drawsAfterStart(morning));

    // With a run seed the clock drops out: seed 5 gives equal draws for morning and evening, and
    // seed 6 gives others even at the same time of day.
    engine::Random::getInstance().setRunSeed(5);
    std::vector<long> five = drawsAfterStart(morning);
    engine::Random::getInstance().setRunSeed(5);
    EXPECT_EQ(drawsAfterStart(evening), five) << "the seed decides, not the clock";
    engine::Random::getInstance().setRunSeed(6);
    EXPECT_NE(drawsAfterStart(morning), five);
}

// The same iPad screen gives resource type 1 to a delegate that allows HD. Here it stays 0, so the
// content scale is measured against the plain design size: 1536 / 768 = 2.
TEST_F(GameStartTest, GameDelegateNeverUsesHd) {
    engine::Application::setTargetPlatformOverride(engine::Platform::IPad);
    launch(2048, 1536);
    EXPECT_EQ(resourceType, 0);
    EXPECT_FLOAT_EQ(contentScale, 2.0f);
}

TEST_F(GameStartTest, BackgroundPausesAndForegroundResumesWithOneInterstitial) {
    LogCapture log;
    AndroidLogCapture androidLog;
    launch(1280, 800);
    // Start-up may already have called the host and written to the log. Both are emptied so that
    // the counts below belong to the background trips alone.
    hostCalls.clear();
    androidLog.clear();
    engine::Director* director = engine::Director::getInstance();

    // "ResumeNotify" must reach the manager before the frame loop restarts.
    std::vector<bool> animatingAtResume;
    // Serves only as the identity under which the observer is registered and later removed.
    engine::Ref* listener = engine::Scene::create();
    engine::NotificationCenter::getInstance()->addObserver(
        listener, [&](engine::Ref*) { animatingAtResume.push_back(director->isAnimating()); },
        "ResumeNotify");

    app().applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_TRUE(director->isPaused());
    EXPECT_EQ(GameManager::getInstance()->getPauseCount(), 1);

    app().applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_FALSE(director->isPaused());
    // A single false entry says two things: the notification was posted once, and the director was
    // not yet animating when it arrived.
    EXPECT_EQ(animatingAtResume, std::vector<bool>{false});
    EXPECT_EQ(hostCalls, std::vector<std::string>{"requestInterstitialAds(0)"});
    // No host has registered its ad object here: the bridge says so.
    EXPECT_EQ(androidLog.lines(),
              std::vector<std::string>{"6/from jni: ZuAds::requestInterstitialAds() failed!"});

    // A second trip brings the total to two, so there is one request for each return to the
    // foreground.
    app().applicationDidEnterBackground();
    app().applicationWillEnterForeground();
    EXPECT_EQ(hostCalls.size(), 2u);

    // With ads closed the total stays at two, but the game must still resume: the flag holds back
    // the request, not the rest of the handler.
    closeAds = true;
    app().applicationDidEnterBackground();
    app().applicationWillEnterForeground();
    EXPECT_EQ(hostCalls.size(), 2u);
    EXPECT_TRUE(director->isAnimating());
    // The callback refers to local variables of this test, so it must not remain registered after
    // they are gone.
    engine::NotificationCenter::getInstance()->removeAllObservers(listener);
}

// SDL's activity calls SDL_main again in the same process once the first
// game has finished: the new game must not start with the old one's pause.
TEST_F(GameStartTest, AGameStartedAgainInTheProcessStartsUnpaused) {
    launch(1280, 800);
    // Leaves the first game with a pause count of 1, and no foreground call follows to take it
    // back.
    app().applicationDidEnterBackground();
    ASSERT_EQ(GameManager::getInstance()->getPauseCount(), 1);
    // The system ends the app in the background; the host deletes the delegate.
    delete engine::Application::getInstance();
    engine::Director::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();

    launch(1280, 800);
    EXPECT_EQ(GameManager::getInstance()->getPauseCount(), 0);
    // A dialog's pause and resume bring the game back to running.
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    // From a count of 0, one pause and one resume balance, so the director must end up running.
    center->postNotification("PauseNotify");
    center->postNotification("ResumeNotify");
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
}

TEST_F(GameStartTest, GameDataWritesAreReported) {
    // Captures only the "gameData" reports. Each assignment gives one line, in the order written,
    // so both writes to `car` appear rather than just the last value.
    engine::testing::ReportCapture writes({"gameData"});
    gameData.clothes = 7;
    gameData.car = 0;
    gameData.child = 2;
    gameData.car = 5;
    EXPECT_EQ(writes.lines(), (std::vector<std::string>{"clothes 7", "car 0", "child 2", "car 5"}));
    // The fields are objects that report writes, not plain integers. The addition goes through
    // their use as a number, the next line through `value()`.
    EXPECT_EQ(gameData.clothes + 0, 7);
    EXPECT_EQ(gameData.car.value(), 5);
    // The record is global, so it is set back for whatever runs next. These writes come after the
    // comparison and do not disturb it.
    gameData.clothes = 0;
    gameData.car = 0;
    gameData.child = 0;
}

}  // namespace
}  // namespace game::testing
