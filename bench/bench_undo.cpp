// What the editor's history costs. Undo and redo of a bucket fill over a
// whole 200 x 200 scene, against the fill itself. A pencil click and a drag
// step at 1,000 objects made through the document, which records them, against
// the same model edit made directly; each with the full-HD render the map
// view makes after it, and without. A rectangle of random surfaces over the
// whole scene and its undo, and a step of a stamp's drag (the stamps of one
// drag merge into one command), through the document against the plan and
// its writing alone. The memory that 1,000 recorded edits of the sample hold.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <malloc.h>
#include <random>
#include <unistd.h>

#include "BenchLibraries.h"
#include "BenchStats.h"
#include "FragmentEdits.h"
#include "document/TScenarioDocument.h"
#include "TerrainPainting.h"
#include "UnitDecors.h"
#include "UnitScene.h"

namespace {

constexpr int ViewWidth = 1920;
constexpr int ViewHeight = 1080;
// The view's top-left step, in the middle of a 200 x 200 scene.
constexpr int ViewX = 400;
constexpr int ViewY = 500;

// A document whose current scene is a fully painted 200 x 200 scene of the
// sample's textures with Objects objects of its decors spread around the view.
struct TBenchDocument {
    TScenarioDocument Document;
    TObjetScene* Scene;
    TSceneBuffer Buffer;

    explicit TBenchDocument(int Objects, uint16_t Word = 0)
    {
        EnterSampleFolder("undo");
        std::mt19937 rng(7);
        Scene = Document.Scenario().AddScene("BENCH", "");
        Scene->DecorsFile = "sample.dec";
        Scene->SetSize(200, 200);
        for (uint16_t& cell : Scene->Cells)
            cell = Word ? Word : uint16_t(0xC000 | (rng() % 4) << 8 | (1 + rng() % 3));
        const char* codes[] = {"ARBRE", "SAPIN", "ROCHER", "MAISON", "TORCHE", "FONTAINE"};
        for (int i = 0; i < Objects; ++i) {
            auto obj = std::make_unique<TObjetDecors>(Scene);
            obj->DecorsCode = codes[rng() % 6];
            obj->X = uint16_t(ViewX - 4 + rng() % (ViewWidth / 24 + 8));
            obj->Y = uint16_t(ViewY - 8 + rng() % (ViewHeight / 12 + 16));
            Scene->DecorsObjects.push_back(std::move(obj));
        }
        Document.SetCurrentScene(Scene);
        Document.SetClean();
        Buffer.SetSize(ViewWidth, ViewHeight);
    }

    void Render() { Buffer.Render(*Scene, -ViewX * 24, -ViewY * 12); }
};

// --- A bucket fill over a whole scene

void BM_FillWholeScene(benchmark::State& state)
{
    TBenchDocument bench(0, 0xC101);
    int surface = 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FillArea(*bench.Scene, 100, 100, 1, surface));
        surface = 3 - surface;
    }
}

void BM_UndoWholeSceneFill(benchmark::State& state)
{
    TBenchDocument bench(0, 0xC101);
    bench.Document.FillArea(*bench.Scene, 100, 100, 1, 2);
    for (auto _ : state) {
        bench.Document.Undo();
        state.PauseTiming();
        bench.Document.Redo();
        state.ResumeTiming();
    }
}

void BM_RedoWholeSceneFill(benchmark::State& state)
{
    TBenchDocument bench(0, 0xC101);
    bench.Document.FillArea(*bench.Scene, 100, 100, 1, 2);
    for (auto _ : state) {
        state.PauseTiming();
        bench.Document.Undo();
        state.ResumeTiming();
        bench.Document.Redo();
    }
}

// --- A pencil click: one cell, then the view's render

void PencilClick(benchmark::State& state, bool Recorded, bool Render)
{
    TBenchDocument bench(int(state.range(0)));
    const int col = ViewX * 24 / 142 + 3;
    const int row = ViewY * 12 / 72 + 3;
    uint16_t word = 0xC101;
    for (auto _ : state) {
        word = word == 0xC101 ? 0xC202 : 0xC101;
        if (Recorded) {
            // Each click is a press of its own, as the map view begins it.
            bench.Document.BeginGesture();
            bench.Document.PaintCell(*bench.Scene, col, row, word, TCellPaint::Pencil);
        } else {
            bench.Scene->Cells[size_t(col) + size_t(row) * 200] = word;
            benchmark::ClobberMemory();
        }
        if (Render)
            bench.Render();
    }
}

void BM_PencilClick(benchmark::State& state)
{
    PencilClick(state, false, true);
}
void BM_PencilClickRecorded(benchmark::State& state)
{
    PencilClick(state, true, true);
}
void BM_PencilCell(benchmark::State& state)
{
    PencilClick(state, false, false);
}
void BM_PencilCellRecorded(benchmark::State& state)
{
    PencilClick(state, true, false);
}

// --- A drag step of an object: a move and its re-sort, then the view's render

void DragStep(benchmark::State& state, bool Recorded, bool Render)
{
    TBenchDocument bench(int(state.range(0)));
    TObjetDecors* dragged = bench.Scene->GetDecorsObject(bench.Scene->DecorsObjectCount() / 2);
    // One long drag: its steps merge into one command.
    bench.Document.BeginGesture();
    int direction = 1;
    for (auto _ : state) {
        if (Recorded)
            bench.Document.MoveDecorsObject(*dragged, dragged->X + direction, dragged->Y + direction);
        else
            bench.Scene->MoveDecorsObject(dragged, dragged->X + direction, dragged->Y + direction);
        direction = -direction;
        if (Render)
            bench.Render();
    }
}

void BM_DragStep(benchmark::State& state)
{
    DragStep(state, false, true);
}
void BM_DragStepRecorded(benchmark::State& state)
{
    DragStep(state, true, true);
}
void BM_DragMove(benchmark::State& state)
{
    DragStep(state, false, false);
}
void BM_DragMoveRecorded(benchmark::State& state)
{
    DragStep(state, true, false);
}

// --- A rectangle of random surfaces over the whole scene, and its undo

const std::vector<TGroupSurface> RandomGrass{{0, 1}, {0, 2}, {0, 3}};
constexpr TCellRect WholeScene{0, 0, 199, 199};

void BM_RectangleWholeScene(benchmark::State& state)
{
    TBenchDocument bench(0);
    uint64_t seed = 1;
    for (auto _ : state) {
        TSurfaceBrush brush(RandomGrass, true, true, ++seed);
        benchmark::DoNotOptimize(bench.Document.PaintRectangle(*bench.Scene, WholeScene, brush));
    }
}

void BM_RectangleWholeScenePlan(benchmark::State& state)
{
    TBenchDocument bench(0);
    uint64_t seed = 1;
    for (auto _ : state) {
        TSurfaceBrush brush(RandomGrass, true, true, ++seed);
        PlanRectangle(*bench.Scene, WholeScene, brush, nullptr).Apply(*bench.Scene);
        benchmark::ClobberMemory();
    }
}

void BM_UndoRectangleWholeScene(benchmark::State& state)
{
    TBenchDocument bench(0);
    TSurfaceBrush brush(RandomGrass, true, true, 5);
    bench.Document.PaintRectangle(*bench.Scene, WholeScene, brush);
    for (auto _ : state) {
        bench.Document.Undo();
        state.PauseTiming();
        bench.Document.Redo();
        state.ResumeTiming();
    }
}

void BM_RevertRectangleWholeScene(benchmark::State& state)
{
    TBenchDocument bench(0);
    TSurfaceBrush brush(RandomGrass, true, true, 5);
    const TCellPatch patch = PlanRectangle(*bench.Scene, WholeScene, brush, nullptr);
    patch.Apply(*bench.Scene);
    for (auto _ : state) {
        patch.Revert(*bench.Scene);
        state.PauseTiming();
        patch.Apply(*bench.Scene);
        state.ResumeTiming();
    }
}

// --- A step of a stamp's drag: a square stamp of Side x Side cells laid
// edge to edge along rows, one drag a row across the whole scene recorded
// as one command; every other pass over the scene lays a second stamp, so
// that every step changes every cell it covers.

void StampDragStep(benchmark::State& state, bool Recorded)
{
    TBenchDocument bench(0, 0xC101);
    const int side = int(state.range(0));
    TSceneFragment stamps[2];
    for (int i = 0; i < 2; ++i) {
        stamps[i].TextureNames = SceneTextureNames(*bench.Scene);
        stamps[i].Width = stamps[i].Height = side;
        stamps[i].Cells.assign(size_t(side) * size_t(side), uint16_t(i == 0 ? 0xC202 : 0x4101));
    }
    const int across = 200 / side;
    int step = 0;
    for (auto _ : state) {
        const int col = step % across * side, row = step / across % across * side;
        const TSceneFragment& stamp = stamps[step / (across * across) % 2];
        if (step % across == 0)
            bench.Document.BeginGesture();
        if (Recorded)
            bench.Document.PaintStamp(*bench.Scene, stamp, col, row);
        else
            PlanStamp(*bench.Scene, stamp, col, row, nullptr).Apply(*bench.Scene);
        benchmark::ClobberMemory();
        ++step;
    }
}

void BM_StampDragStep(benchmark::State& state)
{
    StampDragStep(state, true);
}
void BM_StampDragStepPlan(benchmark::State& state)
{
    StampDragStep(state, false);
}

// --- The memory of 1,000 recorded edits of the sample

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

void BM_ThousandEditsOfTheSample(benchmark::State& state)
{
    for (auto _ : state) {
        EnterSampleFolder("undo");
        TScenarioDocument document;
        document.SetHistoryLimits(2000, size_t(1) << 30);
        if (!document.Open(QStringLiteral("sample.sco")))
            state.SkipWithError("the sample does not open");
        document.SetCurrentScene(document.Scenario().GetScene(0));
        TObjetScene& scene = *document.CurrentScene();
        std::mt19937 rng(11);
        auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
        const size_t heapBefore = HeapInUse();
        // Edits that change the model without growing it, so that what the
        // heap gains is what the history holds.
        while (document.History().count() < 1000) {
            document.BeginGesture();
            TObjetDecors& obj = *scene.DecorsObjects[size_t(pick(scene.DecorsObjectCount()))];
            TAction& action = *scene.Actions[size_t(pick(scene.ActionCount()))];
            TBruitage& sound = *scene.Bruitages[size_t(pick(scene.BruitageCount()))];
            switch (pick(8)) {
            case 0:
                document.PaintCell(scene, pick(scene.Width), pick(scene.Height),
                                   uint16_t(0xC000 | pick(4) << 8 | (1 + pick(3))), TCellPaint::Pencil);
                break;
            case 1:
                document.FillArea(scene, pick(scene.Width), pick(scene.Height), pick(4), 1 + pick(3));
                break;
            case 2:
                for (int step = 0; step < 5; ++step)
                    document.MoveDecorsObject(obj, pick(80), pick(80));
                break;
            case 3:
                document.MoveDecorsGroup(scene, obj.Group, pick(3) - 1, pick(3) - 1);
                break;
            case 4:
                document.MirrorDecorsObject(obj);
                break;
            case 5:
                document.MoveAction(action, pick(60), pick(60));
                break;
            case 6:
                document.MoveSound(sound, pick(60), pick(60));
                break;
            default:
                document.EditAction(action, action.Code, action.Caption, action.ObjectCode, uint8_t(pick(256)));
                break;
            }
        }
        state.counters["commands"] = document.History().count();
        state.counters["recorded_MB"] = double(document.RecordedBytes()) / (1 << 20);
        state.counters["heap_MB"] = double(HeapInUse() - heapBefore) / (1 << 20);
        state.counters["of_budget"] = double(HeapInUse() - heapBefore) / (10 << 20);
    }
}

} // namespace

BENCHMARK(BM_FillWholeScene)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_UndoWholeSceneFill)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_RedoWholeSceneFill)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_PencilClick)->Arg(1000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_PencilClickRecorded)->Arg(1000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_PencilCell)->Arg(1000)->Unit(benchmark::kNanosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_PencilCellRecorded)->Arg(1000)->Unit(benchmark::kNanosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_DragStep)->Arg(1000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_DragStepRecorded)->Arg(1000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_DragMove)->Arg(1000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_DragMoveRecorded)->Arg(1000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_RectangleWholeScene)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_RectangleWholeScenePlan)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_UndoRectangleWholeScene)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_RevertRectangleWholeScene)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_StampDragStep)->Arg(3)->Arg(16)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_StampDragStepPlan)->Arg(3)->Arg(16)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ThousandEditsOfTheSample)->Iterations(1);

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, "Ratios to the same edit without the history:", [](const TRatioReporter& r) {
        r.PrintRatio("undo of a whole-scene fill", "BM_UndoWholeSceneFill", "BM_FillWholeScene");
        r.PrintRatio("redo of a whole-scene fill", "BM_RedoWholeSceneFill", "BM_FillWholeScene");
        r.PrintRatio("pencil click, render included (at most 1.05)", "BM_PencilClickRecorded/1000", "BM_PencilClick/1000");
        r.PrintRatio("drag step, render included (at most 1.05)", "BM_DragStepRecorded/1000", "BM_DragStep/1000");
        r.PrintRatio("drag step, move and sort alone", "BM_DragMoveRecorded/1000", "BM_DragMove/1000");
        r.PrintRatio("pencil cell alone", "BM_PencilCellRecorded/1000", "BM_PencilCell/1000");
        r.PrintRatio("random rectangle of 200 x 200 cells", "BM_RectangleWholeScene", "BM_RectangleWholeScenePlan");
        r.PrintRatio("its undo", "BM_UndoRectangleWholeScene", "BM_RevertRectangleWholeScene");
        r.PrintRatio("stamp drag step, 3 x 3", "BM_StampDragStep/3", "BM_StampDragStepPlan/3");
        r.PrintRatio("stamp drag step, 16 x 16", "BM_StampDragStep/16", "BM_StampDragStepPlan/16");
    });
}
