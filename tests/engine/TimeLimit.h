// The time a test waits on something real (a child program, a device that
// plays in real time) before it calls it lost, scaled by the build's
// time-limit factor (cmake/TestLimits.cmake): more than 1 under the
// sanitizers and under emulation.
#pragma once

#include <chrono>

#ifndef BRASSLO_TIMEOUT_FACTOR
#define BRASSLO_TIMEOUT_FACTOR 1
#endif

namespace engine::testing {

// `seconds`, which a native build takes at most, as this build may take it.
inline std::chrono::duration<double> timeLimit(double seconds) {
    return std::chrono::duration<double>(seconds * BRASSLO_TIMEOUT_FACTOR);
}

}  // namespace engine::testing
