// The headless runner's time from start to its first frame drawn: SDL and
// the offscreen surface, the rendering view, audio, the application's
// launch and its first scene, one drawn frame. Each iteration starts afresh; the shut-down is not
// timed.
#include <benchmark/benchmark.h>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/sdl/SdlHost.h"

namespace {

void BM_RunnerStartToFirstFrame(benchmark::State& state) {
    engine::setLogToStderr(false);
#ifdef BRASSLO_PACKAGE_DIR
    engine::FileUtils::getInstance()->setResourceRoot(BRASSLO_PACKAGE_DIR);
#endif
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    for (auto _ : state) {
        engine::Clock::getInstance().useSimulatedTime(engine::Clock::kDefaultSimulatedStart);
        engine::SdlHost host;
        engine::HostSettings settings;
        settings.width = width;
        settings.height = height;
        settings.offscreen = true;
        if (!host.init(settings) || !host.launch()) {
            state.SkipWithError("the host did not start");
            break;
        }
        host.runFrame(true);
        benchmark::DoNotOptimize(engine::Director::getInstance()->getTotalFrames());
        // Shutting down is not part of starting up.
        state.PauseTiming();
        host.shutdown();
        state.ResumeTiming();
    }
    engine::setLogToStderr(true);
}
BENCHMARK(BM_RunnerStartToFirstFrame)
    ->Args({1280, 800})
    ->Args({2560, 1600})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
