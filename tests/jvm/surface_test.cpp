// The activity's surface through its C++ side, as the Java entry points
// reach it: a MotionEvent's pointers made into fingers, and the game's end
// under a stream of input from other threads (the race that crashed the
// process; ThreadSanitizer's build runs it too).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "jni/GameSurface.h"

namespace {

using namespace gamesurface;

// The trace's input events and the surface's own lines, without their times.
std::vector<std::string> inputsAndSurfaceLines(const std::string& trace) {
    std::vector<std::string> found;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        const std::string input = "\"event\": \"input\", ";
        const std::string surface = "\"line\": \"";
        if (size_t at = line.find(input); at != std::string::npos)
            found.push_back(line.substr(at + input.size(), line.size() - at - input.size() - 1));
        else if (size_t said = line.find(surface + "surface: "); said != std::string::npos)
            found.push_back(
                line.substr(said + surface.size(), line.size() - said - surface.size() - 2));
    }
    return found;
}

class SurfaceTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::setLogToStderr(false); }
    void TearDown() override {
        destroy();
        engine::setLogToStderr(true);
    }
    bool start(const std::string& trace) {
        return create(1027, 768, BRASSLO_PACKAGE_DIR, dir / "writable", trace);
    }
    engine::testing::TempDir dir;
};

TEST_F(SurfaceTest, PointersBecomeFingersAsAMotionEventMeansThem) {
    const std::string trace = dir / "pointers.jsonl";
    ASSERT_TRUE(start(trace));
    ASSERT_TRUE(frames(2));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    touch(kDown, 3, 10, 10);
    touch(kPointerDown, 8, 20, 20);
    touch(kMove, 8, 25, 25);
    touch(kMove, 9, 1, 1);  // no such pointer down
    touch(kPointerUp, 3, 11, 11);
    touch(kPointerDown, 4, 30, 30);  // the first finger's number is free again
    touch(kCancel, 8, 40, 40);       // the system takes the whole gesture
    touch(kDown, 1, 50, 50);
    touch(kDown, 2, 60, 60);  // a new gesture: the first one's end was lost
    touch(kMove, 2, nan, 61);
    touch(kUp, 2, nan, nan);  // lifted at no point: up where it was
    touch(4, 0, 1, 1);        // ACTION_OUTSIDE is none of a game's
    ASSERT_TRUE(frames(1));
    destroy();
    EXPECT_EQ(inputsAndSurfaceLines(trace),
              (std::vector<std::string>{
                  R"("kind": "down", "x": 10, "y": 10)",
                  R"("kind": "down", "x": 20, "y": 20, "finger": 2)",
                  R"("kind": "move", "x": 25, "y": 25, "finger": 2)",
                  R"("kind": "up", "x": 11, "y": 11)",
                  R"("kind": "down", "x": 30, "y": 30)",
                  R"("kind": "cancel", "x": 30, "y": 30)",
                  R"("kind": "cancel", "x": 40, "y": 40, "finger": 2)",
                  R"("kind": "down", "x": 50, "y": 50)",
                  R"("kind": "cancel", "x": 50, "y": 50)",
                  R"("kind": "down", "x": 60, "y": 60)",
                  "surface: a move to (nan, 61) is on no screen; dropped",
                  R"("kind": "up", "x": 60, "y": 60)",
                  "surface: touch action 4 is not one of ours",
              }));
}

TEST_F(SurfaceTest, TenFingersAtOnceAndNoMore) {
    const std::string trace = dir / "palm.jsonl";
    ASSERT_TRUE(start(trace));
    for (int pointer = 0; pointer <= 10; ++pointer)
        touch(pointer == 0 ? kDown : kPointerDown, pointer, 5.0f * pointer, 5);
    ASSERT_TRUE(frames(1));
    destroy();
    std::vector<std::string> seen = inputsAndSurfaceLines(trace);
    ASSERT_EQ(seen.size(), 11u);
    EXPECT_EQ(seen[9], R"("kind": "down", "x": 45, "y": 5, "finger": 10)");
    EXPECT_EQ(seen[10], "surface: pointer 10 is more fingers than 10; dropped");
}

TEST_F(SurfaceTest, ASurfacePastTheDesktopsCapsDoesNotStart) {
    for (auto [width, height] :
         {std::pair{16385, 100}, std::pair{100, 16385}, std::pair{16384, 16384},
          std::pair{4097, 4097}, std::pair{0, 768}, std::pair{1027, -1}}) {
        EXPECT_FALSE(create(width, height, BRASSLO_PACKAGE_DIR, dir / "writable", ""))
            << width << " x " << height;
    }
    // The largest a photo can hold still starts.
    EXPECT_TRUE(create(4096, 4096, BRASSLO_PACKAGE_DIR, dir / "writable", ""));
}

// The UI thread's input never stops while the game's thread starts the game,
// runs it and ends it, round after round: every trace comes out whole, and
// the sanitizers see no use of a freed trace and no race.
TEST_F(SurfaceTest, InputFromOtherThreadsWhileTheGameEndsIsSafe) {
    std::atomic<bool> touching{true};
    auto stream = [&touching](int seed) {
        const float points[] = {0, 10, 500, -3, std::numeric_limits<float>::quiet_NaN()};
        const int actions[] = {kDown, kUp, kMove, kCancel, kPointerDown, kPointerUp, 4};
        unsigned state = static_cast<unsigned>(seed);
        auto next = [&state](unsigned n) {
            state = state * 1103515245u + 12345u;
            return (state >> 16) % n;
        };
        while (touching) {
            touch(actions[next(7)], static_cast<int>(next(3)), points[next(5)], points[next(5)]);
            switch (next(30)) {
                case 0:
                    gamesurface::back();
                    break;
                case 1:
                    gamesurface::pause();
                    break;
                case 2:
                    gamesurface::resume();
                    break;
                default:
                    break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    };
    std::thread ui(stream, 1), other(stream, 2);
    for (int round = 0; round < 4; ++round) {
        const std::string trace = dir / ("race-" + std::to_string(round) + ".jsonl");
        ASSERT_TRUE(start(trace));
        for (int i = 0; i < 15 + 5 * round; ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        destroy();
        std::ifstream in(trace);
        std::string line, last;
        while (std::getline(in, line)) {
            EXPECT_EQ(line.rfind("{\"t\": ", 0), 0u) << line;
            last = line;
        }
        EXPECT_NE(last.find("\"event\": \"end\", \"reason\": \"destroyed\""), std::string::npos)
            << last;
    }
    touching = false;
    ui.join();
    other.join();
}

}  // namespace
