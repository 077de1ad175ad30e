// Files that make a loader do the most work their size allows, and files
// that are not what they claim to be: the loads take time linear in the
// file's size (twice the file, about twice the time, where quadratic work
// would take four times), and refuse what they cannot read, saying why.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "HostileFiles.h"
#include "TestFiles.h"
#include "UnitDivers.h"
#include "UnitScene.h"

namespace {

TEST(HostileLoad, TextureNamesThatAreNotThereAmongManyFields)
{
    // The largest: 65,535 lookups that all miss among 90,000 fields, in 1 MB.
    TScratchDir dir;
    const std::string file = dir.File("lookups.sco");
    const std::vector<uint8_t> bytes = ManyMissingFieldsScenario();
    EXPECT_LT(bytes.size(), size_t(1) << 20);
    WriteFileBytes(file, bytes);
    TObjetScenario scenario;
    ASSERT_TRUE(scenario.LoadFromFile(file));
    ASSERT_EQ(scenario.SceneCount(), 1);
    const TObjetScene& scene = *scenario.GetScene(0);
    EXPECT_EQ(scene.TextureNames.size(), 65535u);
    EXPECT_TRUE(scene.TextureNames.back().empty());
    EXPECT_EQ(scene.Width, 2);

    const double growth = LoadGrowth([](int Scale) { return ManyMissingFieldsScenario(22500 * Scale, 16384 * Scale); },
                                     [](const std::string& File) {
                                         TObjetScenario loaded;
                                         ASSERT_TRUE(loaded.LoadFromFile(File));
                                     });
    EXPECT_LT(growth, 3.0);
}

// The editor's loads refuse a FIFO, device, socket or folder by name at once,
// the scenario itself and a scene's library beside it.
TEST(HostileLoad, WhatIsNotARegularFileIsRefusedByName)
{
    for (TFileKind kind : AllFileKinds()) {
        SCOPED_TRACE(FileKindName(kind));
        TScratchDir dir;
        MakeFileOfKind(kind, dir.File("special"));
        TObjetScenario scenario;
        for (int load = 0; load < 2; ++load) {
            try {
                if (load == 0) {
                    scenario.LoadFromFile(dir.File("special"));
                } else {
                    scenario.FileName = dir.File("a.sco");
                    TObjetScene* scene = scenario.AddScene("A", "Une");
                    scene->DecorsFile = "special";
                    scene->LoadDecorsLibrary();
                }
                ADD_FAILURE() << "read as a file";
            } catch (const EReadError& e) {
                EXPECT_EQ(e.Kind(), TErrorKind::NotRegularFile);
                EXPECT_EQ(e.FileName(), dir.File("special"));
            }
            EXPECT_FALSE(RecordFileOpen());
        }
    }
}

// A scene tells a damaged library from a missing one, for the status bar.
TEST(HostileLoad, TheSceneTellsWhatItsLibraryLoadFound)
{
    TScratchDir dir;
    WriteFileBytes(dir.File("text.dec"), {'h', 'e', 'l', 'l', 'o'});
    WriteFileBytes(dir.File("empty.dec"), {});
    MakeFileOfKind(TFileKind::Fifo, dir.File("pipe.dec"));
    const std::vector<std::pair<std::string, TLibraryStatus>> cases = {
        {"empty.dec", TLibraryStatus::Loaded},
        {"text.dec", TLibraryStatus::Damaged},
        {"missing.dec", TLibraryStatus::Missing},
        {"", TLibraryStatus::Unnamed},
        {"pipe.dec", TLibraryStatus::Unreadable},
    };
    TObjetScenario scenario;
    scenario.FileName = dir.File("a.sco");
    TObjetScene* scene = scenario.AddScene("A", "Une");
    for (const auto& [name, status] : cases) {
        SCOPED_TRACE(name);
        scene->DecorsFile = name;
        try {
            EXPECT_EQ(scene->LoadDecorsLibrary(), status == TLibraryStatus::Loaded);
            EXPECT_TRUE(status == TLibraryStatus::Loaded || status == TLibraryStatus::Missing ||
                        status == TLibraryStatus::Unnamed);
        } catch (const EReadError& e) {
            EXPECT_TRUE(status == TLibraryStatus::Damaged || status == TLibraryStatus::Unreadable) << e.what();
        }
        EXPECT_EQ(scene->LibraryStatus, status);
        scene->FreeDecorsLibrary();
        EXPECT_EQ(scene->LibraryStatus, TLibraryStatus::NotLoaded);
    }
}

// A library name read from a file leads only to the folders the editor
// searches: its last component is looked up; the stored name is kept.
TEST(HostileLoad, ALibraryIsLookedUpByItsFileNameAlone)
{
    TScratchDir dir;
    std::filesystem::create_directories(dir.Path() / "scn");
    std::filesystem::create_directories(dir.Path() / "x");
    WriteFileBytes(dir.File("x/far.dec"), {});
    WriteFileBytes(dir.File("scn/near.dec"), {});
    const std::vector<std::pair<std::string, bool>> cases = {
        {"near.dec", true},
        {"sub/near.dec", true},
        {"C:\\JEU\\near.dec", true},
        {"../x/far.dec", false},
        {dir.File("x/far.dec"), false},
        {"../x/", false},
    };
    TObjetScenario scenario;
    scenario.FileName = dir.File("scn/a.sco");
    TObjetScene* scene = scenario.AddScene("A", "Une");
    for (const auto& [name, found] : cases) {
        SCOPED_TRACE(name);
        scene->DecorsFile = name;
        EXPECT_EQ(scene->LoadDecorsLibrary(), found);
        EXPECT_EQ(scene->LibraryStatus, found ? TLibraryStatus::Loaded : TLibraryStatus::Missing);
        if (found) {
            EXPECT_EQ(scene->DecorsLibraryPath(), dir.File("scn/near.dec"));
        }
        ASSERT_TRUE(scenario.SaveToFile(dir.File("scn/a.sco")));
        TObjetScenario again;
        ASSERT_TRUE(again.LoadFromFile(dir.File("scn/a.sco")));
        EXPECT_EQ(again.GetScene(0)->DecorsFile, name);
    }
}

TEST(HostileLoad, CutShortFilesAreRefusedByLoadAndDump)
{
    TScratchDir dir;
    const std::string file = dir.File("whole.sco");
    TObjetScenario scenario;
    scenario.AddScene("A", "Une")->SetSize(3, 2);
    scenario.AddScene("B", "Deux")->SetSize(2, 2);
    ASSERT_TRUE(scenario.SaveToFile(file));
    const std::vector<uint8_t> whole = ReadFileBytes(file);

    std::vector<uint8_t> lone = whole, pastEnd = whole;
    lone.push_back(0);
    // The last record is "NBRBRUIT" = 0: its size word now points past the end.
    pastEnd[whole.size() - 20 + 1] += 1;
    for (const auto& [name, bytes] : {std::pair{"lone", lone}, std::pair{"past", pastEnd}}) {
        SCOPED_TRACE(name);
        const std::string cut = dir.File(std::string(name) + ".sco");
        WriteFileBytes(cut, bytes);
        TObjetScenario loaded;
        try {
            loaded.LoadFromFile(cut);
            ADD_FAILURE() << "loaded";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Kind(), TErrorKind::CutShort);
            EXPECT_EQ(e.FileName(), cut);
        }
        EXPECT_FALSE(RecordFileOpen());
        const TToolRun run = RunTool({"dump", cut});
        EXPECT_EQ(run.ExitCode, 4) << run.Err;
        EXPECT_EQ(run.Out, "");
    }
    // Cut exactly between two records, the file cannot be told from a whole one.
    std::vector<uint8_t> between(whole.begin(), whole.end() - 20);
    WriteFileBytes(dir.File("between.sco"), between);
    EXPECT_EQ(RunTool({"dump", dir.File("between.sco")}).ExitCode, 0);
}

TEST(HostileLoad, ResaveThatFailsLeavesNoFileAndSaysWhy)
{
    TScratchDir dir;
    const std::string in = dir.File("in.sco");
    TObjetScenario scenario;
    scenario.AddScene("A", "")->SetSize(2, 2);
    ASSERT_TRUE(scenario.SaveToFile(in));
    // A folder in place of OUT cannot be replaced by a file.
    std::filesystem::create_directory(dir.File("out.sco"));
    TToolRun run = RunTool({"resave", in, dir.File("out.sco")});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Err.find(std::strerror(EISDIR)), std::string::npos) << run.Err;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"in.sco", "out.sco"}));

    run = RunTool({"dump", dir.File("missing.sco")});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err, "rpg-tool: " + dir.File("missing.sco") + ": cannot read: " + std::strerror(ENOENT) + "\n");
}

} // namespace
