// The bucket of the surface page over a whole 200 x 200 scene (goal: under
// 2 ms), and over a winding one-cell-wide corridor that visits half of it.

#include <benchmark/benchmark.h>

#include "TerrainPainting.h"
#include "UnitScene.h"

namespace {

constexpr int Size = 200;

// Each fill turns the area from one surface to the other, so every
// iteration repaints the same cells.
void Alternate(benchmark::State& State, TObjetScene& Scene, int ExpectedCells)
{
    int surface = 2;
    for (auto _ : State) {
        const int painted = FillArea(Scene, 0, 0, 0, surface);
        if (painted != ExpectedCells) {
            State.SkipWithError("the fill did not cover the expected area");
            break;
        }
        surface = surface == 1 ? 2 : 1;
        benchmark::ClobberMemory();
    }
    State.counters["cells"] = ExpectedCells;
}

void BM_FillAreaWholeScene(benchmark::State& State)
{
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("S", "");
    scene.SetSize(Size, Size);
    for (int r = 0; r < Size; ++r)
        for (int c = 0; c < Size; ++c)
            scene.SetCell(c, r, 0, 1, (c + r) % 2 == 0, r % 3 == 0);
    Alternate(State, scene, Size * Size);
}
BENCHMARK(BM_FillAreaWholeScene)->Unit(benchmark::kMicrosecond);

void BM_FillAreaCorridor(benchmark::State& State)
{
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("S", "");
    scene.SetSize(Size, Size);
    // Even rows are open; odd rows are walls of another group with one gap,
    // at the right end and the left end in turn. Walls two rows apart never
    // let the fill cut across a corner.
    int open = 0;
    for (int r = 0; r < Size; ++r) {
        for (int c = 0; c < Size; ++c) {
            const bool gap = r % 2 == 1 && c == ((r / 2) % 2 == 0 ? Size - 1 : 0);
            const bool wall = r % 2 == 1 && !gap;
            scene.SetCell(c, r, wall ? 1 : 0, 1, true, true);
            open += wall ? 0 : 1;
        }
    }
    Alternate(State, scene, open);
}
BENCHMARK(BM_FillAreaCorridor)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
