// Per-frame cost of the action path: 10,000 nodes each running a spawn of a
// move and a turn, stepped through the director's frame loop, against a flat
// loop doing the same interpolation on plain structs (the floor).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

constexpr int kNodes = 10'000;
constexpr float kFrame = 1.0f / 60.0f;
// Long enough that nothing ends during a run.
constexpr float kDuration = 1.0e6f;

// Simulated time and disabled drawing are set before the scene runs, so the benchmarks measure
// updates without rendering. Each call builds a fresh scene, and the callers tear the director
// down afterwards.
Scene* buildScene() {
    Clock::getInstance().useSimulatedTime(Clock::kDefaultSimulatedStart);
    Director* director = Director::getInstance();
    director->setDrawingEnabled(false);
    Scene* scene = Scene::create();
    for (int i = 0; i < kNodes; ++i) {
        Node* node = Node::create();
        // Lays the nodes out in rows of 100: node 250 stands at (50, 2). BM_FlatFloor starts its
        // movers at the same places.
        node->setPosition(static_cast<float>(i % 100), static_cast<float>(i / 100));
        scene->addChild(node);
        node->runAction(Spawn::create(MoveBy::create(kDuration, Point(100, 50)),
                                      RotateBy::create(kDuration, 360)));
    }
    director->runWithScene(scene);
    director->runFrame(kFrame);  // the actions' first frame: drains the pool
    return scene;
}

// Times the director's whole frame. Building the scene lies before the loop and tearing it down
// after it, so neither is timed.
void BM_EngineFrame(benchmark::State& state) {
    buildScene();
    Director* director = Director::getInstance();
    for (auto _ : state)
        director->runFrame(kFrame);
    // Lets the library report nodes per second, counting each node once per frame.
    state.SetItemsProcessed(state.iterations() * kNodes);
    // The function runs again for each repetition, so the singleton goes and the pool is emptied
    // for the next one to start with a new director.
    Director::destroyInstance();
    AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Steps the action manager directly on the same scene; the difference from BM_EngineFrame is what
// the rest of the director's frame costs.
void BM_ActionManagerUpdate(benchmark::State& state) {
    buildScene();
    ActionManager* actions = Director::getInstance()->getActionManager();
    for (auto _ : state)
        actions->update(kFrame);
    state.SetItemsProcessed(state.iterations() * kNodes);
    Director::destroyInstance();
    AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_ActionManagerUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The same state and arithmetic as a relative move and turn, without nodes.
struct Mover {
    Point position;
    Point start;
    Point previous;
    float rotation = 0;
    float rotationStart = 0;
    float rotationPrevious = 0;
    double elapsed = 0;
};

void BM_FlatFloor(benchmark::State& state) {
    std::vector<Mover> movers(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        Mover& m = movers[static_cast<size_t>(i)];
        m.position = m.start = m.previous =
            Point(static_cast<float>(i % 100), static_cast<float>(i / 100));
    }
    const Point delta(100, 50);
    for (auto _ : state) {
        for (Mover& m : movers) {
            // Kept as a double because the steps are tiny beside the duration: after 60 frames it
            // is about 1 s, and t is about 0.000001.
            m.elapsed += kFrame;
            float t = std::min(static_cast<float>(m.elapsed / kDuration), 1.0f);
            // Carries over any change made to the position since the last step: a push of 5 would
            // move the start by 5 too. Nothing pushes here, so it adds zero, but the arithmetic is
            // still paid for.
            m.start += m.position - m.previous;
            m.previous = m.start + delta * t;
            m.position = m.previous;
            m.rotationStart += m.rotation - m.rotationPrevious;
            m.rotationPrevious = m.rotationStart + 360.0f * t;
            m.rotation = m.rotationPrevious;
        }
        // Together these two calls make the compiler treat the movers as read and memory as
        // changed, so it cannot drop the loop's results.
        benchmark::DoNotOptimize(movers.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_FlatFloor)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Prints as usual and keeps each benchmark's best time per iteration over
// its repetitions: the machine is shared, and noise only ever adds time.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregates are skipped: a mean or a deviation stored under the same name could pass
            // for the best time.
            if (run.run_type != Run::RT_Iteration)
                continue;
            // The name without the repetition suffix, so all five repetitions share one entry and
            // main() can look it up by the function's name.
            std::string name = run.run_name.function_name;
            double time = run.GetAdjustedRealTime();
            auto it = perIteration.find(name);
            // Keeps the minimum: repetitions of 52, 49 and 55 leave 49.
            if (it == perIteration.end() || time < it->second)
                perIteration[name] = time;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> perIteration;
};

}  // namespace

int main(int argc, char** argv) {
    engine::setLogToStderr(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto& t = reporter.perIteration;
    auto floor = t.find("BM_FlatFloor");
    // A filter on the command line may leave the floor out; without it there is nothing to divide
    // by, and the run still counts as a success.
    if (floor == t.end() || floor->second <= 0.0)
        return 0;
    // These must match the names registered with BENCHMARK; one that did not run is passed over.
    // Times are in microseconds, the unit set at registration, so 300 against a floor of 100
    // prints 3.00x.
    for (const char* name : {"BM_EngineFrame", "BM_ActionManagerUpdate"}) {
        auto it = t.find(name);
        if (it != t.end())
            std::printf("%s: %.1f us, floor: %.1f us, ratio %.2fx (target: within 4x)\n", name,
                        it->second, floor->second, it->second / floor->second);
    }
    return 0;
}
