// The one source of random numbers for the game's draws: the 48-bit linear
// congruential generator of the C library's rand48 family (the same
// recurrence, so the same seed gives the same numbers), plus a run seed that
// the desktop host and the runner set from --seed N.
//
// Without a run seed (the device) `seed` behaves as srand48 does: the game
// seeds with the time of day and every game differs. With a run seed the
// value a reseed is given (the time of day, simulated or real) is set aside:
// the k-th reseed of the run starts the generator from a state made of the
// run seed and k. The draws then depend only on the seed and on what the
// game does, never on when it does it, so a run repeats exactly, a window
// session and its recording replayed headless draw alike, and two seeds give
// two different games.
//
// Rand48 is the bare recurrence on a state of its own: a stream beside the
// one source, for draws that must never shift the game's.
#pragma once

#include <cstdint>
#include <optional>

namespace engine {

class Rand48 {
  public:
    // srand48: from the low 32 bits of `value`.
    explicit Rand48(int64_t value = 0) { seed(value); }
    void seed(int64_t value);
    // lrand48: the next number, 0 to 2^31 - 1.
    int64_t next();
    // The recurrence's state after `state`.
    static uint64_t step(uint64_t state);

  private:
    uint64_t state_ = 0;
};

class Random {
  public:
    static Random& getInstance();

    // srand48: starts the generator again from the low 32 bits of `value`,
    // or, with a run seed, from the run seed and the number of reseeds so far.
    void seed(int64_t value);
    // lrand48: the next number, 0 to 2^31 - 1.
    int64_t next();

    // Also starts the generator from the run seed, so draws made before the
    // game's first reseed follow it too.
    void setRunSeed(uint64_t runSeed);
    void clearRunSeed();

  private:
    Random() = default;

    uint64_t state_ = kInitialState;
    std::optional<uint64_t> runSeed_;
    uint64_t reseeds_ = 0;

    // What the C library starts from before any srand48.
    static constexpr uint64_t kInitialState = 0x1234ABCD330EULL;
};

}  // namespace engine
