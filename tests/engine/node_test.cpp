/*
 * Checks the scene graph, its timers and actions, and scene changes by building small node trees
 * and stepping time by hand. The geometry tests need no frames and compare transforms with values
 * worked out on paper; the others advance with frame or frames, passing the step in seconds, and
 * look at what ran. Two helpers make the effects visible: Probe keeps the last progress its action
 * was given, and HookRecorder writes a node's life-cycle calls and its destruction to a list owned
 * by the fixture. Order matters throughout: a node's actions and timers run only once it has
 * entered a running scene, and a scene replacement takes effect in a later frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/actions/Action.h"
#include "engine/director/Transition.h"
#include "engine/scene/Node.h"
#include "engine/scheduler/Scheduler.h"

namespace engine::testing {
namespace {

// Compares each axis within a thousandth, since rotations go through sines and cosines and rarely
// land on exact floats.
void expectNear(const Point& actual, const Point& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// Counts its steps; ends after `duration`.
class Probe : public ActionInterval {
  public:
    static Probe* create(float duration) {
        auto* p = new Probe();
        return autoreleased(p, p->initWithDuration(duration));
    }
    Probe* clone() const override { return create(duration_); }
    void update(float t) override { lastT = t; }
    // Progress runs from 0 to 1, so -1 can only mean that update was never called.
    float lastT = -1.0f;
};

class NodeGeometryTest : public EngineTest {};

// The node is 40 by 20, so a centre anchor is the local point (20, 10). For the scale case, (40,
// 20) lies (20, 10) from the anchor, doubles to (40, 20) and lands at (140, 70). In the last case
// the ignored anchor puts the pivot at (120, 60); the origin, (-20, -10) from it, turns by 180
// degrees to (20, 10) and lands at (140, 70).
TEST_F(NodeGeometryTest, WorldPositionFollowsAnchorScaleAndClockwiseRotation) {
    struct Case {
        const char* name;
        Point anchor;
        bool ignoreAnchor;
        float scale;
        float rotation;
        Point local;     // a point in the node's space
        Point expected;  // where it lands in the parent's space
    } cases[] = {
        {"origin at position when anchor is zero", {0, 0}, false, 1, 0, {0, 0}, {100, 50}},
        {"centre anchor puts the centre at the position",
         {0.5f, 0.5f},
         false,
         1,
         0,
         {20, 10},
         {100, 50}},
        {"ignored anchor puts the origin at the position",
         {0.5f, 0.5f},
         true,
         1,
         0,
         {0, 0},
         {100, 50}},
        {"scale pivots on the anchor", {0.5f, 0.5f}, false, 2, 0, {40, 20}, {140, 70}},
        {"90 degrees turn clockwise", {0, 0}, false, 1, 90, {10, 0}, {100, 40}},
        {"ignored anchor still pivots rotation on it",
         {0.5f, 0.5f},
         true,
         1,
         180,
         {0, 0},
         {140, 70}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setContentSize(Size(40, 20));
        node->setAnchorPoint(c.anchor);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        node->setPosition(100, 50);
        node->setScale(c.scale);
        node->setRotation(c.rotation);
        expectNear(node->getNodeToParentTransform().apply(c.local), c.expected);
    }
}

// Going outwards, (5, 0) turns clockwise to (0, -5), moves by (10, 10) to (10, 5), doubles to (20,
// 10) and moves by (200, 100) to (220, 110). The way back must undo these steps in reverse order.
TEST_F(NodeGeometryTest, ConversionsRoundTripThroughNestedNodes) {
    Scene* scene = runScene();
    Node* outer = Node::create();
    outer->setPosition(200, 100);
    outer->setScale(2);
    Node* inner = Node::create();
    inner->setPosition(10, 10);
    inner->setRotation(90);
    outer->addChild(inner);
    scene->addChild(outer);
    Point world = inner->convertToWorldSpace(Point(5, 0));
    expectNear(world, Point(220, 110));
    expectNear(inner->convertToNodeSpace(world), Point(5, 0));
}

// A quarter turn about the centre swaps the sides: 40 by 20 becomes 20 by 40 around (100, 100), so
// the lower left corner is at (100 - 10, 100 - 20), or (90, 80).
TEST_F(NodeGeometryTest, BoundingBoxIsTheContentInTheParentsSpace) {
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Point(0.5f, 0.5f));
    node->setPosition(100, 100);
    node->setRotation(90);
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 90, 1e-3f);
    EXPECT_NEAR(box.origin.y, 80, 1e-3f);
    EXPECT_NEAR(box.size.width, 20, 1e-3f);
    EXPECT_NEAR(box.size.height, 40, 1e-3f);
}

// The position stays at the origin although scaling pivots on the centre. The point (513.5, 384)
// is half of 1027 by 768, so doubling the scale must leave it where it is.
TEST_F(NodeGeometryTest, LayersAndScenesAreFullScreenAndScaleAboutTheirCentre) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(1027, 768));
    EXPECT_EQ(layer->getPosition(), Point(0, 0));
    layer->setScale(2);
    expectNear(layer->getNodeToParentTransform().apply(Point(513.5f, 384)), Point(513.5f, 384));
}

// Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, which is shown as 64.
TEST_F(NodeGeometryTest, OpacityCascadesToChildren) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
}

class NodeHierarchyTest : public EngineTest {
  protected:
    // Recorders write here from their destructors too, so the list belongs to the fixture and not
    // to a test's body, where it would be gone before nodes that live until TearDown.
    std::vector<std::string> hooks;
};

// Setting a's order to the value it already has still counts as a reorder and sends it behind b
// and c. The parent itself is drawn after its negative children and before the rest, which is why
// it stands second.
TEST_F(NodeHierarchyTest, EqualZKeepsOrderOfArrivalAndReorderMovesToTheEnd) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* low = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, 1);
    parent->addChild(c, 1);
    parent->addChild(low, -1);
    a->setLocalZOrder(1);
    std::vector<Node*> order;
    parent->collectInDrawOrder(order);
    EXPECT_EQ(order, (std::vector<Node*>{low, parent, b, c, a}));
}

// Both a node added to itself and an ancestor added to its descendant must leave the tree as it
// was. Either would close a loop of parents and children, and a walk over the tree would never
// end.
TEST_F(NodeHierarchyTest, ANodeCannotBeAddedInsideItself) {
    Node* root = Node::create();
    Node* child = Node::create();
    root->addChild(child);
    root->addChild(root);
    child->addChild(root);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
}

// The search takes a node before its children and finishes one child's subtree before the next. So
// deep, two levels down, comes before later, which is a direct child of root.
TEST_F(NodeHierarchyTest, NamesAreFoundDepthFirstThroughTheWholeSubtree) {
    Node* root = Node::create();
    root->setName("button");
    Node* panel = Node::create();
    Node* deep = Node::create();
    deep->setName("button");
    Node* later = Node::create();
    later->setName("button");
    panel->addChild(deep);
    root->addChild(panel);
    root->addChild(later);

    EXPECT_EQ(root->findByName("button"), root) << "the node itself comes first";
    EXPECT_EQ(panel->findByName("button"), deep);
    EXPECT_EQ(root->findByName("missing"), nullptr);
    std::vector<Node*> found;
    root->collectByName("button", found);
    EXPECT_EQ(found, (std::vector<Node*>{root, deep, later}));
}

TEST_F(NodeHierarchyTest, RemoveByTagAndRemoveAllChildren) {
    Node* parent = Node::create();
    parent->addChild(Node::create(), 0, 7);
    parent->addChild(Node::create(), 0, 8);
    parent->removeChildByTag(7);
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(parent->getChildren()[0]->getTag(), 8);
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// Keeps a bare pointer to the list, which must therefore outlive the node. Entries are written
// after the base class has handled an enter and before it handles an exit, so children's enters
// are not held back by the record and the exit is noted while the base exit is still to come.
class HookRecorder : public Node {
  public:
    static HookRecorder* create(std::vector<std::string>* log, std::string name) {
        auto* n = new HookRecorder();
        n->log_ = log;
        n->name_ = std::move(name);
        return autoreleased(n);
    }
    void onEnter() override {
        Node::onEnter();
        log_->push_back(name_ + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        log_->push_back(name_ + ".entered");
    }
    void onExit() override {
        log_->push_back(name_ + ".exit");
        Node::onExit();
    }
    ~HookRecorder() override { log_->push_back(name_ + ".destroyed"); }

  private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

TEST_F(NodeHierarchyTest, HooksRunWhenAddedToARunningSceneAndWhenRemoved) {
    Scene* scene = runScene();
    auto* node = HookRecorder::create(&hooks, "n");
    scene->addChild(node);
    node->removeFromParent();
    // The node came autoreleased, so removal from the parent need not free it at once; the
    // destruction is expected only by the end of this frame.
    frame(0.016f);
    EXPECT_EQ(hooks, (std::vector<std::string>{"n.enter", "n.entered", "n.exit", "n.destroyed"}));
}

class NodeTimingTest : public EngineTest {};

TEST_F(NodeTimingTest, ActionsAndTimersWaitForEnterAndPauseOnExit) {
    Scene* scene = runScene();
    Node* node = Node::create();
    // The node spends frames outside the scene, before its first entry and again after its
    // removal, with no parent to own it. This reference keeps it alive until the release at the
    // end.
    node->retain();
    RefPtr<Probe> probe = Probe::create(1.0f);  // read after it has finished
    node->runAction(probe.get());
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick", 0.0f);
    frames(3, 0.1f);
    EXPECT_EQ(probe->lastT, -1.0f) << "ran before the node entered";
    EXPECT_EQ(ticks, 0);

    scene->addChild(node);
    frame(0.5f);
    EXPECT_FLOAT_EQ(probe->lastT, 0.5f);
    EXPECT_EQ(ticks, 1);

    // Without cleanup the action and the timer are kept and merely stand still. Progress therefore
    // goes on from 0.5 after the second entry and reaches 1.0, instead of starting over.
    node->removeFromParentAndCleanup(false);
    frame(0.1f);
    EXPECT_FLOAT_EQ(probe->lastT, 0.5f) << "ran after the node left";
    EXPECT_EQ(ticks, 1);

    scene->addChild(node);
    frame(0.5f);
    EXPECT_FLOAT_EQ(probe->lastT, 1.0f);
    EXPECT_EQ(ticks, 2);
    node->release();
}

TEST_F(NodeTimingTest, OnceTimerFiresAfterItsDelayAndReschedulingReplacesTheInterval) {
    Scene* scene = runScene();
    std::vector<float> fired;
    scene->scheduleOnce([&](float) { fired.push_back(1); }, "once", 3.0f);
    frames(179, 1.0f / 60);
    EXPECT_TRUE(fired.empty());
    frame(1.0f / 60);  // the 180th frame reaches 3 s, although 1/60 is not exact in binary
    EXPECT_EQ(fired.size(), 1u);
    // Five more seconds, longer than the 3 s delay, would show a second call if the timer
    // repeated.
    frames(300, 1.0f / 60);
    EXPECT_EQ(fired.size(), 1u);

    int repeats = 0;
    scene->schedule([&](float) { ++repeats; }, "fire", 0.5f);
    // The same key replaces the first timer. If both were kept, the one at 0.5 s would add its own
    // calls to the three expected here.
    scene->schedule([&](float) { ++repeats; }, "fire", 0.3f);
    frames(10, 0.1f);  // 1.0 s: fires at 0.3, 0.6, 0.9
    EXPECT_EQ(repeats, 3);
}

TEST_F(NodeTimingTest, RepeatCountDelayAndCatchUpAcrossLongFrames) {
    Scene* scene = runScene();
    int count = 0;
    // First after 1 s, then every 0.25 s, 1 + 3 calls in all.
    scene->schedule([&](float) { ++count; }, "r", 0.25f, 3, 1.0f);
    frame(0.99f);
    EXPECT_EQ(count, 0);
    frame(0.01f);
    EXPECT_EQ(count, 1);
    frame(0.6f);  // 1.25 and 1.5 fall inside one frame
    EXPECT_EQ(count, 3);
    // The clock is now far past 1.75 s, when the fourth and last call was due. Catching up stops
    // at the repeat count however long the frame is, and the finished timer gives up its key.
    frame(5.0f);
    EXPECT_EQ(count, 4);
    EXPECT_FALSE(scene->isScheduled("r"));
}

TEST_F(NodeTimingTest, NodeRemovingItselfInItsOwnTimerIsSafe) {
    Scene* scene = runScene();
    // Counted before the node exists, so an equal count at the end shows that the node was freed
    // and nothing made for it was left behind.
    int64_t before = Ref::getLiveCount();
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->schedule(
        [&, node](float) {
            ++calls;
            node->removeFromParent();  // drops the last owner inside the call-back
        },
        "bye", 0.1f);
    frames(5, 0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Ref::getLiveCount(), before);
}

// Handed out with its one reference, not autoreleased: its last owner frees it.
class OwnedNode : public Node {
  public:
    static OwnedNode* make() { return new OwnedNode(); }
};

TEST_F(NodeTimingTest, FreeingACancelledTimersCaptureThatHasTimersOfItsOwnIsSafe) {
    Scene* scene = runScene();
    bool done = false;
    scene->schedule(
        [&, scene](float) {
            // An interval of 0 fires on every frame, so the flag keeps the later frames from
            // setting everything up again.
            if (done)
                return;
            done = true;
            // The only owner of `kept` is the call-back of a timer cancelled in
            // the frame it was added; freeing it comes back into the scheduler
            // to drop the timer `kept` has of its own.
            OwnedNode* kept = OwnedNode::make();
            scene->schedule([owner = RefPtr<Node>(kept)](float) {}, "holder", 1.0f);
            kept->schedule([](float) {}, "own", 1.0f);
            // Gives up the reference that came with make. From here only the RefPtr captured by
            // the "holder" timer owns the node.
            kept->release();
            scene->unschedule("holder");
        },
        "setup", 0.0f);
    frames(3, 0.016f);
    EXPECT_TRUE(done);
}

TEST_F(NodeTimingTest, PauseAndResumeAffectOnlyThatNode) {
    Scene* scene = runScene();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    auto* pa = Probe::create(1.0f);
    auto* pb = Probe::create(1.0f);
    a->runAction(pa);
    b->runAction(pb);
    a->pause();
    frame(0.25f);
    EXPECT_EQ(pa->lastT, -1.0f);
    EXPECT_FLOAT_EQ(pb->lastT, 0.25f);
    a->resume();
    frame(0.25f);
    // Time spent paused is not made up: of the two frames of 0.25 s only the second counts, so
    // progress is 0.25 and not 0.5.
    EXPECT_FLOAT_EQ(pa->lastT, 0.25f);
}

class DirectorTest : public EngineTest {
  protected:
    // Outlives the scenes, which are destroyed in TearDown.
    std::vector<std::string> hooks;
};

TEST_F(DirectorTest, PauseStopsActionsAndTimersUntilResumed) {
    Scene* scene = runScene();
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "t", 0.0f);
    Director::getInstance()->pause();
    frames(3, 0.1f);
    EXPECT_EQ(ticks, 0);
    Director::getInstance()->resume();
    frame(0.1f);
    // One tick for one frame: the three frames that passed during the pause are not caught up.
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorTest, StoppedFrameLoopDoesNothingAndSimulatedClockFollowsFrames) {
    runScene();
    Director* director = Director::getInstance();
    int64_t start = Clock::getInstance().getTimeOfDayMicros();
    director->runFrame();
    // One frame at the default interval is a sixtieth of a second, 16666 whole microseconds. The
    // stopped frame adds nothing, and the frame at 0.5 s adds 500000, which makes 516666.
    EXPECT_EQ(Clock::getInstance().getTimeOfDayMicros() - start, 16666);
    director->stopAnimation();
    director->runFrame();
    EXPECT_EQ(Clock::getInstance().getTimeOfDayMicros() - start, 16666);
    director->startAnimation();
    director->setAnimationInterval(0.5);
    director->runFrame();
    EXPECT_EQ(Clock::getInstance().getTimeOfDayMicros() - start, 516666);
}

TEST_F(DirectorTest, ReplaceWithoutTransitionExitsAndDestroysTheOldScene) {
    Scene* first = Scene::create();
    first->addChild(HookRecorder::create(&hooks, "old"));
    Director::getInstance()->runWithScene(first);
    frame(0.016f);
    Scene* second = Scene::create();
    second->addChild(HookRecorder::create(&hooks, "new"));
    // Only files the request; the exchange happens in the next frame. The old scene then exits and
    // is destroyed before the new one enters, so the two never run side by side without a
    // transition.
    Director::getInstance()->replaceScene(second);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), first) << "replaced before the frame";
    frame(0.016f);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), second);
    EXPECT_EQ(hooks, (std::vector<std::string>{"old.enter", "old.entered", "old.exit",
                                               "old.destroyed", "new.enter", "new.entered"}));
}

TEST_F(DirectorTest, SlideInTransitionRunsBothScenesThenDestroysTheOldOne) {
    Scene* first = Scene::create();
    first->addChild(HookRecorder::create(&hooks, "old"));
    Director::getInstance()->runWithScene(first);
    frame(0.016f);
    // Drops the old scene's enter entries, so that the lists below hold only what the transition
    // causes.
    hooks.clear();
    Scene* second = Scene::create();
    second->addChild(HookRecorder::create(&hooks, "new"));
    Director::getInstance()->replaceScene(TransitionSlideInR::create(0.2f, second));
    frame(0.016f);
    EXPECT_TRUE(Director::getInstance()->isInTransition());
    EXPECT_EQ(hooks, (std::vector<std::string>{"new.enter"}));
    // The slide starts with the frame after the one that set it up.
    frames(12, 0.016f);  // 0.192 s into the slide
    // With 0.008 s of 0.2 s left, 4% of the 1027 wide path remains, about 41 points.
    EXPECT_NEAR(second->getPositionX(), 1027 * 0.008f / 0.2f, 0.5f);
    EXPECT_TRUE(Director::getInstance()->isInTransition());
    // The thirteenth step brings the slide to 0.208 s, past its 0.2 s. Only now does the old scene
    // exit, and the new one hears that the transition is over after the old one is gone.
    frame(0.016f);
    EXPECT_FALSE(Director::getInstance()->isInTransition());
    EXPECT_EQ(Director::getInstance()->getRunningScene(), second);
    EXPECT_EQ(second->getPosition(), Point(0, 0));
    EXPECT_EQ(hooks,
              (std::vector<std::string>{"new.enter", "old.exit", "old.destroyed", "new.entered"}));
}

TEST_F(DirectorTest, SceneRequestedInTheTransitionsLastFrameWinsAndTheIncomingSceneStops) {
    // The incoming scene asks for a third scene in the very frame the slide
    // ends: from a per-frame update (run before the transition's own) and from
    // a timer (run after it).
    for (bool fromUpdate : {true, false}) {
        SCOPED_TRACE(fromUpdate ? "from an update" : "from a timer");
        Director* director = Director::getInstance();
        director->runWithScene(Scene::create());
        frame(0.016f);
        // Held here because both scenes are used after the engine may have let go of them: third
        // waits for the request, and second is still examined once it has been abandoned.
        RefPtr<Scene> second = Scene::create();
        RefPtr<Scene> third = Scene::create();
        int ticks = 0;
        float elapsed = 0.0f;
        bool asked = false;
        auto tick = [&](float dt) {
            ++ticks;
            elapsed += dt;
            // After twelve frames elapsed is 0.192 and after thirteen 0.208, so the request falls
            // in the thirteenth, the one that ends the slide. The small margin absorbs rounding in
            // the sum, and the flag keeps the request to a single one.
            if (elapsed >= 0.2f - 1e-4f && !asked) {
                asked = true;
                director->replaceScene(third.get());
            }
        };
        if (fromUpdate)
            director->getScheduler()->scheduleUpdate(tick, second.get(), 0, true);
        else
            second->schedule(tick, "tick", 0.0f);
        director->replaceScene(TransitionSlideInR::create(0.2f, second.get()));
        frame(0.016f);  // sets the slide up; it starts with the next frame
        // Discards anything counted during the set-up frame, so that elapsed measures the slide's
        // own time.
        elapsed = 0.0f;
        frames(13, 0.016f);
        ASSERT_TRUE(asked);
        EXPECT_EQ(director->getRunningScene(), third.get()) << "the game's request was dropped";
        EXPECT_FALSE(director->isInTransition());
        EXPECT_FALSE(second->isRunning()) << "the scene that never became current still runs";
        // The scene is still alive through its RefPtr, so an unchanged count shows that its
        // call-backs were stopped and not merely destroyed along with it.
        int ticksAfter = ticks;
        frames(3, 0.016f);
        EXPECT_EQ(ticks, ticksAfter) << "the abandoned scene's timers still fire";
    }
}

}  // namespace
}  // namespace engine::testing
