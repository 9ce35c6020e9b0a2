// The game's random draws. Scenes seed the one generator (the engine's,
// which the runner seeds with --seed N) with the clock when they build, and
// each draw picks among n choices.
#pragma once

#include "utils/Utils.h"

inline void reseedRandom() {
    Utils::srand48(Utils::getCurrentTime());
}

// A value from 0 to n - 1.
inline int randomBelow(int n) {
    return static_cast<int>(Utils::lrand48() % n);
}
