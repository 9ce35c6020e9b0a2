// The outfit choice: the strip in its frame, dressing the model, what the
// record keeps, and the next button's straight cut to the vehicles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChoiceSceneTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "scenes/PersonChooseScene.h"

namespace game::testing {
namespace {

using engine::Point;

// Drives the outfit choice by taps, swipes and cancelled presses, and checks the model, the saved
// record and the next button. Its choose helper scrolls an outfit into view before tapping, since
// a button outside the strip's frame cannot be hit. A completed tap puts a tagged sprite on the
// content layer, which worn collects, and adds an entry to the recorded writes; a press that is
// not completed must leave both empty. The raw node pointers stay good only until the next choice
// replaces the sprite.
class OutfitChoiceTest : public ChoiceSceneTest {
  protected:
    PersonChooseScene* startOutfits(float width = 1027, float height = 768) {
        PersonChooseScene* scene = start(&PersonChooseScene::create, width, height);
        EXPECT_NE(scene, nullptr);
        return scene;
    }
    static engine::ui::ListView* strip() { return find<engine::ui::ListView>("clothesList"); }
    // Scrolls the strip so that outfit `number` is in view, then taps it.
    static void choose(int number) {
        engine::Node* button = find("clothes_" + std::to_string(number));
        // The position is the button's centre, so half the width is taken off to get its left
        // edge. A button 280 wide at x 720 has its edge at 580, and the content moves to -580.
        float left = button->getPosition().x - button->getContentSize().width / 2;
        strip()->setInnerContainerPosition(Point(-left, 0));
        // The centre has to be read after scrolling, or the tap would land where the button used
        // to be.
        tap(centre(button));
    }
    static std::vector<engine::Node*> worn(PersonChooseScene* scene) {
        std::vector<engine::Node*> found;
        for (engine::Node* child : scene->getContentLayer()->getChildren())
            if (child->getTag() == PersonChooseScene::kWornTag)
                found.push_back(child);
        return found;
    }
};

TEST_F(OutfitChoiceTest, TheStripListsTheTenOutfitsFromTheLeftEdgeOfItsFrame) {
    startOutfits();
    engine::ui::ListView* list = strip();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getParent()->getName(), "clothesFrame");
    EXPECT_EQ(list->getPosition(), Point(65, 40));
    EXPECT_EQ(list->getContentSize(), engine::Size(606, 560));
    EXPECT_EQ(list->getDirection(), engine::ui::ScrollDirection::Horizontal);
    ASSERT_EQ(list->getItems().size(), 10u);
    for (int i = 0; i < 10; ++i) {
        engine::ui::Widget* item = list->getItem(static_cast<size_t>(i));
        EXPECT_EQ(item->getTag(), i + 1);
        // 280 wide, 10 apart, the first at the left edge, all centred.
        EXPECT_EQ(item->getPosition(), Point(140 + 290 * static_cast<float>(i), 280));
    }
    EXPECT_EQ(list->getInnerContainerPosition(), Point(0, 0));
}

TEST_F(OutfitChoiceTest, TheNextButtonWaitsForTheFirstOutfitAndCutsStraightToTheVehicles) {
    PersonChooseScene* scene = startOutfits();
    engine::ui::Button* next = scene->getNextButton();
    EXPECT_FALSE(next->isVisible() || next->isTouchEnabled());
    tap(centre(next));
    EXPECT_EQ(running(), scene);

    choose(1);
    EXPECT_TRUE(shownAndTouchable(next));
    EXPECT_EQ(writes, std::vector<std::string>{"clothes=1"});
    tap(centre(next));
    frame();
    EXPECT_EQ(runningName(), nextSceneName("PersonChooseScene")) << "a transition came between";
    EXPECT_EQ(effectsStarted("Sounds/next.mp3"), 1);
    EXPECT_EQ(gameData.clothes, 1);
}

TEST_F(OutfitChoiceTest, EachChoiceDressesTheModelAfreshAtBothScreenSizes) {
    // The wide screen moves the model right by half its blank area, 84.58.
    struct Case {
        engine::Size screen;
        float modelX, wornX;
    };
    for (const Case& c : {Case{{1027, 768}, 189, 188}, Case{{1920, 1080}, 273.583f, 272.583f}}) {
        SCOPED_TRACE(c.screen.width);
        PersonChooseScene* scene = startOutfits(c.screen.width, c.screen.height);
        writes.clear();
        engine::Node* model = find("model");
        ASSERT_NE(model, nullptr);
        EXPECT_NEAR(model->getPosition().x, c.modelX, 1e-3f);
        EXPECT_EQ(model->getPosition().y, 378);

        choose(3);
        choose(7);
        std::vector<engine::Node*> now = worn(scene);
        ASSERT_EQ(now.size(), 1u);
        EXPECT_NE(pictureOf(now[0]).find("person_choose/clothes_7.png"), std::string::npos);
        EXPECT_NEAR(now[0]->getPosition().x, c.wornX, 1e-3f);
        EXPECT_EQ(now[0]->getPosition().y, 376);
        EXPECT_EQ(gameData.clothes, 7);

        // The same outfit again: a fresh sprite and the sound once more.
        engine::RefPtr<engine::Node> before = now[0];
        choose(7);
        now = worn(scene);
        ASSERT_EQ(now.size(), 1u);
        EXPECT_NE(now[0], before.get());
        EXPECT_EQ(before->getParent(), nullptr);
        before.reset();
        EXPECT_EQ(effectsStarted("Sounds/7.choose1.mp3"), 3);
        EXPECT_EQ(writes, (std::vector<std::string>{"clothes=3", "clothes=7", "clothes=7"}));

        quitGame();
    }
}

TEST_F(OutfitChoiceTest, ASwipeOrAPressTakenOffTheOutfitChoosesNothing) {
    PersonChooseScene* scene = startOutfits();
    Point first = centre(find("clothes_1"));
    // A swipe along the strip scrolls it.
    drag(first, first + Point(-200, 0), 10);
    // The finger travels 200, but 150 is enough here, which leaves room for the part of a swipe
    // used up before scrolling begins.
    EXPECT_LT(strip()->getInnerContainerPosition().x, -150.0f);
    // A press dragged up off the outfit, and one cancelled by the host.
    Point second = centre(find("clothes_2"));
    drag(second, second + Point(0, 400), 5);
    down(second);
    frame();
    cancel(second);
    // Gives a late reaction time to appear before the checks that nothing happened.
    wait(1.0f);
    EXPECT_TRUE(worn(scene).empty());
    EXPECT_TRUE(writes.empty());
    EXPECT_FALSE(scene->getNextButton()->isVisible());
    EXPECT_EQ(effectsStarted("Sounds/7.choose1.mp3"), 0);
}

}  // namespace
}  // namespace game::testing
