// The draggable sprite inside a running scene, driven through the real touch
// dispatch: which move steps pick it up, what it reports to its owner, how it
// hands the touch to (or keeps it from) the strip below it, and its targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "SceneTest.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"
#include "sprites/DragSprite.h"

namespace game::testing {
namespace {

using engine::Point;
using engine::Rect;
using engine::ui::TouchEventType;

// The sprite's owner: records every report as text.
class Owner : public engine::Node {
  public:
    static Owner* create() {
        auto* owner = new Owner();
        owner->init();
        owner->autorelease();
        return owner;
    }
    // The enum value indexes names, so the event types must keep the order began, moved, ended,
    // cancelled, counted from 0. The report is stored before onReport runs. A test that drives
    // another sprite must point `sprite` at it first, or the sender check fails.
    void onTouch(engine::Ref* sender, TouchEventType type) {
        EXPECT_EQ(sender, sprite);
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        reports.push_back(names[static_cast<int>(type)]);
        if (onReport)
            onReport(type);
    }
    // data is the address given to addBumpRect, so tests tell targets apart by pointer. The
    // targets are locals of a test and must outlive the touches that may hit them.
    void onBump(engine::Ref* sender, void* data) {
        EXPECT_EQ(sender, sprite);
        bumps.push_back(static_cast<const Rect*>(data));
        if (onBumped)
            onBumped();
    }
    DragSprite* sprite = nullptr;
    std::vector<std::string> reports;
    std::vector<const Rect*> bumps;
    std::function<void(TouchEventType)> onReport;
    std::function<void()> onBumped;
};

class DragSpriteTest : public SceneTest {
  protected:
    // The sprite (100 x 100) lies in a holder at (300, 200), home at (50, 50),
    // so its box covers (300..400, 200..300) of the world; a strip listener
    // behind it takes every touch it is given, like the tool strip.
    void build(float width = 1027, float height = 768) {
        // A table runs one case after another: each starts on a fresh stage.
        engine::Director::destroyInstance();
        // This must come before the new nodes are created: clearing the pool later would release
        // the fresh owner and holder too.
        engine::AutoreleasePool::getInstance().clear();
        stripEvents.clear();
        engine::RenderView* view = useScreen(width, height);
        // The smaller ratio fits both sides, as ShowAll does. At 1920 x 1080 the ratios are 1.87
        // and 1.406, so fit is 1.406 and the design size becomes 1365.3 x 768; the default window
        // gives 1 and 1027 x 768.
        float fit = std::min(width / 1027.0f, height / 768.0f);
        view->setDesignResolutionSize(width / fit, height / fit, engine::ResolutionPolicy::ShowAll);
        scene = engine::Scene::create();
        owner = Owner::create();
        scene->addChild(owner);
        strip = engine::Node::create();
        scene->addChild(strip, 0);
        holder = engine::Node::create();
        holder->setPosition(300, 200);
        scene->addChild(holder, 1);
        sprite = DragSprite::create("UI/doctor/tool.png");
        sprite->setPosition(50, 50);
        sprite->setOriPosition(Point(50, 50));
        sprite->setOnTouchListener(owner, &Owner::onTouch);
        sprite->setOnBumpListener(owner, &Owner::onBump);
        holder->addChild(sprite);
        owner->sprite = sprite;

        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            stripEvents.push_back("began");
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch*, engine::Event*) {
            stripEvents.push_back("moved");
        };
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
            stripEvents.push_back("ended");
        };
        listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) {
            stripEvents.push_back("cancelled");
        };
        // The priority follows the drawing order: the strip has z 0 and the holder z 1, so the
        // sprite is offered a touch first and the strip gets it if the sprite does not swallow it.
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, strip);
        engine::Director::getInstance()->runWithScene(scene);
        frame();
    }

    // Moves by a step given in window pixels.
    void stepBy(float dx, float dy) {
        // finger is kept in design units, so a pixel step is divided by the view scale. One factor
        // serves both axes because ShowAll scales them alike: 2.3 pixels at scale 1.406 move the
        // finger by 1.64 units.
        float scale = engine::Director::getInstance()->getRenderView()->getScaleX();
        finger = finger + Point(dx / scale, dy / scale);
        move(finger);
    }
    void press(Point at = Point(350, 250)) {
        finger = at;
        down(finger);
    }
    void lift() { up(finger); }

    engine::Scene* scene = nullptr;
    Owner* owner = nullptr;
    engine::Node* strip = nullptr;
    engine::Node* holder = nullptr;
    DragSprite* sprite = nullptr;
    std::vector<std::string> stripEvents;
    Point finger;
};

TEST_F(DragSpriteTest, ASteepStepPicksItUpAndAFlatOneLeavesTheTouchToTheStrip) {
    struct Step {
        float dx, dy;
    };
    struct Case {
        const char* what;
        float width, height;  // the window
        std::vector<Step> steps;
        bool pickedUp;
    };
    // A step picks the sprite up when its height beats its width by more than 2 window pixels,
    // signs ignored. (0.5, 3) leads by 2.5 and does; (1.5, 3.5) leads by exactly 2 and does not.
    // Each step is judged alone: (1, 2) and (1, 2.9) lead by 1 and 1.9, though their sum would
    // lead by 2.9.
    const Case cases[] = {
        {"half a point across, three up", 1027, 768, {{0.5f, 3.0f}}, true},
        {"down counts like up", 1027, 768, {{0.5f, -3.0f}}, true},
        {"steeper by exactly the margin is not enough", 1027, 768, {{1.5f, 3.5f}}, false},
        {"flat", 1027, 768, {{6, 0}, {6, 0}, {6, 0}}, false},
        {"a diagonal", 1027, 768, {{4, 4}, {4, 5}}, false},
        {"sideways first, then steep", 1027, 768, {{5, 0}, {0.5f, 4}}, true},
        {"steep steps added up do not count", 1027, 768, {{1, 2}, {1, 2.9f}}, false},
        // The margin is in window pixels: 2.3 pixels are 1.6 design units on
        // a 1920 x 1080 window.
        {"large window, 2.3 pixels up", 1920, 1080, {{0, 2.3f}}, true},
        {"large window, 1.9 pixels up", 1920, 1080, {{0, 1.9f}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(c.width, c.height);
        press();
        for (const Step& step : c.steps)
            stepBy(step.dx, step.dy);
        EXPECT_EQ(sprite->isDragging(), c.pickedUp);
        EXPECT_EQ(sprite->getTouchListener()->isSwallowTouches(), c.pickedUp);
        if (c.pickedUp) {
            EXPECT_EQ(owner->reports.front(), "began");
            EXPECT_EQ(owner->reports.back(), "moved");
            // The sprite's position jumps to the finger itself in the step that picks it up. In
            // the first case the finger is at (350.5, 253), so the sprite stands at (50.5, 53) in
            // its holder.
            EXPECT_EQ(sprite->getPosition(), holder->convertToNodeSpace(finger));
            EXPECT_EQ(stripEvents.back(), "cancelled") << "the strip must stop scrolling";
        } else {
            EXPECT_TRUE(owner->reports.empty());
            EXPECT_EQ(sprite->getPosition(), Point(50, 50));
            EXPECT_EQ(stripEvents.back(), "moved");
        }
        // Lifting reports an end and puts the sprite home even when no step picked it up, so an
        // owner can get an end without a began.
        lift();
        EXPECT_EQ(sprite->getPosition(), Point(50, 50));
        EXPECT_EQ(owner->reports.back(), "ended");
    }
}

TEST_F(DragSpriteTest, ATapGoesHomeTestsItsSpotOnceAndEnds) {
    build();
    // The target spans 340..360 by 240..260 and holds (350, 250), which is both the finger and the
    // sprite's centre at home. Left at (10, 10) the sprite covers 260..360 by 160..260, so the
    // press still lands on it.
    Rect target(340, 240, 20, 20);
    sprite->addBumpRect(&target);
    sprite->setPosition(10, 10);  // wherever it was left
    press(Point(350, 250));
    lift();
    EXPECT_EQ(owner->reports, (std::vector<std::string>{"ended"}));
    EXPECT_EQ(owner->bumps, (std::vector<const Rect*>{&target}));
    EXPECT_EQ(sprite->getPosition(), Point(50, 50));
}

TEST_F(DragSpriteTest, ACancelledDragGoesHomeWithoutTouchingItsTarget) {
    // A dialog coming up calls off the touch in progress.
    build();
    Rect target(330, 270, 40, 40);
    sprite->addBumpRect(&target);
    press();
    stepBy(0, 10);
    ASSERT_TRUE(sprite->isDragging());
    owner->bumps.clear();
    dispatcher()->cancelAllTouches();
    EXPECT_EQ(sprite->getPosition(), Point(50, 50));
    EXPECT_EQ(owner->reports.back(), "ended") << "the owner puts its held look away";
    EXPECT_TRUE(owner->bumps.empty());
    lift();  // the finger comes up later: nothing more
    EXPECT_EQ(owner->reports.back(), "ended");
    EXPECT_TRUE(owner->bumps.empty());
}

TEST_F(DragSpriteTest, ATouchBesideItIsNotItsOwn) {
    build();
    int z = holder->getLocalZOrder();
    press(Point(450, 250));
    stepBy(0, 10);
    lift();
    EXPECT_TRUE(owner->reports.empty());
    EXPECT_EQ(holder->getLocalZOrder(), z);
    EXPECT_EQ(stripEvents, (std::vector<std::string>{"began", "moved", "ended"}));
}

// The holder is raised, not the sprite, and lifting the finger does not lower it again: from z 1
// three taps leave it at 4.
TEST_F(DragSpriteTest, EveryTouchOnItLiftsItsHolderOneStep) {
    build();
    int z = holder->getLocalZOrder();
    for (int i = 1; i <= 3; ++i) {
        press();
        lift();
        EXPECT_EQ(holder->getLocalZOrder(), z + i);
    }
}

TEST_F(DragSpriteTest, AFrozenSpriteIsPickedUpButNeitherMovesNorEnds) {
    build();
    sprite->setFix(true);
    int z = holder->getLocalZOrder();
    press();
    stepBy(0, 5);
    stepBy(0, 5);
    EXPECT_EQ(holder->getLocalZOrder(), z + 1);
    EXPECT_EQ(owner->reports, (std::vector<std::string>{"began"}));
    EXPECT_TRUE(sprite->getTouchListener()->isSwallowTouches());
    EXPECT_EQ(sprite->getPosition(), Point(50, 50));
    lift();
    EXPECT_EQ(owner->reports, (std::vector<std::string>{"began"}));
}

TEST_F(DragSpriteTest, AnOwnerThatUnfreezesItOnPickUpDragsItAtOnce) {
    build();
    sprite->setFix(true);
    // The began report goes out before the frozen state is looked at for the move, so thawing the
    // sprite inside the callback lets the same step move it and report moved.
    owner->onReport = [this](TouchEventType type) {
        if (type == TouchEventType::Began)
            sprite->setFix(false);
    };
    press();
    stepBy(0, 5);
    EXPECT_EQ(owner->reports, (std::vector<std::string>{"began", "moved"}));
    EXPECT_EQ(sprite->getPosition(), holder->convertToNodeSpace(finger));
}

TEST_F(DragSpriteTest, FreezingItFromItsBumpStillReportsThatMoveButNoEnd) {
    build();
    // The target begins at y 255: the press at 250 misses it and the step to 260 enters it. The
    // hook then freezes the sprite, so the lift neither tests the target again nor sends the
    // sprite home.
    Rect target(340, 255, 20, 20);
    sprite->addBumpRect(&target);
    owner->onBumped = [this] { sprite->setFix(true); };
    press();
    stepBy(0, 10);
    lift();
    EXPECT_EQ(owner->reports, (std::vector<std::string>{"began", "moved"}));
    EXPECT_EQ(owner->bumps.size(), 1u);
    EXPECT_EQ(sprite->getPosition(), holder->convertToNodeSpace(finger)) << "left where frozen";
}

TEST_F(DragSpriteTest, OnlyTheFirstTargetHoldingTheFingerIsReported) {
    build();
    // The finger ends at (350, 290); the sprite's box then covers
    // (300..400, 240..340).
    Rect besideTheFinger(380, 300, 30, 30);  // under the sprite, not the finger
    Rect first(330, 270, 40, 40);
    Rect second(340, 280, 40, 40);
    // The order of adding decides between overlapping targets. The finger ends at y 290, where
    // both first (270..310) and second (280..320) hold it, and the earlier one wins.
    // besideTheFinger is added before them, so a test by the sprite's box instead of the finger
    // would report it.
    for (const Rect* rect : {&besideTheFinger, &first, &second})
        sprite->addBumpRect(rect);
    press();
    for (int i = 0; i < 4; ++i)
        stepBy(0, 10);
    // Without a hit the loop below would check nothing and pass.
    ASSERT_FALSE(owner->bumps.empty());
    for (const Rect* hit : owner->bumps)
        EXPECT_EQ(hit, &first);
}

TEST_F(DragSpriteTest, WithoutABumpCallbackNothingIsReportedAndTheDragGoesOn) {
    build();
    auto* bare = DragSprite::create("UI/doctor/tool.png");
    bare->setOnTouchListener(owner, &Owner::onTouch);
    // Owner is named because a null pointer cannot tell the template its type. The target below
    // covers the whole design area, so the finger is on it throughout and the silence comes from
    // the missing callback.
    bare->setOnBumpListener<Owner>(nullptr, nullptr);
    Rect target(0, 0, 1027, 768);
    bare->addBumpRect(&target);
    bare->setPosition(500, 500);
    scene->addChild(bare, 5);
    owner->sprite = bare;
    press(Point(500, 500));
    stepBy(0, 5);
    lift();
    EXPECT_TRUE(owner->bumps.empty());
    EXPECT_EQ(owner->reports, (std::vector<std::string>{"began", "moved", "ended"}));
}

TEST_F(DragSpriteTest, AfterADragTheNextTouchIsKeptFromTheStripUntilASidewaysStep) {
    build();
    press();
    stepBy(0, 5);
    lift();
    stripEvents.clear();

    // Still swallowing: the strip never hears of this touch.
    press();
    // The flat step turns swallowing off, but this touch has already been withheld, so the strip
    // stays silent until the next press.
    stepBy(6, 0);
    EXPECT_TRUE(stripEvents.empty());
    EXPECT_FALSE(sprite->getTouchListener()->isSwallowTouches());
    lift();

    // The sideways step switched it off for the next one.
    press();
    EXPECT_EQ(stripEvents, (std::vector<std::string>{"began"}));
    lift();
}

TEST_F(DragSpriteTest, EnablingTouchAgainReplacesTheListener) {
    build();
    size_t listeners = dispatcher()->getListenerCount();
    // The counted reference keeps the old listener alive after it is replaced, so it can still be
    // asked whether it is registered.
    engine::RefPtr<engine::EventListenerTouchOneByOne> before = sprite->getTouchListener();
    sprite->enableTouch();
    sprite->enableTouch();
    EXPECT_EQ(dispatcher()->getListenerCount(), listeners);
    EXPECT_NE(sprite->getTouchListener(), before.get());
    EXPECT_FALSE(before->isRegistered());
    press();
    stepBy(0, 5);
    lift();
    EXPECT_EQ(owner->reports, (std::vector<std::string>{"began", "moved", "ended"}))
        << "one report of each, not one per listener";
}

TEST_F(DragSpriteTest, WithItsListenerRemovedItHearsNothing) {
    build();
    sprite->removeTouchListener();
    sprite->removeTouchListener();
    press();
    stepBy(0, 5);
    lift();
    EXPECT_TRUE(owner->reports.empty());
    EXPECT_EQ(stripEvents.front(), "began");
}

TEST_F(DragSpriteTest, AMissingPictureStillGivesAWorkingSprite) {
    build();
    engine::TextureCache::getInstance().setLoader(nullptr);
    LogCapture log;
    DragSprite* blind = DragSprite::create("UI/doctor/missing.png");
    ASSERT_NE(blind, nullptr);
    EXPECT_EQ(log.count("UI/doctor/missing.png"), 1);
    // No picture means no size to take from it, so the test gives one: the sprite then covers
    // 680..720 by 480..520 and the press lands on it.
    blind->setContentSize(engine::Size(40, 40));
    blind->setPosition(700, 500);
    blind->setOnTouchListener(owner, &Owner::onTouch);
    scene->addChild(blind, 5);
    owner->sprite = blind;
    press(Point(700, 500));
    stepBy(0, 5);
    lift();
    EXPECT_EQ(owner->reports, (std::vector<std::string>{"began", "moved", "ended"}));
}

}  // namespace
}  // namespace game::testing
