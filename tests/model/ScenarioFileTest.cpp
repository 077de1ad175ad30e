#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>

#include "AssetFixtures.h"
#include "DecorsFileWriter.h"
#include "TestFiles.h"
#include "UnitDivers.h"
#include "UnitScene.h"

namespace {

// The records of a file as "[SECTION]" and "FIELD" names, in order.
std::vector<std::string> RecordNames(const std::vector<uint8_t>& bytes)
{
    std::vector<std::string> names;
    size_t p = 0;
    while (p < bytes.size()) {
        if (bytes[p] == 0) {
            const size_t n = bytes[p + 1];
            std::string name(1, '[');
            name.append(bytes.begin() + long(p) + 2, bytes.begin() + long(p + 2 + n));
            names.push_back(name + "]");
            p += 2 + n;
        } else {
            const uint32_t s = bytes[p + 1] | bytes[p + 2] << 8 | bytes[p + 3] << 16 | uint32_t(bytes[p + 4]) << 24;
            const size_t n = bytes[p + 5];
            names.push_back(std::string(bytes.begin() + long(p) + 6, bytes.begin() + long(p + 6 + n)));
            p += 5 + s;
        }
    }
    return names;
}

void ExpectSameScenario(const TObjetScenario& a, const TObjetScenario& b)
{
    EXPECT_EQ(a.Title, b.Title);
    EXPECT_EQ(a.MainMusic, b.MainMusic);
    ASSERT_EQ(a.SceneCount(), b.SceneCount());
    for (int i = 0; i < a.SceneCount(); ++i) {
        const TObjetScene& s = *a.GetScene(i);
        const TObjetScene& t = *b.GetScene(i);
        EXPECT_EQ(s.Code, t.Code);
        EXPECT_EQ(s.Caption, t.Caption);
        EXPECT_EQ(s.DecorsFile, t.DecorsFile);
        EXPECT_EQ(s.MusicFile, t.MusicFile);
        EXPECT_EQ(s.AmbianceFile, t.AmbianceFile);
        EXPECT_EQ(s.StartX, t.StartX);
        EXPECT_EQ(s.StartY, t.StartY);
        EXPECT_EQ(s.StartDirection, t.StartDirection);
        EXPECT_EQ(s.ActiveAtStart, t.ActiveAtStart);
        EXPECT_EQ(s.Width, t.Width);
        EXPECT_EQ(s.Height, t.Height);
        EXPECT_EQ(s.Cells, t.Cells);
        ASSERT_EQ(s.DecorsObjectCount(), t.DecorsObjectCount());
        for (int j = 0; j < s.DecorsObjectCount(); ++j) {
            const TObjetDecors &o = *s.GetDecorsObject(j), &p = *t.GetDecorsObject(j);
            EXPECT_EQ(std::tie(o.Code, o.Group, o.DecorsCode, o.X, o.Y, o.Reversed),
                      std::tie(p.Code, p.Group, p.DecorsCode, p.X, p.Y, p.Reversed));
        }
        ASSERT_EQ(s.ActionCount(), t.ActionCount());
        for (int j = 0; j < s.ActionCount(); ++j) {
            const TAction &o = *s.GetAction(j), &p = *t.GetAction(j);
            EXPECT_EQ(std::tie(o.Code, o.Caption, o.X, o.Y, o.Width, o.Height, o.Directions, o.ObjectCode),
                      std::tie(p.Code, p.Caption, p.X, p.Y, p.Width, p.Height, p.Directions, p.ObjectCode));
        }
        ASSERT_EQ(s.BruitageCount(), t.BruitageCount());
        for (int j = 0; j < s.BruitageCount(); ++j) {
            const TBruitage &o = *s.GetBruitage(j), &p = *t.GetBruitage(j);
            EXPECT_EQ(std::tie(o.Code, o.FileName, o.Group, o.X, o.Y, o.Radius, o.Thickness, o.Automatic,
                               o.Repeating, o.WaitMin, o.WaitAmplitude),
                      std::tie(p.Code, p.FileName, p.Group, p.X, p.Y, p.Radius, p.Thickness, p.Automatic,
                               p.Repeating, p.WaitMin, p.WaitAmplitude));
        }
    }
}

std::string RandomText(std::mt19937& rng, size_t maxLength)
{
    std::string s(rng() % (maxLength + 1), ' ');
    for (char& c : s)
        c = char(rng() % 255 + 1); // any code page 1252 byte
    return s;
}

void FillRandomScenario(TObjetScenario& scenario, std::mt19937& rng)
{
    scenario.Title = RandomText(rng, 40);
    scenario.MainMusic = RandomText(rng, 20);
    const int scenes = int(rng() % 4);
    for (int i = 0; i < scenes; ++i) {
        TObjetScene* s = scenario.AddScene(RandomText(rng, 8), RandomText(rng, 30));
        s->DecorsFile = RandomText(rng, 12);
        s->MusicFile = RandomText(rng, 12);
        s->AmbianceFile = RandomText(rng, 12);
        s->StartX = uint16_t(rng());
        s->StartY = uint16_t(rng());
        s->StartDirection = uint16_t(rng());
        s->ActiveAtStart = rng() % 2;
        s->SetSize(uint16_t(2 + rng() % 30), uint16_t(2 + rng() % 30));
        for (uint16_t& cell : s->Cells)
            cell = uint16_t(rng());
        for (int n = int(rng() % 6); n > 0; --n) {
            auto o = std::make_unique<TObjetDecors>(s);
            o->Code = RandomText(rng, 10);
            o->Group = RandomText(rng, 10);
            o->DecorsCode = RandomText(rng, 10);
            o->X = uint16_t(rng());
            o->Y = uint16_t(rng());
            o->Reversed = rng() % 2;
            s->DecorsObjects.push_back(std::move(o));
        }
        for (int n = int(rng() % 4); n > 0; --n) {
            TAction* a = s->AddAction();
            s->UpdateAction(a, RandomText(rng, 6), RandomText(rng, 20), RandomText(rng, 6), uint8_t(rng()));
            a->X = uint16_t(rng());
            a->Y = uint16_t(rng());
            a->Width = uint16_t(rng());
            a->Height = uint16_t(rng());
        }
        for (int n = int(rng() % 4); n > 0; --n) {
            TBruitage* b = s->AddBruitage();
            b->Code = RandomText(rng, 6);
            b->FileName = RandomText(rng, 12);
            b->Group = RandomText(rng, 6);
            b->X = uint16_t(rng());
            b->Y = uint16_t(rng());
            b->Radius = uint8_t(rng());
            b->Thickness = uint8_t(rng());
            b->Automatic = rng() % 2;
            b->Repeating = rng() % 2;
            b->WaitMin = uint16_t(rng());
            b->WaitAmplitude = uint16_t(rng());
        }
    }
}

class ScenarioFile : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_FALSE(RecordFileOpen()); }
    TScratchDir dir;
};

TEST_F(ScenarioFile, AnEmptyScenarioIsTheFiveLeadingFields)
{
    TObjetScenario scenario;
    scenario.Title = "Titre";
    scenario.MainMusic = "theme.mid";
    scenario.Modified = true;
    const std::string file = dir.File("empty.sco");
    ASSERT_TRUE(scenario.SaveToFile(file));
    EXPECT_FALSE(scenario.IsModified());
    EXPECT_EQ(RecordNames(ReadFileBytes(file)), (std::vector<std::string>{"VERS", "TYPE", "LIB", "FM", "NBR"}));

    TObjetScenario loaded;
    ASSERT_TRUE(loaded.LoadFromFile(file));
    EXPECT_EQ(loaded.Title, "Titre");
    EXPECT_EQ(loaded.MainMusic, "theme.mid");
    EXPECT_EQ(loaded.SceneCount(), 0);
}

TEST_F(ScenarioFile, CountsStandInTheSectionThatIsCurrentWhenTheyAreWritten)
{
    TObjetScenario scenario;
    scenario.AddScene("BARE", "")->SetSize(3, 2);
    TObjetScene* scene = scenario.AddScene("FULL", "");
    scene->SetSize(3, 2);
    scene->SetCell(2, 1, 5, 9, true, true);
    for (int i = 0; i < 2; ++i)
        scene->DecorsObjects.push_back(std::make_unique<TObjetDecors>(scene));
    scene->AddAction();
    const std::string file = dir.File("counts.sco");
    scenario.SaveToFile(file);
    const std::vector<uint8_t> bytes = ReadFileBytes(file);
    const std::vector<std::string> scenePart = {"[SCE]", "CODE", "LIB", "PDX", "PDY", "DD", "AD", "FILD", "FILM",
                                                "FILA", "TERL", "TERH", "SURFACE", "NBRDEC"};
    std::vector<std::string> expected = {"VERS", "TYPE", "LIB", "FM", "NBR"};
    expected.insert(expected.end(), scenePart.begin(), scenePart.end());
    expected.insert(expected.end(), {"NBRACT", "NBRBRUIT"});
    expected.insert(expected.end(), scenePart.begin(), scenePart.end());
    for (int i = 0; i < 2; ++i)
        expected.insert(expected.end(), {"[DEC]", "C", "GR", "CD", "X", "Y", "RV"});
    expected.push_back("NBRACT");
    expected.insert(expected.end(), {"[ACT]", "LIB", "CD", "X", "Y", "L", "H", "D", "OB", "NBRBRUIT"});
    EXPECT_EQ(RecordNames(bytes), expected);

    TObjetScenario loaded;
    ASSERT_TRUE(loaded.LoadFromFile(file));
    ASSERT_EQ(loaded.SceneCount(), 2);
    const TObjetScene* back = loaded.GetScene(1);
    EXPECT_EQ(back->DecorsObjectCount(), 2);
    EXPECT_EQ(back->ActionCount(), 1);
    EXPECT_EQ(back->BruitageCount(), 0);
    EXPECT_TRUE(back->TextureNames.empty());
    EXPECT_EQ(back->CellWord(2, 1), 0xC509);
    EXPECT_FALSE(loaded.IsModified());
}

TEST_F(ScenarioFile, TheSurfaceBlockIsRowMajorLittleEndian)
{
    TObjetScenario scenario;
    TObjetScene* scene = scenario.AddScene("S", "");
    scene->SetSize(3, 2);
    scene->SetCell(2, 1, 1, 0x22, false, true);
    scene->SetCell(0, 0, 0, 1, true, true);
    const std::string file = dir.File("surface.sco");
    scenario.SaveToFile(file);
    ASSERT_TRUE(OpenRecordFile(file));
    std::string name;
    ReadSection(name);
    uint8_t block[16] = {};
    int32_t size = 0;
    ASSERT_TRUE(ReadBlock("SURFACE", block, sizeof block, size));
    CloseRecordFile();
    EXPECT_EQ(size, 12);
    EXPECT_EQ(block[0], 0x01);
    EXPECT_EQ(block[1], 0xC0);
    EXPECT_EQ(block[10], 0x22);
    EXPECT_EQ(block[11], 0x41);
}

TEST_F(ScenarioFile, ReadingMatchesNamesInAnyCaseButTheTypeExactly)
{
    const std::string file = dir.File("case.sco");
    ASSERT_TRUE(CreateRecordFile(file));
    WriteString("type", "SCENARIO");
    WriteString("lib", "t");
    WriteWord("nbr", 1);
    WriteSection("sce");
    WriteWord("terl", 2);
    WriteWord("terh", 2);
    const uint8_t cells[8] = {1, 0xC0, 2, 0xC0, 3, 0xC0, 4, 0xC0};
    WriteBlock("surface", cells, 8);
    CloseRecordFile();
    TObjetScenario scenario;
    ASSERT_TRUE(scenario.LoadFromFile(file));
    EXPECT_EQ(scenario.Title, "t");
    EXPECT_EQ(scenario.GetScene(0)->CellWord(1, 1), 0xC004);

    for (const char* type : {"scenario", "SCENARIO ", ""}) {
        ASSERT_TRUE(CreateRecordFile(file));
        WriteString("TYPE", type);
        WriteString("LIB", "other");
        CloseRecordFile();
        TObjetScenario refused;
        refused.Title = "kept";
        EXPECT_FALSE(refused.LoadFromFile(file)) << type;
        EXPECT_EQ(refused.Title, "kept");
    }
    TObjetScenario missing;
    EXPECT_FALSE(missing.LoadFromFile(dir.File("missing.sco")));
}

// Objects are read field by field whatever the order, the letter case or the
// company of their fields: the first field of a name counts, a missing one
// keeps its default, one of another name is passed over.
TEST_F(ScenarioFile, ObjectFieldsAreFoundInAnyOrderAndCase)
{
    const std::string file = dir.File("order.sco");
    ASSERT_TRUE(CreateRecordFile(file));
    WriteString("TYPE", "SCENARIO");
    WriteWord("NBR", 1);
    WriteSection("SCE");
    WriteWord("NBRDEC", 2);
    WriteSection("DEC");
    WriteBoolean("rv", true);
    WriteWord("Y", 7);
    WriteString("EXTRA", "?");
    WriteWord("x", 6);
    WriteString("cd", "ARBRE");
    WriteString("C", "first");
    WriteString("C", "second");
    WriteSection("DEC");
    WriteString("GR", "Foret");
    WriteByte("X", 0x34);
    WriteWord("NBRACT", 1);
    WriteSection("ACT");
    WriteString("ob", "PORTE");
    WriteByte("D", 0x81);
    WriteWord("H", 3);
    WriteString("LIB", "Porte de la maison");
    WriteWord("NBRBRUIT", 1);
    WriteSection("BRU");
    WriteWord("aa", 9);
    WriteBoolean("A", false);
    WriteString("FILE", "oiseau.wav");
    WriteByte("ry", 40);
    CloseRecordFile();

    TObjetScenario scenario;
    ASSERT_TRUE(scenario.LoadFromFile(file));
    const TObjetScene& scene = *scenario.GetScene(0);
    ASSERT_EQ(scene.DecorsObjectCount(), 2);
    const TObjetDecors &a = *scene.GetDecorsObject(0), &b = *scene.GetDecorsObject(1);
    EXPECT_EQ(std::tie(a.Code, a.Group, a.DecorsCode, a.X, a.Y, a.Reversed),
              std::make_tuple("first", "", "ARBRE", 6, 7, true));
    EXPECT_EQ(std::tie(b.Code, b.Group, b.DecorsCode, b.X, b.Y, b.Reversed),
              std::make_tuple("", "Foret", "", 0x34, 0, false));
    ASSERT_EQ(scene.ActionCount(), 1);
    const TAction& action = *scene.GetAction(0);
    EXPECT_EQ(std::tie(action.Code, action.Caption, action.X, action.Width, action.Height, action.Directions,
                       action.ObjectCode),
              std::make_tuple("?", "Porte de la maison", 0, 1, 3, 0x81, "PORTE"));
    ASSERT_EQ(scene.BruitageCount(), 1);
    const TBruitage& sound = *scene.GetBruitage(0);
    EXPECT_EQ(std::tie(sound.Code, sound.FileName, sound.Radius, sound.Thickness, sound.Automatic, sound.Repeating,
                       sound.WaitMin, sound.WaitAmplitude),
              std::make_tuple("", "oiseau.wav", 40, 5, false, true, 0, 9));
}

TEST_F(ScenarioFile, AGridOfAnotherSizeThanItsBlockIsNeverWrittenPastItsEnd)
{
    struct Case {
        const char* what;
        int width, height, blockBytes;
        size_t expectedCells;
        uint16_t lastCell;
    };
    const std::vector<Case> cases = {
        {"block longer than the grid", 2, 2, 40, 4, 0x0104},
        {"block shorter than the grid", 3, 3, 6, 9, 0},
        {"odd block length", 2, 2, 7, 4, 0},
        {"width below 2", 1, 5, 40, 0, 0},
        {"missing height", 4, -1, 40, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.File("grid.sco");
        std::vector<uint8_t> block(size_t(c.blockBytes));
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = uint8_t(i % 2 ? 1 : i / 2 + 1);
        ASSERT_TRUE(CreateRecordFile(file));
        WriteString("TYPE", "SCENARIO");
        WriteWord("NBR", 1);
        WriteSection("SCE");
        WriteWord("TERL", uint16_t(c.width));
        if (c.height >= 0)
            WriteWord("TERH", uint16_t(c.height));
        WriteBlock("SURFACE", block.data(), int32_t(block.size()));
        CloseRecordFile();
        TObjetScenario scenario;
        ASSERT_TRUE(scenario.LoadFromFile(file));
        const TObjetScene* scene = scenario.GetScene(0);
        EXPECT_EQ(scene->Cells.size(), c.expectedCells);
        if (!scene->Cells.empty()) {
            EXPECT_EQ(scene->Cells.front(), 0x0101);
            EXPECT_EQ(scene->Cells.back(), c.lastCell);
        }
    }
}

TEST_F(ScenarioFile, RandomScenariosSurviveASaveAndLoadExactly)
{
    std::mt19937 rng(20261222);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        TObjetScenario scenario;
        FillRandomScenario(scenario, rng);
        const std::string file = dir.File("random.sco");
        ASSERT_TRUE(scenario.SaveToFile(file));
        EXPECT_FALSE(scenario.IsModified());
        TObjetScenario loaded;
        ASSERT_TRUE(loaded.LoadFromFile(file));
        ExpectSameScenario(scenario, loaded);
        // Saving what was read gives the same bytes.
        const std::string again = dir.File("again.sco");
        loaded.SaveToFile(again);
        EXPECT_EQ(ReadFileBytes(file), ReadFileBytes(again));
    }
}

TEST_F(ScenarioFile, BytesMadeInMemoryAreTheFileAndLeaveTheScenarioAsItWas)
{
    std::mt19937 rng(4242);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        TObjetScenario scenario;
        FillRandomScenario(scenario, rng);
        scenario.FileName = "elsewhere/kept.sco";
        scenario.Modified = round % 2 == 0;
        if (scenario.SceneCount() > 0)
            scenario.GetScene(0)->Modified = true;
        const std::vector<uint8_t> bytes = scenario.SaveToBytes();
        EXPECT_EQ(scenario.FileName, "elsewhere/kept.sco");
        EXPECT_EQ(scenario.Modified, round % 2 == 0);
        if (scenario.SceneCount() > 0) {
            EXPECT_TRUE(scenario.GetScene(0)->Modified);
        }
        EXPECT_FALSE(RecordFileOpen());

        const std::string file = dir.File("random.sco");
        ASSERT_TRUE(scenario.SaveToFile(file));
        EXPECT_EQ(bytes, ReadFileBytes(file));
        TObjetScenario loaded;
        ASSERT_TRUE(loaded.LoadFromBytes(bytes, "named.sco"));
        EXPECT_EQ(loaded.FileName, "named.sco");
        ExpectSameScenario(scenario, loaded);
    }
    // A record file already open is not disturbed.
    TObjetScenario scenario;
    ASSERT_TRUE(CreateRecordBuffer());
    EXPECT_THROW(scenario.SaveToBytes(), EInOutError);
    AbandonRecordFile();
    // Bytes of another kind or cut short are refused as a file's are.
    EXPECT_FALSE(TObjetScenario().LoadFromBytes({0, 4, 'A', 'B', 'C', 'D'}, "other.dec"));
    std::vector<uint8_t> cut = scenario.SaveToBytes();
    cut.pop_back();
    EXPECT_THROW(TObjetScenario().LoadFromBytes(cut, "cut.sco"), EReadError);
}

TEST_F(ScenarioFile, AFileCutAtAnyOffsetFailsCleanlyAndTheModuleWorksAgain)
{
    std::mt19937 rng(7);
    TObjetScenario scenario;
    TObjetScene* scene = scenario.AddScene("S1", "Scene");
    scene->SetSize(3, 3);
    scene->DecorsObjects.push_back(std::make_unique<TObjetDecors>(scene));
    scene->AddAction();
    scene->AddBruitage();
    scenario.AddScene("S2", "Second")->SetSize(2, 2);
    const std::string file = dir.File("whole.sco");
    scenario.SaveToFile(file);
    const std::vector<uint8_t> whole = ReadFileBytes(file);

    const std::string cut = dir.File("cut.sco");
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        WriteFileBytes(cut, std::vector<uint8_t>(whole.begin(), whole.begin() + long(length)));
        TObjetScenario loaded;
        bool result = true;
        try {
            result = loaded.LoadFromFile(cut);
        } catch (const EReadError&) {
            result = false;
        }
        // A cut between two records of the leading or the last section reads as
        // absent fields with their defaults; any other cut is refused.
        if (result) {
            EXPECT_TRUE(loaded.SceneCount() == 0 || (loaded.SceneCount() == 2 && loaded.GetScene(0)->Width == 3))
                << loaded.SceneCount();
        }
        EXPECT_FALSE(RecordFileOpen());
    }
    TObjetScenario loaded;
    ASSERT_TRUE(loaded.LoadFromFile(file));
    ExpectSameScenario(scenario, loaded);
}

TEST_F(ScenarioFile, AFailedSaveKeepsTheUnsavedChangesReported)
{
    TObjetScenario scenario;
    TObjetScene* scene = scenario.AddScene("S", "");
    scenario.Modified = false;
    scene->Modified = true;
    EXPECT_THROW(scenario.SaveToFile(dir.File("no-folder/x.sco")), EInOutError);
    EXPECT_TRUE(scenario.IsModified());
    EXPECT_FALSE(RecordFileOpen());
    ASSERT_TRUE(scenario.SaveToFile(dir.File("x.sco")));
    EXPECT_FALSE(scenario.IsModified());
}

} // namespace

namespace {

TEST_F(ScenarioFile, GridsLargerThanTheFileCanHoldAreRefused)
{
    // Scenes without cell blocks: one grid of the largest size the editor
    // makes is accepted, a second one or a grid of 65535 x 65535 is not.
    for (int huge : {0, 1}) {
        const std::string file = dir.File("huge.sco");
        ASSERT_TRUE(CreateRecordFile(file));
        WriteString("TYPE", "SCENARIO");
        WriteWord("NBR", 2);
        for (int i = 0; i < 2; ++i) {
            WriteSection("SCE");
            WriteWord("TERL", i == 1 && huge ? 65535 : 200);
            WriteWord("TERH", i == 1 && huge ? 65535 : 200);
        }
        CloseRecordFile();
        TObjetScenario scenario;
        EXPECT_THROW(scenario.LoadFromFile(file), EReadError);
        EXPECT_FALSE(RecordFileOpen());
        EXPECT_EQ(scenario.SceneCount(), 2); // the scenes read so far stay
        EXPECT_EQ(scenario.GetScene(0)->Width, 200);
        EXPECT_EQ(scenario.GetScene(1)->Width, 0);
    }

    // The input the fuzzer found: a grid asked for by a cut scene section.
    TObjetScenario fuzzed;
    try {
        fuzzed.LoadFromFile(TestDataDir() + "/fuzz/scenario-huge-grid.sco");
    } catch (const EReadError&) {
    }
    EXPECT_FALSE(RecordFileOpen());
}

// A scene whose library is not loaded when the scenario is saved (never
// loaded, freed, missing or damaged) writes the texture names its file held,
// so that a save changes only what was edited.
TEST_F(ScenarioFile, ASaveKeepsTheTextureNamesOfAScene)
{
    std::mt19937 rng(4);
    TDecorsLibrarySource lib;
    for (const char* name : {"HERBE", "SABLE", "EAU"}) {
        TTextureSource t = RandomTexture(rng, 4, 3, 1, 5);
        t.Name = name;
        lib.TextureBlocks.push_back(EncodeTextureBlock(t));
    }
    const std::string library = dir.File("lib.dec"), file = dir.File("a.sco");
    ASSERT_TRUE(WriteDecorsFile(library, lib));
    const std::vector<uint8_t> libraryBytes = ReadFileBytes(library);
    {
        TObjetScenario scenario;
        scenario.FileName = file;
        TObjetScene* scene = scenario.AddScene("A", "Une");
        scene->SetSize(3, 2);
        scene->DecorsFile = "lib.dec";
        ASSERT_TRUE(scene->LoadDecorsLibrary());
        scenario.AddScene("B", "Deux")->SetSize(2, 2);
        ASSERT_TRUE(scenario.SaveToFile(file));
    }
    const std::vector<uint8_t> original = ReadFileBytes(file);
    const std::vector<std::string> records = RecordNames(original);
    EXPECT_EQ(std::count(records.begin(), records.end(), "NBRTEX"), 1);

    const std::vector<std::pair<const char*, std::function<void(TObjetScene&)>>> cases = {
        {"never loaded", [](TObjetScene&) {}},
        {"loaded", [](TObjetScene& S) { S.LoadDecorsLibrary(); }},
        {"loaded then freed",
         [](TObjetScene& S) {
             S.LoadDecorsLibrary();
             S.FreeDecorsLibrary();
         }},
        {"missing",
         [&](TObjetScene& S) {
             std::filesystem::remove(library);
             EXPECT_FALSE(S.LoadDecorsLibrary());
         }},
        {"damaged",
         [&](TObjetScene& S) {
             WriteFileBytes(library, {'h', 'e', 'l', 'l', 'o'});
             EXPECT_THROW(S.LoadDecorsLibrary(), EReadError);
         }},
    };
    for (const auto& [name, before] : cases) {
        SCOPED_TRACE(name);
        WriteFileBytes(library, libraryBytes);
        TObjetScenario scenario;
        ASSERT_TRUE(scenario.LoadFromFile(file));
        before(*scenario.GetScene(0));
        ASSERT_TRUE(scenario.SaveToFile(dir.File("again.sco")));
        EXPECT_EQ(ReadFileBytes(dir.File("again.sco")), original);
    }
}

#ifdef RPG_SAMPLE_DIR
// A no-op save of the sample gives the same bytes; with a scene current (its
// library loaded, its objects sorted for it), the other scenes keep their
// texture names.
TEST_F(ScenarioFile, ANoOpSaveOfTheSampleKeepsItsTextureNames)
{
    const std::string sample = std::string(RPG_SAMPLE_DIR) + "/sample.sco";
    TObjetScenario original;
    ASSERT_TRUE(original.LoadFromFile(sample));
    ASSERT_GE(original.SceneCount(), 2);
    ASSERT_FALSE(original.GetScene(1)->TextureNames.empty());
    ASSERT_TRUE(original.SaveToFile(dir.File("again.sco")));
    EXPECT_EQ(ReadFileBytes(dir.File("again.sco")), ReadFileBytes(sample));

    original.FileName = sample; // where its library is looked up
    ASSERT_TRUE(original.GetScene(0)->LoadDecorsLibrary());
    ASSERT_TRUE(original.SaveToFile(dir.File("again.sco")));
    TObjetScenario first, again;
    ASSERT_TRUE(first.LoadFromFile(sample));
    ASSERT_TRUE(again.LoadFromFile(dir.File("again.sco")));
    for (int i = 0; i < first.SceneCount(); ++i)
        EXPECT_EQ(again.GetScene(i)->TextureNames, first.GetScene(i)->TextureNames) << i;
}
#endif

} // namespace
