// Region editing at the sizes the editor aims at. A whole 200 x 200 scene
// with 1,000 decors objects, 100 actions and 100 sounds pasted in place into
// another holding as many, whose codes all clash and whose textures come in
// another order: planned and applied (the editor's goal: 16 ms before the
// render that follows), and undone (2 ms). The rubber band over 1,000
// objects (1 ms a pointer step). One step of dragging 200 selected objects
// among 1,000 on one full-HD view, with the places the command records
// (16 ms). The peers: copying the same cell words, the one sort of the
// drawing order a paste makes, and the group drag, whose objects each
// re-sort the order.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "BenchItems.h"
#include "BenchLibraries.h"
#include "BenchStats.h"
#include "DecorsGroupMove.h"
#include "FragmentEdits.h"
#include "TCellSelection.h"
#include "UnitDecors.h"
#include "UnitScene.h"

namespace {

// A 200 x 200 scene of four textures (named in the order given) with
// Objects objects on steps [Left, Left + Columns) x [Top, Top + Rows), and
// Others actions and sounds, every item coded "Objet-N", "Action-N", "Son-N".
TObjetScene* AddScene(TObjetScenario& Scenario, const std::vector<std::string>& Textures, int Objects, int Others,
                      int Left, int Top, int Columns, int Rows, unsigned Seed)
{
    std::mt19937 rng(Seed);
    TObjetScene* scene = Scenario.AddScene("BENCH", "");
    NameLibraryFile(*scene, FootprintLibraryFile());
    scene->SetSize(200, 200);
    for (uint16_t& cell : scene->Cells)
        cell = uint16_t(0xC000 | (rng() % 4) << 8 | (1 + rng() % 8));
    AddBenchItems(*scene, rng, DecorsCode, Objects, Others, Left, Top, Columns, Rows);
    scene->LoadDecorsLibrary();
    for (const std::string& name : Textures)
        scene->DecorsLibrary->AddTexture()->FName = name;
    return scene;
}

// The whole of a village copied, to paste into a beach scene.
struct TPasteBench {
    TObjetScenario Scenario;
    TObjetScene* Village = AddScene(Scenario, {"Herbe", "Sable", "Eau", "Roche"}, 1000, 100, 0, 0, 1183, 1200, 3);
    TObjetScene* Beach = AddScene(Scenario, {"roche", "eau", "sable", "herbe"}, 1000, 100, 0, 0, 1183, 1200, 5);
    TSceneFragment Fragment;

    TPasteBench()
    {
        TCellSelection all(200, 200);
        all.SelectAll();
        Fragment = CopyFragment(*Village, all);
    }
};

void BM_PasteWholeScene(benchmark::State& state)
{
    TPasteBench bench;
    for (auto _ : state) {
        TPastePlan plan = PlanPaste(*bench.Beach, bench.Fragment, PlaceInPlace(bench.Fragment));
        plan.Edit.Apply(*bench.Beach);
        state.PauseTiming();
        plan.Edit.Revert(*bench.Beach);
        state.ResumeTiming();
    }
    state.SetLabel("1,000 objects onto 1,000");
}
BENCHMARK(BM_PasteWholeScene)->ComputeStatistics("min", Fastest)->Unit(benchmark::kMillisecond);

void BM_PasteUndo(benchmark::State& state)
{
    TPasteBench bench;
    TPastePlan plan = PlanPaste(*bench.Beach, bench.Fragment, PlaceInPlace(bench.Fragment));
    plan.Edit.Apply(*bench.Beach);
    for (auto _ : state) {
        plan.Edit.Revert(*bench.Beach);
        state.PauseTiming();
        plan.Edit.Apply(*bench.Beach);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteUndo)->ComputeStatistics("min", Fastest)->Unit(benchmark::kMillisecond);

// Peers of the paste: the cell words written as they are, and the one sort
// of the 2,000 objects it ends with.
void BM_CopyCellWords(benchmark::State& state)
{
    TPasteBench bench;
    for (auto _ : state) {
        std::copy(bench.Fragment.Cells.begin(), bench.Fragment.Cells.end(), bench.Beach->Cells.begin());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyCellWords)->ComputeStatistics("min", Fastest)->Unit(benchmark::kMicrosecond);

void BM_SortAfterPaste(benchmark::State& state)
{
    TPasteBench bench;
    TPastePlan plan = PlanPaste(*bench.Beach, bench.Fragment, PlaceInPlace(bench.Fragment));
    plan.Edit.Apply(*bench.Beach);
    const TDecorsOrder order = DecorsOrder(*bench.Beach);
    for (auto _ : state) {
        state.PauseTiming();
        RestoreDecorsOrder(*bench.Beach, order);
        state.ResumeTiming();
        bench.Beach->SortDecorsObjects();
    }
}
BENCHMARK(BM_SortAfterPaste)->ComputeStatistics("min", Fastest)->Unit(benchmark::kMillisecond);

// 1,000 objects on one full-HD view of a 200 x 200 scene, as the drag
// benchmarks of the placement program place them.
struct TDragBench {
    TObjetScenario Scenario;
    TObjetScene* Scene = AddScene(Scenario, {"Herbe"}, 1000, 0, 396, 492, 88, 106, 7);

    std::vector<TObjetDecors*> Every(int Count) const { return EveryNthObject(*Scene, Count); }
};

// A band growing from the view's corner by a step each pointer step.
void BM_RubberBandStep(benchmark::State& state)
{
    TDragBench bench;
    int size = 0;
    size_t found = 0;
    for (auto _ : state) {
        size = (size + 1) % 100;
        const TSceneItems items = ItemsInSteps(*bench.Scene, {396, 492, 396 + size, 492 + size});
        found += items.Count();
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_RubberBandStep)->ComputeStatistics("min", Fastest)->Unit(benchmark::kMicrosecond);

// One drag step of a selection: its places recorded, moved as one piece,
// recorded again, as the move command does.
void BM_SelectionDragStep(benchmark::State& state)
{
    TDragBench bench;
    const TSceneItems selection{bench.Every(int(state.range(0))), {}, {}};
    int direction = 1;
    for (auto _ : state) {
        const TItemPlaces before = TItemPlaces::Of(*bench.Scene, selection);
        MoveSceneItems(*bench.Scene, selection, direction, 0);
        const TItemPlaces after = TItemPlaces::Of(*bench.Scene, selection);
        benchmark::DoNotOptimize(after == before);
        direction = -direction;
    }
}
BENCHMARK(BM_SelectionDragStep)->ComputeStatistics("min", Fastest)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// The group drag of the same objects: each one re-sorts the order.
void BM_GroupDragStep(benchmark::State& state)
{
    TDragBench bench;
    const std::vector<TObjetDecors*> group = bench.Every(int(state.range(0)));
    int direction = 1;
    for (auto _ : state) {
        MoveDecorsGroup(*bench.Scene, group, direction, 0);
        direction = -direction;
    }
}
BENCHMARK(BM_GroupDragStep)->ComputeStatistics("min", Fastest)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, "Ratios:", [](const TRatioReporter& r) {
        r.PrintRatio("paste of a whole scene / copying its cell words", "BM_PasteWholeScene", "BM_CopyCellWords");
        r.PrintRatio("paste of a whole scene / the one sort it makes", "BM_PasteWholeScene", "BM_SortAfterPaste");
        r.PrintRatio("its undo / copying the cell words", "BM_PasteUndo", "BM_CopyCellWords");
        r.PrintRatio("rubber band step / copying the cell words", "BM_RubberBandStep", "BM_CopyCellWords");
        r.PrintRatio("selection drag step / group drag step, 50", "BM_SelectionDragStep/50", "BM_GroupDragStep/50");
        r.PrintRatio("selection drag step / group drag step, 200", "BM_SelectionDragStep/200", "BM_GroupDragStep/200");
    });
}
