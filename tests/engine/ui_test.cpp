// Widgets, scrolling views and menus driven through the real touch dispatch.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Menu.h"
#include "engine/ui/PageView.h"

namespace engine::testing {
namespace {

using ui::TouchEventType;
constexpr auto Began = TouchEventType::Began;
constexpr auto Moved = TouchEventType::Moved;
constexpr auto Ended = TouchEventType::Ended;
constexpr auto Cancelled = TouchEventType::Cancelled;

// Pictures named "<w>x<h>.png" load with that size; anything else fails.
class SizeFromNameLoader : public TextureLoader {
  public:
    // The size is read from the name, so tests need no picture files. "100x60.png" yields both
    // numbers, while "missing.png" yields none and fails like a missing file.
    bool load(const std::string& path, Size& pixelSize, void*& handle) override {
        int w = 0, h = 0;
        if (std::sscanf(path.c_str(), "%dx%d.png", &w, &h) != 2)
            return false;
        pixelSize = Size(static_cast<float>(w), static_cast<float>(h));
        handle = nullptr;
        return true;
    }
    // Nothing to free, because load hands out a null handle.
    void unload(void*) override {}
};

// Asked of the Director on each call and not kept, because TearDown destroys the Director after
// each test.
EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}
// The id stands for the finger. One touch has to keep its id from down to up, and the default of 1
// lets single-finger tests leave it out.
void down(float x, float y, int id = 1) {
    dispatcher()->dispatchTouchBegan(id, Point(x, y));
}
void move(float x, float y, int id = 1) {
    dispatcher()->dispatchTouchMoved(id, Point(x, y));
}
void up(float x, float y, int id = 1) {
    dispatcher()->dispatchTouchEnded(id, Point(x, y));
}

using Events = std::vector<TouchEventType>;
// Records a widget's events, dropping repeated moves so sequences stay short.
void record(ui::Widget* widget, Events& events) {
    // The listener refers to the caller's vector, so that vector must outlive the last touch the
    // widget hears.
    widget->addTouchEventListener([&events](Ref*, TouchEventType type) {
        // Began, Moved, Moved, Ended is stored as Began, Moved, Ended. Expected sequences then do
        // not depend on how many steps a drag was cut into.
        if (type == Moved && !events.empty() && events.back() == Moved)
            return;
        events.push_back(type);
    });
}

// Gives each test a running scene and pictures with sizes taken from their names. The button,
// list, page and menu tests all build on it.
class UiTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before a test creates its first widget, since widgets load their pictures on
        // creation.
        TextureCache::getInstance().setLoader(std::make_shared<SizeFromNameLoader>());
        scene_ = runScene();
        frame(0.016f);
    }
    // What uses the pictures goes first: the Director with its scene, then the objects waiting in
    // the autorelease pool, then the cache's own textures. The base TearDown comes last so that
    // its leak check sees none of them.
    void TearDown() override {
        // The cache keeps its pictures; they go before the leak check.
        Director::destroyInstance();
        AutoreleasePool::getInstance().clear();
        TextureCache::getInstance().removeAllTextures();
        TextureCache::getInstance().setLoader(nullptr);
        EngineTest::TearDown();
    }
    // A 100 x 60 button centred at (x, y).
    ui::Button* addButton(Node* parent, float x, float y) {
        ui::Button* button = ui::Button::create("100x60.png");
        button->setPosition(Point(x, y));
        parent->addChild(button);
        return button;
    }

    // Borrowed from the running scene and set anew in SetUp. It must not be used once the Director
    // is destroyed.
    Scene* scene_ = nullptr;
};

// A button that lets its touches through to the listeners below it, the way
// the game's pass-through button does: its own listener bound to the stock
// handlers, without swallowing.
class PassThroughButton : public ui::Button {
  public:
    // The one file serves as all three pictures. The result of init is passed on with the new
    // object, so the helper can deal with a failed start.
    static PassThroughButton* create(const std::string& file) {
        auto* button = new PassThroughButton();
        return autoreleased(button, button->init(file, file, file));
    }
    void setTouchEnabled(bool enabled) override {
        // Repeated calls must do nothing. A second "on" would register another listener and lose
        // track of the first, and a second "off" would ask the dispatcher to remove a listener
        // that is already gone.
        if (enabled == touchEnabled_)
            return;
        touchEnabled_ = enabled;
        if (enabled) {
            touchListener_ = EventListenerTouchOneByOne::create();
            // This is the whole difference from the stock button: the touch also goes on to
            // listeners below, such as a page view that wants to scroll.
            touchListener_->setSwallowTouches(false);
            bindTouchHandlers(touchListener_.get());
            dispatcher()->addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
        } else {
            // Removed before the reference is dropped, because after the reset there would be no
            // pointer left to hand to the dispatcher.
            dispatcher()->removeEventListener(touchListener_.get());
            touchListener_.reset();
        }
    }
};

// --- buttons -----------------------------------------------------------------

using ButtonTest = UiTest;

// The button covers 150 to 250 across and 170 to 230 up, so (400, 200) is off it. The place of the
// release decides between Ended and Cancelled: sliding off and coming back still counts as a tap.
// A touch that began outside is not the button's, even if it is released on it.
TEST_F(ButtonTest, ReleaseInsideEndsAndReleaseOutsideCancels) {
    struct Case {
        const char* name;
        std::vector<Point> path;  // down, moves..., up
        Events expected;
    } cases[] = {
        {"tap", {{200, 200}, {200, 200}}, {Began, Ended}},
        {"small wiggle inside", {{200, 200}, {230, 210}, {220, 190}}, {Began, Moved, Ended}},
        {"dragged off", {{200, 200}, {400, 200}, {400, 200}}, {Began, Moved, Cancelled}},
        {"dragged off and back", {{200, 200}, {400, 200}, {210, 200}}, {Began, Moved, Ended}},
        {"down outside", {{400, 400}, {200, 200}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Button* button = addButton(scene_, 200, 200);
        Events events;
        record(button, events);
        down(c.path.front().x, c.path.front().y);
        // Sends the points between the first and the last as moves. A path of two points has none,
        // so a tap is a plain down and up.
        for (size_t i = 1; i + 1 < c.path.size(); ++i)
            move(c.path[i].x, c.path[i].y);
        up(c.path.back().x, c.path.back().y);
        EXPECT_EQ(events, c.expected);
        EXPECT_FALSE(button->isHighlighted());
        // Removed so that the next case's button, at the same place, is the only one to answer.
        button->removeFromParent();
    }
}

TEST_F(ButtonTest, PressedLookFollowsTheFingerAndZoomIsSwitchable) {
    for (bool zoom : {true, false}) {
        SCOPED_TRACE(zoom ? "zoom on" : "zoom off");
        ui::Button* button = ui::Button::create("100x60.png", "90x50.png");
        button->setPosition(Point(200, 200));
        button->setPressedActionEnabled(zoom);
        scene_->addChild(button);
        EXPECT_TRUE(button->getNormalRenderer()->isVisible());
        EXPECT_FALSE(button->getPressedRenderer()->isVisible());

        down(200, 200);
        EXPECT_TRUE(button->isHighlighted());
        EXPECT_TRUE(button->getPressedRenderer()->isVisible());
        EXPECT_FALSE(button->getNormalRenderer()->isVisible());
        // The zoom sits on the node that holds the pictures, not on the button, so the scale has
        // to be read from there.
        Node* pictures = button->getNormalRenderer()->getParent();
        EXPECT_FLOAT_EQ(pictures->getScale(), zoom ? ui::Button::kPressedZoom : 1.0f);

        move(400, 200);  // off the button: the normal look comes back
        EXPECT_FALSE(button->isHighlighted());
        EXPECT_TRUE(button->getNormalRenderer()->isVisible());
        EXPECT_FLOAT_EQ(pictures->getScale(), 1.0f);
        // The touch is ended off the button, so the next round begins with no finger down.
        up(400, 200);
        button->removeFromParent();
    }
}

TEST_F(ButtonTest, SizeComesFromThePictureOrFromAnExplicitSize) {
    std::vector<std::string> logged;
    // Collects the log to count complaints about the missing picture. It refers to a local vector
    // and is removed before the test ends.
    int sink = addLogSink([&logged](const std::string& line) { logged.push_back(line); });

    ui::Button* pictured = ui::Button::create("100x60.png");
    EXPECT_EQ(pictured->getContentSize(), Size(100, 60));
    EXPECT_EQ(pictured->getAnchorPoint(), Point(0.5f, 0.5f));

    // A missing picture: a button without picture, still sized by hand.
    ui::Button* missing = ui::Button::create("missing.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
    missing->setContentSize(Size(300, 200));
    // Turns off following the picture's size, so the size set by hand is the one that counts.
    // Without it a button with no picture would have no area to touch.
    missing->ignoreContentAdaptWithSize(false);
    missing->setPosition(Point(500, 400));
    scene_->addChild(missing);
    Events events;
    record(missing, events);
    // The area runs from (350, 300) to (650, 500), so this point is 5 inside both edges.
    down(355, 305);  // near the lower-left corner of the 300 x 200 area
    up(355, 305);
    EXPECT_EQ(events, (Events{Began, Ended}));
    removeLogSink(sink);
    int mentions = 0;
    for (const auto& line : logged)
        mentions += line.find("missing.png") != std::string::npos;
    // The missing file is complained about exactly once, although the button was also resized,
    // shown and tapped.
    EXPECT_EQ(mentions, 1);

    // The explicit size wins over the picture once adaptation is off.
    pictured->ignoreContentAdaptWithSize(false);
    pictured->setContentSize(Size(200, 120));
    EXPECT_EQ(pictured->getContentSize(), Size(200, 120));
    // The picture is stretched to the explicit size: 200 wide over a picture of 100 gives a scale
    // of 2.
    EXPECT_FLOAT_EQ(pictured->getNormalRenderer()->getScaleX(), 2.0f);
}

TEST_F(ButtonTest, AHitSizeOfItsOwnTakesTouchesAroundThePictureAndKeepsItsLooks) {
    // A 100 x 60 picture centred at (200, 200) that takes touches over 160 x 120.
    ui::Button* button = ui::Button::create("100x60.png", "90x50.png", "80x40.png");
    button->setPosition(Point(200, 200));
    button->setHitSize(Size(160, 120));
    scene_->addChild(button);
    Events events;
    record(button, events);
    // The hit area spans 120 to 280 across and 140 to 260 up. (121, 141) is just inside its
    // corner, (200, 139) is 1 below its edge and (285, 200) is 5 to the right of it.
    const struct {
        Point at;
        bool taken;
    } taps[] = {
        {{200, 200}, true},                        // the picture
        {{275, 255}, true},                        // beyond the picture, inside the area
        {{121, 141}, true},  {{285, 200}, false},  // beyond the area
        {{200, 139}, false},
    };
    for (const auto& tap : taps) {
        SCOPED_TRACE(::testing::Message() << tap.at.x << ", " << tap.at.y);
        events.clear();
        down(tap.at.x, tap.at.y);
        if (tap.taken) {
            // Pressed there, the pressed look shows.
            EXPECT_TRUE(button->getPressedRenderer()->isVisible());
        }
        up(tap.at.x, tap.at.y);
        EXPECT_EQ(events, (tap.taken ? Events{Began, Ended} : Events{}));
    }
    // The larger hit area must not leak into the content size, which layouts and the picture's
    // scale rely on.
    EXPECT_EQ(button->getContentSize(), Size(100, 60));
    // Disabled, the area takes nothing and the disabled picture shows.
    button->setEnabled(false);
    // Uses a point that was taken while the button was enabled, so the silence comes from
    // disabling it and not from the place.
    events.clear();
    down(275, 255);
    up(275, 255);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(button->getNormalRenderer()->isVisible());
}

// Five ways to put a button out of reach. Each is applied to a button that is already on stage and
// listening, and the tap at its centre must then produce no event at all, not even a cancel.
TEST_F(ButtonTest, HiddenDisabledOrClippedButtonsGetNothing) {
    struct Case {
        const char* name;
        std::function<void(ui::Button*, Node* parent)> change;
    } cases[] = {
        {"hidden", [](ui::Button* b, Node*) { b->setVisible(false); }},
        {"disabled", [](ui::Button* b, Node*) { b->setEnabled(false); }},
        {"parent hidden", [](ui::Button*, Node* p) { p->setVisible(false); }},
        {"touch off", [](ui::Button* b, Node*) { b->setTouchEnabled(false); }},
        {"outside a clipping layout",
         [](ui::Button*, Node* p) {
             // The parent is created as a Layout in the loop below, which is what makes this cast
             // valid.
             static_cast<ui::Layout*>(p)->setClippingEnabled(true);
             p->setContentSize(Size(100, 100));  // the button at (200, 200) lies outside
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Layout* parent = ui::Layout::create();
        scene_->addChild(parent);
        ui::Button* button = addButton(parent, 200, 200);
        Events events;
        record(button, events);
        c.change(button, parent);
        down(200, 200);
        up(200, 200);
        EXPECT_TRUE(events.empty());
        parent->removeFromParent();
    }
}

// The handler removes the button whose touch is still being delivered, along with its two
// neighbours. Dispatch must cope with the target leaving the tree during its own callback.
TEST_F(ButtonTest, EndedHandlerMayRemoveTheButtonAndItsSiblings) {
    Node* row = Node::create();
    scene_->addChild(row);
    for (int i = 0; i < 3; ++i) {
        ui::Button* button = addButton(row, 100.0f + 150.0f * static_cast<float>(i), 200);
        // Holds the row by plain pointer. The row stays in the scene for the whole test, while its
        // children come and go.
        button->addTouchEventListener([row](Ref*, TouchEventType type) {
            if (type == Ended)
                row->removeAllChildren();
        });
    }
    // The buttons stand at 100, 250 and 400, so this presses the middle one and its handler
    // removes a sibling on either side.
    down(250, 200);
    up(250, 200);
    EXPECT_EQ(row->getChildrenCount(), 0u);
    // Lets a frame pass after the removal, so that the second tap meets the settled state and a
    // listener left behind would be found.
    frame(0.016f);
    down(250, 200);  // nothing left to answer
    up(250, 200);
}

TEST_F(ButtonTest, PassThroughButtonRegistersOneListener) {
    // Counted relative to this value, because the scene may already have listeners of its own.
    size_t before = dispatcher()->getListenerCount();
    PassThroughButton* button = PassThroughButton::create("100x60.png");
    EXPECT_EQ(dispatcher()->getListenerCount(), before + 1);
    // Touch is on since creation, so this repeat must not add a second listener. With two, each
    // touch would reach the button twice.
    button->setTouchEnabled(true);
    EXPECT_EQ(dispatcher()->getListenerCount(), before + 1);
    button->setTouchEnabled(false);
    // The repeated "off" must find nothing left to remove and leave the count where it began.
    button->setTouchEnabled(false);
    EXPECT_EQ(dispatcher()->getListenerCount(), before);
}

// --- list views ---------------------------------------------------------------

class ListViewTest : public UiTest {
  protected:
    // A vertical 200 x 250 list at (100, 100) of five 100 x 80 buttons, 10
    // apart: 440 high inside, so it scrolls 190.
    ui::ListView* makeList(std::vector<ui::Button*>* buttons = nullptr) {
        ui::ListView* list = ui::ListView::create();
        list->setContentSize(Size(200, 250));
        list->setPosition(Point(100, 100));
        list->setItemsMargin(10);
        for (int i = 0; i < 5; ++i) {
            ui::Button* button = ui::Button::create("100x80.png");
            list->pushBackCustomItem(button);
            if (buttons)
                buttons->push_back(button);
        }
        scene_->addChild(list);
        return list;
    }
    // -190 shows the top of makeList's content and 0 shows its bottom. Moving the finger up raises
    // the value, since the content follows the finger.
    static float offset(ui::ScrollView* view) { return view->getInnerContainerPosition().y; }
};

TEST_F(ListViewTest, ItemsAreLaidOutFromTheTopWithMarginsAndGravity) {
    ui::ListView* list = makeList();
    // Five items of 80 and four gaps of 10 make 440. The width stays that of the view.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 440));
    EXPECT_EQ(list->getAnchorPoint(), Point(0, 0));
    EXPECT_FLOAT_EQ(offset(list), -190.0f);  // the top is shown first
    struct Case {
        ui::ListView::Gravity gravity;
        float x;
    } cases[] = {{ui::ListView::Gravity::Left, 50},
                 {ui::ListView::Gravity::Right, 150},
                 {ui::ListView::Gravity::CentreHorizontal, 100}};
    for (const Case& c : cases) {
        list->setGravity(c.gravity);
        // Heights count from the bottom of the 440 high content: the first centre is 440 - 40 =
        // 400, and four steps of 90 lower the last one is at 40. Across, an item 100 wide in a
        // list of 200 has its centre at 50, 150 or 100.
        EXPECT_EQ(list->getItem(0)->getPosition(), Point(c.x, 400));
        EXPECT_EQ(list->getItem(4)->getPosition(), Point(c.x, 40));
    }
    list->removeItem(0);
    list->removeItem(99);  // ignored
    EXPECT_EQ(list->getItems().size(), 4u);
    // Four items and three gaps: 320 + 30 = 350.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 350));
    list->removeAllItems();
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 250));  // never smaller than the view
    // An index past the end gives null and does not fail, which callers of an empty list can test
    // for.
    EXPECT_EQ(list->getItem(0), nullptr);
}

// Items that do not fill the view start at its start edge, whether they came
// before or after the view's size and direction, and stay there as the list
// shrinks.
TEST_F(ListViewTest, ItemsShorterThanTheViewStartAtItsTopOrLeftEdge) {
    // Three items need 260 down or 320 across, less than the 500 of the view. In a vertical list
    // the first centre is at 500 - 40 = 460 and the next one 90 lower at 370. In a horizontal list
    // they are at 50 and 50 + 110 = 160.
    struct Case {
        const char* name;
        ui::ScrollDirection direction;
        bool itemsFirst;
        Size view;
        Point first, second;  // the first two 100 x 80 items' centres
    } cases[] = {
        {"vertical, sized first",
         ui::ScrollDirection::Vertical,
         false,
         {200, 500},
         {100, 460},
         {100, 370}},
        {"vertical, items first",
         ui::ScrollDirection::Vertical,
         true,
         {200, 500},
         {100, 460},
         {100, 370}},
        {"horizontal, sized first",
         ui::ScrollDirection::Horizontal,
         false,
         {500, 200},
         {50, 100},
         {160, 100}},
        {"horizontal, items first",
         ui::ScrollDirection::Horizontal,
         true,
         {500, 200},
         {50, 100},
         {160, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ListView* list = ui::ListView::create();
        // Kept as a lambda so the same items can be added before or after the size and direction
        // are set. Both orders must end in the same layout.
        auto addItems = [list] {
            for (int i = 0; i < 3; ++i)
                list->pushBackCustomItem(ui::Button::create("100x80.png"));
        };
        if (c.itemsFirst)
            addItems();
        list->setItemsMargin(10);
        list->setDirection(c.direction);
        list->setContentSize(c.view);
        if (!c.itemsFirst)
            addItems();
        scene_->addChild(list);
        // The content is as large as the view, so there is nothing to scroll and no offset.
        EXPECT_EQ(list->getInnerContainerPosition(), Point(0, 0));
        EXPECT_EQ(list->getItem(0)->getPosition(), c.first);
        EXPECT_EQ(list->getItem(1)->getPosition(), c.second);
        list->removeItem(0);
        // The second item must move into the first place. In a vertical list this means moving up,
        // although coordinates count from the bottom.
        EXPECT_EQ(list->getItem(0)->getPosition(), c.first) << "the rest did not close up";
        list->removeFromParent();
    }
}

TEST_F(ListViewTest, DragMovesTheContentWithinItsEnds) {
    // The list starts at -190. A drag of 100 brings it to -90, so the distance needed to take the
    // touch over is not lost. A drag of 1000 stops at 0, one of -300 cannot leave -190, and one of
    // 8 is too short to scroll at all.
    struct Case {
        const char* name;
        float fingerDy;
        float expectedOffset;
    } cases[] = {
        {"up a little", 100, -90},
        {"up far past the bottom end", 1000, 0},
        {"down past the top end", -300, -190},
        {"below the take-over distance", 8, -190},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ListView* list = makeList();
        // Without inertia the offset at the release is final, which the check after 30 more frames
        // confirms.
        list->setInertiaScrollEnabled(false);
        down(200, 150);
        // Slow steps, one a frame, so nothing flicks.
        for (int i = 1; i <= 10; ++i) {
            move(200, 150 + c.fingerDy * static_cast<float>(i) / 10.0f);
            frame(0.05f);
        }
        up(200, 150 + c.fingerDy);
        EXPECT_FLOAT_EQ(offset(list), c.expectedOffset);
        frames(30, 0.016f);
        EXPECT_FLOAT_EQ(offset(list), c.expectedOffset);
        list->removeFromParent();
    }
}

TEST_F(ListViewTest, FlickGlidesOnAndStopsInsideTheEnds) {
    // Run from both ends: 1 starts at the top, at -190, and -1 starts at the bottom, at 0. Each
    // flick therefore has room to glide in.
    for (float direction : {1.0f, -1.0f}) {
        SCOPED_TRACE(direction > 0 ? "towards the bottom end" : "towards the top end");
        ui::ListView* list = makeList();
        if (direction < 0)
            list->jumpToBottom();
        float start = offset(list);
        down(200, 200);
        move(200, 200 + 20 * direction);
        frame(0.016f);
        move(200, 200 + 40 * direction);
        // Released right after the last move with no frame between, so the finger still counts as
        // moving fast.
        up(200, 200 + 40 * direction);
        float released = offset(list);
        // While the finger is down the content follows it exactly: -190 goes to -150, or 0 to -40.
        // Anything beyond that comes from the glide.
        EXPECT_FLOAT_EQ(released, start + 40 * direction);
        EXPECT_TRUE(list->isAutoScrolling());
        // 120 frames of 0.016 are nearly two seconds, enough for the glide to come to rest.
        frames(120, 0.016f);
        EXPECT_FALSE(list->isAutoScrolling());
        // Multiplying by the direction makes onward movement positive for both flicks, so one
        // check serves for both.
        EXPECT_GT((offset(list) - released) * direction, 0.0f);
        EXPECT_GE(offset(list), -190.0f);
        EXPECT_LE(offset(list), 0.0f);
        list->removeFromParent();
    }
}

TEST_F(ListViewTest, ATouchCutOffByASwallowSwitchedOnMidTouchStopsTheListDead) {
    // A draggable thing on an item (a tool, a puzzle piece) claims without
    // swallowing, and switches swallowing on when it decides the touch is a
    // drag: from then on the list must not move, nor glide after the release.
    struct Case {
        const char* name;
        bool onAButton;  // the item is a button that passes its touches on
    } cases[] = {{"on a plain item", false}, {"on a button item", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ListView* list = ui::ListView::create();
        list->setContentSize(Size(200, 250));
        list->setPosition(Point(100, 100));
        for (int i = 0; i < 5; ++i) {
            ui::Widget* item =
                c.onAButton ? ui::Button::create("100x80.png") : ui::Widget::create();
            // A plain widget has no picture to take a size from, so the size is set by hand for
            // both kinds of item.
            item->setContentSize(Size(100, 80));
            list->pushBackCustomItem(item);
        }
        scene_->addChild(list);
        ui::Widget* second = list->getItem(1);
        Node* handle = Node::create();
        handle->setContentSize(Size(100, 80));
        second->addChild(handle);
        auto* grab = EventListenerTouchOneByOne::create();
        // Claims the touch without swallowing it, so the list below still hears the first moves.
        grab->onTouchBegan = [](Touch*, Event*) { return true; };
        int moves = 0;
        grab->onTouchMoved = [&moves, grab](Touch*, Event*) {
            // Switches on during delivery of the third move, before the list gets it. That move
            // must already be kept from the list, not just the ones after it.
            if (++moves == 3)
                grab->setSwallowTouches(true);
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(grab, handle);

        // The middle of the second item on screen, where the handle, the item and the list all lie
        // under the finger.
        Point at = second->convertToWorldSpaceAR(Point(0, 0));
        down(at.x, at.y);
        move(at.x, at.y + 20);
        frame(0.016f);
        move(at.x, at.y + 40);
        frame(0.016f);
        // The list's place after two moves that reached it. It must stay here for the rest of this
        // touch.
        float cut = offset(list);
        EXPECT_GT(cut, -190.0f) << "the list was scrolling before the cut";
        move(at.x, at.y + 80);  // the third move: swallowed from here on
        EXPECT_FLOAT_EQ(offset(list), cut);
        move(at.x, at.y + 120);
        // The list does not hear this release in the usual way. Had it kept the speed of the first
        // two moves, it would now start to glide.
        up(at.x, at.y + 120);
        EXPECT_FLOAT_EQ(offset(list), cut);
        EXPECT_FALSE(list->isAutoScrolling()) << "no glide after a cut-off touch";
        frames(60, 0.016f);
        EXPECT_FLOAT_EQ(offset(list), cut);

        // The next touch, swallowing off again, scrolls as before.
        grab->setSwallowTouches(false);
        // Far enough below 3 that the two moves of the next touch cannot switch swallowing on
        // again.
        moves = -100;
        down(at.x, at.y + 40);
        move(at.x, at.y + 60);
        move(at.x, at.y + 80);
        up(at.x, at.y + 80);
        EXPECT_GT(offset(list), cut);
        list->removeFromParent();
    }
}

TEST_F(ListViewTest, AListThatLostItsTouchUnheardFollowsTheNextOne) {
    // Ways a list stops hearing a touch without being told it ended.
    struct Case {
        const char* name;
        // One function breaks the touch off and the other puts the list back into service, so the
        // same finger moves can be repeated after each.
        std::function<void(ui::ListView*)> cut, restore;
    } cases[] = {
        {"made untouchable mid-touch", [](ui::ListView* l) { l->setTouchEnabled(false); },
         [](ui::ListView* l) { l->setTouchEnabled(true); }},
        {"taken off stage mid-touch", [](ui::ListView* l) { l->removeFromParent(); },
         [this](ui::ListView* l) { scene_->addChild(l); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ListView* list = makeList();
        // Taking the list off the stage drops its parent's hold on it. This reference keeps it
        // alive until it is added again.
        RefPtr<ui::ListView> keep = list;
        // No glide, so the movement at the end is the finger's alone and can be compared exactly.
        list->setInertiaScrollEnabled(false);
        down(200, 150);
        move(200, 170);
        move(200, 190);
        c.cut(list);
        // The list is out of service now and does not hear this release. A list that still held on
        // to the old touch would refuse the next one.
        up(200, 190);
        c.restore(list);
        // Measured after the list is back, so the check below covers the second touch alone: from
        // 150 to 190 is 40.
        float before = offset(list);
        down(200, 150);
        move(200, 170);
        move(200, 190);
        up(200, 190);
        EXPECT_FLOAT_EQ(offset(list), before + 40) << "the list still waits for the lost touch";
        list->removeFromParent();
    }
}

TEST_F(ListViewTest, JumpsAndTimedScrollsArriveExactly) {
    ui::ListView* list = makeList();
    list->jumpToBottom();
    EXPECT_FLOAT_EQ(offset(list), 0.0f);
    list->jumpToTop();
    EXPECT_FLOAT_EQ(offset(list), -190.0f);

    for (bool attenuated : {true, false}) {
        list->jumpToTop();
        list->scrollToBottom(1.0f, attenuated);
        // 30 frames of 1/60 are half of the one second asked for.
        frames(30, 1.0f / 60.0f);  // half way in time
        float half = offset(list);
        EXPECT_GT(half, -190.0f);
        EXPECT_LT(half, 0.0f);
        // Slowing down: more than half the way is done at half the time.
        if (attenuated) {
            // Half of the 190 to go is at -95. A scroll that slows down is beyond that by now.
            EXPECT_GT(half, -95.0f);
        }
        // 61 frames in total, one more than a second needs, so rounding in the added frame times
        // cannot leave the scroll unfinished.
        frames(31, 1.0f / 60.0f);
        // Compared exactly, not nearly: a finished scroll lands on its target and not beside it.
        EXPECT_EQ(offset(list), 0.0f);
        EXPECT_FALSE(list->isAutoScrolling());
    }
}

TEST_F(ListViewTest, HorizontalListSlidesFromItsRightEndToItsLeftEnd) {
    ui::ListView* list = ui::ListView::create();
    list->setDirection(ui::ScrollDirection::Horizontal);
    list->setGravity(ui::ListView::Gravity::CentreVertical);
    list->setContentSize(Size(300, 128));
    list->setItemsMargin(30);
    for (int i = 0; i < 4; ++i)
        list->pushBackCustomItem(ui::Button::create("100x80.png"));
    scene_->addChild(list);
    // Four items of 100 and three gaps of 30 make 490. The second centre is at 100 + 30 + 50 =
    // 180, and halfway up the 128 of the view.
    EXPECT_EQ(list->getInnerContainerSize(), Size(490, 128));
    EXPECT_EQ(list->getItem(1)->getPosition(), Point(180, 64));
    list->jumpToRight();
    // Across, 0 shows the left end and 300 - 490 = -190 the right end, so going right lowers the
    // offset.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, -190.0f);
    list->scrollToLeft(1.0f, true);
    frames(70, 1.0f / 60.0f);
    EXPECT_EQ(list->getInnerContainerPosition(), Point(0, 0));
}

TEST_F(ListViewTest, SwipeStartingOnAButtonScrollsTheListAndCancelsTheButton) {
    std::vector<ui::Button*> buttons;
    ui::ListView* list = makeList(&buttons);
    list->setInertiaScrollEnabled(false);
    // The button's anchor is its middle, so this gives its centre in screen coordinates.
    Point onFirst = buttons[0]->convertToWorldSpaceAR(Point(0, 0));
    Events events;
    record(buttons[0], events);
    down(onFirst.x, onFirst.y);
    move(onFirst.x, onFirst.y + 30);
    // 30 is past the take-over distance, so the list has claimed the touch and the button has lost
    // its pressed look before the finger is lifted.
    EXPECT_FALSE(buttons[0]->isHighlighted());
    move(onFirst.x, onFirst.y + 60);
    up(onFirst.x, onFirst.y + 60);
    EXPECT_FLOAT_EQ(offset(list), -190.0f + 60.0f);
    // One Cancelled and nothing after it: once the list has taken over, neither the later move nor
    // the release reaches the button.
    EXPECT_EQ(events, (Events{Began, Moved, Cancelled}));

    // A tap on a button still ends, and does not scroll; the first one has
    // left the view and is clipped away.
    events.clear();
    record(buttons[1], events);
    Point now = buttons[1]->convertToWorldSpaceAR(Point(0, 0));
    // The button's centre is at 310 in the content, and with the offset at -130 and the list at
    // 100 it is now at 280 on screen. Above 140 its lower edge is inside the view, so clipping
    // cannot swallow the tap.
    ASSERT_GT(now.y, 100.0f + 40.0f);
    down(now.x, now.y);
    // A wiggle of 3 each way is below the take-over distance, so the touch stays with the button.
    move(now.x + 3, now.y + 3);
    up(now.x + 3, now.y + 3);
    EXPECT_EQ(events, (Events{Began, Moved, Ended}));
    EXPECT_FLOAT_EQ(offset(list), -130.0f);
}

// --- page views ---------------------------------------------------------------

class PageViewTest : public UiTest {
  protected:
    // Pages as wide as the screen, each with one button in the middle.
    ui::PageView* makePages(int count, bool passThrough = false) {
        ui::PageView* view = ui::PageView::create();
        view->setContentSize(Size(1027, 768));
        for (int i = 0; i < count; ++i) {
            ui::Layout* page = ui::Layout::create();
            page->setContentSize(Size(1027, 768));
            // Both kinds look the same. They differ in whether the page view also hears the touch
            // directly from the dispatcher.
            ui::Button* button = passThrough ? PassThroughButton::create("200x150.png")
                                             : ui::Button::create("200x150.png");
            button->setPosition(Point(513, 384));
            page->addChild(button);
            // Borrowed pointers to the buttons in page order. They are valid while the view is, so
            // a test that builds several views and reads them has to clear the list in between.
            buttons_.push_back(button);
            view->addPage(page);
        }
        scene_->addChild(view);
        return view;
    }
    // Page n is in place at -1027 times n, so 0 shows the first page and -1027 the second.
    static float offset(ui::PageView* view) { return view->getInnerContainerPosition().x; }
    // A slow drag: one step a frame; `press` false goes on with the touch.
    static void drag(float x0, float x1, int steps, bool release = true, bool press = true) {
        if (press)
            down(x0, 384);
        for (int i = 1; i <= steps; ++i) {
            // Splits the way into equal parts. Together with the frame of 0.05 after each, the
            // number of steps sets the speed: 120 in one step is fast, 100 in ten steps is slow.
            move(x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(steps), 384);
            frame(0.05f);
        }
        if (release)
            up(x1, 384);
    }

    std::vector<ui::Button*> buttons_;
};

TEST_F(PageViewTest, TimedScrollEndsWithThePageCurrentFromAnywhere) {
    ui::PageView* view = makePages(3);
    // Counts page events. Setting the index directly is not counted, since the total is 1 once the
    // first glide has arrived.
    int turns = 0;
    view->addEventListener([&turns](Ref*, ui::PageViewEventType) { ++turns; });
    view->setCurrentPageIndex(1);
    EXPECT_FLOAT_EQ(offset(view), -1027.0f);

    view->scrollToPage(0, 1.0f);
    frames(30, 1.0f / 60.0f);
    EXPECT_LT(offset(view), 0.0f);
    EXPECT_GT(offset(view), -1027.0f);
    // Half way there the old page is still the current one. The index changes on arrival, not at
    // the start.
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    frames(31, 1.0f / 60.0f);
    EXPECT_EQ(offset(view), 0.0f);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    EXPECT_EQ(turns, 1);

    // Redirected while between pages: the new glide takes its full time.
    view->scrollToPage(2, 1.0f);
    // 24 frames are 0.4 of the second asked for, so the view is under way between the pages when
    // it is sent elsewhere.
    frames(24, 1.0f / 60.0f);
    float between = offset(view);
    EXPECT_LT(between, 0.0f);
    EXPECT_GT(between, -2054.0f);
    view->scrollToPage(1, 0.5f);
    frames(29, 1.0f / 60.0f);
    // 29 frames are just short of the new half second, so the glide must still be moving. Two more
    // take it past its end.
    EXPECT_NE(offset(view), -1027.0f);
    frames(2, 1.0f / 60.0f);
    EXPECT_EQ(offset(view), -1027.0f);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    // The glide to page 2 was replaced before it arrived and adds no event. The arrival at page 1
    // is the second one.
    EXPECT_EQ(turns, 2);

    // One below and one above the valid 0 to 2. Both the glide and the direct jump must ignore
    // them and keep the page.
    for (long bad : {-1L, 3L}) {
        view->scrollToPage(bad, 1.0f);
        view->setCurrentPageIndex(bad);
        frames(70, 1.0f / 60.0f);
        EXPECT_EQ(offset(view), -1027.0f);
        EXPECT_EQ(view->getCurrentPageIndex(), 1);
    }
}

TEST_F(PageViewTest, SwipeSnapsToAPage) {
    // Distance or speed can turn a page. 600 of 1027 is more than half the width, 100 at a slow
    // pace is too little, and 120 in a single step turns by its speed. On the first page a swipe
    // right has nowhere to go.
    struct Case {
        const char* name;
        float from, to;
        int steps;
        long expectedPage;
    } cases[] = {
        {"long swipe left turns to the next page", 900, 300, 10, 1},
        {"short slow swipe left snaps back", 600, 500, 10, 0},
        {"fast short swipe left turns", 600, 480, 1, 1},
        {"swipe right on the first page stays", 300, 900, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::PageView* view = makePages(2);
        drag(c.from, c.to, c.steps);
        // Gives the snap two thirds of a second to finish. The offset is then compared exactly.
        frames(40, 1.0f / 60.0f);
        EXPECT_EQ(view->getCurrentPageIndex(), c.expectedPage);
        EXPECT_EQ(offset(view), -1027.0f * static_cast<float>(c.expectedPage));
        view->removeFromParent();
    }
}

TEST_F(PageViewTest, SwipeOverAButtonMovesThePagesOncePerMove) {
    for (bool passThrough : {false, true}) {
        SCOPED_TRACE(passThrough ? "pass-through button" : "swallowing button");
        // The buttons of the round before went with their view, and index 0 has to be the new one.
        buttons_.clear();
        ui::PageView* view = makePages(2, passThrough);
        Events events;
        record(buttons_[0], events);
        drag(513, 493, 1, false);  // 20: past the take-over distance
        // The page view could hear the same move from the button and from the dispatcher. Handled
        // twice, it would stand at -40 here.
        EXPECT_FLOAT_EQ(offset(view), -20.0f);
        drag(493, 413, 4, false, false);  // the same touch goes on: 20 a step
        EXPECT_FLOAT_EQ(offset(view), -100.0f);
        up(413, 384);
        frames(40, 1.0f / 60.0f);
        // The button is cancelled once when the view takes over, and hears nothing of the four
        // further moves.
        EXPECT_EQ(events, (Events{Began, Moved, Cancelled}));
        EXPECT_EQ(view->getCurrentPageIndex(), 0);
        // 100 at 20 a step is too short and too slow to turn the page, so the view returns to the
        // start.
        EXPECT_EQ(offset(view), 0.0f);
        view->removeFromParent();
    }
}

// Both buttons have the same place within their page. With the second page showing, the first
// button's centre is at 513 - 1027 = -514, so a tap at 513 must reach the second one alone.
TEST_F(PageViewTest, ButtonsOnPagesOffScreenCannotBeTapped) {
    ui::PageView* view = makePages(2);
    view->setCurrentPageIndex(1);
    Events first, second;
    record(buttons_[0], first);
    record(buttons_[1], second);
    down(513, 384);
    up(513, 384);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (Events{Began, Ended}));
}

// --- menus --------------------------------------------------------------------

using MenuTest = UiTest;

TEST_F(MenuTest, ReleaseOnAnItemRunsItsCallbackWithTheItem) {
    std::vector<intptr_t> pressed;
    auto onClick = [&pressed](Ref* sender) {
        // The sender is the item itself, and the number stored in its user data tells the two
        // items apart.
        pressed.push_back(reinterpret_cast<intptr_t>(static_cast<Node*>(sender)->getUserData()));
    };
    auto* yes = ui::MenuItemImage::create("100x40.png", "110x44.png", onClick);
    // The missing selected picture is on purpose: such an item must still show something while
    // pressed, and still run its callback.
    auto* no = ui::MenuItemImage::create("100x40.png", "missing.png", onClick);
    yes->setUserData(reinterpret_cast<void*>(intptr_t{99}));
    no->setUserData(reinterpret_cast<void*>(intptr_t{98}));
    ui::Menu* menu = ui::Menu::create({yes, no});
    menu->alignItemsHorizontallyWithPadding(50);
    menu->setPosition(Point(500, 300));
    scene_->addChild(menu);
    // Two items of 100 with a gap of 50 are 150 between centres, placed evenly around the menu's
    // origin. With the menu at 500 they are at 425 and 575 on screen.
    EXPECT_EQ(yes->getPosition(), Point(-75, 0));
    EXPECT_EQ(no->getPosition(), Point(75, 0));

    down(425, 300);
    EXPECT_TRUE(yes->getSelectedImage()->isVisible());
    EXPECT_FALSE(yes->getNormalImage()->isVisible());
    up(425, 300);
    EXPECT_TRUE(yes->getNormalImage()->isVisible());
    down(575, 300);  // no selected picture: the normal one stays
    EXPECT_TRUE(no->getNormalImage()->isVisible());
    up(575, 300);
    down(425, 300);  // slid off before release
    move(425, 500);
    up(425, 500);
    // The third touch was released off the item and adds nothing. The order shows that each tap
    // ran its own item's callback.
    EXPECT_EQ(pressed, (std::vector<intptr_t>{99, 98}));

    // First the whole menu is off, then the menu is on with a single item off. Neither tap may add
    // to the two callbacks already counted.
    menu->setEnabled(false);
    down(425, 300);
    up(425, 300);
    no->setEnabled(false);
    menu->setEnabled(true);
    down(575, 300);
    up(575, 300);
    EXPECT_EQ(pressed.size(), 2u);
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    ui::Menu* menu = ui::Menu::create();
    // The callback removes the menu, and the item with it, while the item's release is still being
    // handled. The menu must survive until that handling is over.
    auto* item = ui::MenuItemImage::create("100x40.png", "100x40.png",
                                           [menu](Ref*) { menu->removeFromParent(); });
    menu->addChild(item);
    menu->setPosition(Point(200, 200));
    scene_->addChild(menu);
    // A lone item stays at the menu's origin, so the menu's own position is the place to tap.
    down(200, 200);
    up(200, 200);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace engine::testing
