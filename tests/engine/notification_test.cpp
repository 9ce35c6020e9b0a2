/*
 * Checks who hears a posted notification, in what order, and what happens when the list of
 * observers changes in the middle of a post. Listeners append to a list owned by the fixture, and
 * since a post calls its observers before it returns, each test can compare that list straight
 * afterwards. A listener unsubscribes itself in its destructor, so the centre must still be there
 * when the last listeners are freed; the fixture's teardown keeps that order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Node.h"

namespace engine::testing {
namespace {

// An observer object that records what it heard and cleans up after itself.
class Listener : public Node {
  public:
    static Listener* create(std::vector<std::string>& heard, const std::string& name) {
        return autoreleased(new Listener(heard, name));
    }
    // The centre may outlive its observers, so each takes its observations away before its memory
    // goes.
    ~Listener() override { NotificationCenter::getInstance()->removeAllObservers(this); }
    void onPing(Ref*) { heard_.push_back(name_ + ".ping"); }
    void onPong(Ref*) { heard_.push_back(name_ + ".pong"); }

  private:
    Listener(std::vector<std::string>& heard, const std::string& name)
        : heard_(heard), name_(name) {}
    // A reference to the fixture's list, which therefore has to outlive the listener.
    std::vector<std::string>& heard_;
    std::string name_;
};

class NotificationTest : public EngineTest {
  protected:
    void TearDown() override {
        // Observers destroyed with the director still unsubscribe from the live centre.
        EngineTest::TearDown();
        NotificationCenter::destroyInstance();
    }
    static NotificationCenter* center() { return NotificationCenter::getInstance(); }

    // A member of the fixture rather than a local, so it is still there for listeners freed during
    // TearDown.
    std::vector<std::string> heard;
};

TEST_F(NotificationTest, DeliveryIsSynchronousInRegistrationOrderAndByName) {
    Listener* a = Listener::create(heard, "a");
    Listener* b = Listener::create(heard, "b");
    // b registers before a although it was made later, so the expected order can only come from
    // registration.
    center()->addObserver(b, &Listener::onPing, "ping");
    center()->addObserver(a, &Listener::onPing, "ping");
    center()->addObserver(a, &Listener::onPong, "pong");
    center()->addObserver(a, &Listener::onPing, "ping");  // the same observation again

    center()->postNotification("ping");
    // a is heard once: the repeated observation of the same target, method and name was not added
    // again.
    EXPECT_EQ(heard, (std::vector<std::string>{"b.ping", "a.ping"}));
    heard.clear();
    center()->postNotification("nobody");
    center()->postNotification("pong");
    EXPECT_EQ(heard, (std::vector<std::string>{"a.pong"}));
}

TEST_F(NotificationTest, SenderFilterHearsOnlyItsSender) {
    Node* sender = Node::create();
    Node* other = Node::create();
    Listener* any = Listener::create(heard, "any");
    Listener* only = Listener::create(heard, "only");
    center()->addObserver(any, &Listener::onPing, "ping");
    // The last argument ties the observation to one sender. Without it, as for "any", posts from
    // everyone are heard, including those with no sender.
    center()->addObserver(only, &Listener::onPing, "ping", sender);
    struct Case {
        const char* name;
        Ref* sender;
        std::vector<std::string> expected;
    } cases[] = {
        {"no sender", nullptr, {"any.ping"}},
        {"another sender", other, {"any.ping"}},
        {"the filtered sender", sender, {"any.ping", "only.ping"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        center()->postNotification("ping", c.sender);
        EXPECT_EQ(heard, c.expected);
    }
}

TEST_F(NotificationTest, RemovingOneNameOrEveryObservationOfATarget) {
    Listener* a = Listener::create(heard, "a");
    Listener* b = Listener::create(heard, "b");
    for (Listener* l : {a, b}) {
        center()->addObserver(l, &Listener::onPing, "ping");
        center()->addObserver(l, &Listener::onPong, "pong");
    }
    // Leaves b with "pong" alone, while a loses both of its names in one call, so a single entry
    // remains to be heard.
    center()->removeObserver(b, "ping");
    center()->removeAllObservers(a);
    EXPECT_FALSE(center()->hasObserver(a, "pong"));
    center()->postNotification("ping");
    center()->postNotification("pong");
    EXPECT_EQ(heard, (std::vector<std::string>{"b.pong"}));
}

TEST_F(NotificationTest, ObserversChangingTheListDuringAPostAreSafe) {
    Listener* a = Listener::create(heard, "a");
    RefPtr<Listener> b = Listener::create(heard, "b");
    RefPtr<Listener> late = Listener::create(heard, "late");
    // Taken before the frame, which drops the autoreleased reference. From here the test controls
    // when a dies.
    a->retain();
    frame(0.016f);  // the only reference to a left is the one taken above
    // a removes itself and b, adds a late observer and drops its last reference.
    center()->addObserver(
        a,
        [&](Ref*) {
            heard.push_back("a");
            center()->removeAllObservers(a);
            center()->removeObserver(b.get(), "ping");
            center()->addObserver(late.get(), &Listener::onPing, "ping");
            a->release();
            // Alive until its call-back returns.
            heard.push_back("refs=" + std::to_string(a->getReferenceCount()));
        },
        "ping");
    center()->addObserver(b.get(), &Listener::onPing, "ping");
    // Counted with a, b and late all alive. b and late are held by the test, so the drop of one
    // found below can only be a.
    int64_t live = Ref::getLiveCount();
    center()->postNotification("ping");
    // The count is still 1 after a gave up its last reference, so the post holds one of its own
    // during the call. b, removed before its turn, and late, added during the post, are both
    // absent.
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "refs=1"}));
    EXPECT_EQ(Ref::getLiveCount(), live - 1) << "a is freed once its call-back has returned";
    heard.clear();
    center()->postNotification("ping");
    EXPECT_EQ(heard, (std::vector<std::string>{"late.ping"}));
}

TEST_F(NotificationTest, TargetThatGoesAwayStopsHearing) {
    Listener* gone = Listener::create(heard, "gone");
    center()->addObserver(gone, &Listener::onPing, "ping");
    frame(0.016f);  // nobody holds it: freed, and its destructor unsubscribes
    center()->postNotification("ping");
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(center()->getObserverCount(), 0u);
}

TEST_F(NotificationTest, IncompleteObservationsAreRefused) {
    Listener* a = Listener::create(heard, "a");
    center()->addObserver(
        nullptr, [](Ref*) {}, "ping");
    center()->addObserver(a, NotificationCenter::Callback(), "ping");
    center()->addObserver(a, &Listener::onPing, "");
    // The cast picks the member function overload, which a bare nullptr would leave undecided.
    center()->addObserver(a, static_cast<void (Listener::*)(Ref*)>(nullptr), "ping");
    EXPECT_EQ(center()->getObserverCount(), 0u);
    center()->postNotification("ping");
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace engine::testing
