#include "FrameBench.h"

#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/SceneTable.h"
#include "ui/ExtensionScene.h"

namespace bench {

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr double kTargetRatio = 1.3;
constexpr float kDegreesPerRadian = 57.29577951308232f;

std::unique_ptr<FrameSession> current;

const std::vector<std::pair<int, int>> kSizes = {{1280, 800}, {1920, 1080}};

}  // namespace

// --- the session -----------------------------------------------------------

FrameSession* FrameSession::get(int width, int height) {
    if (current && current->width_ == width && current->height_ == height)
        return current.get();
    current.reset();
    std::unique_ptr<FrameSession> session(new FrameSession(width, height));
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

bool FrameSession::start() {
    engine::setLogToStderr(false);
    engine::Clock::getInstance().useSimulatedTime(engine::Clock::kDefaultSimulatedStart);
    engine::FileUtils* files = engine::FileUtils::getInstance();
#ifdef BRASSLO_PACKAGE_DIR
    files->setResourceRoot(BRASSLO_PACKAGE_DIR);
#endif
    char folder[] = "/tmp/frame_bench.XXXXXX";
    if (!mkdtemp(folder))
        return false;
    writable_ = folder;
    files->setWritablePath(writable_ + "/");
    engine::HostSettings settings;
    settings.width = width_;
    settings.height = height_;
    settings.offscreen = true;
    return host_.init(settings) && host_.launch();
}

FrameSession::~FrameSession() {
    host_.shutdown();
    if (!writable_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(writable_, ignored);
    }
}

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

namespace {
engine::Node* findNamed(engine::Node* node, const std::string& name) {
    if (!node || node->getName() == name)
        return node;
    for (engine::Node* child : node->getChildren()) {
        if (engine::Node* found = findNamed(child, name))
            return found;
    }
    return nullptr;
}
}  // namespace

bool FrameSession::tap(const std::string& nodeName) {
    engine::Node* node = findNamed(getScene(), nodeName);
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
    auto frames = static_cast<long>(std::lround(seconds / interval));
    for (long i = 0; i < frames; ++i)
        host_.runFrame(false);
}

void FrameSession::frame(bool draw) {
    host_.runFrame(draw);
}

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

// --- finding the pictures --------------------------------------------------

namespace {
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void collect(engine::Node* node, const std::string& suffix, std::vector<engine::Sprite*>& out) {
    if (!node || !node->isVisible())
        return;
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collect(children[i], suffix, out);
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (sprite && sprite->getTexture() && endsWith(sprite->getTexture()->getPath(), suffix))
        out.push_back(sprite);
    for (; i < children.size(); ++i)
        collect(children[i], suffix, out);
}
}  // namespace

std::vector<engine::Sprite*> findSprites(engine::Node* root, const std::string& suffix) {
    std::vector<engine::Sprite*> found;
    collect(root, suffix, found);
    return found;
}

engine::Sprite* findSprite(engine::Node* root, const std::string& suffix) {
    std::vector<engine::Sprite*> found = findSprites(root, suffix);
    return found.empty() ? nullptr : found.front();
}

engine::ParticleSystem* findParticles(engine::Node* root) {
    if (!root)
        return nullptr;
    if (auto* system = dynamic_cast<engine::ParticleSystem*>(root))
        return system;
    for (engine::Node* child : root->getChildren()) {
        if (engine::ParticleSystem* system = findParticles(child))
            return system;
    }
    return nullptr;
}

// --- the floor -------------------------------------------------------------

Floor::~Floor() {
    for (auto& [path, texture] : textures_)
        SDL_DestroyTexture(texture);
}

engine::AffineTransform Floor::toScreen(engine::Node* node) {
    return engine::Director::getInstance()->getDesignToTargetTransform().concat(
        node->getNodeToWorldTransform());
}

SDL_Texture* Floor::texture(const std::string& path, bool opaque) {
    for (auto& [known, texture] : textures_) {
        if (known == path)
            return texture;
    }
    std::string full = engine::FileUtils::getInstance()->fullPathForFilename(path);
    SDL_Texture* texture = nullptr;
    if (SDL_Surface* loaded = IMG_Load(full.c_str())) {
        // An opaque picture in the target's own format copies fastest.
        SDL_Surface* argb =
            opaque ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        texture = SDL_CreateTextureFromSurface(renderer_, argb ? argb : loaded);
        if (argb)
            SDL_FreeSurface(argb);
        SDL_FreeSurface(loaded);
    }
    if (!texture)
        std::fprintf(stderr, "frame_bench: the floor cannot load %s\n", path.c_str());
    textures_.emplace_back(path, texture);
    return texture;
}

void Floor::sprite(engine::Sprite* sprite, bool opaque) {
    if (!sprite || !sprite->getTexture())
        return;
    SDL_Texture* picture = texture(sprite->getTexture()->getPath(), opaque);
    if (!picture)
        return;
    engine::AffineTransform t = toScreen(sprite);
    const engine::Size& size = sprite->getContentSize();
    const engine::Rect& rect = sprite->getTextureRect();
    // The picture's top-left corner and its two edges, y down.
    engine::Point topLeft = t.apply(engine::Point(0, size.height));
    float ax = t.a * size.width, ay = t.b * size.width;
    float bx = -t.c * size.height, by = -t.d * size.height;
    float w = std::hypot(ax, ay), h = std::hypot(bx, by);
    float cx = topLeft.x + (ax + bx) / 2.0f, cy = topLeft.y + (ay + by) / 2.0f;
    Op op;
    op.texture = picture;
    op.source = SDL_Rect{static_cast<int>(rect.origin.x), static_cast<int>(rect.origin.y),
                         static_cast<int>(rect.size.width), static_cast<int>(rect.size.height)};
    op.angle = std::atan2(ay, ax) * kDegreesPerRadian;
    if (std::fabs(op.angle) < 1e-3)
        op.angle = 0.0;
    op.dest = SDL_FRect{cx - w / 2.0f, cy - h / 2.0f, w, h};
    engine::Color3B c = sprite->getColor();
    op.color = SDL_Color{c.r, c.g, c.b, sprite->getDisplayedOpacity()};
    op.blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (op.angle == 0.0) {
        // Upright: rounded to whole pixels, then cropped to the screen.
        float x0 = std::round(op.dest.x), y0 = std::round(op.dest.y);
        float x1 = std::round(op.dest.x + w), y1 = std::round(op.dest.y + h);
        float sx = (x1 - x0) / static_cast<float>(op.source.w);
        float sy = (y1 - y0) / static_cast<float>(op.source.h);
        float vx0 = std::max(x0, 0.0f), vy0 = std::max(y0, 0.0f);
        float vx1 = std::min(x1, static_cast<float>(current->getWidth()));
        float vy1 = std::min(y1, static_cast<float>(current->getHeight()));
        if (vx1 <= vx0 || vy1 <= vy0)
            return;
        int s0x = op.source.x + static_cast<int>(std::floor((vx0 - x0) / sx));
        int s0y = op.source.y + static_cast<int>(std::floor((vy0 - y0) / sy));
        int s1x = op.source.x + static_cast<int>(std::ceil((vx1 - x0) / sx));
        int s1y = op.source.y + static_cast<int>(std::ceil((vy1 - y0) / sy));
        op.source = SDL_Rect{s0x, s0y, s1x - s0x, s1y - s0y};
        op.dest = SDL_FRect{vx0, vy0, vx1 - vx0, vy1 - vy0};
    }
    ops_.push_back(op);
}

void Floor::particles(engine::ParticleSystem* system) {
    if (!system || !system->getTexture() || system->getParticleCount() == 0)
        return;
    SDL_Texture* picture = texture(system->getTexture()->getPath(), false);
    if (!picture)
        return;
    const engine::EmitterConfig& config = system->getConfig();
    engine::AffineTransform t = toScreen(system);
    bool free = system->getPositionType() == engine::ParticleSystem::PositionType::Free;
    engine::AffineTransform sceneToNode;
    if (free) {
        engine::AffineTransform toScene = system->getNodeToParentTransform();
        for (engine::Node* p = system->getParent(); p && !dynamic_cast<engine::Scene*>(p);
             p = p->getParent())
            toScene = p->getNodeToParentTransform().concat(toScene);
        sceneToNode = toScene.inverse();
    }
    float scale = std::hypot(t.a, t.b);
    float turn = std::atan2(t.b, t.a) * kDegreesPerRadian;
    float opacity = system->getDisplayedOpacity() / 255.0f;
    engine::Color3B tint = system->getColor();
    int w = 0, h = 0;
    SDL_QueryTexture(picture, nullptr, nullptr, &w, &h);
    auto byte = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    const engine::ParticleSystem::Particle* all = system->getParticles();
    for (int i = 0; i < system->getParticleCount(); ++i) {
        const engine::ParticleSystem::Particle& p = all[i];
        uint8_t alpha = byte(p.color.a * opacity);
        if (alpha == 0 || p.size <= 0.0f)
            continue;
        engine::Point at = free ? p.position + sceneToNode.apply(p.origin) : p.position;
        engine::Point centre = t.apply(at);
        float side = p.size * scale;
        Op op;
        op.texture = picture;
        op.source = SDL_Rect{0, 0, w, h};
        op.dest = SDL_FRect{centre.x - side / 2.0f, centre.y - side / 2.0f, side, side};
        op.angle = p.rotation + turn;
        op.color = SDL_Color{byte(p.color.r * tint.r / 255.0f), byte(p.color.g * tint.g / 255.0f),
                             byte(p.color.b * tint.b / 255.0f), alpha};
        op.blend = config.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        ops_.push_back(op);
    }
}

void Floor::copy(const Op& op) {
    SDL_SetTextureBlendMode(op.texture, op.blend);
    SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
    SDL_SetTextureAlphaMod(op.texture, op.color.a);
    if (op.angle == 0.0)
        SDL_RenderCopyF(renderer_, op.texture, &op.source, &op.dest);
    else
        SDL_RenderCopyExF(renderer_, op.texture, &op.source, &op.dest, op.angle, nullptr,
                          SDL_FLIP_NONE);
}

void Floor::draw() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const Op& op : ops_)
        copy(op);
    SDL_RenderFlush(renderer_);
}

// --- benchmarks and their summary ------------------------------------------

namespace {

struct Result {
    double updateMs = -1.0;
    double engineMs = -1.0;
    double floorMs = -1.0;
    double loadsInFrames = 0.0;
    bool fromMedian = false;
    bool updateFromMedian = false;
};
// Keyed by "scene WxH", in the order they ran.
std::vector<std::pair<std::string, Result>> results;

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

// The frames without drawing: what the game's own work costs.
void updateFrames(benchmark::State& state, const FrameScene& scene, int w, int h) {
    FrameSession* session = FrameSession::get(w, h);
    if (!session) {
        state.SkipWithError("the game does not start");
        return;
    }
    scene.enter(*session);
    session->markTime();
    for (auto _ : state) {
        if (session->getTimeSinceMark() >= scene.window - 1e-6) {
            state.PauseTiming();
            scene.enter(*session);
            session->markTime();
            state.ResumeTiming();
        }
        session->frame(false);
    }
}

// Each iteration is one frame of the game, timed whole (update and drawing),
// and right after it the floor drawing the scene as that frame left it, so
// both are measured side by side under the same load. The benchmark's time
// is the engine's; the floor's is the counter floor_ms.
void frames(benchmark::State& state, const FrameScene& scene, int w, int h) {
    FrameSession* session = FrameSession::get(w, h);
    if (!session) {
        state.SkipWithError("the game does not start");
        return;
    }
    Floor floor(session->getSdlRenderer());
    scene.enter(*session);
    session->markTime();
    double floorSeconds = 0.0;
    size_t loads = 0;
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    for (auto _ : state) {
        if (session->getTimeSinceMark() >= scene.window - 1e-6) {
            scene.enter(*session);
            session->markTime();
        }
        size_t loadsBefore = cache.getLoadCount();
        auto start = std::chrono::steady_clock::now();
        session->frame(true);
        state.SetIterationTime(secondsSince(start));
        loads += cache.getLoadCount() - loadsBefore;

        floor.reset();
        scene.floor(session->getScene(), floor);
        start = std::chrono::steady_clock::now();
        floor.draw();
        floorSeconds += secondsSince(start);
    }
    state.counters["floor_ms"] =
        benchmark::Counter(floorSeconds * 1e3, benchmark::Counter::kAvgIterations);
    // A scene loads its pictures while it is built, never in a measured frame.
    state.counters["pictures_loaded"] = static_cast<double>(loads);
}

// Keeps the console output and notes each scene's times per frame.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, their median stands for the scene.
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (!median && run.run_type != Run::RT_Iteration) ||
                run.iterations == 0)
                continue;
            // frame/<scene>/<W>x<H>/<update|frame>
            std::string name = run.run_name.function_name;
            size_t last = name.rfind('/');
            if (last == std::string::npos || name.compare(0, 6, "frame/") != 0)
                continue;
            std::string key = name.substr(6, last - 6);
            std::replace(key.begin(), key.end(), '/', ' ');
            Result& result = resultFor(key);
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
            auto counter = [&](const char* counterName) {
                auto it = run.counters.find(counterName);
                return it == run.counters.end() ? -1.0 : it->second.value;
            };
            result.floorMs = counter("floor_ms");
            result.loadsInFrames = counter("pictures_loaded");
        }
    }
};

void printSummary() {
    if (results.empty())
        return;
    std::printf("\n%-26s %12s %12s %12s %8s %14s\n", "frame", "update us", "engine ms", "floor ms",
                "ratio", "of 16.7 ms");
    for (const auto& [key, r] : results) {
        std::printf("%-26s %12.1f %12.3f %12.3f", key.c_str(), r.updateMs * 1000.0, r.engineMs,
                    r.floorMs);
        if (r.engineMs > 0.0 && r.floorMs > 0.0) {
            double ratio = r.engineMs / r.floorMs;
            std::printf(" %8.2f %13.0f%%  %s", ratio, 100.0 * r.engineMs / kFrameBudgetMs,
                        ratio <= kTargetRatio ? "within 1.3x" : "OVER 1.3x");
        }
        if (r.loadsInFrames > 0.0)
            std::printf(", %.0f pictures loaded in measured frames", r.loadsInFrames);
        std::printf("\n");
    }
}

}  // namespace

void registerFrameBenchmarks(const std::vector<FrameScene>& scenes) {
    // Size first: one game runs at a time, and each size starts its own.
    for (auto [w, h] : kSizes) {
        for (const FrameScene& scene : scenes) {
            std::string base =
                "frame/" + scene.name + "/" + std::to_string(w) + "x" + std::to_string(h) + "/";
            benchmark::RegisterBenchmark((base + "update").c_str(), updateFrames, scene, w, h)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((base + "frame").c_str(), frames, scene, w, h)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

int runFrameBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary();
    FrameSession::closeAll();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
