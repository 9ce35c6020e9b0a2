// A steady frame allocates nothing: counts every global allocation made while
// the director runs frames of a scene with the usual per-frame work going on.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "EngineTest.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Node.h"

namespace {
// Atomic because the operator new below serves the whole program, so other threads may be
// allocating while the test counts.
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which would read here as running out of memory, so a request for
    // no bytes asks for one.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace engine::testing {
namespace {

class Ticker : public Node {
  public:
    static Ticker* create() { return autoreleased(new Ticker()); }
    void tick(float) { ++ticks; }
    void update(float) override { ++updates; }
    int ticks = 0;
    int updates = 0;
};

class FrameAllocationTest : public EngineTest {};

TEST_F(FrameAllocationTest, SteadyFramesWithTimersUpdatesAndActionsAllocateNothing) {
    Scene* scene = runScene();
    Ticker* ticker = Ticker::create();
    scene->addChild(ticker);
    ticker->scheduleUpdate();
    ticker->schedule(&Ticker::tick, 0.0f);
    ticker->schedule(&Ticker::tick, 0.0f);
    ticker->runAction(MoveBy::create(100.0f, Point(10, 0)));
    // Warm-up: what is allocated on first use is paid for before the count is read.
    frames(3, 0.016f);
    long before = allocations.load();
    frames(10, 0.016f);
    EXPECT_EQ(allocations.load() - before, 0);
    // 3 warm-up and 10 counted frames make 13: scheduling tick twice still gives one call a frame.
    EXPECT_EQ(ticker->ticks, 13);
    EXPECT_EQ(ticker->updates, 13);
}

}  // namespace
}  // namespace engine::testing
