/*
 * Checks a set of palettes whose colours lie one palette after another in a single vector of
 * quads, with 15-bit and 16-bit tables derived from it. The tables are built on demand by the
 * lookups and go stale when a block is loaded or Invalidate is called. A lookup takes two steps:
 * LookupBase picks the palette and applies colour cycling, then the returned pointer is indexed by
 * the pixel byte, counting from 1. LookupBase may also change the cycle offset, so the order of
 * calls matters.
 */
#include <gtest/gtest.h>

#include "AssetFixtures.h"
#include "TBitmap.h"
#include "TPalette.h"

namespace {

// E is the number of colours in one palette and P the number of palettes, so callers here pass E *
// P colours.
std::vector<uint8_t> Block(int E, int P, std::vector<TRgbColor> colors)
{
    TPaletteSource s;
    s.ColorCount = E;
    s.PaletteCount = P;
    s.Colors = std::move(colors);
    return EncodePaletteBlock(s);
}

TEST(Palette, CreateCapsTheCountAndTreatsNilAsEmpty)
{
    // Pixel bytes 1 to 255 can name 255 colours, which is where the count is capped. The size is
    // that of one palette at four bytes a colour, 1020 here.
    TPalette big(std::vector<uint32_t>(300, 0x123456), 300);
    EXPECT_EQ(big.FColorCount, 255);
    EXPECT_EQ(big.FPaletteCount, 1);
    EXPECT_EQ(big.FPaletteSize, 255 * 4);
    EXPECT_EQ(big.FColors.size(), 255u);

    TPalette nil({}, 40);
    EXPECT_EQ(nil.FColorCount, 0);
    EXPECT_EQ(nil.FPaletteCount, 0);
    EXPECT_EQ(nil.FPaletteSize, 0);
    TPalette zero(std::vector<uint32_t>(3, 1), 0);
    EXPECT_EQ(zero.FPaletteCount, 0);
    EXPECT_FALSE(zero.FTable15Valid || zero.FTable16Valid);
}

TEST(Palette, ConvertsByDroppingLowBits)
{
    // Nothing is rounded. For {8, 4, 8}, 565 keeps 1, 1, 1 and gives 0x0821, while 555 drops three
    // bits of green as well, so the 4 becomes 0 and the result is 0x0401.
    struct Case {
        TRgbColor In;
        uint16_t C565, C555;
    } cases[] = {
        {{255, 255, 255}, 0xFFFF, 0x7FFF},
        {{8, 4, 8}, 0x0821, 0x0401},
        {{7, 3, 7}, 0x0000, 0x0000},
        {{255, 0, 0}, 0xF800, 0x7C00},
        {{0, 255, 0}, 0x07E0, 0x03E0},
        {{0, 0, 255}, 0x001F, 0x001F},
    };
    std::vector<TRgbColor> colors;
    for (const Case& c : cases)
        colors.push_back(c.In);
    TPalette p;
    ASSERT_EQ(LoadBlock(p, Block(int(colors.size()), 1, colors)), 0);
    EXPECT_FALSE(p.FTable15Valid || p.FTable16Valid);
    p.BuildTable16().BuildTable15();
    ASSERT_EQ(p.FTable16.size(), colors.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(p.FTable16[i], cases[i].C565) << i;
        EXPECT_EQ(p.FTable15[i], cases[i].C555) << i;
        const TRgbColor c = cases[i].In;
        EXPECT_EQ(p.FColors[i], uint32_t(c.R) << 16 | uint32_t(c.G) << 8 | c.B) << "quads are $00RRGGBB";
    }
}

TEST(Palette, LoadsSeveralPalettesAndLeavesTheStreamBehindTheBlock)
{
    std::vector<uint8_t> bytes = Block(2, 3, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}, {16, 17, 18}});
    const size_t blockSize = bytes.size();
    // Opening ident, two count bytes, six colours of three bytes and the closing ident make 28
    // bytes. The extra byte added next shows that loading stops there and does not run to the end
    // of the stream.
    EXPECT_EQ(blockSize, 4u + 2 + 3 * 6 + 4);
    bytes.push_back(0xAA);
    TMemoryStream stream(bytes);
    TPalette p;
    ASSERT_EQ(p.LoadFromStream(stream), 0);
    EXPECT_EQ(stream.Position(), blockSize);
    EXPECT_EQ(p.FColorCount, 2);
    EXPECT_EQ(p.FPaletteCount, 3);
    EXPECT_EQ(p.FPaletteSize, 8);
    // Index 5 is colour 1 of palette 2, 2 * 2 + 1, and holds {16, 17, 18}.
    EXPECT_EQ(p.FColors[5], 0x101112u);
}

TEST(Palette, BlockWithoutColoursIsAnEmptySet)
{
    for (auto [e, p] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{0, 0}}) {
        TPalette pal;
        ASSERT_EQ(LoadBlock(pal, Block(e, p, {})), 0) << e << "x" << p;
        EXPECT_EQ(pal.FColorCount, 0);
        EXPECT_EQ(pal.FPaletteCount, 0);
        EXPECT_EQ(pal.FPaletteSize, 0);
    }
}

TEST(Palette, FailuresAndWhatTheyLeave)
{
    const std::vector<uint8_t> good = Block(2, 1, {{255, 0, 0}, {0, 0, 255}});
    TPalette loaded;
    ASSERT_EQ(LoadBlock(loaded, good), 0);

    // Opening ident wrong or cut: -66, palette unchanged.
    for (size_t cut = 0; cut < 4; ++cut) {
        // Each round starts from a fresh copy of the loaded palette, so a failed load cannot
        // influence the next one.
        TPalette p = loaded;
        EXPECT_EQ(LoadBlock(p, std::vector<uint8_t>(good.begin(), good.begin() + long(cut))), -66) << cut;
        EXPECT_EQ(p.FColorCount, 2);
    }
    std::vector<uint8_t> badFirst = good;
    badFirst[1] = 'p';
    TPalette p1 = loaded;
    EXPECT_EQ(LoadBlock(p1, badFirst), -66);
    EXPECT_EQ(p1.FColors, loaded.FColors);

    // Cut anywhere after the opening ident or a wrong closing ident: -66 and empty.
    for (size_t cut = 4; cut < good.size(); ++cut) {
        // From byte 4 on the old colours are already given up, so the same -66 now leaves an empty
        // set. The return value alone does not tell a caller whether the previous palette
        // survived.
        TPalette p = loaded;
        EXPECT_EQ(LoadBlock(p, std::vector<uint8_t>(good.begin(), good.begin() + long(cut))), -66) << cut;
        EXPECT_EQ(p.FPaletteCount, 0) << cut;
        EXPECT_TRUE(p.FColors.empty()) << cut;
    }
    std::vector<uint8_t> badLast = good;
    badLast.back() = 'L';
    TPalette p2 = loaded;
    EXPECT_EQ(LoadBlock(p2, badLast), -66);
    EXPECT_EQ(p2.FColorCount, 0);
    EXPECT_EQ(p2.FPaletteCount, 0);
}

TEST(Palette, LoadingNewColoursRebuildsTheTables)
{
    TPalette p;
    ASSERT_EQ(LoadBlock(p, Block(1, 1, {{255, 255, 255}})), 0);
    // These lookups also build both tables, which the next load must then discard. The base is -1
    // for palette 0 without cycling, so index 1 reads colour 0.
    EXPECT_EQ(p.Lookup16(p.LookupBase(0, false))[1], 0xFFFF);
    EXPECT_EQ(p.Lookup15(p.LookupBase(0, false))[1], 0x7FFF);
    ASSERT_EQ(LoadBlock(p, Block(1, 1, {{255, 0, 0}})), 0);
    EXPECT_FALSE(p.FTable16Valid);
    EXPECT_EQ(p.Lookup16(p.LookupBase(0, false))[1], 0xF800);
    EXPECT_EQ(p.Lookup15(p.LookupBase(0, false))[1], 0x7C00);

    // Colours changed in place count after Invalidate.
    p.FColors[0] = 0x0000FF;
    p.Invalidate();
    EXPECT_EQ(p.Lookup16(p.LookupBase(0, false))[1], 0x001F);
    EXPECT_EQ(p.LookupQuads(p.LookupBase(0, false))[1], 0x0000FFu);
}

TEST(Palette, LookupsNeverLeaveTheSet)
{
    // Two palettes of three colours: 1, 2, 3 and 4, 5, 6 in the blue byte.
    TPalette p;
    ASSERT_EQ(LoadBlock(p, Block(3, 2, {{0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}, {0, 0, 5}, {0, 0, 6}})), 0);
    for (int palette = 0; palette < 2; ++palette) {
        // Palette 1 has base 3 - 1 = 2, so byte 1 reads colour 3, whose value is 4.
        const uint32_t* q = p.LookupQuads(p.LookupBase(palette, false));
        for (int v = 1; v <= 3; ++v)
            EXPECT_EQ(q[v], uint32_t(palette * 3 + v)) << "palette " << palette << " byte " << v;
        // Byte 0 and bytes above the colour count give a colour of the set.
        for (int v : {0, 4, 7, 200, 255})
            EXPECT_TRUE(q[v] >= 1 && q[v] <= 6) << v;
    }
}

TEST(Palette, ColourCyclingShiftsIntoTheNextPalette)
{
    struct Case {
        int Offset, Palette;
        int Base, OffsetAfter;
    } cases[] = {
        {0, 0, -1, 0},  // no cycling
        {2, 0, 1, 2},   // slides two colours into palette 1
        {2, 1, 2, 2},   // the last palette is never shifted
        {3, 0, -1, 0},  // an offset of the colour count or more is reset
        {-1, 0, 1, 2},  // a negative offset becomes colour count - 1
    };
    // The base is palette * 3 + offset - 1, so offset 2 in palette 0 gives 1. A corrected offset
    // is written back even though the second argument, false, keeps it from advancing.
    for (const Case& c : cases) {
        // The constructor makes one palette, so the second is added by hand.
        TPalette p(std::vector<uint32_t>(3, 0), 3);
        p.FColors.resize(6);
        p.FPaletteCount = 2;
        p.FCycleOffset = c.Offset;
        EXPECT_EQ(p.LookupBase(c.Palette, false), c.Base) << c.Offset << " " << c.Palette;
        EXPECT_EQ(p.FCycleOffset, c.OffsetAfter) << c.Offset << " " << c.Palette;
    }
    // The step moves the offset after the base is fixed; with step 0 never.
    TPalette p(std::vector<uint32_t>(3, 0), 3);
    p.FColors.resize(6);
    p.FPaletteCount = 2;
    EXPECT_EQ(p.LookupBase(0, true), -1);
    EXPECT_EQ(p.FCycleOffset, 0);
    // The first call still returns -1 and moves the offset to 1; the second returns 0 from that
    // offset and moves it to 2.
    p.FCycleStep = 1;
    EXPECT_EQ(p.LookupBase(0, true), -1);
    EXPECT_EQ(p.LookupBase(0, true), 0);
    EXPECT_EQ(p.FCycleOffset, 2);
}

} // namespace
