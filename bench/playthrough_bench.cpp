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
// summary prints the simulated seconds per wall second against the target,
// and the slowest frames (of all plays; none is drawn).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <typeinfo>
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
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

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
    std::vector<double> playSeconds;  // wall seconds of each play
    size_t measured = 0;              // pictures asked for, in one play
    size_t decoded = 0;               // of those, decoded (drawn)
};
Totals totals;

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// The slowest frames of the plays, without drawing: a frame past the budget
// here has stalled on the game's own work (decoding a picture it did not
// load with its scene, most often). A scene change is a frame of its own
// kind: it builds the next scene.
struct SlowFrames {
    struct Worst {
        double ms = 0.0;
        std::string scene;
        double at = 0.0;  // simulated seconds into the play
    };
    Worst playing;            // frames within a scene
    Worst changing;           // the frames that build and show the next scene
    uint64_t overBudget = 0;  // of the frames within a scene
    std::map<std::string, uint64_t> overBudgetIn;
    std::map<std::string, double> msIn;  // wall time of all frames, by scene
};
SlowFrames slow;

// Times the game's frames from one call of a first per-frame call-back to the
// next: all of a frame (the runner, its bots and input, the game's update),
// none of the drawing, which the play skips.
class FrameTimer : public engine::Ref {
  public:
    FrameTimer() {
        sink_ =
            engine::addReportSink([this](const std::string& event, const engine::ReportFields&) {
                if (event == "scene")
                    sceneReported_ = true;
            });
        engine::Director::getInstance()->getScheduler()->scheduleUpdate(
            [this](float) { tick(); }, this, std::numeric_limits<int>::min(), false);
    }
    ~FrameTimer() override {
        engine::removeReportSink(sink_);
        // The last frame can no longer be told from a scene change.
        record(pendingChange_);
    }
    // Before the director goes.
    void detach() { engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

  private:
    void tick() {
        auto now = std::chrono::steady_clock::now();
        engine::Director* director = engine::Director::getInstance();
        uint64_t frame = director->getTotalFrames();
        engine::Scene* scene = director->getRunningScene();
        // Types outlive their scenes: the names are made only for the few
        // frames recorded.
        const std::type_info* type = scene ? &typeid(*scene) : nullptr;
        // The scene reported in a frame was built in it or in the one before
        // (by input between frames).
        bool change = sceneReported_;
        sceneReported_ = false;
        record(pendingChange_ || change);
        pending_ = -1.0;
        // A paused game skips this call-back: that gap is no frame.
        if (started_ && frame == lastFrame_ + 1) {
            pending_ = std::chrono::duration<double, std::milli>(now - last_).count();
            pendingAt_ = static_cast<double>(frame) * director->getAnimationInterval();
            pendingChange_ = change;
            pendingFrom_ = lastType_;
            pendingIn_ = type;
        }
        started_ = true;
        last_ = now;
        lastFrame_ = frame;
        lastType_ = type;
    }

    static std::string nameOf(const std::type_info* type) {
        return type ? engine::getClassName(*type) : "no scene";
    }

    void record(bool change) {
        if (pending_ < 0.0)
            return;
        SlowFrames::Worst& worst = change ? slow.changing : slow.playing;
        slow.msIn[nameOf(pendingIn_)] += pending_;
        if (!change && pending_ > kFrameBudgetMs) {
            ++slow.overBudget;
            ++slow.overBudgetIn[nameOf(pendingIn_)];
        }
        // A change is named by the scene it leaves: its build may come before
        // the next scene (or the slide to it) runs.
        if (pending_ > worst.ms)
            worst =
                SlowFrames::Worst{pending_, nameOf(change ? pendingFrom_ : pendingIn_), pendingAt_};
    }

    int sink_ = 0;
    bool sceneReported_ = false;
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
    uint64_t lastFrame_ = 0;
    const std::type_info* lastType_ = nullptr;
    // The last frame timed, decided once the next shows whether it led
    // into a scene change.
    double pending_ = -1.0;
    double pendingAt_ = 0.0;
    bool pendingChange_ = false;
    const std::type_info* pendingFrom_ = nullptr;
    const std::type_info* pendingIn_ = nullptr;
};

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
        settings.drawsFrames = false;
        if (!host.init(settings) || !host.launch()) {
            state.SkipWithError("the game does not start");
            break;
        }
        engine::RunnerSettings runnerSettings;
        runnerSettings.scriptName = scriptPath;
        runnerSettings.bots = brasslo::createBot;
        engine::HeadlessRunner runner(host, runnerSettings);
        auto* timer = new FrameTimer();

        engine::TextureCache& cache = engine::TextureCache::getInstance();
        size_t loadsBefore = cache.getLoadCount(), decodesBefore = cache.getDecodeCount();
        auto start = std::chrono::steady_clock::now();
        int code = runner.run(*script);
        double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        timer->detach();
        timer->release();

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
        totals.measured = cache.getLoadCount() - loadsBefore;
        totals.decoded = cache.getDecodeCount() - decodesBefore;
        totals.frames += runner.getFramesRun();
        totals.simulatedSeconds += static_cast<double>(runner.getFramesRun()) * interval;
        totals.wallSeconds += wall;
        totals.playSeconds.push_back(wall);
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
        // The median play: another program's burst of work slows a few.
        std::vector<double>& plays = totals.playSeconds;
        std::sort(plays.begin(), plays.end());
        double wall = plays[plays.size() / 2];
        double simulated = totals.simulatedSeconds / totals.plays;
        double rate = simulated / wall;
        std::printf(
            "\nwhole game at %dx%d: %.1f simulated s (%llu frames) in %.3f wall s, the median "
            "of %d plays: %.0f simulated s per wall s, %s %.0f\n",
            kWidth, kHeight, simulated,
            static_cast<unsigned long long>(totals.frames / totals.plays), wall, totals.plays, rate,
            rate >= kTarget ? "target met: at least" : "TARGET MISSED: under", kTarget);
        std::printf(
            "slowest frame within a scene: %.1f ms (%s, %.1f s in); %llu frames over "
            "%.1f ms",
            slow.playing.ms, slow.playing.scene.c_str(), slow.playing.at,
            static_cast<unsigned long long>(slow.overBudget), kFrameBudgetMs);
        const char* separator = ": ";
        for (const auto& [scene, count] : slow.overBudgetIn) {
            std::printf("%s%s %llu", separator, scene.c_str(),
                        static_cast<unsigned long long>(count));
            separator = ", ";
        }
        std::printf("\nslowest scene change: %.1f ms (leaving %s, %.1f s in)\n", slow.changing.ms,
                    slow.changing.scene.c_str(), slow.changing.at);
        std::printf("wall time by scene (ms, all plays):");
        for (const auto& [scene, ms] : slow.msIn)
            std::printf(" %s %.1f", scene.c_str(), ms);
        std::printf("\n");
        std::printf("pictures decoded in a play: %zu of the %zu it asked for (the photos' own)\n",
                    totals.decoded, totals.measured);
    }
    benchmark::Shutdown();
    return totals.plays > 0 && !reporter.anyFailed() ? 0 : 1;
}
