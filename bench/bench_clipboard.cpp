// The clipboard's edits through the editor's document, and through the
// window (offscreen), against the model's edits alone in the same run. A
// whole 200 x 200 village with 1,000 decors objects, 100 actions and 100
// sounds pasted in place into a beach holding as many, whose codes all
// clash, its textures named in another order: the paste (the goal: 16 ms,
// before the full-HD render that follows it) and its undo (2 ms). The
// rubber band over 1,000 objects (1 ms a pointer step). One drag step of 200
// selected objects among 1,000 on one full-HD view (16 ms).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <unistd.h>

#include "BenchItems.h"
#include "BenchLibraries.h"
#include "BenchStats.h"
#include "FragmentEdits.h"
#include "TCellSelection.h"
#include "UnitDecors.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "map/ItemSelection.h"
#include "panels/ToolPages.h"

namespace {

constexpr int ViewWidth = 1920;
constexpr int ViewHeight = 1080;
// The view's top-left step, in the middle of a 200 x 200 scene.
constexpr int ViewX = 400;
constexpr int ViewY = 500;

// A fully painted 200 x 200 scene of the sample's library with Objects
// objects on steps [Left, Left + Columns) x [Top, Top + Rows), and Others
// actions and sounds over the whole scene, coded "Objet-N", "Action-N", "Son-N".
TObjetScene* AddScene(TObjetScenario& Scenario, int Objects, int Others, int Left, int Top, int Columns, int Rows,
                      unsigned Seed)
{
    std::mt19937 rng(Seed);
    TObjetScene* scene = Scenario.AddScene("BENCH", "");
    scene->DecorsFile = "sample.dec";
    scene->SetSize(200, 200);
    for (uint16_t& cell : scene->Cells)
        cell = uint16_t(0xC000 | (rng() % 4) << 8 | (1 + rng() % 3));
    const char* codes[] = {"ARBRE", "SAPIN", "ROCHER", "MAISON", "TORCHE", "FONTAINE"};
    AddBenchItems(*scene, rng, [&](int N) { return std::string(codes[N]); }, Objects, Others, Left, Top, Columns,
                  Rows);
    return scene;
}

// The whole village copied, with its textures named in another order, and
// the beach current to paste it into.
struct TPasteBench {
    TScenarioDocument Document;
    TObjetScene* Village;
    TObjetScene* Beach;
    TSceneFragment Fragment;
    TSceneBuffer Buffer;

    TPasteBench()
    {
        EnterSampleFolder("clipboard");
        Village = AddScene(Document.Scenario(), 1000, 100, 0, 0, 1183, 1200, 3);
        Beach = AddScene(Document.Scenario(), 1000, 100, 0, 0, 1183, 1200, 5);
        Document.SetCurrentScene(Village);
        TCellSelection all(200, 200);
        all.SelectAll();
        Fragment = CopyFragment(*Village, all);
        std::reverse(Fragment.TextureNames.begin(), Fragment.TextureNames.end());
        Document.SetCurrentScene(Beach);
        Buffer.SetSize(ViewWidth, ViewHeight);
    }

    void Paste()
    {
        Document.BeginGesture();
        Document.PasteFragment(*Beach, Fragment, PlaceInPlace(Fragment), QStringLiteral("Coller"));
    }
    void Render() { Buffer.Render(*Beach, -ViewX * 24, -ViewY * 12); }
};

void BM_ModelPaste(benchmark::State& state)
{
    TPasteBench bench;
    for (auto _ : state) {
        TPastePlan plan = PlanPaste(*bench.Beach, bench.Fragment, PlaceInPlace(bench.Fragment));
        plan.Edit.Apply(*bench.Beach);
        state.PauseTiming();
        plan.Edit.Revert(*bench.Beach);
        state.ResumeTiming();
    }
}

void BM_DocumentPaste(benchmark::State& state)
{
    TPasteBench bench;
    for (auto _ : state) {
        bench.Paste();
        state.PauseTiming();
        bench.Document.Undo();
        state.ResumeTiming();
    }
}

void BM_DocumentPasteAndRender(benchmark::State& state)
{
    TPasteBench bench;
    for (auto _ : state) {
        bench.Paste();
        bench.Render();
        state.PauseTiming();
        bench.Document.Undo();
        state.ResumeTiming();
    }
}

void BM_RenderAfterPaste(benchmark::State& state)
{
    TPasteBench bench;
    bench.Paste();
    for (auto _ : state)
        bench.Render();
}

void BM_ModelPasteUndo(benchmark::State& state)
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

void BM_DocumentPasteUndo(benchmark::State& state)
{
    TPasteBench bench;
    bench.Paste();
    for (auto _ : state) {
        bench.Document.Undo();
        state.PauseTiming();
        bench.Document.Redo();
        state.ResumeTiming();
    }
}

// 1,000 objects on one full-HD view of a 200 x 200 scene.
struct TViewBench {
    TScenarioDocument Document;
    TObjetScene* Scene;

    TViewBench()
    {
        EnterSampleFolder("clipboard");
        Scene = AddScene(Document.Scenario(), 1000, 0, ViewX - 4, ViewY - 8, ViewWidth / 24 + 8, ViewHeight / 12 + 16,
                         7);
        Document.SetCurrentScene(Scene);
    }

    std::vector<TObjetDecors*> Every(int Count) const { return EveryNthObject(*Scene, Count); }
};

// A band growing from the view's corner by a step each pointer step.
void BM_ModelRubberBandStep(benchmark::State& state)
{
    TViewBench bench;
    int size = 0;
    size_t found = 0;
    for (auto _ : state) {
        size = (size + 1) % 100;
        found += ItemsInSteps(*bench.Scene, {ViewX, ViewY, ViewX + size, ViewY + size}).Count();
        benchmark::DoNotOptimize(found);
    }
}

void BM_DocumentRubberBandStep(benchmark::State& state)
{
    TViewBench bench;
    TItemSelection selection(bench.Document, TItemKind::DecorsObject);
    selection.StartBand({ViewX, ViewY}, {});
    int size = 0;
    for (auto _ : state) {
        size = size % 99 + 1;
        selection.MoveBand({ViewX + size, ViewY + size});
    }
}

// One step of a drag of the selection: moved as one piece, recorded.
void BM_ModelSelectionDragStep(benchmark::State& state)
{
    TViewBench bench;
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

void BM_DocumentSelectionDragStep(benchmark::State& state)
{
    TViewBench bench;
    const TSceneItems selection{bench.Every(int(state.range(0))), {}, {}};
    // One long drag: its steps merge into one command.
    bench.Document.BeginGesture();
    int direction = 1;
    for (auto _ : state) {
        bench.Document.MoveItems(*bench.Scene, selection, direction, 0);
        direction = -direction;
    }
}

// The same edits in the window, its lists and map following them: the
// decors page shown over the beach.
struct TWindowBench {
    std::unique_ptr<TFenetreScenario> Window = std::make_unique<TFenetreScenario>();
    TScenarioDocument& Document = Window->Document();
    TObjetScene* Village;
    TObjetScene* Beach;
    TSceneFragment Fragment;

    TWindowBench()
    {
        EnterSampleFolder("clipboard");
        TObjetScenario scenario;
        AddScene(scenario, 1000, 100, 0, 0, 1183, 1200, 3);
        AddScene(scenario, 1000, 100, ViewX - 4, ViewY - 8, ViewWidth / 24 + 8, ViewHeight / 12 + 16, 5);
        scenario.SaveToFile("bench.sco");
        Window->resize(1920, 1080);
        Window->OpenScenario(QStringLiteral("bench.sco"));
        Village = Document.Scenario().GetScene(0);
        Beach = Document.Scenario().GetScene(1);
        Document.SetCurrentScene(Village);
        TCellSelection all(200, 200);
        all.SelectAll();
        Fragment = CopyFragment(*Village, all);
        Document.SetCurrentScene(Beach);
        Window->findChild<QTabWidget*>(QStringLiteral("Onglet"))->setCurrentIndex(int(TToolPage::Decors));
        QCoreApplication::processEvents();
    }
};

void BM_WindowPaste(benchmark::State& state)
{
    TWindowBench bench;
    for (auto _ : state) {
        bench.Document.BeginGesture();
        bench.Document.PasteFragment(*bench.Beach, bench.Fragment, PlaceInPlace(bench.Fragment),
                                     QStringLiteral("Coller"));
        state.PauseTiming();
        bench.Document.Undo();
        state.ResumeTiming();
    }
}

void BM_WindowPasteUndo(benchmark::State& state)
{
    TWindowBench bench;
    bench.Document.PasteFragment(*bench.Beach, bench.Fragment, PlaceInPlace(bench.Fragment), QStringLiteral("Coller"));
    for (auto _ : state) {
        bench.Document.Undo();
        state.PauseTiming();
        bench.Document.Redo();
        state.ResumeTiming();
    }
}

void BM_WindowRubberBandStep(benchmark::State& state)
{
    TWindowBench bench;
    TItemSelection selection(bench.Document, TItemKind::DecorsObject);
    selection.StartBand({ViewX, ViewY}, {});
    int size = 0;
    for (auto _ : state) {
        size = size % 99 + 1;
        selection.MoveBand({ViewX + size, ViewY + size});
    }
}

void BM_WindowSelectionDragStep(benchmark::State& state)
{
    TWindowBench bench;
    std::vector<TObjetDecors*> objects;
    for (int i = 0; i < int(state.range(0)); ++i)
        objects.push_back(bench.Beach->GetDecorsObject(i * bench.Beach->DecorsObjectCount() / int(state.range(0))));
    bench.Document.SelectDecorsObjects(objects);
    bench.Document.BeginGesture();
    int direction = 1;
    for (auto _ : state) {
        bench.Document.MoveItems(*bench.Beach, {objects, {}, {}}, direction, 0);
        direction = -direction;
    }
}

} // namespace

BENCHMARK(BM_ModelPaste)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_DocumentPaste)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_DocumentPasteAndRender)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_RenderAfterPaste)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ModelPasteUndo)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_DocumentPasteUndo)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ModelRubberBandStep)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_DocumentRubberBandStep)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ModelSelectionDragStep)->Arg(200)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_DocumentSelectionDragStep)->Arg(200)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_WindowPaste)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_WindowPasteUndo)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_WindowRubberBandStep)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_WindowSelectionDragStep)->Arg(200)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RunWithRatios(argc, argv, "Ratios to the model's edit alone:", [](const TRatioReporter& r) {
        r.PrintRatio("paste through the document", "BM_DocumentPaste", "BM_ModelPaste");
        r.PrintRatio("paste through the window", "BM_WindowPaste", "BM_ModelPaste");
        r.PrintRatio("paste and its render / the render alone", "BM_DocumentPasteAndRender", "BM_RenderAfterPaste");
        r.PrintRatio("undo through the document", "BM_DocumentPasteUndo", "BM_ModelPasteUndo");
        r.PrintRatio("undo through the window", "BM_WindowPasteUndo", "BM_ModelPasteUndo");
        r.PrintRatio("rubber band step, document", "BM_DocumentRubberBandStep", "BM_ModelRubberBandStep");
        r.PrintRatio("rubber band step, window", "BM_WindowRubberBandStep", "BM_ModelRubberBandStep");
        r.PrintRatio("drag step of 200, document", "BM_DocumentSelectionDragStep/200", "BM_ModelSelectionDragStep/200");
        r.PrintRatio("drag step of 200, window", "BM_WindowSelectionDragStep/200", "BM_ModelSelectionDragStep/200");
    });
}
