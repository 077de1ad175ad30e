#include <gtest/gtest.h>

#include <cstring>

#include "AssetFixtures.h"
#include "TBitmap.h"

namespace {

void PutLong(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

void PutWord(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

TSpriteSource SmallSprite(int width = 100, int bandWidth = 32, int frames = 2)
{
    std::mt19937 rng(7);
    return RandomSprite(rng, width, 9, bandWidth, frames, 20, 2);
}

void ExpectEmpty(const TSprite& s)
{
    EXPECT_EQ(s.FFrameCount, 0);
    EXPECT_EQ(s.FWidth, 0);
    EXPECT_EQ(s.FHeight, 0);
    EXPECT_EQ(s.FDataSize, 0);
    EXPECT_TRUE(s.FData.empty());
    EXPECT_TRUE(s.FRects.empty());
    EXPECT_EQ(s.FPalette.FPaletteCount, 0);
}

TEST(SpriteLoad, ReadsEveryHeaderFieldAndLeavesTheStreamBehind)
{
    TSpriteSource src = SmallSprite();
    src.Name = "ARBRE";
    src.Spare = 0x1234;
    TSpriteBlockLayout layout;
    std::vector<uint8_t> block = EncodeSpriteBlock(src, &layout);
    const size_t size = block.size();
    block.push_back(0x77);
    TMemoryStream stream(block);
    TSprite s;
    s.FTranslucency = 9;
    s.FLeftToRight = false;
    ASSERT_EQ(s.LoadFromStream(stream), 0);
    EXPECT_EQ(stream.Position(), size);
    EXPECT_EQ(s.FName, "ARBRE");
    EXPECT_EQ(s.FFrameCount, 2);
    EXPECT_EQ(s.FWidth, 100);
    EXPECT_EQ(s.FHeight, 9);
    EXPECT_EQ(s.FBandWidth, 32);
    EXPECT_EQ(s.FSpare, 0x1234);
    EXPECT_EQ(s.FPalette.FColorCount, 20);
    EXPECT_EQ(s.FPalette.FPaletteCount, 2);
    EXPECT_EQ(size_t(s.FDataSize), layout.ClosingOffset - layout.DataOffset);
    EXPECT_EQ(s.FData.size(), size_t(s.FDataSize));
    // Loading starts from a cleared sprite.
    EXPECT_EQ(s.FTranslucency, 0);
    EXPECT_TRUE(s.FLeftToRight);
}

TEST(SpriteLoad, BandsAndRectangleTable)
{
    struct Case {
        int Width, BandWidth;
        int Bands;
        std::vector<int> Widths;
        size_t TableBytesPerFrame;
    } cases[] = {
        {100, 32, 4, {32, 32, 32, 4}, 40},
        {64, 32, 2, {32, 32}, 24},
        {32, 32, 1, {32}, 8},
        {20, 32, 1, {20}, 8},
    };
    for (const Case& c : cases) {
        TSpriteBlockLayout layout;
        const std::vector<uint8_t> block = EncodeSpriteBlock(SmallSprite(c.Width, c.BandWidth, 3), &layout);
        TSprite s;
        ASSERT_EQ(LoadBlock(s, block), 0) << c.Width;
        EXPECT_EQ(s.BandCount(), c.Bands);
        for (int b = 0; b < c.Bands; ++b)
            EXPECT_EQ(s.BandWidthOf(b), c.Widths[size_t(b)]) << c.Width << " band " << b;
        EXPECT_EQ(layout.DataOffset - layout.RectsOffset, 3 * c.TableBytesPerFrame) << c.Width;
        EXPECT_EQ(s.FRects.size() * 8, 3 * c.TableBytesPerFrame);
    }
}

// A block whose data size field says Size, with its data block padded or cut
// to match.
std::vector<uint8_t> WithDataSize(const TSpriteSource& src, int64_t Size)
{
    TSpriteBlockLayout layout;
    std::vector<uint8_t> block = EncodeSpriteBlock(src, &layout);
    const std::vector<uint8_t> closing(block.begin() + long(layout.ClosingOffset), block.end());
    block.resize(layout.DataOffset + size_t(std::max<int64_t>(Size, 0)), 0);
    block.insert(block.end(), closing.begin(), closing.end());
    PutLong(block, layout.DataSizeOffset, uint32_t(Size));
    return block;
}

TEST(SpriteLoad, DataSizeLimits)
{
    // One frame, four bands, every band empty: the minimum is 4 * 4 + 1.
    TSpriteSource src = SmallSprite(100, 32, 1);
    std::fill(src.Pixels.begin(), src.Pixels.end(), 0);
    struct Case {
        int64_t Size;
        int Result;
    } cases[] = {
        {17, 0}, {16, -4}, {-1, -4}, {26112000, 0}, {26112001, -4},
    };
    for (const Case& c : cases) {
        TSprite s;
        EXPECT_EQ(LoadBlock(s, WithDataSize(src, c.Size)), c.Result) << c.Size;
        if (c.Result == 0) {
            EXPECT_EQ(s.FDataSize, c.Size);
        } else {
            ExpectEmpty(s);
        }
    }
}

TEST(SpriteLoad, RefusedBlocks)
{
    const TSpriteSource src = SmallSprite();
    TSpriteBlockLayout layout;
    const std::vector<uint8_t> good = EncodeSpriteBlock(src, &layout);
    auto loadedWith = [&](const std::vector<uint8_t>& block, int& result) {
        auto s = LoadedSprite(src);
        s->FName = "KEPT";
        result = LoadBlock(*s, block);
        return s;
    };
    int result = 0;

    // A wrong opening ident leaves the sprite as it was.
    std::vector<uint8_t> bad = good;
    bad[3] = 'V';
    auto s = loadedWith(bad, result);
    EXPECT_EQ(result, -4);
    EXPECT_EQ(s->FFrameCount, 2);
    EXPECT_EQ(s->FName, "KEPT");

    // A wrong closing ident empties it, although everything else was read;
    // the name read from the block stays.
    bad = good;
    bad.back() = 'X';
    s = loadedWith(bad, result);
    EXPECT_EQ(result, -4);
    ExpectEmpty(*s);
    EXPECT_EQ(s->FName, src.Name);

    // Band width 0.
    bad = good;
    PutWord(bad, 39, 0);
    s = loadedWith(bad, result);
    EXPECT_EQ(result, -4);
    ExpectEmpty(*s);

    // A refused palette gives the palette's code.
    bad = good;
    bad[layout.DataSizeOffset - 1] = 'q';
    s = loadedWith(bad, result);
    EXPECT_EQ(result, -66);
    ExpectEmpty(*s);
}

TEST(SpriteLoad, CutAtEveryOffsetFailsCleanly)
{
    const TSpriteSource src = SmallSprite(40, 16, 2);
    TSpriteBlockLayout layout;
    const std::vector<uint8_t> good = EncodeSpriteBlock(src, &layout);
    for (size_t cut = 0; cut < good.size(); ++cut) {
        TSprite s;
        const int result = LoadBlock(s, std::vector<uint8_t>(good.begin(), good.begin() + long(cut)));
        int expected = -4;
        if (cut >= layout.PaletteOffset && cut < layout.DataSizeOffset)
            expected = -66;
        else if (cut >= layout.RectsOffset && cut < layout.ClosingOffset)
            expected = -5; // a table or block the stream cannot hold is not allocated
        EXPECT_EQ(result, expected) << cut;
        ExpectEmpty(s);
        TBitmap bmp(TPixelFormat::pf16bit);
        bmp.SetSize(8, 8);
        EXPECT_EQ(s.DrawEx(&bmp, 0, 0, 0, TDrawMode{}, nullptr), -6);
    }
}

TEST(SpriteLoad, HostileSizesAreRefusedWithoutAllocating)
{
    const TSpriteSource src = SmallSprite(40, 16, 2);
    TSpriteBlockLayout layout;
    const std::vector<uint8_t> good = EncodeSpriteBlock(src, &layout);
    // 255 frames of 65535 one-pixel bands: a rectangle table of 133 MB.
    std::vector<uint8_t> bad = good;
    bad[34] = 255;
    PutWord(bad, 35, 65535);
    PutWord(bad, 39, 1);
    PutLong(bad, layout.DataSizeOffset, 26112000);
    TSprite s;
    EXPECT_EQ(LoadBlock(s, bad), -4) << "the data size is below the offsets of 255 x 65535 bands";
    PutWord(bad, 35, 100);
    EXPECT_EQ(LoadBlock(s, bad), -5);
    ExpectEmpty(s);
    // A data block of 26112000 bytes in a block of a few hundred.
    bad = good;
    PutLong(bad, layout.DataSizeOffset, 26112000);
    EXPECT_EQ(LoadBlock(s, bad), -5);
    ExpectEmpty(s);
}

TEST(SpriteLoad, NameIsAShortString)
{
    TSpriteSource src = SmallSprite(8, 8, 1);
    src.Name = std::string(30, 'N');
    std::vector<uint8_t> block = EncodeSpriteBlock(src);
    TSprite s;
    ASSERT_EQ(LoadBlock(s, block), 0);
    EXPECT_EQ(s.FName, std::string(23, 'N'));
    block[10] = 200; // a length byte past the 23 characters
    ASSERT_EQ(LoadBlock(s, block), 0);
    EXPECT_EQ(s.FName, std::string(23, 'N'));
    block[10] = 3;
    ASSERT_EQ(LoadBlock(s, block), 0);
    EXPECT_EQ(s.FName, "NNN");
}

TEST(SpriteLoad, ClearKeepsNameBandWidthAndCycleFlag)
{
    auto s = LoadedSprite(SmallSprite());
    ASSERT_TRUE(s);
    s->FCyclePalette = true;
    s->FTopToBottom = false;
    s->FClipRect = {1, 2, 3, 4};
    s->Clear();
    ExpectEmpty(*s);
    EXPECT_EQ(s->FName, "RANDOM");
    EXPECT_EQ(s->FBandWidth, 32);
    EXPECT_TRUE(s->FCyclePalette);
    EXPECT_TRUE(s->FTopToBottom);
    EXPECT_EQ(s->FClipRect.Right, 32767);
}

} // namespace
