// The puzzle piece: which finger movements pick it up, what a tap and a
// failed drop leave behind, and the drop judged by where the finger is.
#include <gtest/gtest.h>

#include <vector>

#include "ChoiceSceneTest.h"
#include "sprites/SpliceSprite.h"

namespace game::testing {
namespace {

using engine::Point;

// Records the splice callback.
class Owner : public engine::Ref {
  public:
    void onSplice(engine::Ref* sender) { spliced.push_back(sender); }
    std::vector<engine::Ref*> spliced;
};

class SpliceSpriteTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        owner = engine::autoreleased(new Owner());
        // The list item: a node at (200, 300) holding the 100 x 100 piece in
        // the middle of its slot, so the piece's centre is (250, 350).
        item = engine::Node::create();
        item->setPosition(Point(200, 300));
        item->setLocalZOrder(kItemZ);
        scene->addChild(item);
        freshPiece();
    }
    // A new piece in the slot in place of the old one, its zone the 100 x 100
    // square at (600, 400).
    void freshPiece() {
        if (piece)
            piece->removeFromParent();
        piece = SpliceSprite::create("piece.png");
        piece->setPosition(kSlot);
        piece->setOriPosition(kSlot);
        piece->setTargetRect(engine::Rect(600, 400, 100, 100));
        piece->setOnSpliceListener(owner.get(), &Owner::onSplice);
        item->addChild(piece);
    }
    void TearDown() override {
        owner.reset();
        WidgetTest::TearDown();
    }

    // Down on the piece's centre, then a flat drag to `to` in 10 steps.
    static void dragTo(Point to) {
        Point from = kCentre;
        down(from);
        for (int i = 1; i <= 10; ++i) {
            float t = static_cast<float>(i) / 10.0f;
            move(from + (to - from) * t);
            frame();
        }
    }

    static constexpr int kItemZ = 5;
    static constexpr Point kSlot{50, 50};
    static constexpr Point kCentre{250, 350};
    engine::Node* item = nullptr;
    SpliceSprite* piece = nullptr;
    engine::RefPtr<Owner> owner;
};

TEST_F(SpliceSpriteTest, OnlyAFlatEnoughStepPicksThePieceUp) {
    struct Case {
        const char* name;
        std::vector<Point> steps;  // finger steps after the press, one a frame
        bool drags;
    } cases[] = {
        {"3 across, 0.5 up", {{3.0f, 0.5f}}, true},
        {"leftwards and down", {{-3.0f, -0.5f}}, true},
        {"3.5 across, 1.5 up: only 2 flatter", {{3.5f, 1.5f}}, false},
        {"0.8 across: too small a step", {{0.8f, 0.0f}}, false},
        {"small steps never add up", std::vector<Point>(20, Point(0.8f, 0.0f)), false},
        {"straight up", std::vector<Point>(20, Point(0.0f, 6.0f)), false},
        {"steep first, flat later", {{0.0f, 6.0f}, {0.0f, 6.0f}, {4.0f, 0.0f}}, true},
    };
    listenBelow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshPiece();
        below.clear();
        Point finger = kCentre;
        down(finger);
        for (Point step : c.steps) {
            finger = finger + step;
            move(finger);
            frame();
        }
        EXPECT_EQ(piece->isDragging(), c.drags);
        // A drag follows the finger exactly and cuts the touch from what
        // lies below; anything else leaves the piece and the touch alone.
        Point expected = c.drags ? finger - item->getPosition() : kSlot;
        EXPECT_EQ(piece->getPosition(), expected);
        EXPECT_EQ(below.find('c') != std::string::npos, c.drags) << below;
        cancel(finger);
    }
}

TEST_F(SpliceSpriteTest, ATapGrowsThePieceWhileHeldAndLeavesItsSlotRaised) {
    piece->setOriScale(0.6f);
    piece->setScale(0.6f);
    down(kCentre);
    EXPECT_EQ(piece->getScale(), 1.0f);
    EXPECT_EQ(item->getLocalZOrder(), kItemZ + 1);
    up(kCentre);
    EXPECT_EQ(piece->getScale(), 0.6f);
    EXPECT_EQ(piece->getPosition(), kSlot);
    EXPECT_EQ(item->getLocalZOrder(), kItemZ + 1);
    EXPECT_FALSE(piece->isSpliced());
}

TEST_F(SpliceSpriteTest, AFailedDropGlidesBackInATenthOfASecondAndLowersTheSlotAgain) {
    piece->setOriScale(0.6f);
    piece->setScale(0.6f);
    dragTo(Point(450, 500));
    EXPECT_EQ(piece->getScale(), 1.0f);
    up(Point(450, 500));
    EXPECT_EQ(piece->getScale(), 0.6f);
    EXPECT_EQ(item->getLocalZOrder(), kItemZ);
    EXPECT_EQ(piece->getPosition(), Point(250, 200));  // the drop point, in the item
    frame();
    frame(0.05f);
    EXPECT_NE(piece->getPosition(), kSlot);
    frame(0.05f);
    EXPECT_EQ(piece->getPosition(), kSlot);
    EXPECT_TRUE(owner->spliced.empty());
}

TEST_F(SpliceSpriteTest, TheFingerNotThePictureDecidesTheDrop) {
    struct Case {
        const char* name;
        Point release;
        bool splices;
    } cases[] = {
        {"inside", Point(650, 450), true},
        {"on the lower-left edge", Point(600, 400), true},
        {"on the upper-right edge", Point(700, 500), true},
        // The 100-wide picture centred there still covers half the zone.
        {"one unit left of the zone", Point(599, 450), false},
        {"one unit above", Point(650, 501), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner->spliced.clear();
        freshPiece();
        dragTo(c.release);
        up(c.release);
        EXPECT_EQ(piece->isSpliced(), c.splices);
        EXPECT_EQ(owner->spliced,
                  c.splices ? std::vector<engine::Ref*>{piece} : std::vector<engine::Ref*>{});
        wait(0.2f);
        // Spliced, it stays where it was dropped for the owner to move.
        EXPECT_EQ(piece->getPosition(), c.splices ? c.release - item->getPosition() : kSlot);
    }
}

TEST_F(SpliceSpriteTest, ACancelledTouchIsAReleaseWhereTheFingerWasLast) {
    dragTo(Point(650, 450));
    cancel(Point(650, 450));
    EXPECT_TRUE(piece->isSpliced());
    EXPECT_EQ(owner->spliced.size(), 1u);
}

TEST_F(SpliceSpriteTest, ASplicedPieceTakesNoMoreTouches) {
    dragTo(Point(650, 450));
    up(Point(650, 450));
    ASSERT_TRUE(piece->isSpliced());
    int z = item->getLocalZOrder();
    Point placed = piece->getPosition();
    piece->setScale(0.5f);
    Point on = item->convertToWorldSpace(placed);
    down(on);
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u) << "the touch was claimed";
    move(on + Point(40, 0));
    up(on + Point(40, 0));
    EXPECT_EQ(piece->getScale(), 0.5f);
    EXPECT_EQ(piece->getPosition(), placed);
    EXPECT_EQ(item->getLocalZOrder(), z);
    EXPECT_EQ(owner->spliced.size(), 1u);
}

TEST_F(SpliceSpriteTest, WithoutACallbackASuccessfulDropStillSplices) {
    piece->setOnSpliceListener<Owner>(nullptr, nullptr);
    dragTo(Point(650, 450));
    up(Point(650, 450));
    EXPECT_TRUE(piece->isSpliced());
    EXPECT_TRUE(owner->spliced.empty());
}

TEST_F(SpliceSpriteTest, APieceWhosePictureIsMissingIsAnEmptyWorkingNode) {
    engine::TextureCache::getInstance().setLoader(nullptr);
    SpliceSprite* empty = SpliceSprite::create("missing/nothing.png");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getOriScale(), 1.0f);
    item->addChild(empty);
    frame();
}

}  // namespace
}  // namespace game::testing
