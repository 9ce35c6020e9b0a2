// Start-up to the first frame of the loading scene, headless, two ways:
//
//     build/release/bench/start_bench
//
// start/in_process: from the host's start (SdlHost::init: SDL, the offscreen
// surface and its software renderer, the rendering view, the headless
// audio) through the game's launch (its creation hook, the screen's
// adaptation, the pause manager, the loading scene built with its picture
// decoded) to its first frame drawn and presented. Each iteration starts
// afresh; shutting down is not timed.
//
// start/process: the runner program itself, from exec to its exit, with one
// drawn frame (`--draw-every-frame` and a script of one frame) and without
// any (`launch_only`: the run launches and ends): the first adds what the
// in-process figure leaves out (loading the program and its libraries,
// static set-up, the command line, finding the package) and the shut-down
// and exit after the frame, so it bounds exec-to-first-frame from above.
//
// The summary compares both with the target of 150 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "CheckedReporter.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/host/sdl/SdlHost.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"

extern char** environ;

namespace {

constexpr double kTargetMs = 150.0;
// The medians (or single runs) by benchmark name, in milliseconds.
std::map<std::string, double> figures;

void BM_StartInProcess(benchmark::State& state) {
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
            state.SkipWithError("the game did not start");
            break;
        }
        host.runFrame(true);
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        state.PauseTiming();
        if (!scene) {
            state.SkipWithError("no scene after the first frame");
            break;
        }
        host.shutdown();
        state.ResumeTiming();
    }
    engine::setLogToStderr(true);
}
BENCHMARK(BM_StartInProcess)
    ->Name("start/in_process")
    ->Args({1280, 800})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);

// The runner's command line: one frame drawn, or none.
std::vector<std::string> runnerCommand(bool oneFrame) {
    std::vector<std::string> args = {BRASSLO_RUNNER, "--headless", "--size", "1280x800"};
#ifdef BRASSLO_PACKAGE_DIR
    args.insert(args.end(), {"--package", BRASSLO_PACKAGE_DIR});
#endif
    if (oneFrame)
        args.insert(args.end(), {"--draw-every-frame", "--script", BRASSLO_ONE_FRAME_SCRIPT});
    return args;
}

void BM_StartProcess(benchmark::State& state, bool oneFrame) {
    std::vector<std::string> args = runnerCommand(oneFrame);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the runner");
            break;
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the runner failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK_CAPTURE(BM_StartProcess, first_frame, true)
    ->Name("start/process/first_frame")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartProcess, launch_only, false)
    ->Name("start/process/launch_only")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

class SummaryReporter : public bench::CheckedReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        CheckedReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (!median && run.run_type != Run::RT_Iteration))
                continue;
            std::string name = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/") +
                               run.run_name.args;
            if (median || !figures.count(name))
                figures[name] = run.GetAdjustedRealTime() * 1e3 /
                                benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (!figures.empty())
        std::printf("\n%-34s %10s   target %.0f ms\n", "start-up to the first frame", "ms",
                    kTargetMs);
    for (const auto& [name, ms] : figures)
        std::printf("%-34s %10.1f   %s\n", name.c_str(), ms,
                    name.find("launch_only") != std::string::npos ? "(no frame)"
                    : ms < kTargetMs                              ? "within"
                                                                  : "OVER");
    benchmark::Shutdown();
    return reporter.anyFailed() ? 1 : 0;
}
