#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "TestFiles.h"
#include "UnitDivers.h"

namespace {

std::vector<std::string> FolderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Caps the size of files this process may write, so writes fail midway.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FOld;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }

private:
    rlimit FOld{};
    void (*FOldHandler)(int);
};

TEST(RecordWrite, AFailedWriteLeavesTheExistingFileAndNoTemporaryFile)
{
    TScratchDir dir;
    const std::string file = dir.File("scenario.sco");
    const std::vector<uint8_t> original = {1, 2, 3, 4};
    WriteFileBytes(file, original);

    const std::vector<uint8_t> big(1 << 20, 0x42);
    {
        TFileSizeLimit limit(4096);
        ASSERT_TRUE(CreateRecordFile(file));
        EXPECT_THROW(
            {
                WriteBlock("BIG", big.data(), int32_t(big.size()));
                CloseRecordFile();
            },
            EInOutError);
    }
    EXPECT_FALSE(RecordFileOpen());
    EXPECT_EQ(ReadFileBytes(file), original);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"scenario.sco"});

    // The module works again: the same file can now be written.
    ASSERT_TRUE(CreateRecordFile(file));
    EXPECT_TRUE(WriteByte("B", 7));
    EXPECT_TRUE(CloseRecordFile());
    EXPECT_EQ(ReadFileBytes(file).size(), 12u); // marker, size, name, length, data
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"scenario.sco"});
}

TEST(RecordWrite, ACreateThatTheSystemRefusesRaisesAndLeavesTheModuleClosed)
{
    TScratchDir dir;
    EXPECT_THROW(CreateRecordFile(dir.File("no-such-folder/file.sco")), EInOutError);
    EXPECT_FALSE(RecordFileOpen());
    ASSERT_TRUE(CreateRecordFile(dir.File("ok.sco")));
    EXPECT_TRUE(CloseRecordFile());
}

TEST(RecordWrite, AnUnreadableFileRaisesTheReadError)
{
    TScratchDir dir;
    // A folder exists but cannot be read as a file.
    std::filesystem::create_directory(dir.File("folder.sco"));
    EXPECT_THROW(OpenRecordFile(dir.File("folder.sco")), EReadError);
    EXPECT_FALSE(RecordFileOpen());
}


mode_t ModeOf(const std::string& file)
{
    struct stat info {};
    stat(file.c_str(), &info);
    return info.st_mode & 07777;
}

void WriteOneField(const std::string& file, uint8_t value, TReplaceMode mode = TReplaceMode::Overwrite)
{
    ASSERT_TRUE(CreateRecordFile(file, mode));
    EXPECT_TRUE(WriteByte("B", value));
    EXPECT_TRUE(CloseRecordFile());
}

TEST(RecordWrite, TheNewFileKeepsThePermissionBitsOfTheOneItReplaces)
{
    TScratchDir dir;
    const std::string file = dir.File("a.sco");
    for (mode_t mode : {0600, 0640, 0755, 0444}) {
        SCOPED_TRACE(mode);
        WriteFileBytes(file, {1});
        chmod(file.c_str(), mode);
        WriteOneField(file, 7);
        EXPECT_EQ(ModeOf(file), mode);
        EXPECT_EQ(ReadFileBytes(file).size(), 12u);
    }
    // A new file gets the bits the umask leaves.
    const mode_t old = umask(027);
    WriteOneField(dir.File("new.sco"), 7);
    umask(old);
    EXPECT_EQ(ModeOf(dir.File("new.sco")), 0640u);
}

TEST(RecordWrite, ASymbolicLinkStaysALinkAndTheFileItLeadsToIsWritten)
{
    TScratchDir dir;
    std::filesystem::create_directory(dir.Path() / "real");
    std::filesystem::create_directory(dir.Path() / "links");
    const std::string real = dir.File("real/a.sco"), link = dir.File("links/a.sco");
    WriteFileBytes(real, {1, 2, 3});
    std::filesystem::create_symlink("../real/a.sco", link);

    for (TReplaceMode mode : {TReplaceMode::Overwrite, TReplaceMode::KeepBackup}) {
        WriteOneField(link, 9, mode);
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(ReadFileBytes(real).back(), 9);
    }
    EXPECT_EQ(FolderEntries(dir.Path() / "links"), std::vector<std::string>{"a.sco"});
    // The backup is kept beside the file written.
    EXPECT_EQ(FolderEntries(dir.Path() / "real"), (std::vector<std::string>{"a.sco", "a.sco.bak"}));
    EXPECT_EQ(ReadFileBytes(real + ".bak").back(), 9);
}

TEST(RecordWrite, AnAbandonedFileIsRemovedAndTheTargetUntouched)
{
    TScratchDir dir;
    const std::string file = dir.File("a.sco");
    WriteFileBytes(file, {1, 2, 3});
    ASSERT_TRUE(CreateRecordFile(file));
    WriteString("TYPE", "SCENARIO");
    AbandonRecordFile();
    EXPECT_FALSE(RecordFileOpen());
    EXPECT_EQ(ReadFileBytes(file), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"a.sco"});
    AbandonRecordFile(); // harmless when nothing is open
}

TEST(RecordWrite, KeepingABackupRotatesOneGeneration)
{
    TScratchDir dir;
    const std::string file = dir.File("a.sco");
    // The first save creates no backup; each later one keeps the file it replaces.
    WriteOneField(file, 1, TReplaceMode::KeepBackup);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"a.sco"});
    WriteOneField(file, 2, TReplaceMode::KeepBackup);
    WriteOneField(file, 3, TReplaceMode::KeepBackup);
    EXPECT_EQ(ReadFileBytes(file).back(), 3);
    EXPECT_EQ(ReadFileBytes(file + ".bak").back(), 2);
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"a.sco", "a.sco.bak"}));
    // A backup without its file is replaced by nothing.
    std::filesystem::remove(file);
    WriteOneField(file, 4, TReplaceMode::KeepBackup);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"a.sco"});
}

TEST(RecordWrite, ErrorsOfTheSystemCarryTheirKindAndTheFile)
{
    TScratchDir dir;
    try {
        CreateRecordFile(dir.File("no-such-folder/file.sco"));
        FAIL() << "created";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Kind(), TErrorKind::InputOutput);
        EXPECT_EQ(e.FileName(), dir.File("no-such-folder/file.sco"));
        EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos) << e.what();
    }
    const std::vector<std::pair<int, TErrorKind>> kinds = {{ENOSPC, TErrorKind::DiskFull},
                                                           {EDQUOT, TErrorKind::DiskFull},
                                                           {EACCES, TErrorKind::NoPermission},
                                                           {EROFS, TErrorKind::ReadOnly},
                                                           {ENOMEM, TErrorKind::OutOfMemory},
                                                           {EIO, TErrorKind::InputOutput}};
    for (const auto& [error, kind] : kinds)
        EXPECT_EQ(ErrorKindOfErrno(error), kind) << error;
}

} // namespace
