#include <gtest/gtest.h>

#include "HostileFiles.h"
#include "UnitDivers.h"

namespace {

// Prefix followed by N in decimal (built in two steps: GCC 12 misreads the
// concatenation of a literal and a temporary string).
std::string Numbered(const char* Prefix, int N)
{
    std::string name(Prefix);
    name += std::to_string(N);
    return name;
}

class RecordLayout : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_FALSE(RecordFileOpen());
        FinalizeRecordModule();
    }
};

TEST_F(RecordLayout, AFileMustEndWithItsLastRecord)
{
    TRecordBytes r;
    r.Text("TYPE", "SCENARIO").Section("SCE").Word("X", 5);
    const std::vector<uint8_t> whole = r.Bytes();
    auto with = [&](std::vector<uint8_t> tail, size_t cut = 0) {
        std::vector<uint8_t> bytes(whole.begin(), whole.end() - long(cut));
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    std::vector<uint8_t> pastEnd = whole;
    pastEnd[whole.size() - 13 + 1] = 0x40; // the size of "X" points 56 bytes on
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool whole;
    };
    const std::vector<Case> cases = {
        {"whole", whole, true},
        {"empty", {}, true},
        {"cut between two records", with({}, 13), true},
        {"a lone byte after the last record", with({0x01}), false},
        {"a section header cut after its marker", with({0x00}), false},
        {"a section name cut short", with({0x00, 0x03, 'A'}), false},
        {"a field header cut short", with({0x01, 0x08, 0x00}), false},
        {"the last record cut short", with({}, 1), false},
        {"a record size past the end", pastEnd, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenRecordMemory(c.bytes, "layout.sco"));
        if (c.whole) {
            EXPECT_NO_THROW(CheckRecordLayout());
            EXPECT_TRUE(CloseRecordFile());
        } else {
            try {
                CheckRecordLayout();
                ADD_FAILURE() << "passed";
                CloseRecordFile();
            } catch (const EReadError& e) {
                EXPECT_EQ(e.Kind(), TErrorKind::CutShort);
                EXPECT_EQ(e.FileName(), "layout.sco");
                EXPECT_FALSE(RecordFileOpen());
            }
        }
    }
}

TEST_F(RecordLayout, SectionsShortAndLongFindTheFirstFieldOfANameInAnyCase)
{
    for (int fields : {3, 200}) {
        SCOPED_TRACE(fields);
        TRecordBytes r;
        r.Section("BIG");
        for (int i = 0; i < fields; ++i)
            r.Word(Numbered("F", i), uint16_t(i));
        r.Word("Dup", 1).Word("B", 9).Word("DUP", 2).Word("f1", 1000).Section("NEXT").Word("F1", 77);
        ASSERT_TRUE(OpenRecordMemory(r.Bytes(), "big.rec"));
        std::string name;
        ASSERT_TRUE(ReadSection(name));
        uint16_t v = 0;
        for (int i : {fields - 1, 0, 1, fields / 2, 1}) {
            EXPECT_TRUE(ReadWord(Numbered("f", i), v));
            EXPECT_EQ(v, i);
        }
        // After "B", the search meets the second "DUP" first.
        EXPECT_TRUE(ReadWord("b", v));
        EXPECT_TRUE(ReadWord("dup", v));
        EXPECT_EQ(v, 1);
        v = 555;
        EXPECT_FALSE(ReadWord(Numbered("F", fields), v));
        EXPECT_FALSE(ReadWord("", v));
        EXPECT_EQ(v, 555);
        // The next section starts after the fields of this one.
        ASSERT_TRUE(ReadSection(name));
        EXPECT_EQ(name, "NEXT");
        EXPECT_TRUE(ReadWord("f1", v));
        EXPECT_EQ(v, 77);
        EXPECT_FALSE(ReadWord("F0", v));
        EXPECT_TRUE(CloseRecordFile());
    }
}

TEST_F(RecordLayout, ALookupThatWouldWalkIntoACutRecordFails)
{
    for (int fields : {3, 40}) {
        SCOPED_TRACE(fields);
        TRecordBytes r;
        r.Section("S");
        for (int i = 0; i < fields; ++i)
            r.Word(Numbered("F", i), uint16_t(i));
        std::vector<uint8_t> bytes = r.Bytes();
        // A field whose name runs past the end of the data.
        bytes.insert(bytes.end(), {0x01, 0x10, 0, 0, 0, 0x08, 'L', 'O'});
        ASSERT_TRUE(OpenRecordMemory(bytes, "cut.rec"));
        std::string name;
        ASSERT_TRUE(ReadSection(name));
        uint16_t v = 0;
        EXPECT_TRUE(ReadWord("F1", v));
        EXPECT_EQ(v, 1);
        EXPECT_THROW(ReadWord("MISSING", v), EReadError);
        EXPECT_FALSE(RecordFileOpen());
    }
}

} // namespace
