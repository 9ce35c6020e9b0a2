// The game's random draws. Scenes seed the one process-wide generator with
// the clock when they build, and each draw picks among n choices.
#pragma once

#include <cstdlib>

#include "utils/Utils.h"

inline void reseedRandom() {
    srand48(Utils::getCurrentTime());
}

// A value from 0 to n - 1.
inline int randomBelow(int n) {
    return static_cast<int>(lrand48() % n);
}
