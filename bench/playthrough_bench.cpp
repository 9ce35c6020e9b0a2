// The whole game played in simulated time without drawing, as fast as the
// machine allows: how many seconds of play one second of the machine gives.
//
//     build/release/bench/playthrough_bench
//
// The play is the e2e playthrough's whole game at 1280x800 (the build writes
// its script from the scenario, whole_game_script.py): the loading picture,
// the choices, the three action scenes played by their bots, the ten
// treatments and two photos saved. It runs in this process through the
// headless runner, as `brasslo --headless --script` runs it, with its run
// seed, but with no trace written and no screenshot taken: only the photos
// draw (their picture is the game's own work). Start-up and shut-down are not
// timed (start_bench measures the start). Each iteration is one whole play,
// checked to have reached the victory scene with its two photos saved; the
// summary prints the simulated seconds per wall second against the target.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CheckedReporter.h"
#include "desktop/Bots.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Report.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/platform/sdl/SdlHost.h"
#include "engine/platform/session/Script.h"
#include "engine/scene/Scene.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
// The seed the e2e scenario plays the whole game with.
constexpr uint64_t kSeed = 1;
constexpr double kTarget = 200.0;

// A folder of its own for one play, removed afterwards.
class TempFolder {
  public:
    explicit TempFolder(const char* name) {
        std::string pattern = (fs::temp_directory_path() / name).string() + ".XXXXXX";
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

std::optional<std::vector<engine::ScriptCommand>> loadScript(const std::string& path) {
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    engine::ScriptParseResult parsed = engine::parseScript(text, path);
    if (text.empty() || !parsed.ok()) {
        std::fprintf(stderr, "playthrough_bench: cannot play %s: %s\n", path.c_str(),
                     parsed.error.c_str());
        return std::nullopt;
    }
    return parsed.commands;
}

size_t photosIn(const std::string& pictures) {
    std::error_code ec;
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(pictures) / "Brasslo", ec))
        count += entry.path().extension() == ".jpg" ? 1 : 0;
    return count;
}

struct Totals {
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    uint64_t frames = 0;
    int plays = 0;
};
Totals totals;

void BM_WholeGame(benchmark::State& state, std::string scriptPath) {
    engine::setLogToStderr(false);
    engine::FileUtils* files = engine::FileUtils::getInstance();
#ifdef BRASSLO_PACKAGE_DIR
    files->setResourceRoot(BRASSLO_PACKAGE_DIR);
#endif
    std::optional<std::vector<engine::ScriptCommand>> script = loadScript(scriptPath);
    if (!script) {
        state.SkipWithError("no script to play");
        return;
    }
    for (auto _ : state) {
        // A fresh game each time, as a run of the program starts one.
        TempFolder writable("playthrough_bench");
        TempFolder pictures("playthrough_bench_pictures");
        ::setenv("BRASSLO_PICTURES_DIR", pictures.path().c_str(), 1);
        engine::Clock::getInstance().useSimulatedTime(engine::Clock::kDefaultSimulatedStart);
        files->setWritablePath(writable.path() + "/");
        engine::Random::getInstance().setRunSeed(kSeed);
        engine::SdlHost host;
        engine::HostSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.offscreen = true;
        if (!host.init(settings) || !host.launch()) {
            state.SkipWithError("the game does not start");
            break;
        }
        engine::RunnerSettings runnerSettings;
        runnerSettings.scriptName = scriptPath;
        runnerSettings.bots = brasslo::createBot;
        engine::HeadlessRunner runner(host, runnerSettings);

        auto start = std::chrono::steady_clock::now();
        int code = runner.run(*script);
        double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);

        engine::Scene* last = engine::Director::getInstance()->getRunningScene();
        std::string lastName = last ? engine::getClassName(typeid(*last)) : "";
        size_t photos = photosIn(pictures.path());
        double interval = engine::Director::getInstance()->getAnimationInterval();
        host.shutdown();
        ::unsetenv("BRASSLO_PICTURES_DIR");
        if (code != 0 || lastName != "VictoryScene" || photos != 2) {
            std::fprintf(stderr,
                         "playthrough_bench: the play did not go through: exit code %d, last "
                         "scene %s, %zu photos\n",
                         code, lastName.c_str(), photos);
            state.SkipWithError("the play did not reach the end");
            break;
        }
        totals.frames += runner.getFramesRun();
        totals.simulatedSeconds += static_cast<double>(runner.getFramesRun()) * interval;
        totals.wallSeconds += wall;
        ++totals.plays;
    }
    engine::setLogToStderr(true);
    if (totals.wallSeconds > 0.0)
        state.counters["simulated_s_per_s"] = totals.simulatedSeconds / totals.wallSeconds;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string script = BRASSLO_WHOLE_GAME_SCRIPT;
    // Any other script of the runner at this size, played the same way.
    if (argc > 1)
        script = argv[1];
    benchmark::RegisterBenchmark("playthrough/whole_game/1280x800", BM_WholeGame, script)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    bench::CheckedReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (totals.plays > 0) {
        double rate = totals.simulatedSeconds / totals.wallSeconds;
        std::printf(
            "\nwhole game at %dx%d: %.1f simulated s (%llu frames) in %.3f wall s a play "
            "(%d plays): %.0f simulated s per wall s, %s %.0f\n",
            kWidth, kHeight, totals.simulatedSeconds / totals.plays,
            static_cast<unsigned long long>(totals.frames / totals.plays),
            totals.wallSeconds / totals.plays, totals.plays, rate,
            rate >= kTarget ? "target met: at least" : "TARGET MISSED: under", kTarget);
    }
    benchmark::Shutdown();
    return totals.plays > 0 && !reporter.anyFailed() ? 0 : 1;
}
