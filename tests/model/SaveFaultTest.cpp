// Failures injected at every system call and every allocation of a save, of
// the backup rotation and of a load: the files on disk are always either as
// they were or the good save, no temporary file remains, and the unsaved
// changes stay reported.

#include <gtest/gtest.h>

#include <cerrno>
#include <map>

#include "AssetFixtures.h"
#include "DecorsFileWriter.h"
#include "FaultInjection.h"
#include "TestFiles.h"
#include "UnitDivers.h"
#include "UnitDecors.h"
#include "UnitScene.h"

namespace {

// The folder's files and their bytes.
using TFolder = std::map<std::string, std::vector<uint8_t>>;

TFolder FolderOf(const std::filesystem::path& folder)
{
    TFolder files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        files[e.path().filename().string()] = ReadFileBytes(e.path().string());
    return files;
}

// Each file's size and a hash of its bytes: what the comparisons print.
std::map<std::string, std::string> Digests(const TFolder& files)
{
    std::map<std::string, std::string> digests;
    for (const auto& [name, bytes] : files)
        digests[name] = std::to_string(bytes.size()) + " bytes, hash " +
                        std::to_string(std::hash<std::string_view>()(
                            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    return digests;
}

void SetFolder(const std::filesystem::path& folder, const TFolder& files)
{
    for (const auto& e : std::filesystem::directory_iterator(folder))
        std::filesystem::remove(e.path());
    for (const auto& [name, bytes] : files)
        WriteFileBytes((folder / name).string(), bytes);
}

// Three scenes with a little of everything; the last one's cell block is
// larger than the writer's buffer.
void FillScenario(TObjetScenario& scenario, const std::string& title)
{
    scenario.Title = title;
    for (int s = 0; s < 3; ++s) {
        std::string code("S");
        code += char('0' + s);
        TObjetScene* scene = scenario.AddScene(code, "Scène");
        if (s == 2)
            scene->SetSize(750, 700);
        else
            scene->SetSize(uint16_t(4 + s), 3);
        for (size_t i = 0; i < scene->Cells.size(); ++i)
            scene->Cells[i] = uint16_t(i * 257);
        for (int i = 0; i <= s; ++i) {
            scene->DecorsObjects.push_back(std::make_unique<TObjetDecors>(scene));
            scene->DecorsObjects.back()->DecorsCode = "ARBRE";
        }
        scene->AddAction()->Caption = "Porte";
        scene->AddBruitage()->FileName = "oiseau.wav";
    }
}

std::vector<uint8_t> ScenarioBytes(const std::string& title, const std::filesystem::path& scratch)
{
    TObjetScenario scenario;
    FillScenario(scenario, title);
    const std::string file = (scratch / "made.sco").string();
    scenario.SaveToFile(file);
    std::vector<uint8_t> bytes = ReadFileBytes(file);
    std::filesystem::remove(file);
    return bytes;
}

// Runs Operation with allocation N failing; true when that allocation was
// reached. The operation must then raise a record error of kind OutOfMemory
// (no other exception, no abort), and nothing otherwise.
template <class F>
bool FailsOnlyForWantOfMemory(size_t N, F&& Operation)
{
    bool raised = false;
    TErrorKind kind = TErrorKind::InputOutput;
    FailAllocation(N);
    try {
        Operation();
    } catch (const ERecordError& e) {
        raised = true;
        kind = e.Kind();
    }
    const bool failed = AllocationFailed();
    FailAllocation(0);
    EXPECT_EQ(raised, failed);
    if (raised) {
        EXPECT_EQ(kind, TErrorKind::OutOfMemory);
    }
    return failed;
}

class SaveFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        Old = ScenarioBytes("ancien", Scratch.Path());
        OlderBackup = ScenarioBytes("sauvegarde", Scratch.Path());
        Good = ScenarioBytes("nouveau", Scratch.Path());
        FillScenario(Scenario, "nouveau");
    }
    void TearDown() override { EXPECT_FALSE(RecordFileOpen()); }

    bool Save(TReplaceMode mode)
    {
        return mode == TReplaceMode::KeepBackup ? Scenario.SaveWithBackup(File()) : Scenario.SaveToFile(File());
    }
    const std::string& File() const { return FileName; }

    TScratchDir Dir, Scratch;
    const std::string FileName = Dir.File("a.sco");
    std::vector<uint8_t> Old, OlderBackup, Good;
    TObjetScenario Scenario;
};

TEST_F(SaveFaults, EverySystemCallOfASaveMayFailWithoutLosingTheFile)
{
    struct Case {
        const char* name;
        TReplaceMode mode;
        TFolder before;
        TFolder after; // the good save
    };
    const std::vector<Case> cases = {
        {"replace", TReplaceMode::Overwrite, {{"a.sco", Old}}, {{"a.sco", Good}}},
        {"new file", TReplaceMode::Overwrite, {}, {{"a.sco", Good}}},
        {"backup rotation", TReplaceMode::KeepBackup, {{"a.sco", Old}, {"a.sco.bak", OlderBackup}},
         {{"a.sco", Good}, {"a.sco.bak", Old}}},
        {"first backup", TReplaceMode::KeepBackup, {{"a.sco", Old}}, {{"a.sco", Good}, {"a.sco.bak", Old}}},
        {"backup without its file", TReplaceMode::KeepBackup, {{"a.sco.bak", OlderBackup}}, {{"a.sco", Good}}},
        {"first save", TReplaceMode::KeepBackup, {}, {{"a.sco", Good}}},
    };
    TSystemCallFaults faults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFolder(Dir.Path(), c.before);
        faults.Arm(0, 0);
        ASSERT_TRUE(Save(c.mode));
        ASSERT_EQ(Digests(FolderOf(Dir.Path())), Digests(c.after));
        const std::vector<std::string> calls = faults.Log();
        // The headers, the big cell block written straight through, the rest.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "write"), 3);
        if (c.before.size() == 2) {
            // The rotation starts once the new file is complete and synced.
            const std::vector<std::string> rotation = {"mkstemp", "fchmod", "write",  "write", "write",
                                                       "fsync",   "close",  "mkstemp", "close", "rename",
                                                       "rename",  "rename", "open",   "fsync", "close",
                                                       "unlink"};
            EXPECT_EQ(calls, rotation);
        }

        for (int error : {ENOSPC, EIO}) {
            for (size_t n = 1; n <= calls.size(); ++n) {
                SCOPED_TRACE(std::to_string(n) + ": " + calls[n - 1] + (error == EIO ? " EIO" : " ENOSPC"));
                SetFolder(Dir.Path(), c.before);
                Scenario.GetScene(1)->Modified = true;
                faults.Arm(n, error);
                try {
                    Save(c.mode);
                    ADD_FAILURE() << "the failure went unnoticed";
                } catch (const EInOutError& e) {
                    EXPECT_EQ(e.Kind(), error == ENOSPC ? TErrorKind::DiskFull : TErrorKind::InputOutput);
                    EXPECT_EQ(e.FileName(), File());
                }
                faults.Arm(0, 0);
                EXPECT_TRUE(Scenario.IsModified());
                const TFolder now = FolderOf(Dir.Path());
                // Without a backup to restore, a replaced file cannot come back:
                // a folder that fails to sync after the rename holds the good save.
                const bool synced = c.mode == TReplaceMode::Overwrite && now == c.after &&
                                    std::count(calls.begin(), calls.begin() + long(n), "rename") == 1;
                if (!synced) {
                    EXPECT_EQ(Digests(now), Digests(c.before));
                }
            }
        }
    }
}

TEST_F(SaveFaults, TwoFailedSavesInARowThenAGoodOneKeepOneBackupGeneration)
{
    const TFolder before = {{"a.sco", Old}, {"a.sco.bak", OlderBackup}};
    SetFolder(Dir.Path(), before);
    TSystemCallFaults faults;
    ASSERT_TRUE(Save(TReplaceMode::KeepBackup));
    const std::vector<std::string> calls = faults.Log();
    SetFolder(Dir.Path(), before);
    // First the rename of the file to its backup fails, then the first write.
    const size_t renames = size_t(std::find(calls.begin(), calls.end(), "rename") - calls.begin()) + 2;
    ASSERT_EQ(calls.at(renames - 1), "rename");
    const size_t write = size_t(std::find(calls.begin(), calls.end(), "write") - calls.begin()) + 1;
    for (auto [call, error] : {std::pair{renames, EIO}, std::pair{write, ENOSPC}}) {
        Scenario.Modified = true;
        faults.Arm(call, error);
        EXPECT_THROW(Save(TReplaceMode::KeepBackup), EInOutError);
        EXPECT_EQ(Digests(FolderOf(Dir.Path())), Digests(before));
        EXPECT_TRUE(Scenario.IsModified());
    }
    faults.Arm(0, 0);
    ASSERT_TRUE(Save(TReplaceMode::KeepBackup));
    EXPECT_FALSE(Scenario.IsModified());
    EXPECT_EQ(Digests(FolderOf(Dir.Path())), Digests((TFolder{{"a.sco", Good}, {"a.sco.bak", Old}})));
}

TEST_F(SaveFaults, EveryAllocationOfASaveMayFail)
{
    for (TReplaceMode mode : {TReplaceMode::Overwrite, TReplaceMode::KeepBackup}) {
        SCOPED_TRACE(mode == TReplaceMode::Overwrite ? "replace" : "backup rotation");
        const TFolder before = {{"a.sco", Old}, {"a.sco.bak", OlderBackup}};
        const TFolder after = mode == TReplaceMode::Overwrite ? TFolder{{"a.sco", Good}, {"a.sco.bak", OlderBackup}}
                                                              : TFolder{{"a.sco", Good}, {"a.sco.bak", Old}};
        size_t n = 1;
        for (;; ++n) {
            SCOPED_TRACE(n);
            SetFolder(Dir.Path(), before);
            Scenario.Modified = true;
            bool saved = false;
            const bool failed = FailsOnlyForWantOfMemory(n, [&] { saved = Save(mode); });
            if (!failed) {
                EXPECT_TRUE(saved);
                EXPECT_EQ(Digests(FolderOf(Dir.Path())), Digests(after));
                break;
            }
            EXPECT_FALSE(saved);
            EXPECT_EQ(Digests(FolderOf(Dir.Path())), Digests(before));
            EXPECT_TRUE(Scenario.IsModified());
        }
        EXPECT_GT(n, 10u); // the sweep went through the save
    }
}

TEST_F(SaveFaults, EveryAllocationOfALoadMayFail)
{
    WriteFileBytes(File(), Good);
    size_t n = 1;
    for (;; ++n) {
        SCOPED_TRACE(n);
        TObjetScenario loaded;
        bool result = false;
        const bool failed = FailsOnlyForWantOfMemory(n, [&] { result = loaded.LoadFromFile(File()); });
        EXPECT_FALSE(RecordFileOpen());
        if (!failed) {
            ASSERT_TRUE(result);
            loaded.SaveToFile(Dir.File("again.sco"));
            EXPECT_EQ(ReadFileBytes(Dir.File("again.sco")), Good);
            break;
        }
    }
    EXPECT_GT(n, 10u);
}

// The asset loaders read the library's record stream directly, outside the
// record module's own error handling: whatever they raise, the module must be
// closed again, or the editor could save nothing more.
TEST_F(SaveFaults, EveryAllocationOfALibraryLoadLeavesTheRecordModuleClosed)
{
    std::mt19937 rng(3);
    TDecorsLibrarySource lib;
    lib.Decors.resize(1);
    lib.Decors[0].Code = "ARBRE";
    lib.SpriteBlocks = {EncodeSpriteBlock(RandomSprite(rng, 12, 10, 4, 2, 9))};
    lib.TextureBlocks = {EncodeTextureBlock(RandomTexture(rng, 14, 8, 2, 9))};
    ASSERT_TRUE(WriteDecorsFile(Dir.File("lib.dec"), lib));
    TObjetScene* scene = Scenario.GetScene(0);
    ASSERT_NE(scene, nullptr);
    scene->DecorsFile = Dir.File("lib.dec");
    size_t n = 1;
    for (;; ++n) {
        SCOPED_TRACE(n);
        FailAllocation(n);
        try {
            scene->LoadDecorsLibrary();
        } catch (...) {
        }
        const bool failed = AllocationFailed();
        FailAllocation(0);
        ASSERT_FALSE(RecordFileOpen());
        if (!failed)
            break;
    }
    EXPECT_GT(n, 5u);
    ASSERT_EQ(scene->DecorsLibrary->SpriteCount(), 1);
    EXPECT_TRUE(Save(TReplaceMode::Overwrite));
}

} // namespace
