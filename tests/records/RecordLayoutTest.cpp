#include <gtest/gtest.h>

#include <random>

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

// What reading a file as a loader does shows: the fields of Names found in
// its first section (with their data), with ThenNext the name of the next
// section and a field of it, then the layout check; "raised" where an error
// stopped it.
template <typename ReadFields>
std::vector<std::string> Reading(const std::vector<uint8_t>& Bytes, bool ThenNext, ReadFields&& Read)
{
    std::vector<std::string> seen;
    auto step = [&](auto&& f) {
        try {
            f();
            return true;
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Kind(), TErrorKind::CutShort);
            seen.push_back("raised");
            return false;
        }
    };
    EXPECT_TRUE(OpenRecordMemory(Bytes, "walk.rec"));
    std::string name;
    std::vector<std::string> fields;
    if (step([&] { Read(fields); }))
        seen.insert(seen.end(), fields.begin(), fields.end());
    if (ThenNext && RecordFileOpen() && step([&] { ReadSection(name); })) {
        std::string value = "none";
        if (step([&] { ReadString("f", value); }))
            seen.push_back("[" + name + "] " + value);
    }
    if (RecordFileOpen() && step([] { CheckRecordLayout(); }))
        seen.push_back("whole");
    AbandonRecordFile();
    return seen;
}

std::string Shown(const TRecordField& Field)
{
    if (!Field.Found)
        return "-";
    return std::to_string(Field.Size) + ":" + std::string(reinterpret_cast<const char*>(Field.Data), Field.Size);
}

// A lookup of Name in the current section, shown as Shown shows a field.
std::string LookedUp(std::string_view Name)
{
    int32_t size = 0;
    if (!LocateField(Name, size))
        return "-";
    const TMemoryStream& s = *RecordStream();
    return std::to_string(size) + ":" +
           std::string(reinterpret_cast<const char*>(s.Memory() + s.Position()), size_t(size));
}

// Cuts Bytes short or changes one of them, or neither, as Rng says.
void Damage(std::vector<uint8_t>& Bytes, std::mt19937& Rng)
{
    switch (Rng() % 4) {
    case 0:
        Bytes.resize(Rng() % (Bytes.size() + 1));
        break;
    case 1:
        Bytes[Rng() % Bytes.size()] = uint8_t(Rng());
        break;
    default:
        break;
    }
}

TEST_F(RecordLayout, AWalkThroughASectionFindsWhatLookupsOfEachNameFind)
{
    static constexpr TFieldNames<7> names{"C", "GR", "CD", "X", "RV", "SEVENCH", "LONGNAME"};
    const std::vector<std::string> pool = {"C", "GR", "CD", "X", "RV", "SEVENCH", "LONGNAME", "LONGNAMES",
                                           "SEVEN", "SEVENCX", "LONGNAMX", "", "Z", "CX", "CDX", "\xE9"};
    std::mt19937 rng(424242);
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(round);
        // A leading field, a section of fields of any names, letter case and
        // order, a second section; then maybe cut short or damaged.
        TRecordBytes r;
        r.Text("C", "lead").Section("FIRST");
        for (int i = int(rng() % 12); i > 0; --i) {
            std::string name = pool[rng() % pool.size()];
            for (char& c : name)
                if (rng() % 3 == 0 && c >= 'A' && c <= 'Z')
                    c = char(c - 'A' + 'a');
            r.Text(name, std::string(rng() % 4, char('a' + rng() % 26)));
        }
        if (rng() % 2)
            r.Section("NEXT").Text("F", "next");
        std::vector<uint8_t> bytes = r.Bytes();
        Damage(bytes, rng);
        const auto lookups = [&](std::vector<std::string>& fields) {
            std::string name;
            ReadSection(name);
            for (size_t i = 0; i < 7; ++i)
                fields.push_back(LookedUp(names.Names()[i]));
        };
        const auto walk = [&](std::vector<std::string>& fields) {
            std::array<TRecordField, 7> found;
            ReadSectionFields(names, found);
            for (const TRecordField& field : found)
                fields.push_back(Shown(field));
        };
        for (bool thenNext : {false, true})
            EXPECT_EQ(Reading(bytes, thenNext, walk), Reading(bytes, thenNext, lookups));
    }
}

// A list of sections read in one call, sections as a whole file holds them
// among others, gives what lookups of each name in each section give.
TEST_F(RecordLayout, AListOfSectionsReadInOneCallGivesWhatLookupsGive)
{
    static constexpr TFieldNames<6> names{"C", "GR", "CD", "X", "RV", "SEVENCH"};
    const std::vector<std::string> pool = {"C", "GR", "CD", "X", "RV", "SEVENCH", "SEVENCX", "", "CX", "c", "Gr"};
    std::mt19937 rng(777);
    for (int round = 0; round < 2000; ++round) {
        SCOPED_TRACE(round);
        const int sections = 1 + int(rng() % 5);
        TRecordBytes r;
        r.Text("C", "lead");
        for (int i = 0; i < sections + int(rng() % 2); ++i) {
            r.Section(i % 2 ? "DEC" : "D");
            if (rng() % 3 != 0) {
                // As the writer makes it: every name once, in order.
                for (std::string_view name : {"C", "GR", "CD", "X", "RV", "SEVENCH"})
                    r.Text(std::string(name), std::string(rng() % 12, char('a' + rng() % 26)));
            } else {
                for (int j = int(rng() % 9); j > 0; --j)
                    r.Text(pool[rng() % pool.size()], std::string(rng() % 4, 'z'));
            }
        }
        std::vector<uint8_t> bytes = r.Bytes();
        Damage(bytes, rng);
        auto reading = [&](bool inOneCall) {
            std::vector<std::string> seen;
            EXPECT_TRUE(OpenRecordMemory(bytes, "list.rec"));
            try {
                if (inOneCall) {
                    ReadSectionsFields(names, size_t(sections), [&](const std::array<TRecordField, 6>& fields) {
                        for (const TRecordField& field : fields)
                            seen.push_back(Shown(field));
                    });
                } else {
                    for (int i = 0; i < sections; ++i) {
                        std::string name;
                        ReadSection(name);
                        std::vector<std::string> fields;
                        for (size_t j = 0; j < 6; ++j)
                            fields.push_back(LookedUp(names.Names()[j]));
                        seen.insert(seen.end(), fields.begin(), fields.end());
                    }
                }
                CheckRecordLayout();
                seen.push_back("whole");
            } catch (const EReadError& e) {
                EXPECT_EQ(e.Kind(), TErrorKind::CutShort);
                seen.push_back("raised");
            }
            AbandonRecordFile();
            return seen;
        };
        EXPECT_EQ(reading(true), reading(false));
    }
}

} // namespace
