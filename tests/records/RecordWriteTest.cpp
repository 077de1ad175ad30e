#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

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

} // namespace
