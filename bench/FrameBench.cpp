/*
 * Times a game's scenes frame by frame in an offscreen window and sets each frame beside a
 * full-window opaque copy. runFrameBenchmarks sorts the flags, registers two benchmarks per scene
 * and size, runs them and prints a table. Both benchmark functions borrow the one live
 * FrameSession, which stands on engine singletons, so a session of another size must be gone
 * before the next starts. Times and counters travel through the library's runs to SummaryReporter,
 * which files them in the shared results list under scene and size; printSummary reads that list
 * once the runs are over.
 */
#include "FrameBench.h"

#include "CheckedReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlImageCodec.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "scenes/SceneTable.h"
#include "ui/ExtensionScene.h"

namespace bench {

namespace {

// About 16.67 ms; printSummary also divides it by the floor's time to express the same limit in
// window copies.
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr double kTargetRatio = 8.0;
constexpr double kTargetWritten = 1.3;
constexpr double kTargetTransparent = 0.05;

// Owns the running game. It is filled after a successful start, so a null here means that nothing
// runs and the next get() must start a game.
std::unique_ptr<FrameSession> current;

const std::vector<std::pair<int, int>> kSizes = {{1280, 800}, {1920, 1080}};

}  // namespace

// --- the session -----------------------------------------------------------

FrameSession* FrameSession::get(int width, int height) {
    // Benchmarks of one size share a running game, which spares a start for each scene; state left
    // by the previous scene is therefore still there when the next one enters.
    if (current && current->width_ == width && current->height_ == height)
        return current.get();
    // The old game must shut down before the new one is constructed and started, since both would
    // use the same Director, Clock and FileUtils instances.
    current.reset();
    std::unique_ptr<FrameSession> session(new FrameSession(width, height));
    // On failure the local pointer destroys the half-started session, which shuts the host down
    // and removes its folder, and `current` stays null.
    if (!session->start()) {
        std::fprintf(stderr, "frame_bench: the game does not start at %dx%d\n", width, height);
        return nullptr;
    }
    current = std::move(session);
    return current.get();
}

void FrameSession::closeAll() {
    current.reset();
}

// Simulated time, the resource root and the writable folder are all set before the host starts, so
// the game already finds them in place while it launches.
bool FrameSession::start() {
    engine::setLogToStderr(false);
    engine::Clock::getInstance().useSimulatedTime(engine::Clock::kDefaultSimulatedStart);
    engine::FileUtils* files = engine::FileUtils::getInstance();
#ifdef BRASSLO_PACKAGE_DIR
    files->setResourceRoot(BRASSLO_PACKAGE_DIR);
#endif
    // mkdtemp writes the generated name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/frame_bench.XXXXXX";
    if (!mkdtemp(folder))
        return false;
    // Set once the folder exists: the destructor takes a non-empty writable_ as leave to delete
    // that whole tree.
    writable_ = folder;
    files->setWritablePath(writable_ + "/");
    engine::HostSettings settings;
    settings.width = width_;
    settings.height = height_;
    settings.offscreen = true;
    // The short circuit keeps launch() from running on a host whose init() failed.
    return host_.init(settings) && host_.launch();
}

FrameSession::~FrameSession() {
    host_.shutdown();
    if (!writable_.empty()) {
        // The error_code overload reports a failed removal instead of throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(writable_, ignored);
    }
}

// One undrawn frame runs after the request, and the mark is set behind it, so that frame does not
// count towards the time since the mark.
void FrameSession::replaceScene(engine::Scene* scene) {
    engine::Director* director = engine::Director::getInstance();
    director->replaceScene(scene);
    host_.runFrame(false);
    markTime();
}

bool FrameSession::startScene(const char* name) {
    ExtensionScene* scene = createSceneNamed(name);
    if (!scene) {
        std::fprintf(stderr, "frame_bench: the game has no scene %s\n", name);
        return false;
    }
    replaceScene(scene);
    return true;
}

engine::Node* FrameSession::find(const std::string& name) const {
    engine::Scene* scene = getScene();
    return scene ? scene->findByName(name) : nullptr;
}

// The centre is taken in the node's own coordinates, (50, 20) for a node of 100 by 40, and then
// converted to world space. The frame between press and release lets the game update with the
// finger down. The release itself is followed by no frame, so its effects on updates show from the
// caller's next frame.
bool FrameSession::tap(const std::string& nodeName) {
    engine::Node* node = find(nodeName);
    if (!node) {
        std::fprintf(stderr, "frame_bench: no node %s to tap\n", nodeName.c_str());
        return false;
    }
    const engine::Size& size = node->getContentSize();
    engine::Point at = node->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouchBegan(0, at);
    host_.runFrame(false);
    dispatcher->dispatchTouchEnded(0, at);
    return true;
}

void FrameSession::run(double seconds) {
    double interval = engine::Director::getInstance()->getAnimationInterval();
    // Rounds to the nearest frame, so a quotient that falls just under a whole number loses none:
    // at an interval of 1/60 s, 3.3 s plays 198 frames and 0.05 s plays 3.
    auto frames = static_cast<long>(std::lround(seconds / interval));
    for (long i = 0; i < frames; ++i)
        host_.runFrame(false);
}

void FrameSession::frame(bool draw) {
    host_.runFrame(draw);
}

// Counts frames instead of reading a wall clock, so a slow machine reaches the same moment as a
// fast one: 12 frames at 1/60 s are 0.2 s however long they took.
double FrameSession::getTimeSinceMark() const {
    engine::Director* director = engine::Director::getInstance();
    return static_cast<double>(director->getTotalFrames() - markFrame_) *
           director->getAnimationInterval();
}

void FrameSession::markTime() {
    markFrame_ = engine::Director::getInstance()->getTotalFrames();
}

engine::Scene* FrameSession::getScene() const {
    return engine::Director::getInstance()->getRunningScene();
}

// --- the floor -------------------------------------------------------------

Floor::Floor(SDL_Renderer* renderer) : renderer_(renderer) {
    // The picture is whatever the renderer's target holds now, so a frame must have been drawn
    // before a Floor is constructed.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    // The top byte of an ARGB8888 pixel is its alpha; setting it turns 0x00102030 into 0xff102030
    // and leaves the colour alone.
    for (uint32_t& pixel : pixels)
        pixel |= 0xff000000u;
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture_) {
        std::fprintf(stderr, "frame_bench: no floor texture: %s\n", SDL_GetError());
        return;
    }
    SDL_UpdateTexture(texture_, nullptr, pixels.data(), w * 4);
    // Without blending SDL copies the texels and has no need to read the destination, which makes
    // this the cheap reference the ratio is built on.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
}

Floor::~Floor() {
    if (texture_)
        SDL_DestroyTexture(texture_);
}

void Floor::draw() {
    // A clip left set by the engine's frame would shrink the copy and make the floor look cheaper
    // than a whole window.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    // SDL may queue render commands; flushing makes the copy happen inside the caller's timed
    // stretch instead of in a later call.
    SDL_RenderFlush(renderer_);
}

// --- benchmarks and their summary ------------------------------------------

namespace {

// The figures of one scene at one size, gathered from two separate benchmarks. A value of -1 marks
// a figure no run has supplied.
struct Result {
    double updateMs = -1.0;
    double engineMs = -1.0;
    double floorMs = -1.0;
    double slowestMs = -1.0;
    double written = -1.0;
    double transparent = -1.0;
    double loadsInFrames = 0.0;
    // Set once a median has been stored, after which single repetitions no longer replace it; the
    // update benchmark has its own flag because its runs arrive separately.
    bool fromMedian = false;
    bool updateFromMedian = false;
};
// Keyed by "scene WxH", in the order they ran.
std::vector<std::pair<std::string, Result>> results;

// Finds the entry or appends an empty one, which keeps the order of first appearance for the
// table. The reference holds until the next append, which may move the vector's elements.
Result& resultFor(const std::string& key) {
    for (auto& [name, result] : results) {
        if (name == key)
            return result;
    }
    results.emplace_back(key, Result{});
    return results.back().second;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Where --shots=DIR puts one frame of each measured moment.
std::string shotsFolder;

void saveScreen(SDL_Renderer* renderer, int w, int h, const std::string& name) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    std::error_code ignored;
    std::filesystem::create_directories(shotsFolder, ignored);
    // The surface points into `pixels` without copying them, so the vector must outlive it; the
    // surface is freed before the function returns.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
        engine::sdl::saveSurface(surface, shotsFolder + "/" + name + ".png");
        SDL_FreeSurface(surface);
    }
}

// Null when the director's renderer is of another type; frames() then skips the benchmark, as it
// depends on this renderer's statistics.
engine::sdl::SdlRenderer* engineRenderer() {
    return dynamic_cast<engine::sdl::SdlRenderer*>(engine::Director::getInstance()->getRenderer());
}

// The frames without drawing: what the game's own work costs.
void updateFrames(benchmark::State& state, const FrameScene& scene, int w, int h) {
    FrameSession* session = FrameSession::get(w, h);
    if (!session) {
        state.SkipWithError("the game does not start");
        return;
    }
    scene.enter(*session);
    // Marked again after enter(), which may have played seconds of frames since the scene was
    // replaced; the window counts from the moment itself.
    session->markTime();
    for (auto _ : state) {
        // The tolerance absorbs rounding in the product of frames and interval. With a window of
        // 0.2 s at 1/60 s, the scene is entered again before a 13th frame, even if 12 frames come
        // out a hair below 0.2.
        if (session->getTimeSinceMark() >= scene.window - 1e-6) {
            state.PauseTiming();
            scene.enter(*session);
            session->markTime();
            state.ResumeTiming();
        }
        // The finger's step is input rather than the game's update, so its cost stays out of the
        // time.
        if (scene.step) {
            state.PauseTiming();
            scene.step(*session);
            state.ResumeTiming();
        }
        session->frame(false);
    }
}

// Each iteration is one frame of the game, timed whole (update and drawing),
// and right after it the floor, so both are measured side by side under the
// same load. The benchmark's time is the engine's; the floor's is the
// counter floor_ms. The pixels a frame writes are counted by the renderer,
// and averaged over the moment's frames.
void frames(benchmark::State& state, const FrameScene& scene, int w, int h) {
    FrameSession* session = FrameSession::get(w, h);
    engine::sdl::SdlRenderer* renderer = session ? engineRenderer() : nullptr;
    if (!session || !renderer) {
        state.SkipWithError("the game does not start");
        return;
    }
    scene.enter(*session);
    session->markTime();
    // Draws the picture the Floor reads back. It comes after the mark and is not timed, so it uses
    // up one frame of the first window: at 1/60 s, a window of 0.2 s times 11 frames on the first
    // pass and 12 on later ones.
    session->frame(true);
    Floor floor(session->getSdlRenderer());
    double floorSeconds = 0.0;
    double slowest = 0.0;
    double written = 0.0;
    double transparent = 0.0;
    size_t copyBytes = 0;
    size_t loads = 0;
    bool shot = false;
    const double windowPixels = static_cast<double>(w) * static_cast<double>(h);
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    for (auto _ : state) {
        if (session->getTimeSinceMark() >= scene.window - 1e-6) {
            scene.enter(*session);
            session->markTime();
        }
        if (scene.step)
            scene.step(*session);
        // Read after entering and stepping, so pictures loaded while a scene is built are left out
        // of the count.
        size_t loadsBefore = cache.getLoadCount();
        renderer->resetStats();
        auto start = std::chrono::steady_clock::now();
        session->frame(true);
        double seconds = secondsSince(start);
        // This manual time is what the library reports; re-entry, steps, statistics and the floor
        // need no pausing because they lie outside it.
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds);
        loads += cache.getLoadCount() - loadsBefore;
        const engine::sdl::SdlRenderer::Stats& stats = renderer->getStats();
        copyBytes = std::max(copyBytes, renderer->getScaledCopyBytes());
        // Measured in window areas so that sizes compare: at 1280x800, 1,331,200 written pixels
        // are 1.3 windows.
        written += static_cast<double>(stats.pixelsWritten) / windowPixels;
        transparent += static_cast<double>(stats.transparentPixels) / windowPixels;

        // Takes the first timed frame at or past the middle of the window, and before floor.draw()
        // paints over the screen.
        if (!shot && !shotsFolder.empty() && session->getTimeSinceMark() >= scene.window / 2.0) {
            shot = true;
            saveScreen(session->getSdlRenderer(), w, h,
                       scene.name + "_" + std::to_string(w) + "x" + std::to_string(h));
        }

        start = std::chrono::steady_clock::now();
        floor.draw();
        floorSeconds += secondsSince(start);
    }
    // kAvgIterations divides the sum by the iteration count: 0.48 s of floor over 120 frames is
    // reported as 4 ms. The slowest frame below is a plain value, since a maximum must not be
    // averaged.
    state.counters["floor_ms"] =
        benchmark::Counter(floorSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["slowest_ms"] = slowest * 1e3;
    state.counters["written"] = benchmark::Counter(written, benchmark::Counter::kAvgIterations);
    state.counters["transparent"] =
        benchmark::Counter(transparent, benchmark::Counter::kAvgIterations);
    // What the renderer's scaled copies of pictures held at most.
    state.counters["copies_mib"] = static_cast<double>(copyBytes) / (1 << 20);
    // A scene loads its pictures while it is built, never in a measured frame.
    state.counters["pictures_loaded"] = static_cast<double>(loads);
}

// Keeps the console output and notes each scene's times per frame.
class SummaryReporter : public CheckedReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        CheckedReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, their median stands for the scene.
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Lets through single runs and medians; other aggregates such as the mean or the
            // deviation would overwrite the scene's times with something else.
            if (run.error_occurred || (!median && run.run_type != Run::RT_Iteration) ||
                run.iterations == 0)
                continue;
            // frame/<scene>/<W>x<H>/<update|frame>
            std::string name = run.run_name.function_name;
            size_t last = name.rfind('/');
            if (last == std::string::npos || name.compare(0, 6, "frame/") != 0)
                continue;
            // For frame/drive/1280x800/update the last slash is at 20, so 14 characters from
            // position 6 give drive/1280x800, and the key becomes "drive 1280x800". Both
            // benchmarks of a scene reach the same entry this way.
            std::string key = name.substr(6, last - 6);
            std::replace(key.begin(), key.end(), '/', ' ');
            Result& result = resultFor(key);
            // The adjusted time is per iteration in the run's own unit; dividing by the units in a
            // second and multiplying by 1000 gives milliseconds whatever the unit is.
            double ms =
                run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (name.compare(last + 1, std::string::npos, "update") == 0) {
                if (result.updateFromMedian && !median)
                    continue;
                result.updateFromMedian = median;
                result.updateMs = ms;
                continue;
            }
            if (result.fromMedian && !median)
                continue;
            result.fromMedian = median;
            result.engineMs = ms;
            // Gives -1 for a counter the run lacks, the same mark an unfilled Result carries.
            auto counter = [&](const char* counterName) {
                auto it = run.counters.find(counterName);
                return it == run.counters.end() ? -1.0 : it->second.value;
            };
            result.floorMs = counter("floor_ms");
            result.slowestMs = counter("slowest_ms");
            result.written = counter("written");
            result.transparent = counter("transparent");
            result.loadsInFrames = counter("pictures_loaded");
        }
    }
};

// Each figure beside its target and its limit: a frame costs at most
// kTargetRatio opaque window copies, and never more than the 16.7 ms a frame
// has at 60 frames a second; it writes at most kTargetWritten window-areas
// of pixels, at most kTargetTransparent of them from fully transparent
// texels, and never more than kTargetRatio window-areas (each written pixel
// costs at least what the copy pays for one).
void printSummary() {
    if (results.empty())
        return;
    std::printf("\n%-16s %9s %9s %8s %22s %9s %16s %18s\n", "frame", "update us", "engine ms",
                "floor ms", "ratio (target, limit)", "slowest", "written (1.3, 8)",
                "transparent (0.05)");
    bool allMet = true;
    int writtenOver = 0, transparentOver = 0;
    for (const auto& [key, r] : results) {
        std::printf("%-16s %9.1f %9.3f %8.3f", key.c_str(), r.updateMs * 1000.0, r.engineMs,
                    r.floorMs);
        // A ratio needs both times, so a row whose frame benchmark was filtered out ends after its
        // first columns.
        if (r.engineMs > 0.0 && r.floorMs > 0.0) {
            double ratio = r.engineMs / r.floorMs;
            // The frame budget counted in copies: with a floor of 2 ms the limit is 8.33, and an
            // engine frame of 12 ms has a ratio of 6.
            double limit = kFrameBudgetMs / r.floorMs;
            // The ratio alone decides this verdict. Pixel counts are tallied separately and the
            // 16.7 ms limit adds a note; none of them reaches the exit code, which depends on
            // failed benchmarks.
            bool met = ratio <= kTargetRatio;
            allMet = allMet && met;
            writtenOver += r.written > kTargetWritten;
            transparentOver += r.transparent > kTargetTransparent;
            std::printf(" %7.2f (%4.1f, %5.1f) %7.2fms %7.2f %-8s %9.3f %-8s %s", ratio,
                        kTargetRatio, limit, r.slowestMs, r.written,
                        r.written <= kTargetWritten ? "" : "OVER", r.transparent,
                        r.transparent <= kTargetTransparent ? "" : "OVER",
                        met ? "within 8x" : "OVER 8x");
            if (r.engineMs > kFrameBudgetMs)
                std::printf(", OVER the 16.7 ms limit");
        }
        if (r.loadsInFrames > 0.0)
            std::printf(", %.0f pictures loaded in measured frames", r.loadsInFrames);
        std::printf("\n");
    }
    std::printf("%s; %d written over %.1f, %d transparent over %.2f\n",
                allMet ? "every frame within 8 copies" : "some frame over 8 copies", writtenOver,
                kTargetWritten, transparentOver, kTargetTransparent);
}

}  // namespace

namespace {

// The update alone costs microseconds against the milliseconds of reaching
// its moment again: timed until a minimum time, it would reach the moment
// tens of thousands of times. It is timed over this many passes of the
// moment instead (one with --quick).
constexpr int kUpdatePasses = 20;

void registerFrameBenchmarks(const std::vector<FrameScene>& scenes, bool quick) {
    // Size first: one game runs at a time, and each size starts its own.
    for (auto [w, h] : kSizes) {
        for (const FrameScene& scene : scenes) {
            std::string base =
                "frame/" + scene.name + "/" + std::to_string(w) + "x" + std::to_string(h) + "/";
            // Frames in one pass of the window, 30 for 0.5 s, which makes 600 iterations over 20
            // passes. At least one, because the library needs a positive count.
            long perPass = std::max(1L, std::lround(scene.window * 60.0));
            benchmark::RegisterBenchmark((base + "update").c_str(), updateFrames, scene, w, h)
                ->Iterations(perPass * (quick ? 1 : kUpdatePasses))
                ->Unit(benchmark::kMillisecond);
            // Manual time makes the library use the value given to SetIterationTime. No iteration
            // count is fixed here, so the library chooses one from its minimum time.
            benchmark::RegisterBenchmark((base + "frame").c_str(), frames, scene, w, h)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace

int runFrameBenchmarks(const std::vector<FrameScene>& scenes, int argc, char** argv) {
    // Ours first: the benchmark library refuses flags it does not know.
    std::vector<char*> args = {argv[0]};
    bool quick = false;
    // The argument list holds pointers to mutable characters, so this is an array, static to stay
    // valid for as long as the library may refer to it.
    static char quickTime[] = "--benchmark_min_time=0.001";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // rfind limited to position 0 is a prefix test; the 8 characters of the flag are cut off,
        // so --shots=out gives "out".
        if (arg.rfind("--shots=", 0) == 0)
            shotsFolder = arg.substr(8);
        else if (arg == "--quick")
            quick = true;
        else
            args.push_back(argv[i]);
    }
    // A quick run proves the program still runs; its figures mean nothing.
    if (quick)
        args.push_back(quickTime);
    // Counted before the null is added: as with main's own arguments, the terminator is not part
    // of the count.
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    registerFrameBenchmarks(scenes, quick);
    benchmark::Initialize(&count, args.data());
    // Initialize has removed the flags it understood, so anything left beyond the program's name
    // is unknown and ends the run before a game starts.
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary();
    // Closed explicitly, while the engine's singletons are still in use, rather than left to the
    // destruction of statics at exit.
    FrameSession::closeAll();
    benchmark::Shutdown();
    return reporter.anyFailed() ? 1 : 0;
}

}  // namespace bench
