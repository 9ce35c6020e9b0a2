// The whole game played in simulated time without drawing, as fast as the
// machine allows: how many seconds of play one second of the machine gives;
// and the whole game drawn every frame at 1280x800 and 1920x1080, where every
// frame must fit the 16.7 ms of a 60 Hz frame, scene changes included.
//
//     build/release/bench/playthrough_bench
//     build/release/bench/playthrough_bench --benchmark_filter=undrawn   # the rate alone
//
// The play is the e2e playthrough's whole game at 1280x800 (the build writes
// its script from the scenario, whole_game_script.py): the loading picture,
// the choices, the three action scenes played by their bots, the ten
// treatments and two photos saved. It runs in this process through the
// script runner, as `brasslo --headless --script` runs it, with its run
// seed, but with no trace written and no screenshot taken: only the photos
// draw (their picture is the game's own work). Start-up and shut-down are not
// timed (start_bench measures the start). Each iteration is one whole play,
// checked to have reached the victory scene with its two photos saved; the
// summary prints the simulated seconds per wall second against the target,
// the slowest frames (of all plays; none is drawn) and the pictures decoded
// (only the photos' own should be). A drawn play runs once (about a minute):
// its summary counts the frames over 16.7 ms at scene changes (the frame
// that builds the next scene and those of the slide to it) and within
// scenes, and the most a frame waited for pictures to decode.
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
#include "engine/director/Transition.h"
#include "engine/host/player/ScriptRunner.h"
#include "engine/host/sdl/SdlHost.h"
#include "engine/host/session/Script.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "scenes/SceneTable.h"

namespace fs = std::filesystem;

namespace {

// The seed the e2e scenario plays the whole game with.
constexpr uint64_t kSeed = 1;
// Simulated seconds per wall second of the undrawn play: the target, and the
// limit under which the figure is a fault.
constexpr double kTarget = 2000.0;
constexpr double kLimit = 1000.0;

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

struct Play {
    std::string name;
    int width = 1280;
    int height = 800;
    bool drawn = false;
    std::string script;
};

struct Totals {
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    uint64_t frames = 0;
    int plays = 0;
    std::vector<double> playSeconds;  // wall seconds of each play
    size_t measured = 0;              // pictures asked for, in one play
    size_t decoded = 0;               // of those, decoded (drawn)
};

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// The slowest frames of the plays. Undrawn, a frame past the budget has
// stalled on the game's own work; drawn, on drawing or on a picture not yet
// decoded. A scene change is a frame of its own kind: it builds the next
// scene; drawn, the slide to it counts as the change too.
struct SlowFrames {
    struct Worst {
        double ms = 0.0;
        std::string scene;
        double at = 0.0;  // simulated seconds into the play
    };
    Worst playing;            // frames within a scene
    Worst changing;           // the frames that build and show the next scene
    uint64_t overBudget = 0;  // of the frames within a scene
    uint64_t changesOverBudget = 0;
    std::map<std::string, uint64_t> overBudgetIn;
    std::map<std::string, double> msIn;    // wall time of all frames, by scene
    std::vector<std::string> lateChanges;  // the frames over budget at scene changes
    double worstStallMs = 0.0;             // waiting for or doing a decode in one frame
    double stallMs = 0.0;                  // all of it
};

struct Results {
    Totals totals;
    SlowFrames slow;
};
std::map<std::string, Results> results;
std::vector<Play> plays;

// Times the game's frames from one call of a first per-frame call-back to the
// next: all of a frame (the runner, its bots and input, the game's update),
// none of the drawing, which the play skips.
class FrameTimer : public engine::Ref {
  public:
    explicit FrameTimer(SlowFrames& slow) : slow(slow) {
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
        double stall = static_cast<double>(engine::TextureCache::getInstance().getDecodeMicros());
        engine::Director* director = engine::Director::getInstance();
        uint64_t frame = director->getTotalFrames();
        engine::Scene* scene = director->getRunningScene();
        // Types outlive their scenes: the names are made only for the few
        // frames recorded.
        const std::type_info* type = scene ? &typeid(*scene) : nullptr;
        bool sliding = dynamic_cast<engine::TransitionScene*>(scene) != nullptr;
        // The scene reported in a frame was built in it or in the one before
        // (by input between frames).
        bool change = sceneReported_;
        sceneReported_ = false;
        record(pendingChange_ || change);
        pending_ = -1.0;
        // A paused game skips this call-back: that gap is no frame.
        if (started_ && frame == lastFrame_ + 1) {
            pending_ = std::chrono::duration<double, std::milli>(now - last_).count();
            pendingStall_ = (stall - lastStall_) / 1000.0;
            pendingAt_ = static_cast<double>(frame) * director->getAnimationInterval();
            pendingChange_ = change || sliding;
            pendingFrom_ = lastType_;
            pendingIn_ = type;
        }
        started_ = true;
        last_ = now;
        lastStall_ = stall;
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
        slow.stallMs += pendingStall_;
        slow.worstStallMs = std::max(slow.worstStallMs, pendingStall_);
        if (change && pending_ > kFrameBudgetMs) {
            ++slow.changesOverBudget;
            char line[160];
            std::snprintf(line, sizeof line, "%.1f ms (%.1f ms decoding) leaving %s at %.2f s",
                          pending_, pendingStall_, nameOf(pendingFrom_).c_str(), pendingAt_);
            slow.lateChanges.push_back(line);
        }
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

    SlowFrames& slow;
    int sink_ = 0;
    bool sceneReported_ = false;
    double lastStall_ = 0.0;
    double pendingStall_ = 0.0;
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

void BM_WholeGame(benchmark::State& state, const Play& play) {
    const std::string& scriptPath = play.script;
    Totals& totals = results[play.name].totals;
    SlowFrames& slow = results[play.name].slow;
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
        settings.width = play.width;
        settings.height = play.height;
        settings.offscreen = true;
        settings.drawsFrames = play.drawn;
        if (!host.init(settings) || !host.launch()) {
            state.SkipWithError("the game does not start");
            break;
        }
        engine::RunnerSettings runnerSettings;
        runnerSettings.scriptName = scriptPath;
        runnerSettings.bots = brasslo::createBot;
        runnerSettings.drawEveryFrame = play.drawn;
        engine::ScriptRunner runner(host, runnerSettings);
        auto* timer = new FrameTimer(slow);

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
        if (code != 0 || lastName != sceneTable().back().name || photos != 2) {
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

// The figures of one kind of play, each against its target.
void summarise(const Play& play, const Results& result) {
    const Totals& totals = result.totals;
    const SlowFrames& slow = result.slow;
    if (totals.plays == 0)
        return;
    // The median play: another program's burst of work slows a few.
    std::vector<double> walls = totals.playSeconds;
    std::sort(walls.begin(), walls.end());
    double wall = walls[walls.size() / 2];
    double simulated = totals.simulatedSeconds / totals.plays;
    double rate = simulated / wall;
    std::printf("\n%s: %.1f simulated s (%llu frames) in %.3f wall s, the median of %d plays\n",
                play.name.c_str(), simulated,
                static_cast<unsigned long long>(totals.frames / totals.plays), wall, totals.plays);
    if (!play.drawn) {
        std::printf("  %.0f simulated s per wall s: target at least %.0f, limit %.0f: %s\n", rate,
                    kTarget, kLimit,
                    rate >= kTarget  ? "target met"
                    : rate >= kLimit ? "TARGET MISSED, within the limit"
                                     : "OVER THE LIMIT");
        std::printf(
            "  pictures decoded: %zu of the %zu asked for (target: only the photos' "
            "own)\n",
            totals.decoded, totals.measured);
    }
    std::printf(
        "  frames over %.1f ms at scene changes (the build and the slide): %llu, target "
        "0; the slowest %.1f ms (leaving %s, %.1f s in)\n",
        kFrameBudgetMs, static_cast<unsigned long long>(slow.changesOverBudget), slow.changing.ms,
        slow.changing.scene.c_str(), slow.changing.at);
    for (const std::string& late : slow.lateChanges)
        std::printf("    %s\n", late.c_str());
    std::printf("  frames over %.1f ms within scenes: %llu, target 0", kFrameBudgetMs,
                static_cast<unsigned long long>(slow.overBudget));
    const char* separator = " (";
    for (const auto& [scene, count] : slow.overBudgetIn) {
        std::printf("%s%s %llu", separator, scene.c_str(), static_cast<unsigned long long>(count));
        separator = ", ";
    }
    std::printf("%s; the slowest %.1f ms (%s, %.1f s in)\n", *separator == ',' ? ")" : "",
                slow.playing.ms, slow.playing.scene.c_str(), slow.playing.at);
    std::printf("  decoding on the frame loop: %.1f ms in all, at most %.1f ms in one frame\n",
                slow.stallMs / totals.plays, slow.worstStallMs);
    std::printf("  wall ms by scene:");
    for (const auto& [scene, ms] : slow.msIn)
        std::printf(" %s %.1f", scene.c_str(), ms / totals.plays);
    std::printf("\n");
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Any other script of the runner at 1280x800, played undrawn the same way.
    std::string script = argc > 1 ? argv[1] : BRASSLO_WHOLE_GAME_SCRIPT;
    plays = {{"playthrough/whole_game_undrawn/1280x800", 1280, 800, false, script},
             {"playthrough/whole_game_drawn/1280x800", 1280, 800, true, BRASSLO_WHOLE_GAME_SCRIPT},
             {"playthrough/whole_game_drawn/1920x1080", 1920, 1080, true,
              BRASSLO_WHOLE_GAME_SCRIPT_1920}};
    for (const Play& play : plays) {
        auto* bench = benchmark::RegisterBenchmark(play.name.c_str(), BM_WholeGame, play);
        bench->UseManualTime()->Unit(benchmark::kMillisecond);
        // A drawn play takes about a minute: once is its figure.
        if (play.drawn)
            bench->Iterations(1);
    }
    bench::CheckedReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bool played = false;
    for (const Play& play : plays) {
        summarise(play, results[play.name]);
        played = played || results[play.name].totals.plays > 0;
    }
    benchmark::Shutdown();
    return played && !reporter.anyFailed() ? 0 : 1;
}
