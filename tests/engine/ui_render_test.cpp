// Widgets drawn offscreen: what clipping hides and what the pressed look shows.
#include <gtest/gtest.h>

#include "RenderTest.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

namespace engine::testing {
namespace {

using UiRenderTest = RenderTest;

// Draws the same scene with clipping on and off. The layout covers (20, 20) to (120, 80), while
// the picture, anchored at its lower-left corner, reaches (180, 120). The points (150, 50) and
// (60, 100) lie on the picture but outside the layout, so clipping alone decides their colour.
// Heights are counted from the bottom.
TEST_F(UiRenderTest, ClippingHidesWhatReachesOutsideTheLayoutOnlyWhenOn) {
    writeSolid("red.png", 160, 100, kRed);
    for (bool clipping : {true, false}) {
        SCOPED_TRACE(clipping ? "clipping on" : "clipping off");
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->runFrame(0.016f);
        ui::Layout* layout = ui::Layout::create();
        layout->setContentSize(Size(100, 60));
        layout->setPosition(Point(20, 20));
        layout->setClippingEnabled(clipping);
        Sprite* big = Sprite::create("red.png");
        ASSERT_NE(big, nullptr);
        big->setAnchorPoint(Point(0, 0));
        layout->addChild(big);
        scene->addChild(layout);

        Image* image = render();
        keep(image, clipping ? "ui_clip_on" : "ui_clip_off");
        EXPECT_TRUE(near(at(image, 60, 50), kRed));                       // inside the layout
        EXPECT_TRUE(near(at(image, 119, 79), kRed));                      // its top-right corner
        EXPECT_TRUE(near(at(image, 150, 50), clipping ? kBlack : kRed));  // right of it
        EXPECT_TRUE(near(at(image, 60, 100), clipping ? kBlack : kRed));  // above it
    }
}

// The view covers heights 25 to 125. At the top, the first item takes 85 to 125 and the second 45
// to 85, so 105 and 65 are their centres. Four items of 40 make 160, which is 60 more than the
// view, and after the jump the last item takes 25 to 65.
TEST_F(UiRenderTest, ScrolledListShowsItsItemsShiftedInsideItsRectangle) {
    writeSolid("green.png", 80, 40, kGreen);
    writeSolid("blue.png", 80, 40, kBlue);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->runFrame(0.016f);
    ui::ListView* list = ui::ListView::create();
    list->setContentSize(Size(100, 100));
    list->setPosition(Point(50, 25));
    for (const char* file : {"green.png", "blue.png", "green.png", "blue.png"})
        list->pushBackCustomItem(ui::Button::create(file));
    scene->addChild(list);

    Image* top = render();
    keep(top, "ui_list_top");
    EXPECT_TRUE(near(at(top, 100, 105), kGreen));  // first item at the top
    EXPECT_TRUE(near(at(top, 100, 65), kBlue));
    EXPECT_TRUE(near(at(top, 100, 130), kBlack));  // nothing above the view

    list->jumpToBottom();
    Image* bottom = render();
    keep(bottom, "ui_list_bottom");
    EXPECT_TRUE(near(at(bottom, 100, 30), kBlue));  // the last item at the bottom
    // Five below the view's lower edge at 25, so an item drawn past that edge would show here.
    EXPECT_TRUE(near(at(bottom, 100, 20), kBlack));
}

TEST_F(UiRenderTest, PressedButtonShowsItsPressedPicture) {
    writeSolid("green.png", 80, 40, kGreen);
    writeSolid("blue.png", 80, 40, kBlue);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->runFrame(0.016f);
    ui::Button* button = ui::Button::create("green.png", "blue.png");
    button->setPosition(Point(100, 75));
    button->setPressedActionEnabled(true);
    scene->addChild(button);
    EXPECT_TRUE(near(at(render(), 100, 75), kGreen));
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Goes through the real dispatcher with touch id 1. The release further down must use the same
    // id to end this touch.
    dispatcher->dispatchTouchBegan(1, Point(100, 75));
    Image* pressed = render();
    keep(pressed, "ui_button_pressed");
    // At rest the button spans 60 to 140 across, so x = 142 shows blue only when the pressed
    // picture is enlarged. The same point is black again after the release, which proves that the
    // zoom is undone.
    EXPECT_TRUE(near(at(pressed, 100, 75), kBlue));
    // Zoomed: the picture reaches past its 80 x 40 box.
    EXPECT_TRUE(near(at(pressed, 142, 75), kBlue));
    dispatcher->dispatchTouchEnded(1, Point(100, 75));
    EXPECT_TRUE(near(at(render(), 142, 75), kBlack));
}

}  // namespace
}  // namespace engine::testing
