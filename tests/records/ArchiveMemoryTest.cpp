// The archive fallback holds one copy of an entry, sized once, and refuses
// entries over its cap before inflating anything.

#include <gtest/gtest.h>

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
    // Entries that say they hold more than the cap, one just over it, and 2
    // GiB of zeros in a 2 MB archive: refused with no more than a little
    // memory, where inflating would fill a buffer of the entry's size.
    TTestZip zip;
    zip.Add("bomb.sco", TestBytes("x"), 8).Size = 0x80000000u;
    zip.Add("over.sco", TestBytes("x"), 8).Size = ArchiveEntryCap + 1;
    WriteFileBytes(dir.File("game.zip"), zip.Build());
    WriteFileBytes(dir.File("zeros.zip"), ZerosArchive("zeros.sco", uint64_t(2) << 30));
    EXPECT_LT(std::filesystem::file_size(dir.File("zeros.zip")), uint64_t(3) << 20);
    for (const auto& [archive, name] : {std::pair{"game.zip", "bomb.sco"}, std::pair{"game.zip", "over.sco"},
                                        std::pair{"zeros.zip", "zeros.sco"}}) {
        SCOPED_TRACE(name);
        ArchiveFileName = dir.File(archive);
        ResetPeakAllocated();
        const size_t before = BytesAllocated();
        EXPECT_FALSE(OpenRecordFile(dir.File(name)));
        EXPECT_LE(PeakBytesAllocated() - before, size_t(1) << 20);
        EXPECT_NE(ArchiveFallbackRefusal().find("256 MiB"), std::string::npos) << ArchiveFallbackRefusal();
        EXPECT_TRUE(RecordFileExists(dir.File(name)));
    }

    // The tool says so.
    const TToolRun run = RunTool({"--archive", dir.File("zeros.zip"), "dump", dir.File("zeros.sco")});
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
