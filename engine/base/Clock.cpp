#include "engine/base/Clock.h"

#include <sys/time.h>

#include <cmath>

namespace engine {

// A lock would do as well, but ARMv7 and every later CPU the game runs on
// read and write 64 bits at once (ldrexd/strexd), so none is needed.
static_assert(std::atomic<int64_t>::is_always_lock_free,
              "the simulated clock must be read whole without a lock");

Clock& Clock::getInstance() {
    static Clock clock;
    return clock;
}

int64_t Clock::getTimeOfDayMicros() const {
    if (simulated_.load(std::memory_order_acquire))
        return simulatedMicros_.load(std::memory_order_relaxed);
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000 + now.tv_usec;
}

void Clock::useSimulatedTime(int64_t startMicros) {
    simulatedMicros_.store(startMicros, std::memory_order_relaxed);
    fraction_ = 0.0;
    simulated_.store(true, std::memory_order_release);
}

void Clock::advance(double seconds) {
    if (!simulated_.load(std::memory_order_relaxed) || !(seconds > 0.0))
        return;
    double micros = seconds * 1e6 + fraction_;
    double whole = std::floor(micros);
    fraction_ = micros - whole;
    simulatedMicros_.fetch_add(static_cast<int64_t>(whole), std::memory_order_relaxed);
}

}  // namespace engine
