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

namespace {

// Writes a file with the writers; the body runs between create and close.
template <typename F>
void WriteRecords(const std::string& file, F body)
{
    ASSERT_TRUE(CreateRecordFile(file));
    body();
    ASSERT_TRUE(CloseRecordFile());
}

TEST_F(RecordFile, LooksFieldsUpInTheCurrentSectionOnly)
{
    const std::string file = dir.File("sections.rec");
    WriteRecords(file, [] {
        WriteString("VERS", "1.1");
        WriteSection("SCE");
        WriteString("CODE", "S1");
        WriteString("LIB", "scene");
        WriteSection("ACT");
        WriteString("LIB", "action");
    });
    ASSERT_TRUE(OpenRecordFile(file));
    std::string value = "untouched";
    EXPECT_FALSE(ReadString("LIB", value));
    EXPECT_EQ(value, "untouched");

    std::string name;
    ASSERT_TRUE(ReadSection(name));
    EXPECT_EQ(name, "SCE");
    for (const char* wanted : {"lib", "LIB", "Lib"}) {
        ASSERT_TRUE(ReadString(wanted, value));
        EXPECT_EQ(value, "scene");
    }
    ASSERT_TRUE(ReadString("code", value));
    EXPECT_EQ(value, "S1");
    ASSERT_TRUE(ReadString("LIB", value));
    EXPECT_EQ(value, "scene");

    ASSERT_TRUE(ReadSection(name));
    EXPECT_EQ(name, "ACT");
    ASSERT_TRUE(ReadString("LIB", value));
    EXPECT_EQ(value, "action");
    // The last section: the lookup ends cleanly at the end of the data.
    value = "kept";
    EXPECT_FALSE(ReadString("CODE", value));
    EXPECT_EQ(value, "kept");
    // Past the last record the next section cannot be read.
    EXPECT_THROW(ReadSection(name), EReadError);
    EXPECT_FALSE(RecordFileOpen());
}

TEST_F(RecordFile, TypedReadersFillOnlyTheStoredBytesAndNeverMoreThanTheTarget)
{
    const std::string file = dir.File("typed.rec");
    const uint8_t six[6] = {1, 2, 3, 4, 5, 6};
    WriteRecords(file, [&] {
        WriteByte("B", 0x7F);
        WriteWord("W", 0xBEEF);
        WriteString("EMPTY", "");
        WriteBoolean("T", true);
        WriteBlock("LONG", six, 6);
    });
    ASSERT_TRUE(OpenRecordFile(file));
    uint16_t word = 0xAA55;
    ASSERT_TRUE(ReadWord("B", word));
    EXPECT_EQ(word, 0xAA7F);
    int32_t integer = int32_t(0x12345678);
    ASSERT_TRUE(ReadInteger("W", integer));
    EXPECT_EQ(uint32_t(integer), 0x1234BEEFu);
    int16_t small = 0;
    ASSERT_TRUE(ReadSmallInt("W", small));
    EXPECT_EQ(small, int16_t(0xBEEF));
    std::string text = "x";
    ASSERT_TRUE(ReadString("EMPTY", text));
    EXPECT_EQ(text, "");
    bool flag = false;
    ASSERT_TRUE(ReadBoolean("T", flag));
    EXPECT_TRUE(flag);

    // A field longer than its target fills the target's width only.
    struct {
        uint16_t value;
        uint16_t guard;
    } target{0, 0xCAFE};
    ASSERT_TRUE(ReadWord("LONG", target.value));
    EXPECT_EQ(target.value, 0x0201);
    EXPECT_EQ(target.guard, 0xCAFE);
    uint8_t block[4] = {9, 9, 9, 9};
    int32_t size = 0;
    ASSERT_TRUE(ReadBlock("LONG", block, 3, size));
    EXPECT_EQ(size, 6);
    EXPECT_EQ((std::vector<uint8_t>(block, block + 4)), (std::vector<uint8_t>{1, 2, 3, 9}));

    ASSERT_TRUE(LocateField("long", size));
    EXPECT_EQ(size, 6);
    EXPECT_EQ(RecordStream()->ReadUInt8(), 1);
    EXPECT_TRUE(CloseRecordFile());
}

TEST_F(RecordFile, OpenAndCloseRules)
{
    const std::string file = dir.File("rules.rec");
    WriteRecords(file, [] {
        WriteSection("A");
        WriteByte("X", 1);
    });
    EXPECT_FALSE(CreateRecordFile(""));
    EXPECT_FALSE(OpenRecordFile(""));
    EXPECT_FALSE(OpenRecordFile(dir.File("missing.rec")));
    EXPECT_FALSE(RecordFileOpen());

    ASSERT_TRUE(OpenRecordFile(file));
    std::string name;
    ASSERT_TRUE(ReadSection(name));
    const uint32_t start = SectionStart();
    EXPECT_FALSE(OpenRecordFile(file));
    EXPECT_FALSE(CreateRecordFile(dir.File("other.rec")));
    EXPECT_EQ(SectionStart(), start);
    uint8_t x = 0;
    EXPECT_TRUE(ReadByte("X", x));
    EXPECT_EQ(x, 1);
    EXPECT_TRUE(CloseRecordFile());
    EXPECT_FALSE(CloseRecordFile());
    EXPECT_FALSE(ReadByte("X", x));
    EXPECT_FALSE(ReadSection(name));

    ASSERT_TRUE(CreateRecordFile(dir.File("empty-name.rec")));
    EXPECT_FALSE(WriteField("", 1, &x));
    EXPECT_TRUE(CloseRecordFile());
    EXPECT_TRUE(ReadFileBytes(dir.File("empty-name.rec")).empty());
    EXPECT_THROW(WriteSection("NONE"), EInOutError);
}

// Hand-made malformed files: each either reads as "not found" or raises the
// read error, and the module is closed afterwards so the next open works.
TEST_F(RecordFile, MalformedRecordsNeverReadOutsideTheData)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool throws;
    };
    const std::vector<Case> cases = {
        {"size pointing far past the end", {1, 0xFF, 0xFF, 0xFF, 0x7F, 1, 'A', 0, 0, 0, 0}, false},
        {"name running past the end", {1, 10, 0, 0, 0, 200, 'Q', 'Q'}, true},
        {"size word cut short", {1, 10, 0}, true},
        {"data length running past the end", {1, 8, 0, 0, 0, 1, 'Q', 50, 0, 0, 0, 1}, true},
        {"data length word cut short", {1, 8, 0, 0, 0, 1, 'Q', 2, 0}, true},
        {"one byte left", {1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.File("bad.rec");
        WriteFileBytes(file, c.bytes);
        ASSERT_TRUE(OpenRecordFile(file));
        uint8_t value = 0x5A;
        if (c.throws) {
            EXPECT_THROW(ReadByte("Q", value), EReadError);
            EXPECT_FALSE(RecordFileOpen());
        } else {
            EXPECT_FALSE(ReadByte("Q", value));
            EXPECT_TRUE(CloseRecordFile());
        }
        EXPECT_EQ(value, 0x5A);
    }

    const std::string file = dir.File("section.rec");
    WriteFileBytes(file, {0, 9, 'S', 'C'});
    ASSERT_TRUE(OpenRecordFile(file));
    std::string name;
    EXPECT_THROW(ReadSection(name), EReadError);
    EXPECT_FALSE(RecordFileOpen());
    ASSERT_TRUE(OpenRecordFile(file));
    EXPECT_TRUE(CloseRecordFile());
}

} // namespace
