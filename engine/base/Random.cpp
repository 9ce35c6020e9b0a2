#include "engine/base/Random.h"

namespace engine {

namespace {

constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 0xB;
constexpr uint64_t kMask48 = (uint64_t{1} << 48) - 1;
// srand48 puts the seed above this fixed low half-word.
constexpr uint64_t kSeedLow = 0x330E;

// splitmix64's finaliser: neighbouring inputs give unrelated outputs, so run
// seeds 1 and 2, or reseeds 3 and 4, start far apart.
uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

uint64_t stateFrom(uint64_t runSeed, uint64_t reseed) {
    return mix(mix(runSeed) ^ reseed) & kMask48;
}

}  // namespace

void Rand48::seed(int64_t value) {
    uint64_t low32 = static_cast<uint64_t>(value) & 0xFFFFFFFFULL;
    state_ = (low32 << 16) | kSeedLow;
}

uint64_t Rand48::step(uint64_t state) {
    // Unsigned arithmetic wraps by definition; the mask keeps 48 bits.
    return (kMultiplier * state + kIncrement) & kMask48;
}

int64_t Rand48::next() {
    state_ = step(state_);
    return static_cast<int64_t>(state_ >> 17);
}

Random& Random::getInstance() {
    static Random random;
    return random;
}

void Random::seed(int64_t value) {
    if (runSeed_) {
        state_ = stateFrom(*runSeed_, ++reseeds_);
        return;
    }
    uint64_t low32 = static_cast<uint64_t>(value) & 0xFFFFFFFFULL;
    state_ = (low32 << 16) | kSeedLow;
}

int64_t Random::next() {
    state_ = Rand48::step(state_);
    return static_cast<int64_t>(state_ >> 17);
}

void Random::setRunSeed(uint64_t runSeed) {
    runSeed_ = runSeed;
    reseeds_ = 0;
    state_ = stateFrom(runSeed, 0);
}

void Random::clearRunSeed() {
    runSeed_.reset();
    reseeds_ = 0;
    state_ = kInitialState;
}

}  // namespace engine
