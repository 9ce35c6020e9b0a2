// A scene change of the game's chain, at 1280x800:
//
//     build/release/bench/scene_bench
//
// For each step of the chain (the loading picture to the home screen, home
// to the outfit choice, and on to the victory scene; then home again, as
// the home button does) it times two things: the build of the next scene
// (its constructor and its nodes, its pictures measured by their headers
// and handed to the decode workers) and the frame that puts it on screen
// (the old scene's exit and destruction, the new one's entry, its first
// drawing, which waits for the decodes of what it draws still under way:
// the step is a plain replace, no slide to decode behind).
//
// One iteration of `scenes/chain/first_visit` plays the chain from a cache
// holding nothing unused, as the first time through after launch: pictures
// shared with an earlier scene of the round are already loaded, the others
// are decoded. `scenes/chain/return_visit` plays it again with everything
// still cached (a budget made to hold every picture of the game, and every
// scene left behind keeping its pictures), as a second game after going home
// would with such a cache. The summary prints the median of each step
// in milliseconds with the pictures decoded.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "CheckedReporter.h"
#include "FrameBench.h"
#include "app/GameGlobals.h"
#include "engine/director/Director.h"
#include "engine/particles/EmitterCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "scenes/SceneTable.h"
#include "ui/ExtensionScene.h"

using bench::FrameSession;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// The chain as the scene table orders it, and home again at the end.
const std::vector<const char*> kChain = [] {
    std::vector<const char*> chain;
    for (const SceneTableEntry& entry : sceneTable())
        chain.push_back(entry.name);
    chain.push_back("HomeScene");
    return chain;
}();

struct Step {
    std::vector<double> buildMs;
    std::vector<double> switchMs;
    std::vector<double> decoded;
};
// By visit kind, then by step ("PuzzleScene -> DriveScene"), in chain order.
std::map<std::string, std::vector<std::pair<std::string, Step>>> steps;

Step& stepFor(const std::string& visit, const std::string& name) {
    auto& list = steps[visit];
    for (auto& [known, step] : list) {
        if (known == name)
            return step;
    }
    list.emplace_back(name, Step{});
    return list.back().second;
}

double millisSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void playChain(benchmark::State& state, bool firstVisit) {
    FrameSession* session = FrameSession::get(kWidth, kHeight);
    if (!session) {
        state.SkipWithError("the game does not start");
        return;
    }
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    const std::string visit = firstVisit ? "first visit" : "return visit";
    // The scenes after the choices read them.
    gameData.clothes = 4;
    gameData.car = 0;
    gameData.child = 1;
    if (!firstVisit) {
        cache.setMemoryBudget(SIZE_MAX);
        cache.setScenesKept(UINT64_MAX);
        // Everything the chain shows, loaded once before the timed rounds.
        for (const char* name : kChain)
            session->startScene(name);
    }
    // Manual time: only the builds and the frames that show them count.
    for (auto _ : state) {
        session->startScene(kChain.front());
        if (firstVisit) {
            // Nothing cached that the loading scene does not show.
            cache.removeUnusedTextures();
            engine::EmitterCache::getInstance().clear();
        }
        double roundMs = 0.0;
        for (size_t i = 1; i < kChain.size(); ++i) {
            size_t decodesBefore = cache.getDecodeCount();
            auto start = std::chrono::steady_clock::now();
            ExtensionScene* next = createSceneNamed(kChain[i]);
            double buildMs = millisSince(start);
            if (!next) {
                state.SkipWithError("a scene of the chain is missing");
                return;
            }
            start = std::chrono::steady_clock::now();
            engine::Director::getInstance()->replaceScene(next);
            session->frame(true);
            double switchMs = millisSince(start);
            size_t decoded = cache.getDecodeCount() - decodesBefore;
            roundMs += buildMs + switchMs;

            Step& step = stepFor(visit, std::string(kChain[i - 1]) + " -> " + kChain[i]);
            step.buildMs.push_back(buildMs);
            step.switchMs.push_back(switchMs);
            step.decoded.push_back(static_cast<double>(decoded));
        }
        state.SetIterationTime(roundMs / 1e3);
    }
    if (!firstVisit) {
        cache.setMemoryBudget(engine::TextureCache::kDefaultMemoryBudget);
        cache.setScenesKept(engine::TextureCache::kDefaultScenesKept);
    }
}

double median(std::vector<double> values) {
    if (values.empty())
        return -1.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void printSummary() {
    for (const char* visit : {"first visit", "return visit"}) {
        auto found = steps.find(visit);
        if (found == steps.end())
            continue;
        std::printf("\n%-40s %10s %10s %10s %9s\n", (std::string("scene change, ") + visit).c_str(),
                    "build ms", "frame ms", "total ms", "decoded");
        double total = 0.0;
        for (const auto& [name, step] : found->second) {
            double build = median(step.buildMs), frame = median(step.switchMs);
            total += build + frame;
            std::printf("%-40s %10.2f %10.2f %10.2f %9.0f\n", name.c_str(), build, frame,
                        build + frame, median(step.decoded));
        }
        std::printf("%-40s %32.2f\n", "the whole chain", total);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RegisterBenchmark("scenes/chain/first_visit", playChain, true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("scenes/chain/return_visit", playChain, false)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    bench::CheckedReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary();
    FrameSession::closeAll();
    benchmark::Shutdown();
    return reporter.anyFailed() ? 1 : 0;
}
