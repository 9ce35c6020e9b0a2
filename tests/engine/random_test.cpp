// The game's one random source: the C library's 48-bit generator where no
// run seed is set, and draws that follow only the run seed where one is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/base/Random.h"

namespace engine::testing {
namespace {

class RandomTest : public ::testing::Test {
  protected:
    void TearDown() override { random().clearRunSeed(); }
    static Random& random() { return Random::getInstance(); }

    // n draws after a reseed with each of `times`.
    static std::vector<int64_t> game(std::initializer_list<int64_t> times, int n = 20) {
        std::vector<int64_t> draws;
        for (int i = 0; i < n; ++i)
            draws.push_back(random().next());
        for (int64_t time : times) {
            random().seed(time);
            for (int i = 0; i < n; ++i)
                draws.push_back(random().next());
        }
        return draws;
    }
};

TEST_F(RandomTest, WithoutARunSeedItDrawsWhatTheCLibraryDraws) {
    // Times of day in milliseconds wrap to negative 32-bit values, and a seed
    // carries more than the 32 bits srand48 keeps (a 32-bit long, as on 32-bit
    // ARM, drops them on the way in).
    const int64_t seeds[] = {0, 1, 42, -1, -1234567, 2147483647, 0x1234567890};
    for (int64_t seed : seeds) {
        SCOPED_TRACE(seed);
        ::srand48(static_cast<long>(seed));
        random().seed(seed);
        for (int i = 0; i < 1000; ++i) {
            int64_t value = random().next();
            ASSERT_EQ(value, ::lrand48()) << "draw " << i;
            ASSERT_GE(value, 0);
            ASSERT_LT(value, int64_t{1} << 31);
        }
    }
}

// A stream aside draws what the C library draws from its own seed, and
// drawing from it leaves the game's stream where it was, run seed or none.
TEST_F(RandomTest, AStreamAsideDrawsLikeTheCLibraryAndLeavesTheGamesStreamAlone) {
    for (bool runSeed : {false, true}) {
        SCOPED_TRACE(runSeed ? "run seed" : "no run seed");
        auto restart = [runSeed] {
            if (runSeed)
                random().setRunSeed(7);
            random().seed(99);
        };
        restart();
        const std::vector<int64_t> alone = game({}, 50);
        restart();
        std::vector<int64_t> mixed;
        Rand48 aside(-1234567);
        ::srand48(-1234567);
        for (int i = 0; i < 50; ++i) {
            ASSERT_EQ(aside.next(), ::lrand48());
            mixed.push_back(random().next());
        }
        EXPECT_EQ(mixed, alone);
    }
}

TEST_F(RandomTest, WithARunSeedTheDrawsFollowTheSeedAndNotTheTimes) {
    random().setRunSeed(7);
    std::vector<int64_t> first = game({1000, 2000});
    random().setRunSeed(7);
    // The same game played at other moments (a window, a replay) draws alike.
    EXPECT_EQ(game({-5, 987654}), first);

    for (uint64_t other : {8ULL, 0ULL, 1ULL << 40}) {
        SCOPED_TRACE(other);
        random().setRunSeed(other);
        EXPECT_NE(game({1000, 2000}), first);
    }

    // Each reseed of a run starts somewhere new, as a new time of day would.
    random().setRunSeed(7);
    random().seed(1);
    int64_t afterFirst = random().next();
    random().seed(1);
    EXPECT_NE(random().next(), afterFirst);

    random().clearRunSeed();
    random().seed(42);
    ::srand48(42);
    EXPECT_EQ(random().next(), ::lrand48()) << "without the run seed, the C library's again";
}

TEST_F(RandomTest, DrawsModuloASmallCountCoverEveryChoice) {
    // Scenes pick one of n with next() % n; every seed should reach them all.
    for (uint64_t seed : {0ULL, 1ULL, 99ULL}) {
        random().setRunSeed(seed);
        std::vector<int> seen(5);
        for (int i = 0; i < 200; ++i)
            ++seen[static_cast<size_t>(random().next() % 5)];
        for (int count : seen)
            EXPECT_GT(count, 20) << "seed " << seed;
    }
}

}  // namespace
}  // namespace engine::testing
