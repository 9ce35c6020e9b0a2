// The vehicle choice: the scroll hint that taps wait for, one choice per
// visit that grows in the middle of the page, the tap-or-swipe judgement of
// a touch on a vehicle, and the slide to the puzzle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChoiceSceneTest.h"
#include "engine/director/Transition.h"
#include "engine/ui/Button.h"
#include "scenes/CarChooseScene.h"
#include "ui/PageViewET.h"
#include "utils/Utils.h"

namespace game::testing {
namespace {

using engine::Point;

class VehicleChoiceTest : public ChoiceSceneTest {
  protected:
    // The scene with its hint over: the first page in place, taps taken.
    CarChooseScene* startVehicles(bool waitForTheHint = true) {
        CarChooseScene* scene = start(&CarChooseScene::create);
        EXPECT_NE(scene, nullptr);
        if (scene && waitForTheHint)
            wait(1.25f);
        return scene;
    }
    static engine::ui::Widget* car(int number) {
        return find<engine::ui::Widget>("car_" + std::to_string(number));
    }
    static float offset(CarChooseScene* scene) {
        return scene->getPageView()->getInnerContainerPosition().x;
    }
    // Simulated time on a whole millisecond, so that a wait of n.5 ms reads
    // as n on the game's millisecond clock.
    static void alignClock() {
        engine::Clock& clock = engine::Clock::getInstance();
        clock.useSimulatedTime((clock.getTimeOfDayMicros() / 1000 + 1) * 1000);
    }
};

TEST_F(VehicleChoiceTest, TheHintGlidesToTheFirstPageAndTapsWaitForIt) {
    CarChooseScene* scene = startVehicles(false);
    EXPECT_EQ(scene->getPageView()->getCurrentPageIndex(), 1);
    EXPECT_TRUE(scene->isPageBusy());
    EXPECT_FALSE(scene->getNextButton()->isVisible() || scene->getNextButton()->isTouchEnabled());
    // A tap and a jiggle on the vehicles shown: nothing, not even a mark.
    Point onFour = centre(car(4));
    tap(onFour);
    down(onFour);
    move(onFour + Point(3, 0));
    frame();
    frame();
    up(onFour + Point(3, 0));
    EXPECT_FALSE(scene->isTouchMoved());
    EXPECT_TRUE(writes.empty());

    wait(0.2f);
    float gliding = offset(scene);
    EXPECT_LT(gliding, 0.0f);
    EXPECT_GT(gliding, -scene->getPageView()->getContentSize().width);
    wait(0.9f);
    EXPECT_TRUE(scene->isPageBusy());
    wait(0.15f);
    EXPECT_FALSE(scene->isPageBusy());
    EXPECT_EQ(scene->getPageView()->getCurrentPageIndex(), 0);
    EXPECT_EQ(offset(scene), 0.0f);
    EXPECT_TRUE(writes.empty());
}

TEST_F(VehicleChoiceTest, ATapChoosesOneVehicleWhichGrowsInTheMiddleOfThePage) {
    CarChooseScene* scene = startVehicles();
    engine::ui::Widget* two = car(2);
    Point place = two->getPosition();
    tap(centre(two));
    EXPECT_EQ(writes, std::vector<std::string>{"car=1"});
    EXPECT_EQ(effectsStarted("Sounds/4.magnifier.mp3"), 1);
    EXPECT_FALSE(two->isVisible() || two->isTouchEnabled());
    engine::Node* large = find("largeCar");
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->getParent(), two->getParent());
    EXPECT_NE(pictureOf(large).find("car_choose/large_car_2.png"), std::string::npos);
    EXPECT_EQ(large->getLocalZOrder(), CarChooseScene::kLargeCarZ);
    EXPECT_EQ(large->getScale(), 0.5f);
    frame();
    EXPECT_NE(large->getPosition(), place);

    wait(0.45f);
    EXPECT_FALSE(scene->getNextButton()->isVisible()) << "shown before the picture had grown";
    wait(0.1f);
    EXPECT_EQ(large->getPosition(), Point(513.5f, 301));
    EXPECT_EQ(large->getScale(), 1.0f);
    EXPECT_TRUE(shownAndTouchable(scene->getNextButton()));

    // One vehicle per visit.
    tap(centre(car(1)));
    tap(centre(car(3)));
    EXPECT_EQ(writes, std::vector<std::string>{"car=1"});
    EXPECT_EQ(effectsStarted("Sounds/4.magnifier.mp3"), 1);
    EXPECT_TRUE(car(1)->isVisible());
}

TEST_F(VehicleChoiceTest, VehicleFiveWaitsOnTheSecondPage) {
    CarChooseScene* scene = startVehicles();
    // A swipe over the empty floor below the vehicles.
    drag(Point(900, 100), Point(300, 100), 20);
    wait(0.5f);
    ASSERT_EQ(scene->getPageView()->getCurrentPageIndex(), 1);
    tap(centre(car(5)));
    EXPECT_EQ(gameData.car, 4);
    EXPECT_NE(pictureOf(find("largeCar")).find("large_car_5.png"), std::string::npos);
}

// A touch that stays on its vehicle: a still one is a tap however long; one
// that moved is a tap only after more than 30 ms. Released off the button
// (cancelled) it is judged the same.
TEST_F(VehicleChoiceTest, AMovedTouchOnItsVehicleChoosesAfterMoreThanThirtyMilliseconds) {
    struct Case {
        const char* name;
        Point step;  // the one move; (0, 0) for none
        double millis;
        bool chooses;
    } cases[] = {
        {"still, at once", {0, 0}, 0.5, true},
        {"moved, 30 ms", {3, 2}, 30.5, false},
        {"moved, 31 ms", {3, 2}, 31.5, true},
        {"moved off the button, 30 ms", {0, 150}, 30.5, false},
        {"moved off the button, 31 ms", {0, 150}, 31.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarChooseScene* scene = startVehicles();
        writes.clear();
        Point at = centre(car(1));
        alignClock();
        down(at);
        if (c.step != Point(0, 0))
            move(at + c.step);
        engine::Clock::getInstance().advance(c.millis / 1000.0);
        up(at + c.step);
        EXPECT_EQ(writes,
                  c.chooses ? std::vector<std::string>{"car=0"} : std::vector<std::string>{});
        EXPECT_FALSE(scene->isTouchMoved());
        quitGame();
    }
}

// A release off the button is judged as a tap; a touch the system took over
// is none, however long it lasted.
TEST_F(VehicleChoiceTest, AVehicleWhoseTouchTheSystemCancelsIsNotChosen) {
    startVehicles();
    writes.clear();
    Point at = centre(car(1));
    alignClock();
    down(at);
    engine::Clock::getInstance().advance(0.5);
    cancel(at);
    wait(0.5f);
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(find("largeCar"), nullptr);
    tap(at);
    EXPECT_EQ(writes, std::vector<std::string>{"car=0"});
}

// The time a touch lasted is the distance between two readings of the
// 32-bit millisecond clock, whichever way round: across its wrap, a moved
// touch of 41 ms is a tap and one of 20 ms is not; a touch that began in
// the hint, whose start was never read, is judged from the reading before
// (none: 0) and chooses even where the clock reads negative.
TEST_F(VehicleChoiceTest, ATouchIsTimedAcrossTheClocksWrap) {
    constexpr int64_t kWrap = int64_t{1} << 32;
    struct Case {
        const char* name;
        int64_t startReading;  // the clock's millisecond reading as the scene starts
        bool beginsInTheHint;
        double millis;  // from the touch's start (or the hint's end) to its release
        bool chooses;
    } cases[] = {
        {"41 ms across the wrap", kWrap - 1'260, false, 41.5, true},
        {"20 ms across the wrap", kWrap - 1'260, false, 20.5, false},
        {"begun in the hint, clock past 2^31", (kWrap >> 1) + 5'000, true, 10.5, true},
        {"begun in the hint, clock below 2^31", 5'000, true, 10.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Clock::getInstance().useSimulatedTime((kWrap * 365 + c.startReading) * 1000);
        CarChooseScene* scene = startVehicles(false);
        writes.clear();
        Point at;
        if (c.beginsInTheHint) {
            // The first page all but in place, taps still waited for.
            wait(1.15f);
            ASSERT_TRUE(scene->isPageBusy());
            at = centre(car(1));
            down(at);
            wait(0.1f);
            ASSERT_FALSE(scene->isPageBusy());
        } else {
            wait(1.25f);
            // Read 1 ms before the wrap.
            engine::Clock& clock = engine::Clock::getInstance();
            clock.useSimulatedTime((clock.getTimeOfDayMicros() / 1000 / kWrap + 1) * kWrap * 1000 -
                                   1'000);
            at = centre(car(1));
            down(at);
        }
        move(at + Point(3, 2));
        engine::Clock::getInstance().advance(c.millis / 1000.0);
        up(at + Point(3, 2));
        EXPECT_EQ(writes,
                  c.chooses ? std::vector<std::string>{"car=0"} : std::vector<std::string>{});
        quitGame();
    }
}

// A swipe that the pages take over is a look at the other page, whether it
// turns the page or springs back, and leaves every vehicle to be chosen.
TEST_F(VehicleChoiceTest, ASwipeThatStartsOnAVehicleDoesNotChooseIt) {
    struct Case {
        const char* name;
        Point by;
        long page;
    } cases[] = {
        {"to the second page", {-600, 0}, 1},
        {"sprung back", {-120, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarChooseScene* scene = startVehicles();
        writes.clear();
        Point at = centre(car(2));
        drag(at, at + c.by, 20);
        wait(0.5f);
        EXPECT_EQ(scene->getPageView()->getCurrentPageIndex(), c.page);
        EXPECT_TRUE(writes.empty());
        EXPECT_EQ(find("largeCar"), nullptr);
        EXPECT_FALSE(scene->isTouchMoved());
        // And back, starting on a vehicle of the second page.
        if (c.page == 1) {
            Point five = centre(car(5));
            drag(five, five + Point(600, 0), 20);
            wait(0.5f);
            EXPECT_EQ(scene->getPageView()->getCurrentPageIndex(), 0);
            EXPECT_TRUE(writes.empty());
        }
        tap(centre(car(2)));
        EXPECT_EQ(writes, std::vector<std::string>{"car=1"});
        quitGame();
    }
}

TEST_F(VehicleChoiceTest, NextSlidesThePuzzleIn) {
    CarChooseScene* scene = startVehicles();
    tap(centre(car(3)));
    wait(0.6f);
    tap(centre(scene->getNextButton()));
    EXPECT_EQ(effectsStarted("Sounds/next.mp3"), 1);
    frame();
    EXPECT_NE(dynamic_cast<engine::TransitionSlideInR*>(running()), nullptr);
    wait(0.25f);
    EXPECT_EQ(runningName(), nextSceneName("CarChooseScene"));
}

}  // namespace
}  // namespace game::testing
