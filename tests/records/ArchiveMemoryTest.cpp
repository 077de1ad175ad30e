// The archive fallback holds one copy of an entry, sized once, and refuses
// entries over its cap before inflating anything.

#include <gtest/gtest.h>

#include <chrono>

#include "FaultInjection.h"
#include "HostileFiles.h"
#include "TestFiles.h"
#include "TestZip.h"
#include "UnitDivers.h"
#include "UnitUnzip.h"

namespace {

class ArchiveMemory : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_FALSE(RecordFileOpen());
        FinalizeRecordModule();
    }
    TScratchDir dir;
};

TEST_F(ArchiveMemory, AnEntryIsExtractedOnceIntoABufferOfItsSize)
{
    const size_t size = size_t(64) << 20;
    WriteFileBytes(dir.File("zeros.zip"), ZerosArchive("zeros.sco", size));
    ArchiveFileName = dir.File("zeros.zip");
    ResetPeakAllocated();
    const size_t before = BytesAllocated();
    ASSERT_TRUE(OpenRecordFile(dir.File("zeros.sco")));
    EXPECT_EQ(RecordStream()->Size(), size);
    EXPECT_LE(PeakBytesAllocated() - before, size + size / 10 + (size_t(1) << 20));
    EXPECT_TRUE(CloseRecordFile());
}

TEST_F(ArchiveMemory, EntriesOverTheCapAreRefusedBeforeInflating)
{
    // Entries that say they hold more than the cap, and one just under it
    // whose data runs on past its stated size.
    TTestZip zip;
    zip.Add("bomb.sco", TestBytes("x"), 8).Size = 0x80000000u;
    zip.Add("over.sco", TestBytes("x"), 8).Size = ArchiveEntryCap + 1;
    WriteFileBytes(dir.File("game.zip"), zip.Build());
    ArchiveFileName = dir.File("game.zip");
    for (const char* name : {"bomb.sco", "over.sco"}) {
        SCOPED_TRACE(name);
        ResetPeakAllocated();
        const size_t before = BytesAllocated();
        EXPECT_FALSE(OpenRecordFile(dir.File(name)));
        EXPECT_LE(PeakBytesAllocated() - before, size_t(1) << 20);
        EXPECT_NE(ArchiveFallbackRefusal().find("256 MiB"), std::string::npos) << ArchiveFallbackRefusal();
        EXPECT_TRUE(RecordFileExists(dir.File(name)));
    }

    // 2 GiB of zeros in a 2 MB archive: refused at once, as the tool says.
    WriteFileBytes(dir.File("zeros.zip"), ZerosArchive("zeros.sco", uint64_t(2) << 30));
    EXPECT_LT(std::filesystem::file_size(dir.File("zeros.zip")), uint64_t(3) << 20);
    const auto start = std::chrono::steady_clock::now();
    const TToolRun run = RunTool({"--archive", dir.File("zeros.zip"), "dump", dir.File("zeros.sco")});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Err.find("more than the 256 MiB"), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "");
}

TEST_F(ArchiveMemory, ZipExtractAsksForSizeToGoOverTheCap)
{
    const uint64_t size = uint64_t(ArchiveEntryCap) + 4096;
    WriteFileBytes(dir.File("big.zip"), ZerosArchive("big.bin", size));
    TToolRun run = RunTool({"zip", "extract", dir.File("big.zip"), "big.bin"});
    // Its own status, apart from an unsupported method's.
    EXPECT_EQ(run.ExitCode, 8);
    EXPECT_NE(run.Err.find("--size"), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "");
    run = RunTool({"zip", "extract", dir.File("big.zip"), "big.bin", "--size", "1000"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, std::string(1000, '\0'));
}

} // namespace
