#include "engine/base/Clock.h"

#include <sys/time.h>

#include <cmath>

namespace engine {

Clock& Clock::getInstance() {
    static Clock clock;
    return clock;
}

int64_t Clock::getTimeOfDayMicros() const {
    if (simulated_)
        return simulatedMicros_;
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000 + now.tv_usec;
}

void Clock::useSimulatedTime(int64_t startMicros) {
    simulated_ = true;
    simulatedMicros_ = startMicros;
    fraction_ = 0.0;
}

void Clock::advance(double seconds) {
    if (!simulated_ || !(seconds > 0.0))
        return;
    double micros = seconds * 1e6 + fraction_;
    double whole = std::floor(micros);
    fraction_ = micros - whole;
    simulatedMicros_ += static_cast<int64_t>(whole);
}

}  // namespace engine
