/*
 * Sends touches and keys to the event dispatcher by hand and checks who hears them, in which
 * order, and what state is left behind. A typical test makes a scene the running one, hangs
 * listeners on its nodes or gives them a fixed priority, calls the dispatch functions, and
 * compares the words the handlers wrote to a journal with one expected string. The dispatcher is
 * shared through the Director, so listeners, claims and switches set by one step still hold for
 * the next; tests that loop over cases reset what they changed or start a fresh scene. Handlers
 * hold their journal by reference, so it has to outlive any dispatch that can reach them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/RenderView.h"
#include "engine/scene/Node.h"

namespace engine::testing {
namespace {

// What the listeners saw, as "name.event" words in order.
struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& line) { lines.push_back(line); }
    // Empties the journal as it reads it, so each check sees just the events since the previous
    // one. With nothing recorded it returns an empty string, which is how tests state that nobody
    // heard an event.
    std::string take() {
        std::string joined;
        // The separator goes in only once there is text, so "a.began" and "b.began" give "a.began
        // b.began" with no space at either end to upset an exact comparison.
        for (const auto& line : lines)
            joined += (joined.empty() ? "" : " ") + line;
        lines.clear();
        return joined;
    }
};

// Asks the Director on each call instead of keeping the pointer, so no test holds on to a
// dispatcher of its own.
EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// Makes a listener that writes down all four touch events but does not register it; the caller
// picks scene-graph or fixed priority. `claims` is what the began handler returns, and a listener
// that returns false there hears nothing more of that touch.
EventListenerTouchOneByOne* recorder(Journal& journal, const std::string& name, bool claims = true,
                                     bool swallows = false) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallows);
    // The journal is captured by reference and the name by copy: the name may come from a
    // temporary string made for the call, while the journal belongs to the test.
    listener->onTouchBegan = [&journal, name, claims](Touch*, Event*) {
        journal.add(name + ".began");
        return claims;
    };
    listener->onTouchMoved = [&journal, name](Touch*, Event*) { journal.add(name + ".moved"); };
    listener->onTouchEnded = [&journal, name](Touch*, Event*) { journal.add(name + ".ended"); };
    listener->onTouchCancelled = [&journal, name](Touch*, Event*) {
        journal.add(name + ".cancelled");
    };
    return listener;
}

// Siblings left at the default z are ordered by when they were added, so with two plain calls the
// second node lies on top and is asked first.
Node* addNode(Node* parent, int z = 0) {
    Node* node = Node::create();
    parent->addChild(node, z);
    return node;
}

// Listens on `node` and returns the listener.
EventListenerTouchOneByOne* listenOn(Node* node, Journal& journal, const std::string& name,
                                     bool claims = true, bool swallows = false) {
    // The node sets both the listener's place in the order and its life: it is asked where the
    // node is drawn, and it goes when the node is destroyed.
    auto* listener = recorder(journal, name, claims, swallows);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

// Makes a new scene the running one, at once or after the current one.
Scene* freshScene() {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // The frame lets the scene change take effect. Touches sent while a change is still pending
    // are dropped, so a test that dispatched without this step would record nothing.
    Director::getInstance()->runFrame(0.016f);
    return scene;
}

// Sends a press and a lift at one spot with no move between. The end reaches just the listeners
// that claimed the press.
void tap(int id = 1) {
    dispatcher()->dispatchTouchBegan(id, Point(10, 10));
    dispatcher()->dispatchTouchEnded(id, Point(10, 10));
}

class TouchOrderTest : public EngineTest {};

// The listeners decline the touch, so none can keep it from the next one and the began words alone
// spell out the whole order. The end sent by the tap adds no words because nobody holds a claim.
TEST_F(TouchOrderTest, NodeDrawnOnTopIsAskedFirst) {
    struct Case {
        const char* name;
        // Builds the tree and registers non-claiming listeners named a, b, c.
        std::function<void(Scene*, Journal&)> build;
        const char* expected;
    } cases[] = {
        {"higher z among siblings",
         [](Scene* s, Journal& j) {
             // The z values 5, 1 and 3 are given out of order on purpose: sorted from high to low
             // they read a, c, b, which registration order could not produce.
             listenOn(addNode(s, 5), j, "a", false);
             listenOn(addNode(s, 1), j, "b", false);
             listenOn(addNode(s, 3), j, "c", false);
         },
         "a.began c.began b.began"},
        {"equal z: the later sibling is on top",
         [](Scene* s, Journal& j) {
             listenOn(addNode(s), j, "a", false);
             listenOn(addNode(s), j, "b", false);
         },
         "b.began a.began"},
        {"a child is above its parent, a negative-z child below it",
         [](Scene* s, Journal& j) {
             Node* parent = addNode(s);
             listenOn(parent, j, "a", false);
             // Only the sign of the child's z decides its side of the parent: 1 puts b above a,
             // and -1 puts c below it, though both are children of the same node.
             listenOn(addNode(parent, 1), j, "b", false);
             listenOn(addNode(parent, -1), j, "c", false);
         },
         "b.began a.began c.began"},
        {"a later subtree covers an earlier one's deep child",
         [](Scene* s, Journal& j) {
             Node* first = addNode(s, 0);
             // A z value counts among siblings only. Listener a sits at z 9 inside z 9, but its
             // branch hangs from `first` at z 0, and b's node is a later sibling of `first` at the
             // same z, so b still wins.
             listenOn(addNode(addNode(first, 9), 9), j, "a", false);
             listenOn(addNode(s, 0), j, "b", false);
         },
         "b.began a.began"},
        {"reordering a parent moves its whole subtree",
         [](Scene* s, Journal& j) {
             Node* low = addNode(s);
             listenOn(addNode(low), j, "a", false);
             listenOn(addNode(s), j, "b", false);
             // The change comes after both listeners are registered, so the order has to follow
             // the tree as it stands at dispatch. An order fixed at registration would give b
             // first, as the later sibling.
             low->setLocalZOrder(2);
         },
         "a.began b.began"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        c.build(freshScene(), journal);
        tap();
        EXPECT_EQ(journal.take(), c.expected);
        // The handlers point at this turn's journal, which dies at the closing brace. Clearing the
        // dispatcher also keeps one case's listeners out of the next.
        dispatcher()->removeAllEventListeners();
    }
}

TEST_F(TouchOrderTest, FixedPrioritiesBelowZeroComeFirstAndAboveZeroLast) {
    Journal journal;
    Scene* scene = runScene();
    listenOn(addNode(scene), journal, "node", false);
    // Built like the others but meant to be turned away: its word must be missing from the final
    // order.
    auto* refused = recorder(journal, "zero", false);
    struct Fixed {
        const char* name;
        int priority;
    } fixed[] = {{"p3", 3}, {"m1", -1}, {"p1", 1}, {"m5", -5}, {"p1b", 1}};
    // Registered in mixed order, so the result can only come from sorting. The two listeners with
    // priority 1 check ties: p1 was added before p1b and is asked before it.
    for (const auto& f : fixed)
        dispatcher()->addEventListenerWithFixedPriority(recorder(journal, f.name, false),
                                                        f.priority);
    dispatcher()->addEventListenerWithFixedPriority(refused, 0);
    // Zero is the place of the scene-graph listeners, so a fixed priority of 0 is refused and the
    // listener stays unregistered.
    EXPECT_FALSE(refused->isRegistered());

    tap();
    // Reads as -5, -1, then the node's listener, then 1, 1, 3.
    EXPECT_EQ(journal.take(), "m5.began m1.began node.began p1.began p1b.began p3.began");
}

TEST_F(TouchOrderTest, ListenerRegisteredTwiceIsAskedOnce) {
    Journal journal;
    Scene* scene = runScene();
    Node* node = addNode(scene);
    auto* listener = listenOn(node, journal, "a", false);
    // Neither the same registration again nor one of the other kind may add a second entry. The
    // fixed one would also have moved the listener ahead of the scene graph if it had been taken
    // as a new entry.
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    dispatcher()->addEventListenerWithFixedPriority(listener, -1);
    tap();
    EXPECT_EQ(journal.take(), "a.began");
}

// Two claiming, non-swallowing listeners on sibling nodes of equal z. The upper one is added last,
// so it is asked first and can decide what the lower one gets.
class SwallowTest : public EngineTest {
  protected:
    void SetUp() override {
        // The base set-up has to come first, since the lines after it need a Director and a scene
        // to work with.
        EngineTest::SetUp();
        Scene* scene = runScene();
        lower = listenOn(addNode(scene), journal, "lower");
        upper = listenOn(addNode(scene), journal, "upper");
    }
    // Moves touch 1 to the same point each time, so tests that use it have to begin their touch
    // with id 1.
    void move() { dispatcher()->dispatchTouchMoved(1, Point(20, 20)); }

    Journal journal;
    EventListenerTouchOneByOne* lower = nullptr;
    EventListenerTouchOneByOne* upper = nullptr;
};

// Swallowing counts only together with a claim. In the third case the upper listener declines, so
// the lower one is asked, claims, and hears the move and the end alone.
TEST_F(SwallowTest, SwallowingClaimerKeepsTheTouchFromListenersBelow) {
    struct Case {
        const char* name;
        bool upperClaims;
        bool upperSwallows;
        const char* expected;
    } cases[] = {
        {"claims and swallows", true, true, "upper.began upper.moved upper.ended"},
        {"claims without swallowing", true, false,
         "upper.began lower.began upper.moved lower.moved upper.ended lower.ended"},
        {"swallows but does not claim", false, true,
         "upper.began lower.began lower.moved "
         "lower.ended"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        upper->setSwallowTouches(c.upperSwallows);
        // Replaces the handler from the fixture, whose claim was fixed when it was made. It refers
        // to the entry in the local table, so it is good only while this test runs.
        upper->onTouchBegan = [this, &c](Touch*, Event*) {
            journal.add("upper.began");
            return c.upperClaims;
        };
        dispatcher()->dispatchTouchBegan(1, Point(10, 10));
        move();
        dispatcher()->dispatchTouchEnded(1, Point(20, 20));
        EXPECT_EQ(journal.take(), c.expected);
        // The touch has to be forgotten after its end whoever claimed it, or the next turn, which
        // reuses id 1, would start by cancelling a leftover.
        EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
    }
}

// Follows one switch through three touches: turned on while both listeners hold a claim, left on
// for the next touch, then turned off again.
TEST_F(SwallowTest, SwallowSwitchedOnMidTouchCancelsTheLowerClaimerOnceAndHoldsForTheNextTouch) {
    dispatcher()->dispatchTouchBegan(1, Point(10, 10));
    move();
    EXPECT_EQ(journal.take(), "upper.began lower.began upper.moved lower.moved");

    upper->setSwallowTouches(true);
    // In the first move after the switch the lower listener gets a cancel in place of the move.
    // That uses up its claim, so the second move and the end below pass it by without another
    // cancel.
    move();
    EXPECT_EQ(journal.take(), "upper.moved lower.cancelled");
    move();
    dispatcher()->dispatchTouchEnded(1, Point(20, 20));
    EXPECT_EQ(journal.take(), "upper.moved upper.ended");

    // Still swallowing when the next touch begins: the lower one is never asked.
    tap();
    EXPECT_EQ(journal.take(), "upper.began upper.ended");

    // The earlier cancel took away one touch, not the registration, so the lower listener is asked
    // again as soon as the upper one lets touches through.
    upper->setSwallowTouches(false);
    tap();
    EXPECT_EQ(journal.take(), "upper.began lower.began upper.ended lower.ended");
}

TEST_F(SwallowTest, SwallowSwitchedInsideAHandlerTakesEffectForThatEvent) {
    // A drag that decides on a steep move grabs the touch from the strip below.
    upper->onTouchMoved = [this](Touch* touch, Event*) {
        journal.add("upper.moved");
        // Set anew on each move from that step alone. The dispatcher has to read the switch after
        // the handler returns, since reading it before would let the lower listener have the steep
        // move as well.
        upper->setSwallowTouches(touch->getDelta().y > 5);
    };
    dispatcher()->dispatchTouchBegan(1, Point(10, 10));
    dispatcher()->dispatchTouchMoved(1, Point(12, 11));
    // The step from y 11 to y 30 is 19, over the limit of 5, so this move turns swallowing on. The
    // one before rose by 1 and went through to both listeners.
    dispatcher()->dispatchTouchMoved(1, Point(13, 30));
    // A step of 1 turns swallowing off again, but the lower listener was already cancelled and
    // does not get its claim back for the rest of this touch.
    dispatcher()->dispatchTouchMoved(1, Point(14, 31));
    dispatcher()->dispatchTouchEnded(1, Point(14, 31));
    EXPECT_EQ(journal.take(),
              "upper.began lower.began upper.moved lower.moved upper.moved lower.cancelled "
              "upper.moved upper.ended");
}

TEST_F(SwallowTest, CutOffAtTheEndAndStopPropagationBothCancelTheClaimerBelow) {
    struct Case {
        const char* name;
        std::function<void(Event*)> onUpperEnded;
    } cases[] = {
        {"swallow switched on at the end", [this](Event*) { upper->setSwallowTouches(true); }},
        {"propagation stopped", [](Event* event) { event->stopPropagation(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves swallowing on, and with it the lower listener would not be asked
        // in the second.
        upper->setSwallowTouches(false);
        upper->onTouchEnded = [this, &c](Touch*, Event* event) {
            journal.add("upper.ended");
            c.onUpperEnded(event);
        };
        tap();
        // The lower listener has claimed the touch, so it must hear some ending. When the end
        // itself is kept from it, that ending is a cancel and not silence.
        EXPECT_EQ(journal.take(), "upper.began lower.began upper.ended lower.cancelled");
    }
}

// Being disabled affects the events sent meanwhile and does not give up the claim: the upper
// listener misses the move, then hears the end although it was not asked again. While disabled it
// does not stand in the lower one's way either.
TEST_F(SwallowTest, DisabledListenerIsSkippedButKeepsItsClaim) {
    dispatcher()->dispatchTouchBegan(1, Point(10, 10));
    upper->setEnabled(false);
    move();
    upper->setEnabled(true);
    dispatcher()->dispatchTouchEnded(1, Point(20, 20));
    EXPECT_EQ(journal.take(), "upper.began lower.began lower.moved upper.ended lower.ended");
}

// A node whose handlers come in each shape addTouchHandlers takes.
class HandlerNode : public Node {
  public:
    static HandlerNode* create(Journal& journal) {
        auto* node = new HandlerNode(journal);
        return autoreleased(node, node->init());
    }
    // Takes both arguments, where `moved` takes the touch alone and `ended` takes none. The "?"
    // would show up in the journal if the binding passed a null for either one.
    bool began(Touch* touch, Event* event) {
        journal_.add(std::string("began:") + (touch && event ? "touch,event" : "?"));
        return claims;
    }
    void moved(Touch* touch) { journal_.add(touch ? "moved:touch" : "moved:?"); }
    void ended() { journal_.add("ended"); }
    // Read on each press, so a test can change the answer after the handlers are bound.
    bool claims = true;

  private:
    explicit HandlerNode(Journal& journal) : journal_(journal) {}
    // Held by reference, so the journal has to stay alive as long as the node can be called.
    Journal& journal_;
};

class TouchHandlersTest : public EngineTest {};

TEST_F(TouchHandlersTest, ANodesOwnHandlersAreBoundInOneCall) {
    Journal own;
    auto* node = HandlerNode::create(own);
    runScene()->addChild(node);
    // The handlers go in the order began, moved, ended, cancelled, after the node and the swallow
    // switch. A null in the last place has to leave that callback empty; a wrapper around the null
    // would count as set and then be called on a cancel.
    EventListenerTouchOneByOne* listener = dispatcher()->addTouchHandlers(
        node, true, &HandlerNode::began, &HandlerNode::moved, &HandlerNode::ended, nullptr);
    ASSERT_NE(listener, nullptr);
    EXPECT_TRUE(listener->isSwallowTouches());
    EXPECT_FALSE(listener->onTouchCancelled) << "nullptr is no handler";
    dispatcher()->dispatchTouchBegan(1, Point(10, 10));
    dispatcher()->dispatchTouchMoved(1, Point(20, 20));
    dispatcher()->dispatchTouchEnded(1, Point(20, 20));
    EXPECT_EQ(own.take(), "began:touch,event moved:touch ended");

    // A claim that is not made lets the touch go by.
    node->claims = false;
    // The node declines this press, so its own `ended` is not called for it.
    tap();
    EXPECT_EQ(own.take(), "began:touch,event");
    // Removed like any listener.
    dispatcher()->removeEventListener(listener);
    tap();
    EXPECT_EQ(own.take(), "");
}

class TouchStateTest : public EngineTest {};

TEST_F(TouchStateTest, TouchTracksStartPreviousAndDelta) {
    Scene* scene = runScene();
    std::vector<Point> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [&seen](Touch* t, Event*) {
        // Overwritten by each move, so what is checked below is the state at the last one.
        seen = {t->getStartLocation(), t->getPreviousLocation(), t->getLocation(), t->getDelta()};
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, addNode(scene));
    dispatcher()->dispatchTouchBegan(7, Point(1, 2));
    dispatcher()->dispatchTouchMoved(7, Point(4, 6));
    // Start stays at (1, 2) through both moves, previous becomes the point of the first move, (4,
    // 6), and the delta is (5, 10) - (4, 6) = (1, 4), measured from there and not from the start.
    dispatcher()->dispatchTouchMoved(7, Point(5, 10));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], Point(1, 2));
    EXPECT_EQ(seen[1], Point(4, 6));
    EXPECT_EQ(seen[2], Point(5, 10));
    EXPECT_EQ(seen[3], Point(1, 4));
}

TEST_F(TouchStateTest, TouchCarriesItsPlaceInTheViewsOwnPixelsWhateverTheDesignScale) {
    struct Case {
        const char* name;
        Size frame, design;
    } cases[] = {
        {"design = window", {1027, 768}, {1027, 768}},
        {"widened, 1.40625 pixels a unit", {1920, 1080}, {1365.3334f, 768}},
        {"letterboxed, bars above and below", {800, 800}, {1027, 768}},
    };
    // The finger in window pixels (top-left origin): a 3 x 0.5 pixel step,
    // which is a different step in design units at every scale.
    const Point path[] = {{400, 300}, {403, 300.5f}, {410, 320}};
    // The host hands the finger over in pixels, placed in the world once and
    // kept as given; the world entry points find the pixels back.
    for (bool fromHost : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(fromHost ? "from the host" : "from the world");
            RenderView* view = RenderView::create("test", c.frame);
            // The whole design is fitted into the window at one scale. In the letterboxed case
            // 800/1027, about 0.779, is smaller than 800/768, so the 768 units of height cover
            // about 598 pixels and a bar of about 101 is left above and below. That offset has to
            // be undone on the way back to pixels too.
            view->setDesignResolutionSize(c.design.width, c.design.height,
                                          ResolutionPolicy::ShowAll);
            // The new view has to be in place before any touch is sent, because the dispatcher
            // converts between pixels and design units by the view in use.
            Director::getInstance()->setRenderView(view);
            Scene* scene = freshScene();
            std::vector<std::vector<Point>> seen;
            auto* listener = EventListenerTouchOneByOne::create();
            // Each event adds one row: start, previous and current place in window pixels, then
            // the current place in the world. The checks below index these columns by number.
            auto note = [&seen](Touch* t) {
                seen.push_back({t->getStartLocationInView(), t->getPreviousLocationInView(),
                                t->getLocationInView(), t->getLocation()});
            };
            listener->onTouchBegan = [note](Touch* t, Event*) {
                note(t);
                return true;
            };
            listener->onTouchMoved = [note](Touch* t, Event*) { note(t); };
            listener->onTouchEnded = [note](Touch* t, Event*) { note(t); };
            dispatcher()->addEventListenerWithSceneGraphPriority(listener, addNode(scene));

            if (fromHost) {
                // The host's way in takes window pixels as they are, so the test does no
                // conversion here.
                dispatcher()->dispatchTouchInView(EventTouch::Code::Began, 1, path[0]);
                dispatcher()->dispatchTouchInView(EventTouch::Code::Moved, 1, path[1]);
                dispatcher()->dispatchTouchInView(EventTouch::Code::Ended, 1, path[2]);
            } else {
                // The same three points are turned into world units first, so the pixels a
                // listener reads have been converted there and back. That rounding is why the
                // checks below allow 1e-3.
                dispatcher()->dispatchTouchBegan(1, view->convertFromFramePixels(path[0]));
                dispatcher()->dispatchTouchMoved(1, view->convertFromFramePixels(path[1]));
                dispatcher()->dispatchTouchEnded(1, view->convertFromFramePixels(path[2]));
            }
            // Stops the test here if an event is missing, since the lines below index all three
            // rows.
            ASSERT_EQ(seen.size(), 3u);
            if (fromHost) {
                // Compared exactly, unlike the checks in the loop: a pixel position that had been
                // converted to world units and back could differ in its last digits.
                EXPECT_EQ(seen[2][2], path[2]) << "the host's pixels, not a round trip of them";
            }
            for (size_t i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                // A press has no earlier point, so its previous place is its own: the rows expect
                // path[0], path[0] and path[1].
                const Point& previous = path[i == 0 ? 0 : i - 1];
                EXPECT_NEAR(seen[i][0].x, path[0].x, 1e-3);
                EXPECT_NEAR(seen[i][0].y, path[0].y, 1e-3);
                EXPECT_NEAR(seen[i][1].x, previous.x, 1e-3);
                EXPECT_NEAR(seen[i][1].y, previous.y, 1e-3);
                EXPECT_NEAR(seen[i][2].x, path[i].x, 1e-3);
                EXPECT_NEAR(seen[i][2].y, path[i].y, 1e-3);
            }
            // The world location is the design-space one, y up.
            Point world = view->convertFromFramePixels(path[1]);
            // Row 1 is the move. Exact equality can hold for both ways in, because each takes the
            // world point from the same pixel by the same conversion.
            EXPECT_EQ(seen[1][3], world);
            // Takes the node and its listener away before `seen`, which the handlers write to,
            // goes out of scope.
            scene->removeAllChildren();
        }
}

TEST_F(TouchStateTest, ATouchIsMarkedEndedOnceNoListenerWillHearOfItAgain) {
    struct Case {
        const char* name;
        bool secondClaimer;
        // Runs while the touch is still down and is given the first claimer, which two of the
        // cases remove.
        std::function<void(EventListener* first)> after;
        bool ended;
    } cases[] = {
        {"still down", false, [](EventListener*) {}, false},
        {"lifted", false, [](EventListener*) { dispatcher()->dispatchTouchEnded(1, {}); }, true},
        {"cancelled", false, [](EventListener*) { dispatcher()->dispatchTouchCancelled(1, {}); },
         true},
        {"its only claimer removed", false,
         [](EventListener* l) { dispatcher()->removeEventListener(l); }, true},
        {"one of two claimers removed", true,
         [](EventListener* l) { dispatcher()->removeEventListener(l); }, false},
        {"every listener removed", true,
         [](EventListener*) { dispatcher()->removeAllEventListeners(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = freshScene();
        // Keeps the touch object alive after the dispatcher has let go of it; without it, asking
        // whether the touch ended could read freed memory.
        RefPtr<Touch> held;
        auto* first = EventListenerTouchOneByOne::create();
        first->onTouchBegan = [&held](Touch* t, Event*) {
            held = t;
            return true;
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(first, addNode(scene));
        // With a second claimer, removing the first leaves somebody who will still hear the touch,
        // so it must not be marked as ended yet.
        if (c.secondClaimer) {
            auto* second = EventListenerTouchOneByOne::create();
            second->onTouchBegan = [](Touch*, Event*) { return true; };
            dispatcher()->addEventListenerWithSceneGraphPriority(second, addNode(scene));
        }
        dispatcher()->dispatchTouchBegan(1, Point(5, 5));
        ASSERT_TRUE(held);
        EXPECT_FALSE(held->isEnded());
        c.after(first);
        EXPECT_EQ(held->isEnded(), c.ended);
        // Ends the touches that are still down. For those already over, this end finds nothing to
        // do and the mark stays.
        dispatcher()->dispatchTouchEnded(1, {});
        EXPECT_TRUE(held->isEnded());
    }
    // Nobody claimed it: over at once.
    Scene* scene = freshScene();
    RefPtr<Touch> unclaimed;
    auto* peek = EventListenerTouchOneByOne::create();
    peek->onTouchBegan = [&unclaimed](Touch* t, Event*) {
        unclaimed = t;
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(peek, addNode(scene));
    dispatcher()->dispatchTouchBegan(2, Point(5, 5));
    ASSERT_TRUE(unclaimed);
    // Checked without sending an end: once every listener asked has declined, nobody is left to
    // hear one.
    EXPECT_TRUE(unclaimed->isEnded());
}

TEST_F(TouchStateTest, CancellingEveryTouchCallsEachPressOffOnceWhereverItIsAsked) {
    // A dialog opening from a handler cancels the touch that handler hears.
    struct Case {
        const char* name;
        const char* cancelIn;  // the top claimer's handler that cancels, or "" for after it began
        // A listener hears either an end or a cancel for a press, not both. When a cancels inside
        // its own end it gets no cancel, while b, which had not been reached yet, gets one in
        // place of the end. When a cancels inside its own began, b is not asked at all.
        const char* heard;
    } cases[] = {
        {"between two events", "", "a.began b.began a.cancelled b.cancelled"},
        {"in the top claimer's move", "moved", "a.began b.began a.moved b.cancelled a.cancelled"},
        {"in the top claimer's end", "ended",
         "a.began b.began a.moved b.moved a.ended b.cancelled"},
        {"while the touch begins", "began", "a.began a.cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        Scene* scene = freshScene();
        EventListenerTouchOneByOne* a = listenOn(addNode(scene, 1), journal, "a");
        listenOn(addNode(scene, 0), journal, "b");
        const std::string in = c.cancelIn;
        // Lets the handler cancel once per case. The closing tap runs the same handlers, and
        // without this flag the "began" and "ended" cases would cancel that touch too.
        bool cancelled = false;
        // Notes the event before cancelling, so the words the cancel causes come after it. In the
        // "moved" case that gives a.moved, then b.cancelled, and a.cancelled last.
        auto cancelling = [&journal, &cancelled, in](const std::string& event) {
            journal.add("a." + event);
            if (event == in && !cancelled) {
                cancelled = true;
                dispatcher()->cancelAllTouches();
            }
        };
        a->onTouchBegan = [cancelling](Touch*, Event*) {
            cancelling("began");
            return true;
        };
        a->onTouchMoved = [cancelling](Touch*, Event*) { cancelling("moved"); };
        a->onTouchEnded = [cancelling](Touch*, Event*) { cancelling("ended"); };

        dispatcher()->dispatchTouchBegan(1, Point(5, 5));
        if (in.empty())
            dispatcher()->cancelAllTouches();
        // Sent in every case. Where the touch has already been cancelled, this move and the end
        // that follows must reach nobody.
        dispatcher()->dispatchTouchMoved(1, Point(6, 5));
        dispatcher()->dispatchTouchEnded(1, Point(6, 5));
        EXPECT_EQ(journal.take(), c.heard);
        EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
        // The next touch is heard as ever.
        tap(1);
        // The cancel must leave no listener marked as busy or cut off: the same id begins again
        // and both are asked.
        EXPECT_EQ(journal.take(), "a.began b.began a.ended b.ended");
    }
}

TEST_F(TouchStateTest, FingersAreIndependentAndAReusedIdCancelsTheLostTouch) {
    Journal journal;
    Scene* scene = runScene();
    auto* listener = listenOn(addNode(scene), journal, "a");
    // One that takes every finger, as a modal layer does.
    listener->setOneTouchAtATime(false);
    // Replaces the recorder's began handler so the journal tells the fingers apart; the end and
    // cancel words stay without an id.
    listener->onTouchBegan = [&journal](Touch* t, Event*) {
        journal.add("a.began" + std::to_string(t->getId()));
        return true;
    };
    dispatcher()->dispatchTouchBegan(1, Point(0, 0));
    dispatcher()->dispatchTouchBegan(2, Point(0, 0));
    dispatcher()->dispatchTouchEnded(2, Point(0, 0));
    // Finger 2 is up and finger 1 is still down, so lifting one must not close the other.
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 1u);
    // Touch 1's end never arrived.
    dispatcher()->dispatchTouchBegan(1, Point(0, 0));
    EXPECT_EQ(journal.take(), "a.began1 a.began2 a.ended a.cancelled a.began1");
    // An id nobody claimed is ignored.
    dispatcher()->dispatchTouchMoved(9, Point(0, 0));
    EXPECT_EQ(journal.take(), "");
}

// A child's palm: several fingers down at once. What the first finger holds
// follows that finger alone; the others go to whoever else wants them, and
// the holder takes a new finger only once its own has come up.
TEST_F(TouchStateTest, AOneTouchListenerFollowsTheFingerThatBeganItsTouch) {
    Journal journal;
    Scene* scene = runScene();
    listenOn(addNode(scene), journal, "below");
    // Claims and swallows, with the lower listener claiming too. A touch that reaches `below`
    // therefore shows that the top one was passed over, not that it declined.
    auto* top = listenOn(addNode(scene), journal, "top", true, true);
    top->onTouchMoved = [&journal](Touch* t, Event*) {
        journal.add("top.moved" + std::to_string(t->getId()));
    };
    dispatcher()->dispatchTouchBegan(1, Point(0, 0));
    EXPECT_EQ(journal.take(), "top.began");
    // The second finger passes the holder by, swallowing or not.
    dispatcher()->dispatchTouchBegan(2, Point(0, 0));
    dispatcher()->dispatchTouchMoved(2, Point(50, 50));
    dispatcher()->dispatchTouchMoved(1, Point(5, 5));
    EXPECT_EQ(journal.take(), "below.began below.moved top.moved1");
    // The first lifts where it was; the second still moves nothing of the top.
    dispatcher()->dispatchTouchEnded(1, Point(6, 6));
    // Finger 2 was claimed by the lower listener alone. The top one being free again does not hand
    // it a touch that is already under way.
    dispatcher()->dispatchTouchMoved(2, Point(60, 60));
    EXPECT_EQ(journal.take(), "top.ended below.moved");
    // A finger down after the holder's lifted is the holder's again.
    dispatcher()->dispatchTouchBegan(3, Point(0, 0));
    EXPECT_EQ(journal.take(), "top.began");
    // A cancel of the holder's touch frees it too.
    dispatcher()->dispatchTouchCancelled(3, Point(0, 0));
    // Would go past the top listener if a cancel, unlike an end, left it tied to finger 3.
    dispatcher()->dispatchTouchBegan(4, Point(0, 0));
    EXPECT_EQ(journal.take(), "top.cancelled top.began");
}

// No screen has a point that is not a number: such a touch never begins, a
// move to one is dropped, and an end at one comes where the touch was last.
TEST_F(TouchStateTest, PointsThatAreNotNumbersNeverReachAListener) {
    Scene* scene = runScene();
    std::vector<std::string> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    // Writes the x the touch reports, so the journal shows which point the dispatcher kept and not
    // just that an event came.
    auto note = [&seen](const char* what, Touch* t) {
        seen.push_back(std::string(what) + " " + std::to_string(t->getLocation().x));
    };
    listener->onTouchBegan = [&](Touch* t, Event*) {
        note("began", t);
        return true;
    };
    listener->onTouchMoved = [&](Touch* t, Event*) { note("moved", t); };
    listener->onTouchEnded = [&](Touch* t, Event*) { note("ended", t); };
    listener->onTouchCancelled = [&](Touch* t, Event*) { note("cancelled", t); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, addNode(scene));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One coordinate out of range is enough to refuse a press: the points have a bad x, a bad y,
    // and both.
    for (Point bad : {Point(nan, 1), Point(1, inf), Point(-inf, nan)})
        dispatcher()->dispatchTouchInView(EventTouch::Code::Began, 1, bad);
    // A refused press must leave no touch behind, or the id would count as down with nobody
    // holding it.
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
    dispatcher()->dispatchTouchBegan(1, Point(2, 2));
    // Dropped without changing the touch: had the point been stored, a bad x could turn up in a
    // later word.
    dispatcher()->dispatchTouchMoved(1, Point(nan, 3));
    dispatcher()->dispatchTouchMoved(1, Point(4, 4));
    // An end cannot be dropped like a move, since the claimer would wait for it for ever. It is
    // delivered at x 4, the last good place, and the cancel of finger 2 is delivered at x 5 in the
    // same way.
    dispatcher()->dispatchTouchEnded(1, Point(inf, 1));
    dispatcher()->dispatchTouchBegan(2, Point(5, 5));
    dispatcher()->dispatchTouchCancelled(2, Point(nan, nan));
    EXPECT_EQ(seen, (std::vector<std::string>{"began 2.000000", "moved 4.000000", "ended 4.000000",
                                              "began 5.000000", "cancelled 5.000000"}));
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
}

class ListenerLifeTest : public EngineTest {};

TEST_F(ListenerLifeTest, ListenersOfNodesOutsideTheRunningSceneGetNothing) {
    Journal journal;
    Scene* scene = runScene();
    // The first of three ways to be off stage: a node with no parent, a node in a scene that is
    // not running, and a node taken out of the running scene.
    Node* loose = Node::create();
    listenOn(loose, journal, "loose");
    Scene* other = Scene::create();
    listenOn(addNode(other), journal, "other");
    Node* parked = addNode(scene);
    // The parent's reference goes with the removal below, so this one keeps the node, and with it
    // the listener, alive until it is added again.
    parked->retain();
    listenOn(parked, journal, "parked");
    // Passing false skips the clean-up, so the listener stays registered and is merely silent
    // while its node is away.
    parked->removeFromParentAndCleanup(false);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&journal](KeyCode, Event*) { journal.add("key"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, loose);

    tap();
    dispatcher()->dispatchKeyReleased(KeyCode::Back);
    EXPECT_EQ(journal.take(), "");

    // Back on stage, the parked node's listener works again.
    scene->addChild(parked);
    // Released only after the scene holds the node again; the other way round, the node could be
    // destroyed before it was added.
    parked->release();
    tap();
    EXPECT_EQ(journal.take(), "parked.began parked.ended");
}

TEST_F(ListenerLifeTest, ListenerGoesAwayWithItsNode) {
    Journal journal;
    Scene* scene = runScene();
    Node* node = addNode(scene);
    // A reference of the test's own, so the listener can still be asked whether it is registered
    // after the node that carried it is gone.
    RefPtr<EventListenerTouchOneByOne> listener = listenOn(node, journal, "a");
    frame(0.016f);
    size_t before = dispatcher()->getListenerCount();

    dispatcher()->dispatchTouchBegan(1, Point(0, 0));
    node->removeFromParent();  // the last reference: the node is destroyed
    dispatcher()->dispatchTouchEnded(1, Point(0, 0));
    // Destroying the node takes the claim away silently: the listener hears neither the end nor a
    // cancel, and the touch, left with no claimer, is no longer counted as active.
    EXPECT_EQ(journal.take(), "a.began");
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(dispatcher()->getListenerCount(), before - 1);
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
}

TEST_F(ListenerLifeTest, NodeRemovingItselfInItsOwnCallbackIsSafe) {
    using Code = EventTouch::Code;
    // A full press, move and end is sent each time, but the node leaves in just one of the three
    // handlers, so each stage of a touch is tried.
    for (Code at : {Code::Began, Code::Moved, Code::Ended}) {
        SCOPED_TRACE(static_cast<int>(at));
        Journal journal;
        Scene* scene = freshScene();
        Node* node = addNode(scene);
        listenOn(addNode(scene, -1), journal, "below");
        auto* listener = listenOn(node, journal, "self");
        // Uses the node after removing it, although the parent held the last lasting reference.
        // The second word proves that the removal took effect at once while the object was still
        // usable.
        auto leave = [node, &journal](const char* what) {
            journal.add(what);
            node->removeFromParent();
            // Still alive here: the dispatcher holds it through the call-back.
            journal.add(node->isRunning() ? "running" : "gone");
        };
        listener->onTouchBegan = [&](Touch*, Event*) {
            if (at == Code::Began)
                leave("self.began");
            // Claims the touch even when the node has just left, so the dispatcher also has to
            // cope with a claim from a listener that is already gone.
            return true;
        };
        listener->onTouchMoved = [&](Touch*, Event*) {
            if (at == Code::Moved)
                leave("self.moved");
        };
        listener->onTouchEnded = [&](Touch*, Event*) {
            if (at == Code::Ended)
                leave("self.ended");
        };
        frame(0.016f);
        // Counted after a frame, so that objects left over from setting up the case do not blur
        // the difference.
        int64_t live = Ref::getLiveCount();
        dispatcher()->dispatchTouchBegan(1, Point(0, 0));
        dispatcher()->dispatchTouchMoved(1, Point(1, 1));
        dispatcher()->dispatchTouchEnded(1, Point(1, 1));
        frame(0.016f);
        EXPECT_EQ(Ref::getLiveCount(), live - 2) << "the node and its listener are freed";
        std::string seen = journal.take();
        EXPECT_NE(seen.find("gone"), std::string::npos) << seen;
        // The lower listener's end must still come: a listener that drops out in the middle of a
        // pass must not break the walk over the others.
        EXPECT_NE(seen.find("below.ended"), std::string::npos) << seen;
    }
}

TEST_F(ListenerLifeTest, ButtonThatClearsItsWholeLayerIsSafe) {
    Journal journal;
    Scene* scene = runScene();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    for (const char* name : {"b1", "b2", "b3"})
        listenOn(addNode(layer), journal, name);
    // The top-most button, asked first, empties the layer on ended.
    auto* top = listenOn(addNode(layer), journal, "top");
    top->onTouchEnded = [layer, &journal](Touch*, Event*) {
        journal.add("top.ended");
        // Destroys the running listener's own node and also three siblings that hold claims on
        // this touch and have yet to hear its end.
        layer->removeAllChildren();
    };
    frame(0.016f);
    int64_t live = Ref::getLiveCount();
    tap();
    // All four began, but the b buttons are gone by the time their turn for the end comes, so the
    // last word is the top one's.
    EXPECT_EQ(journal.take(), "top.began b3.began b2.began b1.began top.ended");
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    frame(0.016f);
    // Four nodes with one listener each make 8 objects. A smaller drop would mean that something,
    // such as the finished touch, still holds one of them.
    EXPECT_EQ(Ref::getLiveCount(), live - 8) << "four nodes and four listeners freed";
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
}

// The set of listeners for an event is settled when its dispatch starts: later additions wait for
// the next touch, while a removal counts at once, even for a listener whose turn has not come.
TEST_F(ListenerLifeTest, ListenersAddedDuringADispatchWaitAndRemovedOnesGetNothingMore) {
    Journal journal;
    Scene* scene = runScene();
    auto* low = listenOn(addNode(scene), journal, "low");
    auto* high = listenOn(addNode(scene), journal, "high");
    Node* spot = addNode(scene, -1);
    high->onTouchBegan = [&](Touch*, Event*) {
        journal.add("high.began");
        // The low listener lies under this one and has not been asked yet, so its missing word
        // shows that the removal was noticed during the pass.
        dispatcher()->removeEventListener(low);
        // Added below and above the current one: neither hears this touch.
        listenOn(spot, journal, "late");
        dispatcher()->addEventListenerWithFixedPriority(recorder(journal, "fixed"), 1);
        return true;
    };
    tap();
    EXPECT_EQ(journal.take(), "high.began high.ended");
    EXPECT_FALSE(low->isRegistered());
    // Swapped so the second tap does not remove and add listeners again. The new handler writes
    // nothing, which is why the last check has high.ended but no high.began.
    high->onTouchBegan = [](Touch*, Event*) { return true; };
    tap();
    // The newcomers now take their proper places: `late` on its node below the high one, then the
    // fixed priority 1.
    EXPECT_EQ(journal.take(), "late.began fixed.began high.ended late.ended fixed.ended");
}

TEST_F(ListenerLifeTest, ListenerRemovedAndAddedAgainInOneDispatchMissesThatDispatch) {
    Journal journal;
    Scene* scene = runScene();
    Node* node = addNode(scene);
    auto* low = listenOn(addNode(scene, -1), journal, "low");
    auto* high = listenOn(node, journal, "high", false);
    high->onTouchBegan = [&](Touch*, Event*) {
        journal.add("high.began");
        dispatcher()->removeEventListener(low);
        // Priority 1 would put the listener after the current one, still ahead in this pass. It
        // must be skipped all the same, so being registered again is not enough to be called.
        dispatcher()->addEventListenerWithFixedPriority(low, 1);
        return false;
    };
    tap();
    EXPECT_EQ(journal.take(), "high.began");
}

TEST_F(ListenerLifeTest, TeardownMidTouchFreesListenersAndTheNodesTheyHold) {
    // A fixed listener that owns a node, and a touch still down when the
    // director goes: the fixture's leak check and the sanitizer judge.
    Journal journal;
    Scene* scene = runScene();
    auto* fixed = recorder(journal, "fixed");
    RefPtr<Node> held = Node::create();
    // Captures the reference by copy, so the listener's handler owns the node as long as the
    // listener lives.
    fixed->onTouchEnded = [held](Touch*, Event*) { held->setTag(1); };
    dispatcher()->addEventListenerWithFixedPriority(fixed, 2);
    listenOn(addNode(scene), journal, "node");
    dispatcher()->dispatchTouchBegan(1, Point(0, 0));
    // Drops the test's own reference, which leaves the handler's copy as the one keeping the node
    // alive. The node can then be freed only if the listener is.
    held.reset();
    // The touch is left down on purpose, so the teardown meets a claim that is still open.
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 1u);
}

class InputGateTest : public EngineTest {};

TEST_F(InputGateTest, TouchesAreIgnoredDuringASceneChangeAndKeysWaitForTheSceneThatComes) {
    Journal journal;
    Scene* first = runScene();
    listenOn(addNode(first), journal, "first");
    Scene* second = Scene::create();
    listenOn(addNode(second), journal, "second");
    // Passes the name on as a bare pointer, which is fine for the string literals used here.
    auto keyListener = [&journal](const char* name, Node* node) {
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [&journal, name](KeyCode, Event*) { journal.add(name); };
        dispatcher()->addEventListenerWithSceneGraphPriority(keys, node);
    };
    keyListener("first.key", first);
    keyListener("second.key", second);

    dispatcher()->dispatchTouchBegan(1, Point(0, 0));
    // The change is asked for here but does not happen until a frame runs, so the first scene is
    // still the running one for the next few lines.
    Director::getInstance()->replaceScene(TransitionSlideInR::create(0.2f, second));
    // The rest of the frame that asked for the change: the touch's end and a
    // second tap are not the leaving scene's any more, nor is the back key.
    dispatcher()->dispatchTouchEnded(1, Point(0, 0));
    tap(2);
    dispatcher()->dispatchKeyReleased(KeyCode::Back);
    // The first scene claimed the press but hears neither an end nor a cancel once the change has
    // been asked for. The key is not given to it either; it is held.
    EXPECT_EQ(journal.take(), "first.began");
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u) << "the unseen end is not kept";

    frame(0.016f);
    ASSERT_TRUE(Director::getInstance()->isInTransition());
    tap(2);
    dispatcher()->dispatchKeyReleased(KeyCode::Back);
    EXPECT_EQ(journal.take(), "");
    // One key was sent before the frame and one during the transition. The taps sent alongside
    // them are dropped, not stored.
    EXPECT_EQ(dispatcher()->getHeldKeyCount(), 2u);

    // Twenty frames of 0.016 make 0.32 seconds, enough for the 0.2 second transition to finish.
    frames(20, 0.016f);
    ASSERT_FALSE(Director::getInstance()->isInTransition());
    // Both held keys go to the new scene, including the one sent while the first scene was still
    // running.
    EXPECT_EQ(journal.take(), "second.key second.key") << "held for the scene that came";
    EXPECT_EQ(dispatcher()->getHeldKeyCount(), 0u);

    // Pausing the Director does not close the gate: touches and keys arrive at once, and nothing
    // is held.
    Director::getInstance()->pause();
    tap();
    dispatcher()->dispatchKeyReleased(KeyCode::Back);
    EXPECT_EQ(journal.take(), "second.began second.ended second.key");

    dispatcher()->setEnabled(false);
    tap();
    dispatcher()->dispatchKeyReleased(KeyCode::Back);
    EXPECT_EQ(journal.take(), "");
    EXPECT_EQ(dispatcher()->getHeldKeyCount(), 0u) << "switched off, nothing is kept";
}

TEST_F(InputGateTest, AKeyThatStartsAnotherChangeLeavesTheKeysAfterItHeldInOrder) {
    Journal journal;
    runScene();
    // Held by a reference because it is handed over only later, from inside a key handler; until
    // then no parent or Director keeps it alive.
    RefPtr<Scene> third = Scene::create();
    Scene* second = Scene::create();
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode code, Event*) {
        journal.add("second." + std::to_string(static_cast<int>(code)));
        // Starts the second change from within the delivery of held keys, which has to stop the
        // delivery before the next key.
        Director::getInstance()->replaceScene(third.get());
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, second);
    auto* thirdKeys = EventListenerKeyboard::create();
    thirdKeys->onKeyReleased = [&](KeyCode code, Event*) {
        journal.add("third." + std::to_string(static_cast<int>(code)));
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(thirdKeys, third.get());

    Director::getInstance()->replaceScene(second);
    // Both keys are sent while the change to the second scene is pending, so both are held, in
    // this order.
    dispatcher()->dispatchKeyReleased(KeyCode::Back);
    dispatcher()->dispatchKeyReleased(KeyCode::Enter);
    frame(0.016f);
    ASSERT_EQ(Director::getInstance()->getRunningScene(), second);
    // Back, code 6, is delivered and asks for the third scene. Enter stays held, where passing it
    // on at once would have given "second.6 second.3".
    EXPECT_EQ(journal.take(), "second.6");
    frame(0.016f);
    ASSERT_EQ(Director::getInstance()->getRunningScene(), third.get());
    // Enter, code 3, reaches the scene that came next, and Back does not turn up a second time.
    EXPECT_EQ(journal.take(), "third.3");
}

class KeyboardTest : public EngineTest {};

TEST_F(KeyboardTest, BackKeyIsCodeSixAndKeysFollowTheTouchOrder) {
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
    Journal journal;
    Scene* scene = runScene();
    auto keys = [&journal](const std::string& name) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyPressed = [&journal, name](KeyCode code, Event*) {
            journal.add(name + ".pressed" + std::to_string(static_cast<int>(code)));
        };
        listener->onKeyReleased = [&journal, name](KeyCode code, Event* event) {
            journal.add(name + ".released" + std::to_string(static_cast<int>(code)));
            // Stops the event on release only, so the press below can show the full order of all
            // four listeners.
            if (name == "stopper")
                event->stopPropagation();
        };
        return listener;
    };
    // Registered out of order: the expected order is fixed -1, then the child node, then the scene
    // it lies on, then fixed 1.
    dispatcher()->addEventListenerWithSceneGraphPriority(keys("scene"), scene);
    dispatcher()->addEventListenerWithFixedPriority(keys("first"), -1);
    dispatcher()->addEventListenerWithSceneGraphPriority(keys("stopper"), addNode(scene));
    dispatcher()->addEventListenerWithFixedPriority(keys("last"), 1);

    dispatcher()->dispatchKeyPressed(KeyCode::Enter);
    EXPECT_EQ(journal.take(), "first.pressed3 stopper.pressed3 scene.pressed3 last.pressed3");
    dispatcher()->dispatchKeyReleased(KeyCode::Back);
    // Stopping ends the whole pass and not just the scene-graph part: neither the scene below nor
    // the fixed listener after it hears the release.
    EXPECT_EQ(journal.take(), "first.released6 stopper.released6");
}

}  // namespace
}  // namespace engine::testing
