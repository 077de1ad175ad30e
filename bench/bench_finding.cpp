// Finding things in the decors page's lists: the pictures of a library of
// 255 decors made as its trees show it (wanted under 50 ms), against reading
// the same library file; a keystroke in the object tree's filter over 65,535
// objects in 250 groups, the tree shown and laid out again (wanted under
// 50 ms), against filling the same tree; and the search of a scenario of two
// such scenes, against its check's walk of the same items.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <filesystem>
#include <random>
#include <unistd.h>

#include "AssetEncoders.h"
#include "BenchOffscreen.h"
#include "BenchStats.h"
#include "Cp1252.h"
#include "DecorsFileWriter.h"
#include "ScenarioSearch.h"
#include "TEditorApplication.h"
#include "UnitDecors.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "panels/DecorsThumbnails.h"
#include "panels/ListFilter.h"
#include "panels/ToolPageLists.h"
#include "widgets/ListControls.h"
#include "widgets/ListeIcone.h"

namespace {

constexpr int LibraryDecors = 255;

// "S12": a prefix and a number (GCC 12 warns, wrongly, of "S" + std::to_string).
std::string Numbered(const char* Prefix, unsigned N)
{
    std::string text(Prefix);
    text.append(std::to_string(N));
    return text;
}
constexpr int SceneObjects = 65535;

// A sprite of Frames frames: a blob of a few colours in a box of W x H.
TSpriteSource BlobSprite(std::mt19937& Rng, const std::string& Name, int W, int H, int Frames)
{
    TSpriteSource s;
    s.Name = Name;
    s.Width = W;
    s.Height = H;
    s.Frames = Frames;
    s.Palette.ColorCount = 16;
    for (int c = 0; c < 16; ++c)
        s.Palette.Colors.push_back({uint8_t(Rng()), uint8_t(Rng()), uint8_t(Rng())});
    s.Pixels.resize(size_t(W) * size_t(H) * size_t(Frames));
    for (int f = 0; f < Frames; ++f)
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const double dx = (x - W / 2.0) / (W / 2.0), dy = (y - H / 2.0) / (H / 2.0);
                s.Pixels[size_t(f) * size_t(W * H) + size_t(y * W + x)] =
                    dx * dx + dy * dy < 1 ? uint8_t(1 + (x + y + f + int(Rng() % 3)) % 16) : 0;
            }
    return s;
}

// 255 decors of one to three atoms over 40 sprites of 24 to 200 pixels a side.
const std::string& LibraryFile()
{
    static std::string file;
    if (!file.empty())
        return file;
    file = (std::filesystem::temp_directory_path() / (Numbered("rpg-bench-finding-", unsigned(::getpid())) + ".dec"))
               .string();
    std::mt19937 rng(17);
    TDecorsLibrarySource lib;
    for (int i = 0; i < 40; ++i)
        lib.SpriteBlocks.push_back(EncodeSpriteBlock(
            BlobSprite(rng, Numbered("S", unsigned(i)), 24 + int(rng() % 177), 24 + int(rng() % 177), 4)));
    for (int i = 0; i < LibraryDecors; ++i) {
        TDecorsSource d;
        d.Code = Numbered("D", unsigned(i));
        d.Group = Numbered("Groupe ", unsigned(i % 12));
        d.ColumnLength[10] = 1;
        for (int a = 0; a < 1 + i % 3; ++a)
            d.Atoms.push_back({Numbered("S", rng() % 40), int16_t(int(rng() % 60) - 30),
                               int16_t(int(rng() % 40) - 20), 0, 3, uint8_t(a == 2 ? 40 : 0), uint8_t(rng() % 2), 1});
        lib.Decors.push_back(d);
    }
    WriteDecorsFile(file, lib);
    return file;
}

void BM_LibraryRead(benchmark::State& state)
{
    for (auto _ : state) {
        TDecorsContainer library;
        benchmark::DoNotOptimize(library.LoadFromFile(LibraryFile(), true, true));
        library.ResolveSprites();
    }
}

void BM_LibraryPictures(benchmark::State& state)
{
    TDecorsContainer library;
    library.LoadFromFile(LibraryFile(), true, true);
    library.ResolveSprites();
    TScenarioDocument document;
    TDecorsThumbnails thumbnails(document);
    for (auto _ : state) {
        thumbnails.Clear();
        for (int i = 0; i < library.DecorsCount(); ++i)
            benchmark::DoNotOptimize(thumbnails.Icon(*library.DecorsByIndex(i)).cacheKey());
    }
    state.counters["pictures"] = double(thumbnails.Count());
}

// A scene of 65,535 objects of eight decors codes, nine in ten in one of 250 groups.
TObjetScene& CrowdedScene()
{
    static TObjetScenario scenario;
    if (scenario.SceneCount() > 0)
        return *scenario.Scenes[0];
    const char* codes[] = {"ARBRE", "SAPIN", "BOSQUET", "ROCHER", "MAISON", "TORCHE", "FONTAINE", "FLEURS"};
    std::mt19937 rng(30);
    for (int s = 0; s < 2; ++s) {
        TObjetScene& scene = *scenario.AddScene(Numbered("FOULE", unsigned(s)), "Une sc\xE8ne tr\xE8s peupl\xE9" "e");
        for (int i = 0; i < SceneObjects; ++i) {
            auto obj = std::make_unique<TObjetDecors>(&scene);
            obj->DecorsCode = codes[rng() % 8];
            obj->Code = std::to_string(i);
            if (rng() % 10 != 0)
                obj->Group = Numbered("Groupe ", rng() % 250);
            obj->X = uint16_t(1 + rng() % 1000);
            obj->Y = uint16_t(1 + rng() % 1000);
            scene.DecorsObjects.push_back(std::move(obj));
        }
    }
    return *scenario.Scenes[0];
}

// The object tree as the page shows it, filled and laid out.
struct TShownTree {
    TListeIcone Icons;
    TTreeView Tree{nullptr};
    TListFilter Filter{&Tree, ObjectFilterKey, "FiltreObjetDecors", nullptr};

    TShownTree()
    {
        Tree.resize(260, 700);
        Tree.show();
        FillObjectTree(&Tree, CrowdedScene(), Icons);
        QApplication::processEvents();
    }
};

void BM_TreeFill(benchmark::State& state)
{
    TShownTree shown;
    for (auto _ : state) {
        FillObjectTree(&shown.Tree, CrowdedScene(), shown.Icons);
        QApplication::processEvents();
    }
}

// One keystroke that hides most of the tree, then one that shows it all
// again, each laid out and painted: the time of one of them.
void BM_FilterKeystroke(benchmark::State& state)
{
    TShownTree shown;
    QLineEdit* field = shown.Filter.Field();
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        field->setText(narrow ? QStringLiteral("sapin-4") : QStringLiteral("sapin"));
        QApplication::processEvents();
    }
}

// What the field's taking the focus costs after the tree changed (a scene
// shown, an object placed): the nodes' texts read.
void BM_FilterNodesRead(benchmark::State& state)
{
    TShownTree shown;
    QTreeWidgetItem* group = shown.Tree.topLevelItem(0);
    const QString name = group->text(0);
    bool renamed = false;
    for (auto _ : state) {
        state.PauseTiming();
        renamed = !renamed;
        group->setText(0, renamed ? name + QStringLiteral(" ") : name);
        state.ResumeTiming();
        QFocusEvent focus(QEvent::FocusIn);
        QCoreApplication::sendEvent(shown.Filter.Field(), &focus);
    }
}

// An edit while a filter is on: the tree read and filtered again once the
// edit is over.
void BM_FilterAfterAnEdit(benchmark::State& state)
{
    TShownTree shown;
    shown.Filter.Field()->setText(QStringLiteral("sapin"));
    QApplication::processEvents();
    QTreeWidgetItem* group = shown.Tree.topLevelItem(0);
    const QString name = group->text(0);
    bool renamed = false;
    for (auto _ : state) {
        renamed = !renamed;
        group->setText(0, renamed ? name + QStringLiteral(" ") : name);
        QApplication::processEvents();
    }
}

void BM_FilterFromNothing(benchmark::State& state)
{
    TShownTree shown;
    QLineEdit* field = shown.Filter.Field();
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        field->setText(typed ? QStringLiteral("a") : QString());
        QApplication::processEvents();
    }
}

void BM_SearchScenario(benchmark::State& state)
{
    const TObjetScenario& scenario = *CrowdedScene().Scenario;
    const std::string key = SearchKey("sapin-4");
    size_t total = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchScenario(scenario, key, 1000, &total));
    state.counters["hits"] = double(total);
}

void BM_ItemWalk(benchmark::State& state)
{
    // Every object's codes read once, as any search must.
    const TObjetScenario& scenario = *CrowdedScene().Scenario;
    for (auto _ : state) {
        size_t bytes = 0;
        for (const auto& scene : scenario.Scenes)
            for (const auto& obj : scene->DecorsObjects)
                bytes += obj->Code.size() + obj->DecorsCode.size();
        benchmark::DoNotOptimize(bytes);
    }
}

} // namespace

#define RPG_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest)
RPG_BENCH(BM_LibraryRead);
RPG_BENCH(BM_LibraryPictures);
RPG_BENCH(BM_TreeFill);
RPG_BENCH(BM_FilterKeystroke);
RPG_BENCH(BM_FilterNodesRead);
RPG_BENCH(BM_FilterAfterAnEdit);
RPG_BENCH(BM_FilterFromNothing);
RPG_BENCH(BM_SearchScenario);
RPG_BENCH(BM_ItemWalk);

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    TEditorApplication application(argc, argv);
    const int status = RunWithRatios(argc, argv, "Ratios (pictures and a keystroke wanted under 50 ms each):",
                                     [](const TRatioReporter& r) {
        r.PrintRatio("pictures of 255 decors, to reading their library", "BM_LibraryPictures", "BM_LibraryRead");
        r.PrintRatio("filter keystroke, to filling the tree", "BM_FilterKeystroke", "BM_TreeFill");
        r.PrintRatio("filter from nothing and back, to filling the tree", "BM_FilterFromNothing", "BM_TreeFill");
        r.PrintRatio("the field's focus after a change, to filling the tree", "BM_FilterNodesRead", "BM_TreeFill");
        r.PrintRatio("filtered again after an edit, to filling the tree", "BM_FilterAfterAnEdit", "BM_TreeFill");
        r.PrintRatio("search of 131,070 objects, to reading their codes", "BM_SearchScenario", "BM_ItemWalk");
    });
    std::filesystem::remove(LibraryFile());
    return status;
}
