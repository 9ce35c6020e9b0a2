// The game's widget variants: the button that lets its touches through and
// the paged view's timed glide to a page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChoiceSceneTest.h"
#include "engine/ui/Layout.h"
#include "ui/MyButton.h"
#include "ui/PageViewET.h"

namespace game::testing {
namespace {

using engine::Point;
using engine::ui::TouchEventType;

using MyButtonTest = WidgetTest;

// The button's own events as letters: "b", "m", "e", "c".
void record(engine::ui::Widget* widget, std::string& events) {
    // The event type's numeric value picks the letter, so "bmec" must follow the enum's order. The
    // string is captured by reference and has to outlive every touch on the widget.
    widget->addTouchEventListener([&events](engine::Ref*, TouchEventType type) {
        const char letters[] = "bmec";
        events += letters[static_cast<int>(type)];
    });
}

// Both listeners must see the whole touch: the button records its press while the one below gets
// the same events.
TEST_F(MyButtonTest, TouchesReachTheListenersBelowAndTheButtonStillSeesItsPress) {
    listenBelow();
    MyButton* button = MyButton::create("car_1.png", "car_1.png", "car_1.png");
    ASSERT_NE(button, nullptr);
    button->setPosition(Point(300, 300));
    scene->addChild(button);
    std::string events;
    record(button, events);

    down(Point(300, 300));
    move(Point(305, 300));
    up(Point(305, 300));
    EXPECT_EQ(events, "bme");
    EXPECT_EQ(below, "bme");

    // Released off the button: cancelled for the button, ended below.
    events.clear();
    below.clear();
    down(Point(300, 300));
    // x = 600 is far off the button placed at 300. The button still gets the move, and only the
    // release turns into a cancel.
    move(Point(600, 300));
    up(Point(600, 300));
    EXPECT_EQ(events, "bmc");
    EXPECT_EQ(below, "bme");
}

// Switching touch on or off twice must neither register a second listener nor remove one too many.
TEST_F(MyButtonTest, TheTouchSwitchKeepsOneListener) {
    // Taken before the button exists, so the differences below are the button's own listeners.
    size_t before = dispatcher()->getListenerCount();
    MyButton* button = MyButton::create("car_1.png", "car_1.png", "car_1.png");
    scene->addChild(button);
    EXPECT_EQ(dispatcher()->getListenerCount(), before + 1);
    button->setTouchEnabled(true);
    EXPECT_EQ(dispatcher()->getListenerCount(), before + 1);
    button->setTouchEnabled(false);
    button->setTouchEnabled(false);
    EXPECT_EQ(dispatcher()->getListenerCount(), before);
    EXPECT_FALSE(button->isTouchEnabled());
    button->setTouchEnabled(true);
    EXPECT_EQ(dispatcher()->getListenerCount(), before + 1);
    // Letting touches through has to survive the listener being registered anew.
    EXPECT_FALSE(button->isSwallowTouches());
}

// Fixture with a two-page view that starts on page 1, so a glide to page 0 has a full page to
// cover.
class PageViewETTest : public WidgetTest {
  protected:
    // Two screen-wide pages, the second one shown.
    PageViewET* makePages() {
        PageViewET* view = PageViewET::create();
        view->setContentSize(engine::Size(1027, 768));
        for (int i = 0; i < 2; ++i) {
            auto* page = engine::ui::Layout::create();
            view->addPage(page);
        }
        // The pages have to be added first, or index 1 would not exist yet.
        view->setCurrentPageIndex(1);
        scene->addChild(view);
        return view;
    }
    // The container's x is 0 on the first page and -1027, one page width, on the second.
    static float offset(PageViewET* view) { return view->getInnerContainerPosition().x; }
};

// -1 and 2 lie just outside the valid range 0..1. The 1.2 s wait outlasts the requested 1 s, so a
// glide started by mistake would show.
TEST_F(PageViewETTest, AnIndexOutsideThePagesLeavesTheViewWhereItIs) {
    PageViewET* view = makePages();
    for (long index : {-1L, 2L}) {
        SCOPED_TRACE(index);
        view->scrollToPageByDuration(index, 1.0f);
        wait(1.2f);
        EXPECT_EQ(offset(view), -1027.0f);
        EXPECT_EQ(view->getCurrentPageIndex(), 1);
        EXPECT_FALSE(view->isAutoScrolling());
    }
}

// Checked at 0.5 s, 0.95 s and 1.01 s of a 1 s glide. The current index stays 1 on the way and
// becomes 0 only on arrival.
TEST_F(PageViewETTest, TheGlideTakesTheGivenTimeAndEndsWithThePageCurrent) {
    PageViewET* view = makePages();
    view->scrollToPageByDuration(0, 1.0f);
    wait(0.5f);
    EXPECT_GT(offset(view), -1027.0f);
    EXPECT_LT(offset(view), 0.0f);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    wait(0.45f);
    EXPECT_NE(offset(view), 0.0f) << "arrived before its time";
    wait(0.06f);
    EXPECT_EQ(offset(view), 0.0f);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
}

}  // namespace
}  // namespace game::testing
