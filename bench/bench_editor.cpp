// What the editor costs on a crowded scenario: two 200 x 200 scenes of
// 65,535 decors objects each, in groups, with a few hundred actions and
// sound effects. The window (offscreen) opening the file and making its
// first scene current until it is painted and ready to edit, saving it, a
// scene switch, a drag step of one object on the map and the undo of
// deleting 1,000 objects; each against the core doing the same work on the
// same file in the same run. The window's open also reports the memory the
// process holds (resident now, and its peak: under 400 MB is the goal).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSettings>
#include <QTest>
#include <filesystem>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

#include "BenchOffscreen.h"
#include "BenchStats.h"
#include "EditorCommandLine.h"
#include "MapEditorPanel.h"
#include "SceneItems.h"
#include "TEditorApplication.h"
#include "TSceneRenderer.h"
#include "UnitDecors.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "dialogs/Dialogs.h"
#include "document/TScenarioDocument.h"
#include "map/MapView.h"
#include "panels/ToolPages.h"

namespace {

constexpr int SceneObjects = 65535;
constexpr int SceneActions = 300;
constexpr int SceneSounds = 300;
// Objects of the first scene whose decors the library lacks: the purge deletes them.
constexpr int IsolatedObjects = 1000;
constexpr int WindowWidth = 1920;
constexpr int WindowHeight = 1080;
// The step of the object the drag takes, near the top left of the view.
constexpr int DragX = 6;
constexpr int DragY = 10;

// The working folder: the sample's library and the crowded scenario, made once.
struct TCrowdFolder {
    std::filesystem::path Folder;
    std::string Scenario;
};

void WriteCrowdedScene(TObjetScenario& Scenario, int Index, std::mt19937& Rng)
{
    const char* codes[] = {"ARBRE", "SAPIN", "BOSQUET", "ROCHER", "MAISON", "TORCHE", "FONTAINE", "FLEURS"};
    TObjetScene& scene = *Scenario.AddScene("FOULE" + std::to_string(Index), "Une scene tres peuplee");
    scene.DecorsFile = "sample.dec";
    scene.SetSize(200, 200);
    for (uint16_t& cell : scene.Cells)
        cell = uint16_t(0xC000 | (Rng() % 4) << 8 | (1 + Rng() % 3));
    // 200 steps wide and tall of 24 x 12 pixels, a 200 x 200 scene's 28,400 x 14,400.
    const int stepsX = 200 * 142 / 24;
    const int stepsY = 200 * 72 / 12;
    for (int i = 0; i < SceneObjects; ++i) {
        auto obj = std::make_unique<TObjetDecors>(&scene);
        const bool isolated = Index == 0 && i % (SceneObjects / IsolatedObjects) == 1 &&
                              i / (SceneObjects / IsolatedObjects) < IsolatedObjects;
        obj->DecorsCode = isolated ? "PERDU" : codes[Rng() % 8];
        obj->Code = std::to_string(i);
        // Most objects in one of 250 groups, in no order; a tenth without a group.
        if (Rng() % 10 != 0)
            obj->Group = "Groupe " + std::to_string(Rng() % 250);
        obj->X = uint16_t(Rng() % stepsX);
        obj->Y = uint16_t(Rng() % stepsY);
        if (i == 0) {
            obj->DecorsCode = "ROCHER";
            obj->X = DragX;
            obj->Y = DragY;
        }
        scene.DecorsObjects.push_back(std::move(obj));
    }
    for (int i = 0; i < SceneActions; ++i) {
        TAction* action = scene.AddAction();
        action->Code = std::to_string(i);
        action->Code.insert(action->Code.begin(), 'A');
        action->Caption = "Action " + std::to_string(i);
        action->X = uint16_t(Rng() % stepsX);
        action->Y = uint16_t(Rng() % stepsY);
        action->Width = uint16_t(1 + Rng() % 6);
        action->Height = uint16_t(1 + Rng() % 6);
    }
    for (int i = 0; i < SceneSounds; ++i) {
        TBruitage* sound = scene.AddBruitage();
        sound->Code = std::to_string(i);
        sound->Code.insert(sound->Code.begin(), 'S');
        sound->FileName = "vagues.wav";
        if (Rng() % 4 != 0)
            sound->Group = "Sons " + std::to_string(Rng() % 20);
        sound->X = uint16_t(Rng() % stepsX);
        sound->Y = uint16_t(Rng() % stepsY);
        sound->Radius = uint8_t(Rng() % 50);
    }
}

const TCrowdFolder& CrowdFolder()
{
    static TCrowdFolder folder;
    if (!folder.Scenario.empty())
        return folder;
    folder.Folder = std::filesystem::temp_directory_path() / ("rpg-bench-editor-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder.Folder);
    std::filesystem::copy_file(std::filesystem::path(RPG_SAMPLE_DIR) / "sample.dec", folder.Folder / "sample.dec",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::current_path(folder.Folder);
    folder.Scenario = (folder.Folder / "foule.sco").string();
    TObjetScenario scenario;
    std::mt19937 rng(30);
    for (int i = 0; i < 2; ++i)
        WriteCrowdedScene(scenario, i, rng);
    if (!scenario.SaveToFile(folder.Scenario))
        throw std::runtime_error("cannot write " + folder.Scenario);
    return folder;
}

// Every box answered at once, so that nothing waits for a user.
class TSilentDialogs final : public TUserDialogs {
public:
    TModalResult Confirm(QWidget*, const QString&, TConfirmButtons) override { return TModalResult::No; }
    void ShowMessage(QWidget*, const QString&) override {}
    void ShowError(QWidget*, const QString&) override {}
    bool ExecuteFileDialog(QWidget*, TFileDialog&) override { return false; }
    TModalResult ExecDialog(QDialog&) override { return TModalResult::Cancel; }
};

// Lets the window lay out and paint what its last change asked for.
void Settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

double Megabytes(long Kilobytes)
{
    return double(Kilobytes) / 1024;
}

// Resident memory of the process now, and at its peak, in kilobytes.
long ResidentKilobytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

long PeakResidentKilobytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The window's map editor panel (a class without a meta-object of its own).
TMapEditorPanel& MapEditorPanelOf(const TFenetreScenario& Window)
{
    for (QObject* child : Window.findChildren<QObject*>())
        if (auto* panel = dynamic_cast<TMapEditorPanel*>(child))
            return *panel;
    throw std::runtime_error("the window has no map editor panel");
}

// A shown window at full-HD size on the decors page.
struct TEditorWindow {
    TFenetreScenario Window;
    TMapEditorPanel& Panel = MapEditorPanelOf(Window);

    TEditorWindow()
    {
        Window.resize(WindowWidth, WindowHeight);
        Window.show();
        Panel.Pages()->ShowPage(TToolPage::Decors);
        Settle();
    }

    TScenarioDocument& Document() { return Window.Document(); }

    // Opens the crowded scenario as "rpg-editor --scene 0 foule.sco" does.
    void Open()
    {
        TEditorCommandLine line;
        line.FileName = QString::fromStdString(CrowdFolder().Scenario);
        line.HasScene = true;
        line.Scene = 0;
        OpenFromCommandLine(Window, line);
        Settle();
    }
};

// The core's part of the same work: the file read, the current scene's
// library loaded and linked, a view the window's size rendered.
struct TCoreScenario {
    TObjetScenario Scenario;
    TSceneBuffer Buffer;
    TObjetScene* Current = nullptr;

    void Open()
    {
        Scenario.Clear();
        if (!Scenario.LoadFromFile(CrowdFolder().Scenario))
            throw std::runtime_error("cannot read the crowded scenario");
        Buffer.SetSize(WindowWidth, WindowHeight);
        Show(Scenario.GetScene(0));
    }

    void Show(TObjetScene* Scene)
    {
        if (Current)
            Current->FreeDecorsLibrary();
        Current = Scene;
        Current->LoadDecorsLibrary();
        Buffer.Render(*Current, 0, 0);
    }
};

// --- Open, ready to edit

void BM_CoreOpen(benchmark::State& state)
{
    CrowdFolder();
    for (auto _ : state) {
        TCoreScenario core;
        core.Open();
        benchmark::DoNotOptimize(core.Buffer.Tick);
    }
}

void BM_CoreRead(benchmark::State& state)
{
    CrowdFolder();
    for (auto _ : state) {
        TObjetScenario scenario;
        benchmark::DoNotOptimize(scenario.LoadFromFile(CrowdFolder().Scenario));
    }
}

void BM_EditorOpen(benchmark::State& state)
{
    CrowdFolder();
    TEditorWindow editor;
    for (auto _ : state) {
        editor.Open();
        state.PauseTiming();
        // The next open starts from an empty window, as a first one does.
        editor.Document().New();
        Settle();
        state.ResumeTiming();
    }
    editor.Open();
    state.counters["objects"] = double(editor.Document().CurrentScene()->DecorsObjectCount());
    state.counters["rss_MB"] = Megabytes(ResidentKilobytes());
    state.counters["peak_rss_MB"] = Megabytes(PeakResidentKilobytes());
}

// --- Save

void BM_CoreSave(benchmark::State& state)
{
    TCoreScenario core;
    core.Open();
    const std::string copy = CrowdFolder().Scenario + ".core.sco";
    for (auto _ : state)
        benchmark::DoNotOptimize(core.Scenario.SaveWithBackup(copy));
}

void BM_EditorSave(benchmark::State& state)
{
    TEditorWindow editor;
    editor.Open();
    editor.Document().SetFileName(QString::fromStdString(CrowdFolder().Scenario + ".editor.sco"));
    for (auto _ : state) {
        editor.Document().Save();
        Settle();
    }
}

// --- Scene switch

void BM_CoreSceneSwitch(benchmark::State& state)
{
    TCoreScenario core;
    core.Open();
    int next = 1;
    for (auto _ : state) {
        core.Show(core.Scenario.GetScene(next));
        next = 1 - next;
    }
}

void BM_EditorSceneSwitch(benchmark::State& state)
{
    TEditorWindow editor;
    editor.Open();
    TScenarioDocument& document = editor.Document();
    int next = 1;
    for (auto _ : state) {
        document.SetCurrentScene(document.Scenario().GetScene(next));
        Settle();
        next = 1 - next;
    }
}

// --- A drag step of one object

void BM_CoreDragStep(benchmark::State& state)
{
    TCoreScenario core;
    core.Open();
    TObjetScene& scene = *core.Current;
    TObjetDecors* dragged = scene.FindDecorsObjectAt(DragX, DragY);
    int direction = 1;
    for (auto _ : state) {
        scene.MoveDecorsObject(dragged, dragged->X + direction, dragged->Y);
        core.Buffer.Render(scene, 0, 0);
        direction = -direction;
    }
}

void BM_EditorDragStep(benchmark::State& state)
{
    TEditorWindow editor;
    editor.Open();
    TMapView& view = editor.Panel.MapView();
    QWidget* zone = editor.Panel.Zone();
    const QPoint at = view.Viewport().StepToWidget(QPoint(DragX, DragY)) + QPoint(4, 4);
    const QPoint step(view.Viewport().ToWidget(24), 0);
    QTest::mousePress(zone, Qt::LeftButton, {}, at);
    Settle();
    int direction = 1;
    for (auto _ : state) {
        QTest::mouseMove(zone, direction > 0 ? at + step : at);
        Settle();
        direction = -direction;
    }
    QTest::mouseRelease(zone, Qt::LeftButton, {}, at);
    if (editor.Document().History().count() != 1)
        state.SkipWithError("the drag did not move the object");
}

// --- Undo of deleting 1,000 objects of 65,535

void BM_CoreUndoDeletion(benchmark::State& state)
{
    TCoreScenario core;
    core.Open();
    TSceneItems isolated;
    for (const auto& obj : core.Current->DecorsObjects)
        if (!obj->Decors)
            isolated.DecorsObjects.push_back(obj.get());
    TItemsPresence deletion = TItemsPresence::Leaving(*core.Current, isolated);
    deletion.Apply(*core.Current);
    for (auto _ : state) {
        deletion.Revert(*core.Current);
        core.Buffer.Render(*core.Current, 0, 0);
        state.PauseTiming();
        deletion.Apply(*core.Current);
        state.ResumeTiming();
    }
    state.counters["deleted"] = double(isolated.DecorsObjects.size());
}

// The purge of the isolated objects (the large deletion the editor has),
// then its undo or its redo timed, the other step between the timed ones.
void DeletionStep(benchmark::State& state, bool Undo)
{
    TEditorWindow editor;
    editor.Open();
    TScenarioDocument& document = editor.Document();
    const int deleted = document.PurgeIsolatedObjects(*document.CurrentScene());
    Settle();
    auto step = [&](bool Back) {
        Back ? document.Undo() : document.Redo();
        Settle();
    };
    if (!Undo)
        step(true);
    for (auto _ : state) {
        step(Undo);
        state.PauseTiming();
        step(!Undo);
        state.ResumeTiming();
    }
    state.counters["deleted"] = deleted;
}

void BM_EditorUndoDeletion(benchmark::State& state)
{
    DeletionStep(state, true);
}

void BM_EditorRedoDeletion(benchmark::State& state)
{
    DeletionStep(state, false);
}

} // namespace

#define RPG_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest)
RPG_BENCH(BM_CoreRead);
RPG_BENCH(BM_CoreOpen);
RPG_BENCH(BM_EditorOpen);
RPG_BENCH(BM_CoreSave);
RPG_BENCH(BM_EditorSave);
RPG_BENCH(BM_CoreSceneSwitch);
RPG_BENCH(BM_EditorSceneSwitch);
RPG_BENCH(BM_CoreDragStep);
RPG_BENCH(BM_EditorDragStep);
RPG_BENCH(BM_CoreUndoDeletion);
RPG_BENCH(BM_EditorUndoDeletion);
RPG_BENCH(BM_EditorRedoDeletion);

int main(int argc, char** argv)
{
    // The window is never on a screen; the user's settings are never touched.
    UseOffscreenPlatform();
    const std::string settings = (std::filesystem::temp_directory_path() /
                                  ("rpg-bench-editor-settings-" + std::to_string(::getpid()))).string();
    qputenv("XDG_CONFIG_HOME", settings.c_str());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settings));
    TEditorApplication application(argc, argv);
    TSilentDialogs dialogs;
    SetUserDialogs(&dialogs);
    const int status = RunWithRatios(argc, argv, "Ratios of the editor to the core doing the same work:",
                                     [](const TRatioReporter& r) {
        r.PrintRatio("open, ready to edit", "BM_EditorOpen", "BM_CoreOpen");
        r.PrintRatio("open, ready to edit, to the file's read", "BM_EditorOpen", "BM_CoreRead");
        r.PrintDifference("ready to edit after the file's read (goal: 1,000 ms)", "BM_EditorOpen", "BM_CoreRead");
        r.PrintRatio("save", "BM_EditorSave", "BM_CoreSave");
        r.PrintRatio("scene switch (goal: 500 ms)", "BM_EditorSceneSwitch", "BM_CoreSceneSwitch");
        r.PrintRatio("drag step", "BM_EditorDragStep", "BM_CoreDragStep");
        r.PrintRatio("undo of deleting 1,000 objects", "BM_EditorUndoDeletion", "BM_CoreUndoDeletion");
        r.PrintRatio("redo of deleting 1,000 objects", "BM_EditorRedoDeletion", "BM_CoreUndoDeletion");
    });
    SetUserDialogs(nullptr);
    std::filesystem::remove_all(settings);
    std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                ("rpg-bench-editor-" + std::to_string(::getpid())));
    return status;
}
