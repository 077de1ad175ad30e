#include <gtest/gtest.h>

#include "PngPicture.h"
#include "TestFiles.h"
#include "TestPng.h"

namespace {

TEST(PngPicture, IndexedPicturesKeepTheirIndicesThroughWriteAndRead)
{
    TScratchDir dir;
    std::vector<uint32_t> palette = {0x00000000};
    for (uint32_t i = 1; i < 256; ++i)
        palette.push_back(0xFF000000u | i * 0x010101u); // a grey ramp: must not become a grey PNG
    std::vector<uint8_t> indices;
    for (int i = 0; i < 256 * 3; ++i)
        indices.push_back(uint8_t(i * 7));
    ASSERT_EQ(WriteIndexedPng(dir.File("a.png"), 256, 3, indices, palette), "");
    EXPECT_EQ(PngColourType(ReadFileBytes(dir.File("a.png"))), 3);
    TPngPicture p;
    ASSERT_EQ(ReadPngPicture(dir.File("a.png"), p), "");
    EXPECT_TRUE(p.Indexed);
    EXPECT_EQ(p.Indices, indices);
    EXPECT_EQ(p.Palette, palette);
}

TEST(PngPicture, PaletteAndOtherPngsFromAnotherWriter)
{
    TScratchDir dir;
    // A 1-bit and a 4-bit palette PNG are indexed; a grey one is not.
    TTestPng mono{3, 1, 3, 1, {0xA0}, {10, 20, 30, 40, 50, 60}, {}};
    TTestPng nibble{2, 1, 3, 4, {0x2F}, std::vector<uint8_t>(16 * 3, 7), {0}};
    TTestPng grey{2, 1, 0, 8, {0x10, 0xF0}, {}, {}};
    TTestPng deep{1, 1, 2, 16, {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF}, {}, {}};
    WriteTestPng(dir.File("mono.png"), mono);
    WriteTestPng(dir.File("nibble.png"), nibble);
    WriteTestPng(dir.File("grey.png"), grey);
    WriteTestPng(dir.File("deep.png"), deep);
    TPngPicture p;
    ASSERT_EQ(ReadPngPicture(dir.File("mono.png"), p), "");
    EXPECT_TRUE(p.Indexed);
    EXPECT_EQ(p.Indices, (std::vector<uint8_t>{1, 0, 1}));
    EXPECT_EQ(p.Palette.at(1), 0xFF28323Cu);
    ASSERT_EQ(ReadPngPicture(dir.File("nibble.png"), p), "");
    EXPECT_TRUE(p.Indexed);
    EXPECT_EQ(p.Indices, (std::vector<uint8_t>{2, 15}));
    EXPECT_EQ(p.Palette.at(0) >> 24, 0u);
    ASSERT_EQ(ReadPngPicture(dir.File("grey.png"), p), "");
    EXPECT_FALSE(p.Indexed);
    EXPECT_EQ(p.Quads, (std::vector<uint32_t>{0xFF101010, 0xFFF0F0F0}));
    ASSERT_EQ(ReadPngPicture(dir.File("deep.png"), p), "");
    EXPECT_EQ(p.Quads, (std::vector<uint32_t>{0xFF12ABFF}));

    WriteFileBytes(dir.File("text.png"), {'h', 'e', 'l', 'l', 'o'});
    EXPECT_EQ(ReadPngPicture(dir.File("text.png"), p), "not a PNG file");
    EXPECT_NE(ReadPngPicture(dir.File("missing.png"), p), "");
}

} // namespace
