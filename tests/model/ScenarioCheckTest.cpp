// The scenario check on small scenarios, each with one planted mistake, built
// on a clean scenario whose library, music and sound files lie beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <tuple>

#include "AssetFixtures.h"
#include "DecorsFileWriter.h"
#include "TestFiles.h"
#include "UnitDecors.h"
#include "UnitDivers.h"
#include "UnitScene.h"

namespace {

// A library with the decors ARBRE (one atom of the sprite FEUILLE) and the
// texture HERBE of two frames; Flaw plants one mistake in it.
TDecorsLibrarySource CheckLibrary(const std::string& Flaw = "")
{
    std::mt19937 rng(7);
    TSpriteSource leaf = RandomSprite(rng, 20, 16, 16, 1, 8);
    leaf.Name = "FEUILLE";
    TTextureSource grass = RandomTexture(rng, 142, 72, 2, 8);
    grass.Name = "HERBE";
    TDecorsSource tree;
    tree.Code = "ARBRE";
    tree.ColumnLength[10] = 1;
    tree.Atoms = {{"FEUILLE", 0, 0, 0, 0, 0, 0, 0}};
    if (Flaw == "atom")
        tree.Atoms.push_back({"BRANCHE", 0, 0, 0, 0, 0, 0, 0});
    TDecorsLibrarySource lib;
    lib.Decors = {tree};
    lib.SpriteBlocks = {EncodeSpriteBlock(leaf)};
    lib.TextureBlocks = {EncodeTextureBlock(grass)};
    if (Flaw == "sprite")
        lib.SpriteBlocks.push_back({1, 2, 3});
    if (Flaw == "texture")
        lib.TextureBlocks = {{1, 2, 3}};
    return lib;
}

struct TCheckFixture {
    TCheckFixture()
    {
        EXPECT_TRUE(WriteDecorsFile(dir.File("check.dec"), CheckLibrary()));
        for (const char* flaw : {"sprite", "texture", "atom"})
            EXPECT_TRUE(WriteDecorsFile(dir.File(std::string(flaw) + ".dec"), CheckLibrary(flaw)));
        std::vector<uint8_t> cut = ReadFileBytes(dir.File("check.dec"));
        cut.resize(cut.size() - 40);
        WriteFileBytes(dir.File("coupee.dec"), cut);
        WriteFileBytes(dir.File("texte.dec"), {'h', 'e', 'l', 'l', 'o'});
        for (const char* name : {"theme.mid", "foret.mid", "vent.wav", "eau.wav"})
            WriteFileBytes(dir.File(name), {'R', 'I', 'F', 'F'});
        std::filesystem::create_directory(dir.File("dossier.wav"));
        scenario.FileName = dir.File("scenario.sco");
        scenario.MainMusic = "theme.mid";
        AddCleanScene("FORET");
    }

    // A 10 x 10 scene (60 x 60 steps) with nothing to find in it.
    TObjetScene& AddCleanScene(const std::string& Code)
    {
        TObjetScene& s = *scenario.AddScene(Code, "La for\xEAt");
        s.DecorsFile = "check.dec";
        s.MusicFile = "foret.mid";
        s.AmbianceFile = "vent.wav";
        s.StartX = 30;
        s.StartY = 30;
        s.SetSize(10, 10);
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c)
                s.SetCell(c, r, 0, 1 + (c + r) % 2, true, true);
        auto tree = std::make_unique<TObjetDecors>(&s);
        tree->Code = "Arbre-1";
        tree->DecorsCode = "ARBRE";
        tree->X = 5;
        tree->Y = 5;
        s.DecorsObjects.push_back(std::move(tree));
        TAction* door = s.AddAction();
        s.UpdateAction(door, "PORTE", "Entrer", "Arbre-1", dirUp);
        door->X = 2;
        door->Y = 2;
        door->Width = 2;
        TBruitage* water = s.AddBruitage();
        water->Code = "EAU";
        water->FileName = "eau.wav";
        water->X = 3;
        water->Y = 3;
        return s;
    }

    TObjetScene& Scene() { return *scenario.Scenes[0]; }
    TObjetDecors& Tree() { return *Scene().DecorsObjects[0]; }
    TAction& Door() { return *Scene().Actions[0]; }
    TBruitage& Water() { return *Scene().Bruitages[0]; }

    TScratchDir dir;
    TObjetScenario scenario;
};

class ScenarioCheck : public ::testing::Test, protected TCheckFixture {};

std::string Describe(const std::vector<TFinding>& Findings)
{
    std::string text;
    for (const TFinding& f : Findings)
        text += std::to_string(f.Scene) + " " + FindingCode(f.Kind) + " (" + std::to_string(f.X) + ", " +
                std::to_string(f.Y) + ") " + f.Message + "\n";
    return text;
}

TEST_F(ScenarioCheck, TheCleanScenarioGivesNothingAndIsLeftAsItWas)
{
    auto second = std::make_unique<TObjetDecors>(&Scene());
    second->DecorsCode = "arbre"; // decors codes match in any letter case
    second->X = 9;
    second->Y = 2;
    Scene().DecorsObjects.push_back(std::move(second));
    scenario.Modified = false;
    Scene().Modified = false;

    const std::vector<TFinding> findings = CheckScenario(scenario);
    EXPECT_TRUE(findings.empty()) << Describe(findings);
    EXPECT_FALSE(HasErrors(findings));
    // Nothing linked, sorted, loaded or marked modified.
    EXPECT_EQ(Scene().DecorsObjects[1]->Y, 2);
    EXPECT_EQ(Tree().Decors, nullptr);
    EXPECT_EQ(Scene().DecorsLibrary, nullptr);
    EXPECT_TRUE(Scene().TextureNames.empty());
    EXPECT_FALSE(scenario.IsModified());
    EXPECT_FALSE(RecordFileOpen());
}

struct TPlantedCase {
    const char* Name;
    std::function<void(TCheckFixture&)> Plant;
    const char* Code; // nullptr: nothing is found
    int Scene;
    int X, Y;
    TFindingUnit Unit;
    TFindingSubject Subject;
    int Index;
    const char* InMessage; // code page 1252
};

using S = TCheckFixture;
constexpr TFindingUnit None = TFindingUnit::None, Cell = TFindingUnit::Cell, Step = TFindingUnit::Step;
constexpr TFindingSubject Whole = TFindingSubject::None, Obj = TFindingSubject::DecorsObject,
                          Act = TFindingSubject::Action, Bru = TFindingSubject::Bruitage;

// Plants the case in a fresh clean scenario and checks it finds that one thing.
void CheckPlanted(const TPlantedCase& c)
{
    TCheckFixture t;
    c.Plant(t);
    const std::vector<TFinding> findings = CheckScenario(t.scenario);
    if (!c.Code) {
        EXPECT_TRUE(findings.empty()) << c.Name << "\n" << Describe(findings);
        return;
    }
    ASSERT_EQ(findings.size(), 1u) << c.Name << "\n" << Describe(findings);
    const TFinding& f = findings[0];
    EXPECT_STREQ(FindingCode(f.Kind), c.Code) << c.Name;
    EXPECT_EQ(f.Scene, c.Scene) << c.Name;
    EXPECT_EQ(std::make_tuple(f.X, f.Y, f.Unit), std::make_tuple(c.X, c.Y, c.Unit)) << c.Name;
    EXPECT_EQ(std::make_pair(f.Subject, f.Index), std::make_pair(c.Subject, c.Index)) << c.Name;
    // The subject itself, for a view to select.
    const TObjetScene& scene = *t.scenario.Scenes[size_t(std::max(c.Scene, 0))];
    EXPECT_EQ(f.DecorsObject, c.Subject == Obj ? scene.GetDecorsObject(c.Index) : nullptr) << c.Name;
    EXPECT_EQ(f.Action, c.Subject == Act ? scene.GetAction(c.Index) : nullptr) << c.Name;
    EXPECT_EQ(f.Bruitage, c.Subject == Bru ? scene.GetBruitage(c.Index) : nullptr) << c.Name;
    EXPECT_NE(f.Message.find(c.InMessage), std::string::npos) << c.Name << ": " << f.Message;
    EXPECT_EQ(HasErrors(findings), FindingSeverity(f.Kind) == TFindingSeverity::Error) << c.Name;
}


const std::vector<TPlantedCase>& PlantedCases()
{
    static const std::vector<TPlantedCase> cases = {
        // The library and the files the scenario names.
        {"library missing", [](S& t) { t.Scene().DecorsFile = "absente.dec"; }, "missing-library", 0, 0, 0, None,
         Whole, -1, "\xAB absente.dec \xBB est introuvable"},
        {"no library named", [](S& t) { t.Scene().DecorsFile = ""; }, "missing-library", 0, 0, 0, None, Whole, -1,
         "aucune biblioth\xE8que"},
        {"library is a folder", [](S& t) { t.Scene().DecorsFile = "dossier.wav"; }, "missing-library", 0, 0, 0,
         None, Whole, -1, "illisible"},
        {"library cut short", [](S& t) { t.Scene().DecorsFile = "coupee.dec"; }, "malformed-library", 0, 0, 0, None,
         Whole, -1, "coup\xE9" "e"},
        // Looked up by its file name alone, which is found beside the scenario.
        {"library named with a folder", [](S& t) { t.Scene().DecorsFile = "C:\\JEU\\check.dec"; },
         "library-with-folder", 0, 0, 0, None, Whole, -1, "seul \xAB check.dec \xBB"},
        {"library of bytes that form no record", [](S& t) { t.Scene().DecorsFile = "texte.dec"; },
         "malformed-library", 0, 0, 0, None, Whole, -1, "ab\xEEm\xE9" "e"},
        {"sprite refused", [](S& t) { t.Scene().DecorsFile = "sprite.dec"; }, "sprite-error", 0, 0, 0, None, Whole, -1,
         "sprite n\xB0 1"},
        // Its cells then name a texture that did not load: told once, not per cell.
        {"texture refused", [](S& t) { t.Scene().DecorsFile = "texture.dec"; }, "texture-error", 0, 0, 0, None,
         Whole, -1, "texture n\xB0 0"},
        {"atom without sprite", [](S& t) { t.Scene().DecorsFile = "atom.dec"; }, "missing-sprite", 0, 0, 0, None,
         Whole, -1, "\xAB BRANCHE \xBB"},
        {"main music missing", [](S& t) { t.scenario.MainMusic = "absente.mid"; }, "missing-music", -1, 0, 0, None,
         Whole, -1, "La musique principale \xAB absente.mid \xBB est introuvable"},
        {"no main music", [](S& t) { t.scenario.MainMusic = ""; }, nullptr, 0, 0, 0, None, Whole, -1, ""},
        {"scene music missing", [](S& t) { t.Scene().MusicFile = "absente.mid"; }, "missing-music", 0, 0, 0, None,
         Whole, -1, "absente.mid"},
        {"ambiance missing", [](S& t) { t.Scene().AmbianceFile = "absent.wav"; }, "missing-ambiance", 0, 0, 0, None,
         Whole, -1, "absent.wav"},
        {"sound file missing", [](S& t) { t.Water().FileName = "absent.wav"; }, "missing-sound-file", 0, 3, 3, Step,
         Bru, 0, "introuvable"},
        {"sound file is a folder", [](S& t) { t.Water().FileName = "dossier.wav"; }, "missing-sound-file", 0, 3, 3,
         Step, Bru, 0, "illisible"},
        {"sound names no file", [](S& t) { t.Water().FileName = ""; }, "missing-sound-file", 0, 3, 3, Step, Bru, 0,
         "aucun fichier"},
        {"files found by an absolute path", [](S& t) { t.Water().FileName = t.dir.File("eau.wav"); }, nullptr, 0, 0,
         0, None, Whole, -1, ""},

        // Scenes.
        {"scene code used twice",
         [](S& t) {
             t.AddCleanScene("foret");
         },
         "duplicate-scene-code", 1, 0, 0, None, Whole, -1, "de la sc\xE8ne 0"},
        {"scene without a grid",
         [](S& t) {
             t.Scene().Width = t.Scene().Height = 0;
             t.Scene().Cells.clear();
             t.Scene().DecorsObjects.clear();
             t.Scene().Actions.clear();
             t.Scene().Bruitages.clear();
         },
         "empty-scene", 0, 0, 0, None, Whole, -1, "pas de terrain"},
        {"start beyond the last column", [](S& t) { t.Scene().StartX = 60; }, "start-outside", 0, 60, 30, Step,
         Whole, -1, "60 x 60 pas"},
        {"start on the last step", [](S& t) { t.Scene().StartX = t.Scene().StartY = 59; }, nullptr, 0, 0, 0, None,
         Whole, -1, ""},

        // Cells.
        {"cell names a texture the library lacks", [](S& t) { t.Scene().SetCell(3, 4, 5, 1, true, true); },
         "unknown-texture", 0, 3, 4, Cell, Whole, -1, "la biblioth\xE8que n'en a qu'une"},
        {"cell names a frame beyond the texture's", [](S& t) { t.Scene().SetCell(2, 7, 0, 3, false, true); },
         "unknown-tile", 0, 2, 7, Cell, Whole, -1, "image 3"},
        {"empty cell with a texture index", [](S& t) { t.Scene().SetCell(2, 7, 9, 0, true, true); }, nullptr, 0, 0, 0,
         None, Whole, -1, ""},

        // Decors objects.
        {"object whose decors is gone", [](S& t) { t.Tree().DecorsCode = "CHENE"; }, "isolated-object", 0, 5, 5, Step,
         Obj, 0, "montre le d\xE9" "cor \xAB CHENE \xBB, absent de la biblioth\xE8que \xAB check.dec \xBB"},
        {"object beyond the last row", [](S& t) { t.Tree().Y = 60; }, "object-outside", 0, 5, 60, Step, Obj, 0,
         "hors de la sc\xE8ne"},
        {"object without a code beyond the last row",
         [](S& t) {
             TObjetDecors& copy = *t.Scene().DecorsObjects.emplace_back(std::make_unique<TObjetDecors>(t.Tree()));
             copy.Code.clear();
             copy.Y = 60;
         },
         "object-outside", 0, 5, 60, Step, Obj, 1, "L'objet du d\xE9" "cor \xAB ARBRE \xBB est hors de la sc\xE8ne"},
        {"object on the last step", [](S& t) { t.Tree().X = t.Tree().Y = 59; }, nullptr, 0, 0, 0, None, Whole, -1, ""},
        {"object on step (0, 0)", [](S& t) { t.Tree().X = t.Tree().Y = 0; }, "object-at-origin", 0, 0, 0, Step, Obj, 0,
         "jamais dessin\xE9"},
        {"object code used twice",
         [](S& t) {
             TObjetDecors& copy = *t.Scene().DecorsObjects.emplace_back(std::make_unique<TObjetDecors>(t.Tree()));
             copy.Code = "ARBRE-1";
             copy.X = 8;
         },
         "duplicate-object-code", 0, 8, 5, Step, Obj, 1, "au pas (5, 5)"},

        // Actions.
        {"action of zero width", [](S& t) { t.Door().Width = 0; }, "zero-size-action", 0, 2, 2, Step, Act, 0,
         "taille nulle (0 x 1"},
        {"action below the scene", [](S& t) { t.Door().Y = 60; }, "action-outside", 0, 2, 60, Step, Act, 0,
         "\xAB PORTE \xBB est hors"},
        {"action past the right edge", [](S& t) { t.Door().X = 59; }, "action-partly-outside", 0, 59, 2, Step, Act, 0,
         "d\xE9" "borde"},
        {"action ending on the last step", [](S& t) { t.Door().X = 58; }, nullptr, 0, 0, 0, None, Whole, -1, ""},
        {"action names no object of the scene", [](S& t) { t.Door().ObjectCode = "Arbre-2"; },
         "unknown-action-object", 0, 2, 2, Step, Act, 0, "\xAB Arbre-2 \xBB"},
        {"action object code in another case", [](S& t) { t.Door().ObjectCode = "ARBRE-1"; }, nullptr, 0, 0, 0, None,
         Whole, -1, ""},
        {"action code used twice",
         [](S& t) {
             t.Scene().Actions.emplace_back(std::make_unique<TAction>(t.Door()))->Y = 9;
         },
         "duplicate-action-code", 0, 2, 9, Step, Act, 1, "au pas (2, 2)"},

        // Sound effects.
        {"sound of zero radius", [](S& t) { t.Water().Radius = 0; }, "zero-radius-sound", 0, 3, 3, Step, Bru, 0,
         "rayon nul"},
        {"sound beyond the last column", [](S& t) { t.Water().X = 60; }, "sound-outside", 0, 60, 3, Step, Bru, 0,
         "\xAB EAU \xBB est hors"},
        {"sound code used twice",
         [](S& t) {
             TBruitage& copy = *t.Scene().Bruitages.emplace_back(std::make_unique<TBruitage>(t.Water()));
             copy.Code = "eau";
             copy.X = 4;
         },
         "duplicate-sound-code", 0, 4, 3, Step, Bru, 1, "du bruitage au pas (3, 3)"},
    };
    return cases;
}

TEST(ScenarioCheckTable, EachPlantedMistakeGivesItsFinding)
{
    for (const TPlantedCase& c : PlantedCases())
        CheckPlanted(c);
}

TEST_F(ScenarioCheck, SeveritiesAsADesignerExpects)
{
    const std::vector<std::pair<const char*, TFindingSeverity>> expected = {
        {"isolated-object", TFindingSeverity::Error},       {"missing-library", TFindingSeverity::Error},
        {"duplicate-scene-code", TFindingSeverity::Error},  {"unknown-action-object", TFindingSeverity::Error},
        {"duplicate-sound-code", TFindingSeverity::Warning}, {"object-at-origin", TFindingSeverity::Warning},
        {"action-partly-outside", TFindingSeverity::Warning},
    };
    std::map<std::string, TFindingSeverity> bySeverity;
    for (TFindingKind k : FindingKinds())
        EXPECT_TRUE(bySeverity.emplace(FindingCode(k), FindingSeverity(k)).second) << FindingCode(k) << " twice";
    for (const auto& [code, severity] : expected)
        EXPECT_EQ(bySeverity.at(code), severity) << code;
    for (const auto& [code, severity] : bySeverity)
        for (char c : code)
            EXPECT_TRUE((c >= 'a' && c <= 'z') || c == '-') << code;
}

// Findings come by scene (the scenario's own first), then kind, then row and
// column, whatever order the lists hold.
TEST_F(ScenarioCheck, FindingsComeInAStableOrder)
{
    TObjetScene& second = AddCleanScene("PLAGE");
    second.DecorsFile = "absente.dec";
    second.Bruitages[0]->Radius = 0;
    scenario.MainMusic = "absente.mid";
    Scene().SetCell(7, 1, 9, 1, true, true);
    Scene().SetCell(2, 3, 9, 1, true, true);
    Scene().SetCell(5, 1, 9, 1, true, true);
    Tree().DecorsCode = "CHENE";
    Door().ObjectCode = "Arbre-9";
    Water().FileName = "";
    auto far = std::make_unique<TObjetDecors>(&Scene());
    far->DecorsCode = "ARBRE";
    far->X = 70;
    far->Y = 1;
    Scene().DecorsObjects.insert(Scene().DecorsObjects.begin(), std::move(far));

    const std::vector<TFinding> findings = CheckScenario(scenario);
    std::vector<std::tuple<int, std::string, int, int>> got;
    for (const TFinding& f : findings)
        got.emplace_back(f.Scene, FindingCode(f.Kind), f.X, f.Y);
    const std::vector<std::tuple<int, std::string, int, int>> expected = {
        {-1, "missing-music", 0, 0},
        {0, "unknown-texture", 5, 1},
        {0, "unknown-texture", 7, 1},
        {0, "unknown-texture", 2, 3},
        {0, "isolated-object", 5, 5},
        {0, "object-outside", 70, 1},
        {0, "unknown-action-object", 2, 2},
        {0, "missing-sound-file", 3, 3},
        {1, "missing-library", 0, 0},
        {1, "zero-radius-sound", 3, 3},
    };
    EXPECT_EQ(got, expected) << Describe(findings);
    EXPECT_EQ(findings[4].Index, 1); // the tree, now second in its list
    EXPECT_TRUE(HasErrors(findings));
    EXPECT_EQ(Describe(CheckScenario(scenario)), Describe(findings));
}

// A library named by several scenes, through different paths, is read once:
// its own faults are told once, at the first scene naming it, while each
// scene's objects are checked against it.
TEST_F(ScenarioCheck, ALibrarySharedByScenesIsReadOnce)
{
    Scene().DecorsFile = "sprite.dec";
    TObjetScene& second = AddCleanScene("PLAGE");
    second.DecorsFile = "./sprite.dec";
    second.DecorsObjects[0]->DecorsCode = "CHENE";
    TObjetScene& third = AddCleanScene("PORT");
    third.DecorsFile = dir.File("sprite.dec");

    const std::vector<TFinding> findings = CheckScenario(scenario);
    std::vector<std::pair<int, std::string>> got;
    for (const TFinding& f : findings)
        got.emplace_back(f.Scene, FindingCode(f.Kind));
    // The names with a folder part are told too: they reach the file by its
    // name alone.
    EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{0, "sprite-error"},
                                                             {1, "library-with-folder"},
                                                             {1, "isolated-object"},
                                                             {2, "library-with-folder"}}))
        << Describe(findings);
}

// A folder part leads nowhere: a library there is neither read nor told
// apart from a missing one.
TEST_F(ScenarioCheck, ALibraryNamedByAPathElsewhereIsMissing)
{
    TScratchDir elsewhere;
    ASSERT_TRUE(WriteDecorsFile(elsewhere.File("autre.dec"), CheckLibrary()));
    std::filesystem::create_directory(elsewhere.File("dossier.dec"));
    for (const std::string& name :
         {elsewhere.File("autre.dec"), elsewhere.File("dossier.dec"), "../../" + elsewhere.File("autre.dec")}) {
        SCOPED_TRACE(name);
        Scene().DecorsFile = name;
        std::vector<std::string> read;
        const std::vector<TFinding> findings = CheckScenario(scenario, &read);
        std::vector<std::string> codes;
        for (const TFinding& f : findings)
            if (f.Kind == TFindingKind::MissingLibrary || f.Kind == TFindingKind::LibraryWithFolder) {
                codes.push_back(FindingCode(f.Kind));
                EXPECT_EQ(f.Message.find("illisible"), std::string::npos) << f.Message;
            }
        EXPECT_EQ(codes, (std::vector<std::string>{"missing-library", "library-with-folder"})) << Describe(findings);
        for (const std::string& file : read)
            EXPECT_EQ(file.find(elsewhere.Path().string()), std::string::npos) << file;
    }
}

// The lookup of the game: the current folder before the scenario's folder.
TEST_F(ScenarioCheck, FilesAreLookedUpInTheCurrentFolderFirst)
{
    TScratchDir current;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(current.Path());
    ASSERT_TRUE(WriteDecorsFile(current.File("check.dec"), CheckLibrary("atom")));
    WriteFileBytes(current.File("ici.wav"), {'R', 'I', 'F', 'F'});
    Water().FileName = "ici.wav";
    const std::vector<TFinding> findings = CheckScenario(scenario);
    std::filesystem::current_path(before);
    ASSERT_EQ(findings.size(), 1u) << Describe(findings);
    EXPECT_STREQ(FindingCode(findings[0].Kind), "missing-sprite");
}

#ifdef RPG_SAMPLE_DIR
TEST(SampleCheck, TheBundledSampleHasNoFinding)
{
    TObjetScenario sample;
    ASSERT_TRUE(sample.LoadFromFile(std::string(RPG_SAMPLE_DIR) + "/sample.sco"));
    const std::vector<TFinding> findings = CheckScenario(sample);
    EXPECT_TRUE(findings.empty()) << Describe(findings);
}
#endif

} // namespace
