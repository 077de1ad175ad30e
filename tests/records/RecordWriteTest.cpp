#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <unistd.h>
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

// A hidden temporary name adds 8 bytes to the target's: a target whose name
// the file system just takes still saves, under a short hashed temporary
// name; a backup name that would be too long is not kept.
TEST(RecordWrite, ATargetOfAnyNameTheFileSystemTakesIsSaved)
{
    TScratchDir dir;
    const size_t longest = size_t(::pathconf(dir.Path().c_str(), _PC_NAME_MAX));
    for (size_t length : {size_t(200), longest - 12, longest - 8, longest - 7, longest - 4, longest - 3, longest}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".sco";
        const std::string file = dir.File(name);
        WriteOneField(file, 1, TReplaceMode::KeepBackup);
        WriteOneField(file, 2, TReplaceMode::KeepBackup);
        WriteOneField(file, 3);
        EXPECT_EQ(ReadFileBytes(file).back(), 3);
        std::vector<std::string> expected = {name};
        if (length + 4 <= longest) {
            expected.push_back(name + ".bak");
            EXPECT_EQ(ReadFileBytes(file + ".bak").back(), 1);
        }
        EXPECT_EQ(FolderEntries(dir.Path()), expected);
        for (const std::string& entry : FolderEntries(dir.Path()))
            std::filesystem::remove(dir.File(entry));
    }
}

// What saves cut off by the end of their process left (their temporary
// files, of the target and of its backup, in both forms of name) goes with
// the next good save once it is an hour old; nothing else does.
TEST(RecordWrite, ASaveRemovesStaleTemporaryFilesOfItsTarget)
{
    TScratchDir dir;
    const std::string file = dir.File("a.sco");
    const std::string longName = std::string(251, 'L') + ".sco";
    auto make = [&](const std::string& name, bool stale) {
        WriteFileBytes(dir.File(name), {7});
        if (stale) {
            const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
            std::filesystem::last_write_time(dir.File(name), old);
        }
    };
    const std::vector<std::string> removed = {".a.sco.AbC123", ".a.sco.bak.x9Y8z7"};
    const std::vector<std::string> kept = {".a.sco.Fresh1",   ".a.sco.TooLong",  ".a.sco.",       ".b.sco.AbC123",
                                           "a.sco.AbC123",    ".a.sco.bak.short", ".a.sco.bakXYZ12"};
    for (const std::string& name : removed)
        make(name, true);
    make(".a.sco.Fresh1", false);
    for (size_t i = 1; i < kept.size(); ++i)
        make(kept[i], true);
    std::filesystem::create_directory(dir.File(".a.sco.Folder"));
    std::filesystem::last_write_time(dir.File(".a.sco.Folder"),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    WriteOneField(file, 1, TReplaceMode::KeepBackup);
    std::vector<std::string> expected = kept;
    expected.push_back(".a.sco.Folder");
    expected.push_back("a.sco");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(dir.Path()), expected);

    // The hashed names of a long target, which the first save shows.
    TScratchDir other;
    const std::string target = other.File(longName);
    WriteOneField(target, 1);
    ASSERT_TRUE(CreateRecordFile(target));
    std::string temporary;
    for (const std::string& entry : FolderEntries(other.Path()))
        if (entry != longName)
            temporary = entry;
    AbandonRecordFile();
    ASSERT_EQ(temporary.size(), std::string(".~0123456789abcdef.XXXXXX").size()) << temporary;
    const std::string stale = temporary.substr(0, temporary.size() - 6) + "OldOne";
    WriteFileBytes(other.File(stale), {7});
    std::filesystem::last_write_time(other.File(stale), std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    WriteOneField(target, 2);
    EXPECT_EQ(FolderEntries(other.Path()), std::vector<std::string>{longName});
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
        EXPECT_NE(std::string(e.what()).find(std::strerror(ENOENT)), std::string::npos) << e.what();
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
