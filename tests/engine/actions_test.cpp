/*
 * Runs actions on nodes through frames of chosen lengths and checks the nodes' values, the moment
 * the actions end and the order in which they are stepped. The timing tests put a node into a
 * running scene, start actions on it and feed it frame times; a table pairs actions with a formula
 * for the value at elapsed time and an exact end value. The manager tests use endless tickers that
 * write an id into a shared list, so the list of one frame shows who was stepped and in what
 * order. Tests that loop over cases destroy the director after a case, so the next one begins with
 * a new director.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "EngineTest.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Node.h"

namespace engine::testing {
namespace {

// Uneven frame steps: ends fall inside frames, on frame boundaries (0.1 +
// 0.37 + 0.016 = 0.486) and long frames span several children or cycles.
const std::vector<float> kSteps = {0.1f,   0.37f, 0.016f, 0.5f, 0.25f, 0.3f,
                                   0.033f, 0.2f,  0.4f,   0.1f, 0.6f};

// None of these is neutral, so a row tells an absolute action from a relative one: from x = 10 a
// MoveTo to 110.3 covers 100.3, while a MoveBy of 33.3 ends at 43.3. The formulas in the table
// have these numbers written into them and must change with them.
const Point kStart(10, 20);
constexpr float kStartRotation = 30;
constexpr float kStartScale = 2;
constexpr uint8_t kStartOpacity = 200;

// One coordinate of a cubic curve that starts at 0, with control values a and b and end c; the
// term for the start drops out because it is 0. At s = 0.5, bezier(100, 100, 0, s) gives 37.5 +
// 37.5 + 0 = 75.
float bezier(float a, float b, float c, float s) {
    float u = 1 - s;
    return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s * c;
}

// A tooth wave: up 10 in 0.2 s, back down in 0.2 s.
float zigzag(float time) {
    // The remainder drops whole cycles of 0.4 s: at 0.986 s two cycles are gone, the phase is
    // 0.186 and the wave stands at 50 * 0.186 = 9.3.
    float phase = std::fmod(time, 0.4f);
    return phase < 0.2f ? 50 * phase : 10 - 50 * (phase - 0.2f);
}

// One row of the table. Its numbers are written out from the start values instead of being asked
// of the action, so a wrong duration in the engine shows up as an early or a late end.
struct ActionCase {
    const char* name;
    // Called when the case runs, not when the table is built, so the action is created beside the
    // node that will run it.
    std::function<Action*()> make;
    // Decides which check a frame gets: the formula before this time, the exact end value at the
    // first frame that reaches it.
    float duration;
    std::function<float(const Node*)> read;
    // Takes seconds since the start, not a share of the duration; hence divisions such as t / 0.9f
    // in the rows.
    std::function<float(float time)> expected;  // while running, at elapsed time
    float end;                                  // exactly, at the frame that reaches the end
};

float x(const Node* n) {
    return n->getPositionX();
}
float y(const Node* n) {
    return n->getPositionY();
}
float rotation(const Node* n) {
    return n->getRotation();
}
float scale(const Node* n) {
    return n->getScale();
}
float opacity(const Node* n) {
    return n->getOpacity();
}

// The frame from 0.486 s to 0.986 s crosses the joint at 0.5 s, so the second move must receive
// the remaining 0.486 s of it: y is then 20 + 48.6 = 68.6.
Sequence* rightThenUp() {
    return Sequence::create(MoveBy::create(0.5f, Point(100, 0)),
                            MoveBy::create(0.5f, Point(0, 50)));
}
// The parts differ in length, so one must stop at 0.5 s while the other keeps the spawn running to
// 1.5 s. Reversed, the short move is expected to wait 1 s first, so that both parts end together.
Spawn* shortMoveLongTurn() {
    return Spawn::create(MoveBy::create(0.5f, Point(50, 0)), RotateBy::create(1.5f, 90));
}
// The longest part stands in the middle, and two parts move the same node, so their offsets must
// add up: at 0.486 s x is 10 + 48.6 + 9.72 = 68.32, and at the end 10 + 50 + 20 = 80.
Spawn* threeParts() {
    return Spawn::create(MoveBy::create(0.5f, Point(50, 0)), RotateBy::create(1.5f, 90),
                         MoveBy::create(1, Point(20, 0)));
}
// Two control points and then the end, relative to where the node stands. The curve rises to 75
// halfway and comes back to its starting height 100 to the right, so the height row ends on 20
// again.
BezierConfig arch() {
    return {Point(0, 100), Point(100, 100), Point(100, 0)};
}

// The running value and the end value may be written differently for the same pose: RotateTo from
// 30 to 350 turns by -40, reads 30 - 39.44 = -9.44 at 0.986 s, and must then report 350, not -10.
// ScaleBy multiplies, so 1.5 on a scale of 2 ends at 3, and its reverse divides, so 2 becomes 1.
const ActionCase kActionCases[] = {
    {"MoveTo", [] { return MoveTo::create(1, Point(110.3f, -7.1f)); }, 1, x,
     [](float t) { return 10 + 100.3f * t; }, 110.3f},
    {"MoveBy ending on a frame boundary", [] { return MoveBy::create(0.486f, Point(33.3f, 0)); },
     0.486f, x, [](float t) { return 10 + 33.3f * t / 0.486f; }, 10 + 33.3f},
    {"RotateBy", [] { return RotateBy::create(1.2f, 90); }, 1.2f, rotation,
     [](float t) { return 30 + 75 * t; }, 120},
    {"RotateTo turns the short way", [] { return RotateTo::create(1, 350); }, 1, rotation,
     [](float t) { return 30 - 40 * t; }, 350},
    {"ScaleTo", [] { return ScaleTo::create(0.9f, 0.5f); }, 0.9f, scale,
     [](float t) { return 2 - 1.5f * t / 0.9f; }, 0.5f},
    {"ScaleBy", [] { return ScaleBy::create(0.9f, 1.5f); }, 0.9f, scale,
     [](float t) { return 2 + 1 * t / 0.9f; }, 3},
    {"FadeTo", [] { return FadeTo::create(0.6f, 57); }, 0.6f, opacity,
     [](float t) { return std::round(200 - 143 * t / 0.6f); }, 57},
    {"FadeIn", [] { return FadeIn::create(0.6f); }, 0.6f, opacity,
     [](float t) { return std::round(200 + 55 * t / 0.6f); }, 255},
    {"FadeOut", [] { return FadeOut::create(0.6f); }, 0.6f, opacity,
     [](float t) { return std::round(200 - 200 * t / 0.6f); }, 0},
    {"DelayTime changes nothing", [] { return DelayTime::create(0.4f); }, 0.4f, x,
     [](float) { return 10.0f; }, 10},
    {"BezierBy height", [] { return BezierBy::create(1, arch()); }, 1, y,
     [](float t) { return 20 + bezier(100, 100, 0, t); }, 20},
    {"BezierBy end", [] { return BezierBy::create(1, arch()); }, 1, x,
     [](float t) { return 10 + bezier(0, 100, 100, t); }, 110},
    {"EaseIn", [] { return EaseIn::create(MoveBy::create(1, Point(100, 0)), 2); }, 1, x,
     [](float t) { return 10 + 100 * t * t; }, 110},
    {"EaseOut", [] { return EaseOut::create(MoveBy::create(1, Point(100, 0)), 2); }, 1, x,
     [](float t) { return 10 + 100 * (1 - (1 - t) * (1 - t)); }, 110},
    {"Sequence first step", rightThenUp, 1, x,
     [](float t) { return t < 0.5f ? 10 + 200 * t : 110; }, 110},
    {"Sequence carries the overrun into the second step", rightThenUp, 1, y,
     [](float t) { return t < 0.5f ? 20 : 20 + 100 * (t - 0.5f); }, 70},
    {"Repeat carries across cycles",
     [] { return Repeat::create(MoveBy::create(0.3f, Point(10, 0)), 4); }, 1.2f, x,
     [](float t) { return 10 + 10 * t / 0.3f; }, 50},
    {"Repeat of a sequence",
     [] {
         // A cycle goes out and back in 0.4 s. The 0.5 s frame starts 0.086 s into the second
         // cycle and ends 0.186 s into the third, so it has to finish one cycle and begin the
         // next, landing on 10 + 9.3.
         return Repeat::create(Sequence::create(MoveBy::create(0.2f, Point(10, 0)),
                                                MoveBy::create(0.2f, Point(-10, 0))),
                               3);
     },
     1.2f, x, [](float t) { return 10 + zigzag(t); }, 10},
    {"clone of a repeated sequence",
     [] {
         // The copy is taken from an action that has not run and is itself what the node runs, so
         // it must carry the inner sequence and the count of 3.
         return Repeat::create(Sequence::create(MoveBy::create(0.2f, Point(10, 0)),
                                                MoveBy::create(0.2f, Point(-10, 0))),
                               3)
             ->clone();
     },
     1.2f, x, [](float t) { return 10 + zigzag(t); }, 10},
    {"Spawn: the short part ends at its own end", shortMoveLongTurn, 1.5f, x,
     [](float t) { return 10 + 100 * std::min(t, 0.5f); }, 60},
    {"Spawn: the long part sets the duration", shortMoveLongTurn, 1.5f, rotation,
     [](float t) { return 30 + 60 * t; }, 120},
    {"Spawn of three: each part ends at its own end", threeParts, 1.5f, x,
     [](float t) { return 10 + 100 * std::min(t, 0.5f) + 20 * std::min(t, 1.0f); }, 80},
    {"clone of a spawn of three", [] { return threeParts()->clone(); }, 1.5f, x,
     [](float t) { return 10 + 100 * std::min(t, 0.5f) + 20 * std::min(t, 1.0f); }, 80},
    {"MoveBy reverse", [] { return MoveBy::create(0.8f, Point(40, 0))->reverse(); }, 0.8f, x,
     [](float t) { return 10 - 50 * t; }, -30},
    {"RotateBy reverse", [] { return RotateBy::create(1.2f, 90)->reverse(); }, 1.2f, rotation,
     [](float t) { return 30 - 75 * t; }, -60},
    {"ScaleBy reverse", [] { return ScaleBy::create(1, 2)->reverse(); }, 1, scale,
     [](float t) { return 2 - t; }, 1},
    {"BezierBy reverse walks the curve back", [] { return BezierBy::create(1, arch())->reverse(); },
     1, y, [](float t) { return 20 + bezier(100, 100, 0, 1 - t); }, 20},
    {"BezierBy reverse end", [] { return BezierBy::create(1, arch())->reverse(); }, 1, x,
     [](float t) { return 10 + bezier(0, 100, 100, 1 - t) - 100; }, -90},
    {"Sequence reverse runs the reversed steps backwards", [] { return rightThenUp()->reverse(); },
     1, y, [](float t) { return t < 0.5f ? 20 - 100 * t : -30; }, -30},
    {"Spawn reverse ends its parts together", [] { return shortMoveLongTurn()->reverse(); }, 1.5f,
     x, [](float t) { return t < 1 ? 10 : 10 - 100 * (t - 1); }, -40},
    {"Repeat reverse",
     [] { return Repeat::create(MoveBy::create(0.3f, Point(10, 0)), 4)->reverse(); }, 1.2f, x,
     [](float t) { return 10 - 10 * t / 0.3f; }, -30},
    {"EaseIn reverse retraces the eased motion",
     [] { return EaseIn::create(MoveBy::create(1, Point(100, 0)), 2)->reverse(); }, 1, x,
     [](float t) { return 10 - 100 * (1 - (1 - t) * (1 - t)); }, -90},
    {"DelayTime reverse", [] { return DelayTime::create(0.4f)->reverse(); }, 0.4f, x,
     [](float) { return 10.0f; }, 10},
};

class ActionTimingTest : public EngineTest {};

// Before the end a frame must leave the action running and the value near the formula; the first
// frame at or past the end must remove the action and leave the value exact, however far the frame
// overshoots.
TEST_F(ActionTimingTest, EveryActionEndsExactlyOnItsValueAtTheFrameThatReachesItsEnd) {
    for (const ActionCase& c : kActionCases) {
        SCOPED_TRACE(c.name);
        Scene* scene = runScene();
        Node* node = Node::create();
        node->setPosition(kStart);
        node->setRotation(kStartRotation);
        node->setScale(kStartScale);
        node->setOpacity(kStartOpacity);
        scene->addChild(node);
        Action* action = c.make();
        // A clone or reverse can come back null, as a sequence's reverse does further down;
        // stopping here keeps the null out of runAction.
        ASSERT_NE(action, nullptr);
        node->runAction(action);

        double time = 0;
        bool ended = false;
        for (float dt : kSteps) {
            frame(dt);
            time += dt;
            SCOPED_TRACE(::testing::Message() << "at " << time << " s");
            // The slack decides the boundary case: the float steps 0.1, 0.37 and 0.016 need not
            // add up to 0.486f exactly, and a sum a hair short of it must still count as the end.
            if (time + 1e-6 < c.duration) {
                EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "ended early";
                EXPECT_NEAR(c.read(node), c.expected(static_cast<float>(time)), 2e-3f);
                continue;
            }
            EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "still running at its end";
            // Compared without tolerance: the last frame has to land on the target value itself,
            // so an interpolation that is one rounding step off fails.
            EXPECT_EQ(c.read(node), c.end);
            ended = true;
            break;
        }
        // Fails if the steps ran out first. They add up to 2.869 s, so a row longer than that
        // needs more steps.
        EXPECT_TRUE(ended);
        Director::destroyInstance();
    }
}

class CountingNode : public Node {
  public:
    // The node belongs to the autorelease pool, so a caller that wants to keep it must give it an
    // owner such as a parent. The flag is borrowed and must outlive the node, because the
    // destructor writes to it.
    static CountingNode* create(bool* destroyed = nullptr) {
        auto* node = new CountingNode();
        node->destroyed_ = destroyed;
        return autoreleased(node, node->init());
    }
    ~CountingNode() override {
        if (destroyed_)
            *destroyed_ = true;
    }
    void onDone() { ++calls; }
    // Records the pointer for comparison and takes no hold on the sender.
    void onDoneWith(Node* sender) { senders.push_back(sender); }

    int calls = 0;
    std::vector<Node*> senders;

  private:
    bool* destroyed_ = nullptr;
};

// Game scenes hand over methods they inherit.
class DerivedCountingNode : public CountingNode {
  public:
    // Needed because the inherited create would make a plain CountingNode. No flag is passed, so
    // the destructor has nothing to write.
    static DerivedCountingNode* create() {
        auto* node = new DerivedCountingNode();
        return autoreleased(node, node->init());
    }
};

// The frames end at 0.3, 0.6, 0.9, 1.2, 1.3, 1.5 and 1.8 s. The move ends at 1.0 inside the fourth
// frame, and the 0.2 s left over count towards the delay, which therefore ends at 1.5; a delay
// counted from 1.2 would not end before the frame at 1.8.
TEST_F(ActionTimingTest, InstantsInASequenceRunInTheFrameThatReachesTheirSlot) {
    Scene* scene = runScene();
    auto* node = DerivedCountingNode::create();
    node->setPosition(kStart);
    scene->addChild(node);
    std::vector<std::pair<double, float>> calls;  // (frame time, x at the call)
    double time = 0;
    auto record = [&] { calls.emplace_back(time, node->getPositionX()); };
    node->runAction(Sequence::create(MoveBy::create(1, Point(100, 0)), CallFunc::create(record),
                                     DelayTime::create(0.5f), CallFuncN::create([&](Node* n) {
                                         EXPECT_EQ(n, static_cast<Node*>(node));
                                         record();
                                     }),
                                     CallFunc::create(node, &CountingNode::onDone),
                                     CallFuncN::create(node, &CountingNode::onDoneWith)));
    for (float dt : {0.3f, 0.3f, 0.3f, 0.3f, 0.1f, 0.2f, 0.3f}) {
        // Advanced before the frame runs, so a call-back records the end time of the frame it runs
        // in.
        time += dt;
        frame(dt);
    }
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NEAR(calls[0].first, 1.2, 1e-6);
    EXPECT_EQ(calls[0].second, 110) << "the move had ended when the call-back ran";
    EXPECT_NEAR(calls[1].first, 1.5, 1e-6);
    EXPECT_EQ(node->calls, 1);
    EXPECT_EQ(node->senders, std::vector<Node*>{node});
}

// An instant has no length, yet it waits for the next frame instead of acting inside runAction,
// and it is gone from the node once that frame is over.
TEST_F(ActionTimingTest, AnInstantOnItsOwnTakesEffectAndEndsInItsFirstFrame) {
    struct Case {
        const char* name;
        std::function<Action*(int* calls)> make;
        bool visibleBefore;
        bool visibleAfter;
        int callsAfter;
    } cases[] = {
        {"Hide", [](int*) { return Hide::create(); }, true, false, 0},
        {"Show", [](int*) { return Show::create(); }, false, true, 0},
        {"Hide reversed", [](int*) { return Hide::create()->reverse(); }, false, true, 0},
        {"CallFunc", [](int* calls) { return CallFunc::create([calls] { ++*calls; }); }, true, true,
         1},
        {"CallFuncN", [](int* calls) { return CallFuncN::create([calls](Node*) { ++*calls; }); },
         true, true, 1},
        {"a sequence of instants",
         [](int* calls) {
             // Three parts without length share one frame, so both calls are counted after the
             // first frame.
             return Sequence::create(Hide::create(), CallFunc::create([calls] { ++*calls; }),
                                     CallFunc::create([calls] { ++*calls; }));
         },
         true, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = runScene();
        Node* node = Node::create();
        node->setVisible(c.visibleBefore);
        scene->addChild(node);
        // The actions hold a pointer to this counter, so it is declared inside the loop body and
        // lives until the director is gone.
        int calls = 0;
        node->runAction(c.make(&calls));
        EXPECT_EQ(calls, 0) << "nothing happens before the next frame";
        frame(0.016f);
        EXPECT_EQ(node->isVisible(), c.visibleAfter);
        EXPECT_EQ(calls, c.callsAfter);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        frame(0.016f);
        EXPECT_EQ(calls, c.callsAfter) << "an instant runs once";
        Director::destroyInstance();
    }
}

// A full second passes while the node is outside the scene, enough to finish the move if time
// counted there. After it enters, the move must still need its whole second: 50 after half, 100
// after all of it.
TEST_F(ActionTimingTest, AnActionStartedBeforeTheNodeEntersBeginsWhenItEnters) {
    Scene* scene = runScene();
    RefPtr<Node> node = Node::create();  // nothing else holds it before it enters
    node->runAction(MoveBy::create(1, Point(100, 0)));
    frames({0.5f, 0.5f});
    EXPECT_EQ(node->getPositionX(), 0);
    scene->addChild(node.get());
    frame(0.5f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-4f);
    frame(0.5f);
    EXPECT_EQ(node->getPositionX(), 100);
}

// Both nodes get a long delay first, which fixes their order: the mover is stepped after the
// starter. The move is thus added to a target the running pass has yet to reach, the case in which
// it could wrongly be stepped at once.
TEST_F(ActionTimingTest, AnActionStartedByACallBackWaitsForTheNextFrameOnAnyNode) {
    Scene* scene = runScene();
    Node* starter = Node::create();
    Node* mover = Node::create();
    scene->addChild(starter);
    scene->addChild(mover);
    starter->runAction(DelayTime::create(10));
    mover->runAction(DelayTime::create(10));  // its actions come after the starter's
    starter->runAction(
        CallFunc::create([mover] { mover->runAction(MoveBy::create(1, Point(100, 0))); }));
    frame(0.25f);
    EXPECT_EQ(mover->getPositionX(), 0) << "stepped in the frame it was started";
    // Counted from the frame after the start, these bring the move to 0.75 s, so it is still
    // running beside the delay. Had the starting frame counted, it would have ended here.
    frames({0.25f, 0.25f, 0.25f});
    EXPECT_EQ(mover->getNumberOfRunningActions(), 2u);
    frame(0.25f);
    EXPECT_EQ(mover->getPositionX(), 100);
    EXPECT_EQ(mover->getNumberOfRunningActions(), 1u);
}

// Relative actions must add their change to the node's present position and not write start plus
// offset, or the last one stepped would wipe out the others.
TEST_F(ActionTimingTest, RelativeMovesOnOneNodeAddUp) {
    Scene* scene = runScene();
    Node* node = Node::create();
    node->setPosition(kStart);
    scene->addChild(node);
    node->runAction(MoveBy::create(1, Point(100, 0)));
    node->runAction(MoveBy::create(0.5f, Point(0, 40)));
    node->runAction(BezierBy::create(1, arch()));
    node->runAction(RotateBy::create(1, 90));
    node->runAction(RotateBy::create(1, -30));
    frames({0.3f, 0.3f});
    // At 0.6 s x is 10 + 60 + 64.8 = 134.8. The upward move ended at 0.5 s with its full 40, so y
    // is 20 + 40 + 72 = 132.
    EXPECT_NEAR(node->getPositionX(), 10 + 60 + bezier(0, 100, 100, 0.6f), 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 20 + 40 + bezier(100, 100, 0, 0.6f), 1e-3f);
    frame(0.4f);
    EXPECT_EQ(node->getPosition(), Point(210, 60));
    EXPECT_EQ(node->getRotation(), 60);
}

// A cycle lasts 0.2 s, so the 0.65 s of the first three frames hold three cycles and 0.05 s of a
// fourth: x is 10 + 32.5 = 42.5. Time lost at a cycle's end would show as a smaller x.
TEST_F(ActionTimingTest, RepeatForeverCarriesLeftoversAcrossCyclesWithinABound) {
    Scene* scene = runScene();
    Node* node = Node::create();
    node->setPosition(kStart);
    scene->addChild(node);
    int cycles = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.2f, Point(10, 0)), CallFunc::create([&] { ++cycles; }))));
    frames({0.1f, 0.5f, 0.05f});
    EXPECT_EQ(cycles, 3);
    EXPECT_NEAR(node->getPositionX(), 10 + 10 * 0.65f / 0.2f, 1e-3f);

    frame(1000);  // a stall: bounded work, the node keeps going
    // 1000 s would hold 5000 cycles, so the cap must stay well below that number for this check to
    // test the cap and not the elapsed time.
    EXPECT_EQ(cycles, 3 + RepeatForever::kMaxCyclesPerStep);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    // A cycle without length uses up no time, so leftover time cannot end the loop over cycles;
    // one run a frame is the rule that ends it.
    int instantCycles = 0;
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(
        RepeatForever::create(Sequence::create(CallFunc::create([&] { ++instantCycles; }))));
    frames(3, 0.1f);
    EXPECT_EQ(instantCycles, 3) << "a cycle of no length runs once a frame";
}

// Stopping neither finishes nor undoes the action: the node stays halfway at 50, and the call that
// waited behind the move does not run.
TEST_F(ActionTimingTest, StoppingACompositeMidwayCallsNothingMore) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->runAction(
        Sequence::create(MoveBy::create(1, Point(100, 0)), CallFunc::create([&] { ++calls; })));
    frame(0.5f);
    node->stopAllActions();
    frames({0.5f, 0.5f});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->getPositionX(), 50);
}

// The composite that removes the node is still in the middle of its step when the node loses its
// parent. It must notice this before it passes leftover time to the next part, and the manager
// must not go on to the node's other action.
TEST_F(ActionTimingTest, ANodeRemovedByItsOwnActionIsFreedAndNeverTouchedAgain) {
    struct Case {
        const char* name;
        std::function<Action*(int* laterCalls)> make;
    } cases[] = {
        {"RemoveSelf after a move",
         [](int* later) {
             // The removal falls due at 0.5 s inside the frame ending at 0.6 s, so 0.1 s is left
             // that could reach the later call in that same frame.
             return Sequence::create(MoveBy::create(0.5f, Point(10, 0)), RemoveSelf::create(),
                                     CallFunc::create([later] { ++*later; }));
         }},
        {"a CallFuncN that removes its node",
         [](int* later) {
             return Sequence::create(MoveBy::create(0.5f, Point(10, 0)),
                                     CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                     MoveBy::create(0.5f, Point(10, 0)),
                                     CallFunc::create([later] { ++*later; }));
         }},
        {"removal inside a spawn inside a repeat",
         [](int* later) {
             // Nothing here has a length, so the removal happens in the first frame, with a
             // sibling part and two more cycles still due in it.
             return Repeat::create(
                 Spawn::create(RemoveSelf::create(), CallFunc::create([later] { ++*later; })), 3);
         }},
        {"removal inside a repeat forever",
         [](int* later) {
             return RepeatForever::create(
                 Sequence::create(DelayTime::create(0.2f), RemoveSelf::create(),
                                  CallFunc::create([later] { ++*later; })));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = runScene();
        bool destroyed = false;
        auto* node = CountingNode::create(&destroyed);
        scene->addChild(node);
        int later = 0;
        node->runAction(c.make(&later));
        // A second action on the same node, started later and far from its end, so the node is
        // still a target with work left when it is removed.
        node->runAction(RotateBy::create(5, 90));
        frames({0.3f, 0.3f, 0.3f});
        // The flag is the only thing asked of the node from here on; the pointer itself is no
        // longer valid once it is set.
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(later, 0) << "the composite went on after the removal";
        EXPECT_EQ(scene->getChildrenCount(), 0u);
        Director::destroyInstance();
    }
}

TEST_F(ActionTimingTest, ClonesRunOnTheirOwnAndMissingPartsAreRefusedQuietly) {
    Scene* scene = runScene();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    Sequence* original = rightThenUp();
    a->runAction(original);
    frame(0.5f);
    // The original is halfway through at this point, but the clone starts from the beginning: half
    // a second later a has finished both moves while b has made only the first.
    b->runAction(original->clone());
    frame(0.5f);
    EXPECT_EQ(a->getPosition(), Point(100, 50));
    EXPECT_EQ(b->getPosition(), Point(100, 0));

    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    // A sequence can be reversed only if its parts can; one part without a reverse makes the whole
    // result null instead of a shorter sequence.
    EXPECT_EQ(Sequence::create(MoveTo::create(1, Point()), RemoveSelf::create())->reverse(),
              nullptr);
    // A null among the parts is left out and does not spoil the rest, so the duration is that of
    // the delay alone. The cast gives the null an action type for create.
    Sequence* withHole =
        Sequence::create(DelayTime::create(1), static_cast<FiniteTimeAction*>(nullptr));
    ASSERT_NE(withHole, nullptr);
    EXPECT_EQ(withHole->getDuration(), 1);
}

// The manager's book-keeping: every target's actions stepped once a frame,
// in order, however call-backs change the list in the middle of a pass.
class ActionManagerTest : public EngineTest {
  protected:
    // Records `id` once a frame until removed.
    static Action* ticker(std::vector<int>* order, int id, int tag = Action::kInvalidTag) {
        // Built on the rule that an endless repeat of a cycle without length runs once a frame, so
        // a frame adds one id per ticker. The list is borrowed and must outlive the action.
        Action* action = RepeatForever::create(
            Sequence::create(CallFunc::create([order, id] { order->push_back(id); })));
        action->setTag(tag);
        return action;
    }

    std::vector<int> frameOrder(float dt = 0.1f) {
        // Cleared first, so the result holds this one frame and not what earlier frames left
        // behind.
        order.clear();
        frame(dt);
        return order;
    }

    Node* addNode(Scene* scene) {
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }

    std::vector<int> order;
};

// Order goes by target first and by action within a target second: 11 is started last but is
// stepped right after 1, because its node already has a place.
TEST_F(ActionManagerTest, TargetsRunInTheOrderTheyFirstGotAnActionAcrossRemovals) {
    Scene* scene = runScene();
    Node* a = addNode(scene);
    Node* b = addNode(scene);
    Node* c = addNode(scene);
    a->runAction(ticker(&order, 1, 10));
    b->runAction(ticker(&order, 2));
    c->runAction(ticker(&order, 3));
    EXPECT_EQ(frameOrder(), (std::vector<int>{1, 2, 3}));

    b->stopAllActions();
    a->runAction(ticker(&order, 11, 11));
    EXPECT_EQ(frameOrder(), (std::vector<int>{1, 11, 3}));

    b->runAction(ticker(&order, 2));  // a newcomer again: it goes last
    a->stopActionByTag(10);           // the node's second action becomes its first
    EXPECT_EQ(frameOrder(), (std::vector<int>{11, 3, 2}));
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u);
    EXPECT_NE(a->getActionByTag(11), nullptr);
    EXPECT_EQ(a->getActionByTag(10), nullptr);

    // The node keeps its place at the front as long as it has an action left; stopping 11 after 12
    // and 13 were added does not empty it. Pausing skips the node without giving up that place.
    a->runAction(ticker(&order, 12));
    a->runAction(ticker(&order, 13));
    a->stopActionByTag(11);
    a->pause();
    EXPECT_EQ(frameOrder(), (std::vector<int>{3, 2}));
    a->resume();
    EXPECT_EQ(frameOrder(), (std::vector<int>{12, 13, 3, 2}));
    EXPECT_EQ(a->getNumberOfRunningActions(), 2u);
}

// The first action of the first target changes the list while the manager walks it. What it stops
// or pauses must not run in this pass, and what it starts must wait for the next one.
TEST_F(ActionManagerTest, ChangesMadeDuringAPassTakeEffectSafely) {
    Scene* scene = runScene();
    Node* a = addNode(scene);
    Node* b = addNode(scene);
    Node* c = addNode(scene);
    std::vector<Node*> newcomers;
    a->runAction(Sequence::create(CallFunc::create([&] {
        // Enough new targets to move the manager's storage under the pass.
        for (int i = 0; i < 300; ++i) {
            Node* node = addNode(scene);
            node->runAction(ticker(&order, 100 + i));
            newcomers.push_back(node);
        }
        a->stopActionByTag(20);  // a's own later action, not yet stepped
        b->pause();
        c->stopAllActions();
        c->runAction(ticker(&order, 31));  // a removed target started again
    })));
    a->runAction(ticker(&order, 20, 20));
    a->runAction(ticker(&order, 21));
    b->runAction(ticker(&order, 2));
    c->runAction(ticker(&order, 3));

    // Of the actions present when the pass began, 21 is the only ticker that was neither stopped
    // nor paused.
    EXPECT_EQ(frameOrder(), (std::vector<int>{21}));
    std::vector<int> expected = {21};
    for (int i = 0; i < 300; ++i)
        expected.push_back(100 + i);
    // Stopping cost c its old place, and it was started again after the 300 newcomers, so it comes
    // last.
    expected.push_back(31);
    EXPECT_EQ(frameOrder(), expected);
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(c->getNumberOfRunningActions(), 1u);
    b->resume();
    // The paused node kept its place right behind a, hence the insertion at index 1 and not at the
    // end.
    expected.insert(expected.begin() + 1, 2);
    EXPECT_EQ(frameOrder(), expected);
}

// With frames of 0.1 s the delay of 0.15 s runs out in the second frame. The victim's two tickers
// come later in that same pass, so the manager must drop them although it had them ahead of it
// when the pass began.
TEST_F(ActionManagerTest, ANodeFreedByAnotherNodesCallBackIsNotSteppedAgain) {
    Scene* scene = runScene();
    bool destroyed = false;
    Node* killer = addNode(scene);
    auto* victim = CountingNode::create(&destroyed);
    scene->addChild(victim);
    killer->runAction(Sequence::create(DelayTime::create(0.15f), CallFunc::create([victim] {
                                           victim->removeFromParent();  // its last owner
                                       })));
    killer->runAction(ticker(&order, 1));
    victim->runAction(ticker(&order, 2));  // stepped after the killer
    victim->runAction(ticker(&order, 3));
    EXPECT_EQ(frameOrder(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(frameOrder(), (std::vector<int>{1}));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(frameOrder(), (std::vector<int>{1}));
}

}  // namespace
}  // namespace engine::testing
