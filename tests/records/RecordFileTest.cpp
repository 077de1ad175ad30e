#include <gtest/gtest.h>

#include "TestFiles.h"
#include "UnitDivers.h"

namespace {

// Every test starts and ends with the module closed.
class RecordFile : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_FALSE(RecordFileOpen());
        FinalizeRecordModule();
    }
    TScratchDir dir;
};

TEST_F(RecordFile, WritesTheDocumentedExampleByteForByte)
{
    const std::string file = dir.File("act.rec");
    ASSERT_TRUE(CreateRecordFile(file));
    EXPECT_TRUE(WriteSection("ACT"));
    EXPECT_TRUE(WriteString("LIB", "??"));
    EXPECT_TRUE(WriteWord("X", 12));
    EXPECT_TRUE(CloseRecordFile());
    const std::vector<uint8_t> expected = {
        0x00, 0x03, 'A', 'C', 'T',
        0x01, 0x0A, 0, 0, 0, 0x03, 'L', 'I', 'B', 0x02, 0, 0, 0, 0x3F, 0x3F,
        0x01, 0x08, 0, 0, 0, 0x01, 'X', 0x02, 0, 0, 0, 0x0C, 0x00,
    };
    EXPECT_EQ(ReadFileBytes(file), expected);
}

} // namespace
