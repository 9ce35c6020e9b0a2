// The one clock of the process. Production reads the real time of day; tests
// and the headless runner switch it to simulated time, which moves only when
// the frame loop advances it, so waits cost no real time and runs repeat.
//
// Threads: the frames thread switches and advances it; any thread may read
// it (a host's thread stamps what it hands over). The simulated time is one
// 64-bit atomic, so a reader on a 32-bit CPU never sees half of an advance.
#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

class Clock {
  public:
    static Clock& getInstance();

    // Microseconds since the Unix epoch.
    int64_t getTimeOfDayMicros() const;
    double getSeconds() const { return static_cast<double>(getTimeOfDayMicros()) / 1e6; }

    bool isSimulated() const { return simulated_.load(std::memory_order_acquire); }
    // Freezes time at `startMicros`; from now on only advance() moves it.
    void useSimulatedTime(int64_t startMicros);
    // Moves simulated time forward; ignored for the real clock.
    void advance(double seconds);

    // Fixed simulated start, so repeated runs see the same times of day.
    static constexpr int64_t kDefaultSimulatedStart = 1'700'000'000'000'000;

  private:
    std::atomic<bool> simulated_{false};
    std::atomic<int64_t> simulatedMicros_{0};
    double fraction_ = 0.0;  // sub-microsecond remainder of advance(); the frames thread's own
};

}  // namespace engine
