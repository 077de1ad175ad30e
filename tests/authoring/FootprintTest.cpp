#include <gtest/gtest.h>

#include <random>

#include "CodePage1252.h"
#include "Footprint.h"
#include "CodePage1252.h"

namespace {

TEST(Footprint, DrawingsReadIntoColumnArrays)
{
    struct TCase {
        std::vector<std::string> Rows;
        int AnchorColumn, AnchorRow;
        std::vector<std::array<int, 3>> Columns; // offset, start, length
    } cases[] = {
        {{"..##.", ".###."}, 2, 1, {{-1, 0, 1}, {0, -1, 2}, {1, -1, 2}}},
        {{"#"}, 0, 0, {{0, 0, 1}}},
        {{"."}, 0, 0, {}},
        {{}, 0, 0, {}},
        {{"#", "#", "#"}, 5, -2, {{-5, 2, 3}}},        // anchor outside the drawing
        {{"#...................#"}, 10, 0, {{-10, 0, 1}, {10, 0, 1}}},
    };
    for (const TCase& c : cases) {
        TColumnStarts start;
        TColumnLengths length;
        const auto errors = ReadFootprint({c.Rows, c.AnchorColumn, c.AnchorRow}, start, length);
        ASSERT_TRUE(errors.empty()) << errors[0].Message;
        TColumnStarts wantStart{};
        TColumnLengths wantLength{};
        for (const auto& col : c.Columns) {
            wantStart[size_t(col[0] + 10)] = int8_t(col[1]);
            wantLength[size_t(col[0] + 10)] = uint8_t(col[2]);
        }
        EXPECT_EQ(start, wantStart);
        EXPECT_EQ(length, wantLength);
    }
}

TEST(Footprint, BadDrawingsAreRefusedWithTheirPlace)
{
    struct TCase {
        std::vector<std::string> Rows;
        int AnchorColumn;
        std::string Where, Message;
    } cases[] = {
        {{"#.", "..", "#."}, 0, "Rows", "column 0 has a gap"},
        {{"#", ".", "#"}, 0, "Rows", "column 0 has a gap"},
        {{"............#"}, 1, "Rows", "column 12 is 11 steps right of the anchor"},
        {{"#...."}, 15, "Rows", "column 0 is 15 steps left of the anchor"},
        {{"##", "#x"}, 0, "Rows[1]", "not 'x'"},
        {{"##", "#"}, 0, "Rows[1]", "is 1 steps long, the first row 2"},
    };
    for (const TCase& c : cases) {
        TColumnStarts start;
        TColumnLengths length;
        const auto errors = ReadFootprint({c.Rows, c.AnchorColumn, 0}, start, length);
        ASSERT_EQ(errors.size(), 1u) << c.Message;
        EXPECT_EQ(errors[0].Where, c.Where);
        EXPECT_NE(errors[0].Message.find(c.Message), std::string::npos) << errors[0].Message;
    }
}

TEST(Footprint, DrawingAndReadingGiveTheArraysBack)
{
    std::mt19937 rng(4);
    std::uniform_int_distribution<int> start(-128, 127), length(0, 6), free(0, 2);
    for (int n = 0; n < 200; ++n) {
        TColumnStarts s{};
        TColumnLengths l{};
        for (size_t i = 0; i < 21; ++i)
            if (free(rng) == 0) {
                l[i] = uint8_t(length(rng));
                s[i] = l[i] ? int8_t(std::clamp(start(rng), -128, 127 - 0)) : 0;
            }
        TFootprintDrawing d;
        ASSERT_TRUE(DrawFootprint(s, l, d));
        TColumnStarts s2;
        TColumnLengths l2;
        ASSERT_TRUE(ReadFootprint(d, s2, l2).empty());
        EXPECT_EQ(s2, s);
        EXPECT_EQ(l2, l);
    }
    // A free column with a first row is what a drawing cannot show.
    TColumnStarts s{};
    TColumnLengths l{};
    s[3] = -2;
    TFootprintDrawing d;
    EXPECT_FALSE(DrawFootprint(s, l, d));
}

TEST(Cp1252, EveryByteRoundTripsAndOtherCharactersAreRefused)
{
    std::string all;
    for (int c = 0; c < 256; ++c)
        all += char(c);
    EXPECT_EQ(Cp1252FromUtf8(Utf8FromCp1252(all)), all);
    EXPECT_EQ(Utf8FromCp1252("\x80\xE9"), "\xE2\x82\xAC\xC3\xA9");
    for (const char* bad : {"\xC4\x80" /* U+0100 */, "\xE2\x82" /* cut short */, "\xC0\xAF" /* overlong */,
                            "\xED\xA0\x80" /* surrogate */, "\xF0\x9F\x98\x80" /* emoji */})
        EXPECT_FALSE(Cp1252FromUtf8(std::string("a") + bad).has_value()) << bad;
}

} // namespace
