// The drawing-order sort of scenes of 300 and 1,000 objects, from a random
// order (as after loading a file) and from the order it reached (as after a
// move); and one step of dragging a group of decors objects on the map, on
// the same scenes with groups of 10 and 50: every object of the group moves,
// and each move re-sorts the drawing order.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "BenchLibraries.h"
#include "BenchStats.h"
#include "DecorsGroupMove.h"
#include "UnitDecors.h"
#include "UnitScene.h"

namespace {

// A scene of Objects objects spread over one full-HD view, and Count of them as a group.
struct TBenchGroup {
    TObjetScenario Scenario;
    TObjetScene* Scene;
    std::vector<TObjetDecors*> Members;

    TBenchGroup(int Objects, int Count)
    {
        std::mt19937 rng(7);
        Scene = Scenario.AddScene("BENCH", "");
        NameLibraryFile(*Scene, FootprintLibraryFile());
        Scene->SetSize(200, 200);
        for (int i = 0; i < Objects; ++i) {
            auto o = std::make_unique<TObjetDecors>(Scene);
            o->DecorsCode = DecorsCode(int(rng() % 6));
            o->X = uint16_t(396 + rng() % 88);
            o->Y = uint16_t(492 + rng() % 106);
            Scene->DecorsObjects.push_back(std::move(o));
        }
        Scene->LoadDecorsLibrary();
        for (int i = 0; i < Count; ++i)
            Members.push_back(Scene->GetDecorsObject(i * Objects / Count));
    }
};

void BM_SortDecorsObjects(benchmark::State& state)
{
    TBenchGroup bench(int(state.range(0)), 0);
    const bool shuffled = state.range(1) != 0;
    std::mt19937 rng(11);
    for (auto _ : state) {
        if (shuffled) {
            state.PauseTiming();
            std::shuffle(bench.Scene->DecorsObjects.begin(), bench.Scene->DecorsObjects.end(), rng);
            state.ResumeTiming();
        }
        bench.Scene->SortDecorsObjects();
    }
    state.SetLabel(shuffled ? "from a random order" : "from its own order");
}
BENCHMARK(BM_SortDecorsObjects)->ComputeStatistics("min", Fastest)->ArgsProduct({{300, 1000}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_GroupDragStep(benchmark::State& state)
{
    TBenchGroup bench(int(state.range(0)), int(state.range(1)));
    int direction = 1;
    for (auto _ : state) {
        MoveDecorsGroup(*bench.Scene, bench.Members, direction, 0);
        direction = -direction;
    }
}

BENCHMARK(BM_GroupDragStep)->ComputeStatistics("min", Fastest)->Args({300, 10})->Args({300, 50})->Args({1000, 10})->Args({1000, 50})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
