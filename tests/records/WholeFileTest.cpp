// Records written into memory, and a file replaced whole by bytes held in
// memory: the same bytes as the file writer, and no moment without the old
// or the new file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

#include "FaultInjection.h"
#include "FileReplacement.h"
#include "RecordErrors.h"
#include "TestFiles.h"
#include "UnitDivers.h"

namespace {

void WriteSomeRecords(const std::vector<uint8_t>& Big)
{
    WriteString("TYPE", "SCENARIO");
    WriteSection("SCE");
    WriteWord("NBR", 513);
    // Larger than the writer's buffer, so that it is flushed midway.
    WriteBlock("SURFACE", Big.data(), int32_t(Big.size()));
    WriteBoolean("AD", true);
}

std::vector<std::string> FolderEntries(const std::filesystem::path& Folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RecordBuffer, HoldsTheBytesTheFileWriterWritesAndTouchesNoFile)
{
    TScratchDir dir;
    std::vector<uint8_t> big(3 << 20);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint8_t(i * 7);
    ASSERT_TRUE(CreateRecordFile(dir.File("file.rec")));
    WriteSomeRecords(big);
    ASSERT_TRUE(CloseRecordFile());

    ASSERT_TRUE(CreateRecordBuffer());
    EXPECT_FALSE(CreateRecordBuffer());
    EXPECT_FALSE(CreateRecordFile(dir.File("other.rec")));
    WriteSomeRecords(big);
    EXPECT_EQ(CloseRecordBuffer(), ReadFileBytes(dir.File("file.rec")));
    EXPECT_FALSE(RecordFileOpen());
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"file.rec"});

    // Nothing to hand over: an error, and the module stays usable.
    EXPECT_THROW(CloseRecordBuffer(), EInOutError);
    ASSERT_TRUE(CreateRecordFile(dir.File("file.rec")));
    EXPECT_THROW(CloseRecordBuffer(), EInOutError);
    AbandonRecordFile();
    ASSERT_TRUE(CreateRecordBuffer());
    WriteWord("NBR", 1);
    EXPECT_TRUE(CloseRecordFile());
    EXPECT_FALSE(RecordFileOpen());
}

TEST(WholeFile, EverySystemCallFailedOrCutOffLeavesTheOldOrTheNewFile)
{
    TScratchDir dir;
    const std::string file = dir.File("recovery.sco");
    const std::vector<uint8_t> old = {1, 2, 3}, fresh(100000, 0x5A);

    TSystemCallFaults faults;
    WriteFileBytes(file, old);
    faults.Arm(0, 0);
    WriteFileWhole(file, fresh.data(), fresh.size(), 0600);
    ASSERT_EQ(ReadFileBytes(file), fresh);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    const size_t calls = faults.Log().size();
    ASSERT_GE(calls, 5u); // mkstemp, fchmod, write, fsync, close, rename, the folder's open and sync

    for (size_t n = 1; n <= calls; ++n) {
        SCOPED_TRACE(std::to_string(n));
        WriteFileBytes(file, old);
        faults.Kill(n);
        try {
            WriteFileWhole(file, fresh.data(), fresh.size(), 0600);
        } catch (const EInOutError&) {
        }
        const std::vector<uint8_t> left = ReadFileBytes(file);
        EXPECT_TRUE(left == old || left == fresh);
        // What a process cut off leaves beside the file goes before the next run.
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            if (e.path().filename() != "recovery.sco")
                std::filesystem::remove(e.path());

        WriteFileBytes(file, old);
        faults.Arm(n, EIO);
        bool written = true;
        try {
            WriteFileWhole(file, fresh.data(), fresh.size(), 0600);
        } catch (const EInOutError& e) {
            written = false;
            EXPECT_EQ(e.FileName(), file);
        }
        // Only the folder's sync may fail once the new file is in place.
        if (!written && ReadFileBytes(file) != old) {
            EXPECT_EQ(ReadFileBytes(file), fresh);
        }
        EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"recovery.sco"});
        faults.Arm(0, 0);
    }
}

} // namespace
