// The truck puzzle: drops judged against each piece's own zone, the list
// closing up in piece order, the smaller fifth piece of vehicle 4, the list
// scrolling under a steep swipe, and the way on to the driving game.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ChoiceSceneTest.h"
#include "engine/director/Transition.h"
#include "engine/ui/Button.h"
#include "scenes/PuzzleScene.h"
#include "sprites/SpliceSprite.h"
#include "ui/ListViewET.h"
#include "utils/Utils.h"

namespace game::testing {
namespace {

using engine::Point;

// Starts the puzzle for a chosen vehicle and plays it by touch. Expected targets are worked out
// from the tables and not asked of the scene, so a piece landing in the wrong place cannot confirm
// itself.
class PuzzleSceneTest : public ChoiceSceneTest {
  protected:
    PuzzleScene* startPuzzle(int vehicle, float width = 1027, float height = 768) {
        // The vehicle has to be set before the scene is created, because the scene is built for
        // it.
        gameData.car = vehicle;
        PuzzleScene* scene = start(&PuzzleScene::create, width, height);
        EXPECT_NE(scene, nullptr);
        writes.clear();
        return scene;
    }
    // Numbers start at 1 as in the node names, whereas a piece's tag starts at 0.
    static SpliceSprite* piece(int number) {
        return find<SpliceSprite>("piece_" + std::to_string(number));
    }
    // The piece's target in world coordinates, worked out from the tables.
    static Point target(int vehicle, int number) {
        // Vehicles count from 0 and pieces from 1, so with five pieces per vehicle, piece 5 of
        // vehicle 4 is entry 4 x 5 + 5 - 1 = 24.
        const Point& posi = componentPosi[vehicle * kPiecesPerVehicle + number - 1];
        return ccpUI(posi.x - blankArea_width / 2, posi.y, PaddingRight, PaddingBottom);
    }
    // Picks the piece up with a flat first step and lets go at `release`.
    static void dropAt(SpliceSprite* sprite, Point release) {
        Point from = centre(sprite);
        down(from);
        // The sideways step comes first because a steep movement would scroll the list and leave
        // the piece where it is.
        move(from + Point(20, 0));
        frame();
        for (int i = 1; i <= 10; ++i) {
            // Ten equal steps lead from the end of the first step to the release point. For a
            // release 120 to the right and 100 up, each step moves 10 in both directions.
            move(from + Point(20, 0) + (release - from - Point(20, 0)) * (i / 10.0f));
            frame();
        }
        up(release);
        frame();
    }
    // The numbers of the pieces still in the list, top to bottom, and a
    // check that they follow each other 70 apart from the list's top.
    static std::vector<int> listed(PuzzleScene* scene) {
        std::vector<int> numbers;
        ListViewET* list = scene->getPieceList();
        // Item positions are centres, so half the height is added to get the top edge. In a
        // container 1000 high, a first item of 169 has its centre at 915.5, and the next top is
        // expected at 1000 - 169 - 70 = 761.
        float top = list->getInnerContainerSize().height;
        for (engine::ui::Widget* item : list->getItems()) {
            float itemTop = item->getPosition().y + item->getContentSize().height / 2;
            EXPECT_FLOAT_EQ(itemTop, top) << "a gap or an overlap above item " << numbers.size();
            top = itemTop - item->getContentSize().height - 70;
            auto* sprite = dynamic_cast<SpliceSprite*>(item->getChildren().at(0));
            // An item whose first child is no piece is listed as 0, which matches no expected
            // list.
            numbers.push_back(sprite ? sprite->getTag() + 1 : 0);
        }
        return numbers;
    }
};

TEST_F(PuzzleSceneTest, TheFirstPieceSnapsInsideItsZoneAndGoesBackFromOnePointOutside) {
    // The first piece's place, worked out by hand: the table's (696.5,
    // 281.5) held against the right edge, which lies 338.33 units further
    // right on the wide screen, less half its blank area of 169.17.
    struct Case {
        engine::Size screen;
        Point home;
    };
    for (const Case& c :
         {Case{{1027, 768}, {696.5f, 281.5f}}, Case{{1920, 1080}, {950.25f, 281.5f}}}) {
        SCOPED_TRACE(c.screen.width);
        PuzzleScene* scene = startPuzzle(0, c.screen.width, c.screen.height);
        SpliceSprite* first = piece(1);
        const Point home = first->getTargetPosition();
        EXPECT_NEAR(home.x, c.home.x, 0.01f);
        EXPECT_NEAR(home.y, c.home.y, 0.01f);
        // 91 x 107 around the target.
        Point corner = home + Point(45.5f, 53.5f);

        dropAt(first, corner + Point(1, 0));
        wait(0.2f);
        EXPECT_FALSE(first->isSpliced());
        EXPECT_EQ(first->getPosition(), first->getOriPosition());
        EXPECT_EQ(scene->getPieceItems().size(), 5u);

        dropAt(first, corner);
        EXPECT_TRUE(first->isSpliced());
        EXPECT_EQ(first->getParent(), scene->getUILayer());
        EXPECT_EQ(first->getLocalZOrder(), PuzzleScene::kPlacedZ);
        EXPECT_EQ(first->getPosition(), home);
        EXPECT_EQ(first->getScale(), 1.0f);
        EXPECT_EQ(effectsStarted("Sounds/10.puzzle.mp3"), 1);
        EXPECT_EQ(listed(scene), (std::vector<int>{2, 3, 4, 5}));

        // The target sits on the outline as the table's point sits on the
        // outline's centre.
        engine::Node* outline = find("carOutline");
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(outline->getLocalZOrder(), PuzzleScene::kOutlineZ);
        Point fromCentre = home - outline->getPosition();
        EXPECT_FLOAT_EQ(fromCentre.x, 696.5f - 665);
        EXPECT_FLOAT_EQ(fromCentre.y, 281.5f - 372);

        quitGame();
    }
}

// A second finger put on the piece the first is dragging, and taken to the
// piece's place: the piece follows the first finger alone, and lifted there,
// away from its place, it goes back to the list.
TEST_F(PuzzleSceneTest, ASecondFingerNeverMovesThePieceTheFirstHolds) {
    PuzzleScene* scene = startPuzzle(0);
    SpliceSprite* first = piece(1);
    const Point from = centre(first);
    const Point held = from + Point(120, 0);
    down(from);
    for (int i = 1; i <= 6; ++i) {
        move(from + (held - from) * (i / 6.0f));
        frame();
    }
    ASSERT_TRUE(first->isDragging());
    const Point where = first->getPosition();
    const Point onIt = centre(first);
    const Point place = target(0, 1);
    down(onIt, 2);
    for (int i = 1; i <= 10; ++i) {
        move(onIt + (place - onIt) * (i / 10.0f), 2);
        frame();
        EXPECT_EQ(first->getPosition(), where) << "moved by the second finger, step " << i;
    }
    up(held);
    wait(0.5f);
    up(place, 2);
    wait(0.5f);
    EXPECT_FALSE(first->isSpliced());
    EXPECT_EQ(first->getPosition(), first->getOriPosition());
    EXPECT_EQ(listed(scene), (std::vector<int>{1, 2, 3, 4, 5}));
    // Its own finger lifted, the piece is the next finger's to take.
    dropAt(first, place);
    EXPECT_TRUE(first->isSpliced());
}

TEST_F(PuzzleSceneTest, PiecesGoInAnyOrderAndNextComesWithTheFifth) {
    PuzzleScene* scene = startPuzzle(2);
    EXPECT_EQ(listed(scene), (std::vector<int>{1, 2, 3, 4, 5}));
    struct Step {
        int piece;
        std::vector<int> left;
    } steps[] = {
        {3, {1, 2, 4, 5}}, {1, {2, 4, 5}}, {5, {2, 4}}, {2, {4}}, {4, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.piece);
        // This is checked before each drop, the fifth included, so four placed pieces must not be
        // enough to show the button.
        EXPECT_FALSE(scene->getNextButton()->isVisible() ||
                     scene->getNextButton()->isTouchEnabled());
        SpliceSprite* sprite = piece(step.piece);
        // Pieces low in the list are scrolled into view first.
        ListViewET* list = scene->getPieceList();
        Point inList = list->getInnerContainer()->convertToNodeSpace(centre(sprite));
        // The container is moved so that the piece lands at half the list's height. With a list
        // 600 high and a piece at 100 in the container, the container goes to 200.
        list->setInnerContainerPosition(Point(0, list->getContentSize().height / 2 - inList.y));
        dropAt(sprite, target(2, step.piece));
        EXPECT_TRUE(sprite->isSpliced());
        EXPECT_EQ(listed(scene), step.left);
    }
    EXPECT_TRUE(shownAndTouchable(scene->getNextButton()));
    EXPECT_EQ(effectsStarted("Sounds/10.puzzle.mp3"), 5);
}

TEST_F(PuzzleSceneTest, APieceGlidingBackReachesItsSlotWhenAnotherIsPlacedDuringTheGlide) {
    PuzzleScene* scene = startPuzzle(0);
    SpliceSprite* first = piece(1);
    SpliceSprite* second = piece(2);
    // Picked up with a flat step, let go far from its zone: it glides back.
    Point from = centre(first);
    down(from);
    move(from + Point(20, 0));
    move(Point(600, 700));
    up(Point(600, 700));
    frame();
    ASSERT_NE(first->getPosition(), first->getOriPosition()) << "no glide under way";

    // Within the glide's tenth of a second the list closes up under it.
    from = centre(second);
    down(from);
    move(from + Point(20, 0));
    move(target(0, 2));
    up(target(0, 2));
    ASSERT_TRUE(second->isSpliced());
    EXPECT_EQ(listed(scene), (std::vector<int>{1, 3, 4, 5}));

    wait(0.2f);
    EXPECT_EQ(first->getPosition(), first->getOriPosition());
    EXPECT_FALSE(first->isSpliced());
}

TEST_F(PuzzleSceneTest, VehicleFourRestsItsWideFifthPieceSmallerInAFullSlot) {
    PuzzleScene* scene = startPuzzle(4);
    SpliceSprite* wide = piece(5);
    ListViewET* list = scene->getPieceList();
    EXPECT_EQ(wide->getScale(), 0.6f);
    EXPECT_EQ(wide->getOriScale(), 0.6f);
    // The slot keeps its full size although the piece in it is drawn at 0.6, so the spacing of the
    // list does not depend on the scale.
    EXPECT_EQ(wide->getParent()->getContentSize(), engine::Size(332, 169));
    for (int other = 1; other <= 4; ++other)
        EXPECT_EQ(piece(other)->getScale(), 1.0f);
    // The fifth piece is last in the list and has to be scrolled into view before it can be
    // touched.
    list->jumpToBottom();

    Point from = centre(wide);
    down(from);
    // Full size is reached on the press itself, before any movement.
    EXPECT_EQ(wide->getScale(), 1.0f);
    move(from + Point(20, 0));
    frame();
    // This lets go away from the target, so the piece must return with both its old place and its
    // smaller scale.
    up(from + Point(300, 200));
    wait(0.2f);
    EXPECT_EQ(wide->getScale(), 0.6f);
    EXPECT_EQ(wide->getPosition(), wide->getOriPosition());

    dropAt(wide, target(4, 5));
    EXPECT_TRUE(wide->isSpliced());
    EXPECT_EQ(wide->getScale(), 1.0f);
}

TEST_F(PuzzleSceneTest, AVerticalSwipeScrollsTheListAndPicksNothingUp) {
    PuzzleScene* scene = startPuzzle(0);
    ListViewET* list = scene->getPieceList();
    float before = list->getInnerContainerPosition().y;
    SpliceSprite* second = piece(2);
    Point from = centre(second);
    drag(from, from + Point(0, 200), 20);
    wait(0.5f);
    // Moving the content up raises the container's y. The bound of 150 lies below the swipe's 200,
    // so the scroll need not follow the finger exactly.
    EXPECT_GT(list->getInnerContainerPosition().y, before + 150);
    EXPECT_FALSE(second->isDragging());
    EXPECT_EQ(second->getPosition(), second->getOriPosition());
    EXPECT_EQ(scene->getPieceItems().size(), 5u);
}

// The list shows its pieces only inside its rectangle, and a touch outside
// it reaches what is there: scrolled up under the corner buttons, the first
// piece gives way to them, and is not picked up above them either.
TEST_F(PuzzleSceneTest, APieceScrolledUnderTheCornerButtonsLeavesThemTheirTouches) {
    PuzzleScene* scene = startPuzzle(0);
    ListViewET* list = scene->getPieceList();
    // All but 5 points of it past the list's top, up to the screen's edge.
    list->setInnerContainerPosition(list->getInnerContainerPosition() + Point(0, 95));
    frame();
    SpliceSprite* first = piece(1);
    const engine::Rect box = Utils::drawnWorldRect(first);
    const std::optional<engine::Rect> clip = first->getClipRectFromAncestors();
    ASSERT_TRUE(clip.has_value()) << "the list does not clip";
    const engine::Rect shown = *clip;
    // On the home button where the piece lies under it, outside the list.
    const Point onHome(95, 706);
    ASSERT_TRUE(box.containsPoint(onHome));
    ASSERT_FALSE(shown.containsPoint(onHome));
    ASSERT_TRUE(Utils::drawnWorldRect(scene->getHomeButton()).containsPoint(onHome));

    tap(onHome);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].action, "opened");
    EXPECT_EQ(dialogs[0].code, 101);
    EXPECT_FALSE(first->isDragging());
    tap(centre(buttonsOf(dialogsOnScreen()[0])[1]));
    wait(0.3f);

    // Above the buttons the piece is cut off too: a flat drag there takes
    // nothing, and the list keeps all five.
    const Point above(134, 752);
    ASSERT_TRUE(box.containsPoint(above));
    ASSERT_FALSE(shown.containsPoint(above));
    hostCalls.clear();
    drag(above, above + Point(300, 0), 10);
    EXPECT_FALSE(first->isDragging());
    EXPECT_EQ(first->getPosition(), first->getOriPosition());
    EXPECT_EQ(scene->getPieceItems().size(), 5u);
    EXPECT_TRUE(hostCalls.empty());

    // Where it shows, the same drag pulls it out, drawn whole outside.
    const Point inside(134, (box.getMinY() + shown.getMaxY()) / 2);
    ASSERT_TRUE(box.containsPoint(inside));
    down(inside);
    for (int i = 1; i <= 10; ++i) {
        move(inside + Point(30.0f * i, 0));
        frame();
    }
    EXPECT_TRUE(first->isDragging());
    EXPECT_TRUE(first->isUnclipped());
    up(inside + Point(300, 0));
    wait(0.2f);
    EXPECT_FALSE(first->isUnclipped()) << "back in its slot, clipped again";
}

TEST_F(PuzzleSceneTest, NextSlidesTheDrivingGameIn) {
    PuzzleScene* scene = startPuzzle(1);
    for (int number = 1; number <= 5; ++number) {
        ListViewET* list = scene->getPieceList();
        list->jumpToTop();
        dropAt(piece(number), target(1, number));
    }
    ASSERT_TRUE(scene->getNextButton()->isVisible());
    tap(centre(scene->getNextButton()));
    EXPECT_EQ(effectsStarted("Sounds/next.mp3"), 1);
    frame();
    EXPECT_NE(dynamic_cast<engine::TransitionSlideInR*>(running()), nullptr);
    wait(0.25f);
    EXPECT_EQ(runningName(), nextSceneName("PuzzleScene"));
}

TEST_F(PuzzleSceneTest, AVehicleOutsideTheTablesBuildsTheFirstVehicle) {
    for (int vehicle : {-1, 6, 1000}) {
        SCOPED_TRACE(vehicle);
        LogCapture log;
        startPuzzle(vehicle);
        EXPECT_EQ(log.count("PuzzleScene: no vehicle"), 1);
        EXPECT_NE(pictureOf(piece(1)).find("puzzle/1/car_1_puzzle_1.png"), std::string::npos);
        EXPECT_EQ(piece(1)->getTargetPosition(), Point(696.5f, 281.5f)) << "the first vehicle's";
        quitGame();
    }
}

}  // namespace
}  // namespace game::testing
