/*
 * Checks when reference-counted objects are destroyed, how the autorelease pool drains, and the
 * edge and ordering rules of rectangles and affine transforms. The counting object adds one to an
 * int owned by the test from its destructor, so a test sees a deletion without touching freed
 * memory. The pool is one shared instance: the plain tests clear it themselves, while the node
 * test lets the end of a frame do it. Objects left queued by one test would upset the size checks
 * of another.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine::testing {
namespace {

class Counted : public Ref {
  public:
    explicit Counted(int* destroyed) : destroyed_(destroyed) {}
    ~Counted() override { ++*destroyed_; }

  private:
    int* destroyed_;
};

TEST(AutoreleasePool, FreesWhatNobodyRetainedAndKeepsWhatWasRetained) {
    int destroyed = 0;
    auto* loose = new Counted(&destroyed);
    auto* kept = new Counted(&destroyed);
    loose->autorelease();
    kept->autorelease();
    // The count goes from 1 at creation to 2 here; clearing the pool takes one back, so the object
    // survives with 1 and the later release destroys it.
    kept->retain();
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(destroyed, 2);
}

TEST(AutoreleasePool, ACreateWhoseInitFailedFreesAtOnceAndQueuesNothing) {
    int destroyed = 0;
    auto* failed = new Counted(&destroyed);
    EXPECT_EQ(autoreleased(failed, false), nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);

    auto* made = new Counted(&destroyed);
    EXPECT_EQ(autoreleased(made), made);
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(made));
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(destroyed, 2);
}

TEST(AutoreleasePool, ReleasesObjectsQueuedWhileClearing) {
    int destroyed = 0;
    struct Chain : Counted {
        Chain(int* d, Ref* next) : Counted(d), next_(next) {}
        // This runs while the pool is clearing, so the tail joins the queue in the middle of the
        // pass. A single clear must still reach it, giving two destructions.
        ~Chain() override { next_->autorelease(); }
        Ref* next_;
    };
    auto* tail = new Counted(&destroyed);
    (new Chain(&destroyed, tail))->autorelease();
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
}

class AutoreleaseFrameTest : public EngineTest {};

TEST_F(AutoreleaseFrameTest, NodeCreatedAndNotAddedIsFreedAtTheEndOfTheFrame) {
    Scene* scene = runScene();
    // Taken once the scene exists, so the difference counts just the two nodes created below.
    int64_t before = Ref::getLiveCount();
    Node::create();
    Node* child = Node::create();
    scene->addChild(child);
    frame(1.0f / 60);
    EXPECT_EQ(Ref::getLiveCount(), before + 1);
    EXPECT_EQ(child->getReferenceCount(), 1u);
}

TEST(Rect, EdgesCountAsInsideAndTouchingRectanglesIntersect) {
    Rect r(10, 20, 30, 40);
    struct Case {
        Point p;
        bool inside;
    } cases[] = {{{10, 20}, true},     {{40, 60}, true},      {{25, 60}, true},
                 {{9.99f, 30}, false}, {{40.01f, 30}, false}, {{25, 60.01f}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
    EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5)));  // corner to corner
    EXPECT_TRUE(r.intersectsRect(Rect(0, 0, 10, 20)));  // touching at (10, 20)
    EXPECT_FALSE(r.intersectsRect(Rect(40.5f, 20, 5, 5)));
}

TEST(AffineTransform, InverseUndoesAndConcatAppliesRightOperandFirst) {
    AffineTransform move = AffineTransform::translation(5, 7);
    AffineTransform scale{2, 0, 0, 3, 0, 0};
    Point p(1, 1);
    // The scale acts first: (1, 1) becomes (2, 3), then moves to (7, 10). The other way round, (6,
    // 8) is scaled to (12, 24).
    EXPECT_EQ(move.concat(scale).apply(p), Point(7, 10));
    EXPECT_EQ(scale.concat(move).apply(p), Point(12, 24));
    Point back = move.concat(scale).inverse().apply(Point(7, 10));
    EXPECT_FLOAT_EQ(back.x, 1);
    EXPECT_FLOAT_EQ(back.y, 1);
}

}  // namespace
}  // namespace engine::testing
