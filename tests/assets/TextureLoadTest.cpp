#include <gtest/gtest.h>

#include "AssetFixtures.h"
#include "TBitmap.h"

namespace {

TTextureSource SmallTexture(int w = 6, int h = 4, int frames = 3)
{
    std::mt19937 rng(11);
    TTextureSource t = RandomTexture(rng, w, h, frames, 12, 2);
    t.Name = "HERBE";
    return t;
}

TEST(TextureLoad, CurrentLayout)
{
    const TTextureSource src = SmallTexture();
    std::vector<uint8_t> block = EncodeTextureBlock(src);
    const size_t size = block.size();
    EXPECT_EQ(size, 52 + (10 + 3 * 24) + 6 * 4 * 3 + 10u);
    block.push_back(1);
    TMemoryStream stream(block);
    TTexture t;
    ASSERT_EQ(t.LoadFromStream(stream), 0);
    EXPECT_EQ(stream.Position(), size);
    EXPECT_EQ(t.FName, "HERBE");
    EXPECT_EQ(t.FWidth, 6);
    EXPECT_EQ(t.FHeight, 4);
    EXPECT_EQ(t.FFrameCount, 3);
    EXPECT_EQ(t.FFrameSize, 24);
    EXPECT_EQ(t.FPixels, src.Pixels);
    EXPECT_EQ(t.FPalette.FColorCount, 12);
    EXPECT_EQ(t.FPalette.FPaletteCount, 2);
}

TEST(TextureLoad, OlderLayoutHasFixedFrames)
{
    TTextureSource src = SmallTexture(96, 48, 2);
    src.OlderLayout = true;
    const std::vector<uint8_t> block = EncodeTextureBlock(src);
    EXPECT_EQ(block[34], 2) << "the frame count sits at offset 34";
    EXPECT_EQ(block[36], 3) << "followed by the palette ident";
    TTexture t;
    ASSERT_EQ(LoadBlock(t, block), 0);
    EXPECT_EQ(t.FWidth, 96);
    EXPECT_EQ(t.FHeight, 48);
    EXPECT_EQ(t.FFrameCount, 2);
    EXPECT_EQ(t.FPixels, src.Pixels);
}

TEST(TextureLoad, FailuresKeepTheNameAndDropThePixels)
{
    const std::vector<uint8_t> good = EncodeTextureBlock(SmallTexture());
    auto loaded = [&] {
        auto t = LoadedTexture(SmallTexture(2, 2, 1));
        t->FName = "AVANT";
        return t;
    };
    // A wrong opening ident leaves everything.
    std::vector<uint8_t> bad = good;
    bad[1] = 'k';
    auto t = loaded();
    EXPECT_EQ(LoadBlock(*t, bad), -104);
    EXPECT_EQ(t->FName, "AVANT");
    EXPECT_EQ(t->FFrameCount, 1);

    bad = good;
    bad.back() = '!';
    t = loaded();
    EXPECT_EQ(LoadBlock(*t, bad), -104);
    EXPECT_EQ(t->FName, "HERBE");
    EXPECT_EQ(t->FFrameCount, 0);
    EXPECT_TRUE(t->FPixels.empty());

    // Every cut fails, and drawing the result is refused.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        t = loaded();
        const int result = LoadBlock(*t, std::vector<uint8_t>(good.begin(), good.begin() + long(cut)));
        const size_t paletteStart = 52, pixelsStart = 52 + 10 + 3 * 24, closing = good.size() - 10;
        int expected = -104;
        if (cut >= paletteStart && cut < pixelsStart)
            expected = -66;
        else if (cut >= pixelsStart && cut < closing)
            expected = -105;
        EXPECT_EQ(result, expected) << cut;
        if (cut >= 10) {
            EXPECT_EQ(t->FFrameCount, 0) << cut;
            EXPECT_TRUE(t->FPixels.empty()) << cut;
        }
        TBitmap bmp;
        bmp.SetSize(4, 4);
        if (cut >= 10) {
            EXPECT_EQ(t->DrawEx(&bmp, 0, 0, 0, TDrawMode{}, nullptr), -101) << cut;
        }
    }
}

TEST(TextureLoad, HostileSizesAreRefusedWithoutAllocating)
{
    std::vector<uint8_t> block = EncodeTextureBlock(SmallTexture());
    // 65535 frames of 65535 x 65535 pixels.
    for (size_t at : {46u, 48u, 50u}) {
        block[at] = 0xFF;
        block[at + 1] = 0xFF;
    }
    TTexture t;
    EXPECT_EQ(LoadBlock(t, block), -105);
    EXPECT_EQ(t.FFrameCount, 0);
    EXPECT_TRUE(t.FPixels.empty());
}

} // namespace
