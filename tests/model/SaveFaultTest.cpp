// Failures injected at every system call and every allocation of a save, of
// the backup rotation and of a load, and saves cut off at every system call
// as the end of the process would: the files on disk always hold the old or
// the new content, a failure puts back what was there with no temporary file
// left, and the unsaved changes stay reported.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <random>

#include "AssetFixtures.h"
#include "DecorsFileWriter.h"
#include "FaultInjection.h"
#include "SceneFixtures.h"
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

// What an operation did with allocation N failing.
struct TAllocationRun {
    bool Reached = false; // allocation N was made (and failed)
    bool Raised = false;  // the operation raised an error, which must be of kind OutOfMemory
};

// Runs Operation with allocation N failing. Any exception other than a
// record error of kind OutOfMemory fails the test, as does one raised when
// nothing failed.
template <class F>
TAllocationRun RunFailingAllocation(size_t N, F&& Operation)
{
    TAllocationRun run;
    TErrorKind kind = TErrorKind::InputOutput;
    FailAllocation(N);
    try {
        Operation();
    } catch (const ERecordError& e) {
        run.Raised = true;
        kind = e.Kind();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "raised " << e.what() << " instead of an error of kind OutOfMemory";
        run.Raised = true;
    }
    run.Reached = AllocationFailed();
    FailAllocation(0);
    if (run.Raised) {
        EXPECT_TRUE(run.Reached);
        EXPECT_EQ(kind, TErrorKind::OutOfMemory);
    }
    return run;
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

// The files a user sees (a crash may leave hidden temporary files besides).
TFolder Visible(const TFolder& Files)
{
    TFolder visible;
    for (const auto& [name, bytes] : Files)
        if (name.empty() || name[0] != '.')
            visible.emplace(name, bytes);
    return visible;
}

// Index in Calls of the first call matching Match after From, or npos.
template <class F>
size_t Find(const std::vector<TSystemCall>& Calls, F&& Match, size_t From = 0)
{
    for (size_t i = From; i < Calls.size(); ++i)
        if (Match(Calls[i]))
            return i;
    return std::string::npos;
}

// The rules of a save as its system calls show them: the new file's data is
// written and synced, and its descriptor closed, before any name the user
// sees changes; the target's name receives only that complete file; the
// folder is synced after the last rename.
void ExpectTheRulesOfASave(const std::vector<TSystemCall>& Calls, const std::string& Target)
{
    const size_t made = Find(Calls, [&](const TSystemCall& c) {
        return c.Name == "mkstemp" && c.Path.rfind(Target.substr(0, Target.rfind('/')) + "/.a.sco.", 0) == 0;
    });
    ASSERT_NE(made, std::string::npos);
    const int fd = Calls[made].Fd;
    const std::string temporary = Calls[made].Path;
    size_t lastWrite = made;
    for (size_t i = made; i < Calls.size(); ++i)
        if (Calls[i].Name == "write" && Calls[i].Fd == fd)
            lastWrite = i;
    // The descriptor's number may come again once it is closed.
    const size_t closed = Find(Calls, [&](const TSystemCall& c) { return c.Name == "close" && c.Fd == fd; }, lastWrite);
    const size_t synced = Find(Calls, [&](const TSystemCall& c) { return c.Name == "fsync" && c.Fd == fd; }, lastWrite);
    const size_t firstChange =
        Find(Calls, [](const TSystemCall& c) { return c.Name == "rename" || c.Name == "link" || c.Name == "unlink"; });
    EXPECT_GT(lastWrite, made);
    ASSERT_NE(closed, std::string::npos);
    EXPECT_LT(synced, closed) << "the data is not synced before its file is closed";
    EXPECT_LT(closed, firstChange) << "a name changes before the new file is complete";
    size_t intoTarget = 0, lastRename = 0;
    for (size_t i = 0; i < Calls.size(); ++i) {
        if ((Calls[i].Name == "rename" || Calls[i].Name == "link") && Calls[i].To == Target) {
            ++intoTarget;
            EXPECT_EQ(Calls[i].Path, temporary) << "the target receives what is not the new file";
        }
        if (Calls[i].Name == "rename")
            lastRename = i;
    }
    EXPECT_EQ(intoTarget, 1u);
    const size_t folderSynced = Find(Calls, [](const TSystemCall& c) { return c.Name == "open"; }, lastRename);
    ASSERT_NE(folderSynced, std::string::npos) << "the folder is not synced after the last rename";
    EXPECT_NE(Find(Calls, [&](const TSystemCall& c) { return c.Name == "fsync" && c.Fd == Calls[folderSynced].Fd; },
                   folderSynced),
              std::string::npos);
}

TEST_F(SaveFaults, EverySystemCallOfASaveMayFailOrBeTheLastWithoutLosingAFile)
{
    struct Case {
        const char* name;
        TReplaceMode mode;
        TFolder before;
        TFolder after; // the good save
        int links = 0; // the errno of every link, as on a file system without hard links
    };
    const std::vector<Case> cases = {
        {"replace", TReplaceMode::Overwrite, {{"a.sco", Old}}, {{"a.sco", Good}}},
        {"new file", TReplaceMode::Overwrite, {}, {{"a.sco", Good}}},
        {"backup rotation", TReplaceMode::KeepBackup, {{"a.sco", Old}, {"a.sco.bak", OlderBackup}},
         {{"a.sco", Good}, {"a.sco.bak", Old}}},
        {"first backup", TReplaceMode::KeepBackup, {{"a.sco", Old}}, {{"a.sco", Good}, {"a.sco.bak", Old}}},
        {"backup without its file", TReplaceMode::KeepBackup, {{"a.sco.bak", OlderBackup}}, {{"a.sco", Good}}},
        {"first save", TReplaceMode::KeepBackup, {}, {{"a.sco", Good}}},
        {"rotation without hard links", TReplaceMode::KeepBackup, {{"a.sco", Old}, {"a.sco.bak", OlderBackup}},
         {{"a.sco", Good}, {"a.sco.bak", Old}}, EPERM},
        {"first backup across devices", TReplaceMode::KeepBackup, {{"a.sco", Old}}, {{"a.sco", Good}, {"a.sco.bak", Old}},
         EXDEV},
        {"rotation with too many links", TReplaceMode::KeepBackup, {{"a.sco", Old}, {"a.sco.bak", OlderBackup}},
         {{"a.sco", Good}, {"a.sco.bak", Old}}, EMLINK},
    };
    // Each name the user sees holds what it held before or what the good
    // save gives it (nothing, for a name that has no file then).
    auto expectOldOrNew = [](const Case& c, const TFolder& now) {
        for (const char* name : {"a.sco", "a.sco.bak"}) {
            const auto held = [&](const TFolder& f) {
                const auto it = f.find(name);
                return it == f.end() ? std::optional<std::vector<uint8_t>>() : it->second;
            };
            const auto n = held(now);
            EXPECT_TRUE(n == held(c.before) || n == held(c.after))
                << name << ": " << (n ? Digests({{name, *n}})[name] : "missing");
        }
        EXPECT_EQ(Visible(now).size(), Visible(now).count("a.sco") + Visible(now).count("a.sco.bak"));
    };
    TSystemCallFaults faults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        faults.RefuseLinks(c.links);
        SetFolder(Dir.Path(), c.before);
        faults.Arm(0, 0);
        ASSERT_TRUE(Save(c.mode));
        ASSERT_EQ(Digests(FolderOf(Dir.Path())), Digests(c.after));
        const std::vector<TSystemCall> calls = faults.Log();
        ExpectTheRulesOfASave(calls, File());
        const size_t targetRenamed = Find(calls, [&](const TSystemCall& x) { return x.Name == "rename" && x.To == File(); });

        for (size_t n = 1; n <= calls.size(); ++n) {
            // Cut off by the end of the process just before call n.
            {
                SCOPED_TRACE(std::to_string(n) + ": killed at " + calls[n - 1].Name + " " + calls[n - 1].Path);
                SetFolder(Dir.Path(), c.before);
                faults.Kill(n);
                try {
                    Save(c.mode);
                } catch (const EInOutError&) {
                }
                expectOldOrNew(c, FolderOf(Dir.Path()));
            }
            for (int error : {ENOSPC, EIO}) {
                SCOPED_TRACE(std::to_string(n) + ": " + calls[n - 1].Name + " " + calls[n - 1].Path +
                             (error == EIO ? " EIO" : " ENOSPC"));
                SetFolder(Dir.Path(), c.before);
                Scenario.GetScene(1)->Modified = true;
                faults.Arm(n, error);
                bool saved = false;
                try {
                    saved = Save(c.mode);
                } catch (const EInOutError& e) {
                    EXPECT_EQ(e.Kind(), error == ENOSPC ? TErrorKind::DiskFull : TErrorKind::InputOutput);
                    EXPECT_EQ(e.FileName(), File());
                }
                faults.Arm(0, 0);
                const TFolder now = FolderOf(Dir.Path());
                if (saved) {
                    // Only what is in the way once the new file is in place may
                    // fail unnoticed: it is left for a later save to remove.
                    EXPECT_EQ(calls[n - 1].Name, "unlink");
                    EXPECT_GT(n - 1, targetRenamed);
                    EXPECT_FALSE(Scenario.IsModified());
                    EXPECT_EQ(Visible(now).at("a.sco"), Good);
                    expectOldOrNew(c, now);
                    continue;
                }
                EXPECT_TRUE(Scenario.IsModified());
                // Without a backup to restore, a replaced file cannot come
                // back: a folder that fails to sync after the rename holds the
                // good save. Without hard links the old backup cannot come
                // back once the old file took its name.
                if (c.mode == TReplaceMode::Overwrite && n - 1 > targetRenamed) {
                    EXPECT_EQ(Digests(now), Digests(c.after));
                } else if (c.links != 0 && c.before.count("a.sco.bak") &&
                           n - 1 > Find(calls, [](const TSystemCall& x) { return x.Name == "rename"; })) {
                    TFolder expected = c.before;
                    expected["a.sco.bak"] = Old;
                    EXPECT_EQ(Digests(now), Digests(expected));
                } else {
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
    const std::vector<TSystemCall> calls = faults.Log();
    SetFolder(Dir.Path(), before);
    // First the old file's move to the backup's name fails, then the first write.
    const size_t rotation =
        Find(calls, [&](const TSystemCall& c) { return c.Name == "rename" && c.To == File() + ".bak"; }) + 1;
    const size_t write = Find(calls, [](const TSystemCall& c) { return c.Name == "write"; }) + 1;
    ASSERT_GT(rotation, 0u);
    for (auto [call, error] : {std::pair{rotation, EIO}, std::pair{write, ENOSPC}}) {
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

// Each operation with allocation N failing, for every N until one runs
// through: the failure is an error of kind OutOfMemory (no other exception,
// no abort), after which the files and the record module are as before; or,
// for an allocation of the clean-up after the operation's work, the
// operation is complete.
TEST_F(SaveFaults, EveryAllocationOfASaveOrLoadMayFail)
{
    std::mt19937 rng(3);
    TDecorsLibrarySource lib;
    lib.Decors.resize(1);
    lib.Decors[0].Code = "ARBRE";
    lib.SpriteBlocks = {EncodeSpriteBlock(RandomSprite(rng, 12, 10, 4, 2, 9))};
    lib.TextureBlocks = {EncodeTextureBlock(RandomTexture(rng, 14, 8, 2, 9))};
    ASSERT_TRUE(WriteDecorsFile(Scratch.File("lib.dec"), lib));
    TObjetScenario withLibrary;
    TObjetScene* scene = withLibrary.AddScene("S", "Sc\xE8ne");
    NameLibraryFile(*scene, Scratch.File("lib.dec"));
    const TFolder before = {{"a.sco", Old}, {"a.sco.bak", OlderBackup}};

    struct Case {
        const char* Name;
        TFolder Before;                       // the folder of the scenario before each run
        size_t AtLeast;                       // allocations the operation makes: the sweep went through it
        std::function<bool()> Run;            // the operation; its result
        std::function<void(bool Done)> Check; // the state after a failure, or after the run that went through
    };
    TObjetScenario loaded;
    const std::vector<Case> cases = {
        {"save replacing the file", before, 10, [&] { return Save(TReplaceMode::Overwrite); },
         [&](bool Done) {
             EXPECT_EQ(Digests(FolderOf(Dir.Path())),
                       Digests(Done ? TFolder{{"a.sco", Good}, {"a.sco.bak", OlderBackup}} : before));
             EXPECT_EQ(Scenario.IsModified(), !Done);
         }},
        {"save keeping a backup", before, 10, [&] { return Save(TReplaceMode::KeepBackup); },
         [&](bool Done) {
             EXPECT_EQ(Digests(FolderOf(Dir.Path())), Digests(Done ? TFolder{{"a.sco", Good}, {"a.sco.bak", Old}} : before));
             EXPECT_EQ(Scenario.IsModified(), !Done);
         }},
        {"load",
         {{"a.sco", Good}},
         10,
         [&] {
             loaded.Clear();
             return loaded.LoadFromFile(File());
         },
         [&](bool Done) {
             if (!Done)
                 return;
             loaded.SaveToFile(Scratch.File("again.sco"));
             EXPECT_EQ(ReadFileBytes(Scratch.File("again.sco")), Good);
         }},
        // The asset loaders read the library's record stream directly, outside
        // the record module's own error handling: whatever they raise, the
        // module must be closed again, or the editor could save nothing more.
        {"library load", before, 5, [&] { return scene->LoadDecorsLibrary(); },
         [&](bool Done) {
             if (Done) {
                 EXPECT_EQ(scene->DecorsLibrary->SpriteCount(), 1);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        size_t n = 1;
        for (;; ++n) {
            SCOPED_TRACE(n);
            SetFolder(Dir.Path(), c.Before);
            Scenario.Modified = true;
            bool result = false;
            const TAllocationRun run = RunFailingAllocation(n, [&] { result = c.Run(); });
            ASSERT_FALSE(RecordFileOpen());
            c.Check(!run.Raised);
            EXPECT_EQ(result, !run.Raised);
            if (!run.Reached)
                break;
        }
        EXPECT_GT(n, c.AtLeast);
    }
    EXPECT_TRUE(Save(TReplaceMode::Overwrite));
}

} // namespace
