#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "ColorQuantizer.h"

namespace {

uint32_t Quad(int A, int R, int G, int B) { return uint32_t(A) << 24 | uint32_t(R) << 16 | uint32_t(G) << 8 | uint32_t(B); }

// A smooth picture with noise: tens of thousands of 5-6-5 colours.
std::vector<uint32_t> Photo(int W, int H, unsigned Seed)
{
    std::mt19937 rng(Seed);
    std::normal_distribution<double> noise(0, 6);
    std::vector<uint32_t> q;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            auto c = [&](double v) { return std::clamp(int(v + noise(rng)), 0, 255); };
            q.push_back(Quad(255, c(255.0 * x / W), c(128 + 100 * std::sin(y * 0.05)), c(255.0 * (x + y) / (W + H))));
        }
    return q;
}

// The picture as drawn: each byte's palette colour, transparent bytes black.
std::vector<uint32_t> Drawn(const TIndexedPicture& P)
{
    std::vector<uint32_t> out;
    for (uint8_t v : P.Bytes) {
        const TRgbColor c = v ? P.Palette.at(size_t(v - 1)) : TRgbColor{};
        out.push_back(Quad(255, c.R, c.G, c.B));
    }
    return out;
}

TEST(Quantizer, FewColoursAreKeptExactlyIn565)
{
    // Colours that differ only below the 5-6-5 precision are one colour.
    const std::vector<uint32_t> q = {Quad(255, 8, 4, 8), Quad(255, 15, 7, 15), Quad(255, 200, 10, 30), Quad(255, 0, 0, 0)};
    const TIndexedPicture p = QuantizePicture(q.data(), 4, 1, 4, {});
    ASSERT_EQ(p.Palette.size(), 3u);
    EXPECT_EQ(p.Bytes[0], p.Bytes[1]);
    EXPECT_TRUE(std::isinf(Psnr565(q.data(), Drawn(p).data(), q.size())));
}

TEST(Quantizer, ManyColoursStayWithin255AndAreDeterministic)
{
    const int w = 256, h = 128;
    const std::vector<uint32_t> q = Photo(w, h, 5);
    std::set<uint16_t> distinct;
    for (uint32_t v : q)
        distinct.insert(QuadTo565Pixel(v));
    ASSERT_GT(distinct.size(), 2000u);
    for (bool dither : {false, true}) {
        TQuantizeOptions o;
        o.Dither = dither;
        const TIndexedPicture a = QuantizePicture(q.data(), w, h, w, o);
        const TIndexedPicture b = QuantizePicture(q.data(), w, h, w, o);
        ASSERT_LE(a.Palette.size(), 255u);
        EXPECT_EQ(a.Bytes, b.Bytes);
        for (uint8_t v : a.Bytes)
            ASSERT_TRUE(v >= 1 && v <= a.Palette.size());
        EXPECT_GT(Psnr565(q.data(), Drawn(a).data(), q.size()), dither ? 28.0 : 30.0) << "dither " << dither;
    }
    TQuantizeOptions few;
    few.MaxColors = 16;
    EXPECT_LE(QuantizePicture(q.data(), w, h, w, few).Palette.size(), 16u);
}

TEST(Quantizer, AlphaBelow128IsTransparentOnlyWhenAsked)
{
    const std::vector<uint32_t> q = {Quad(0, 255, 0, 0), Quad(127, 255, 0, 0), Quad(128, 0, 255, 0), Quad(255, 0, 0, 255)};
    TQuantizeOptions sprite;
    sprite.Transparency = true;
    const TIndexedPicture s = QuantizePicture(q.data(), 4, 1, 4, sprite);
    EXPECT_EQ(s.Bytes[0], 0);
    EXPECT_EQ(s.Bytes[1], 0);
    EXPECT_NE(s.Bytes[2], 0);
    EXPECT_NE(s.Bytes[3], 0);
    EXPECT_EQ(s.Palette.size(), 2u); // the colours of transparent pixels take no entry
    const TIndexedPicture t = QuantizePicture(q.data(), 4, 1, 4, {});
    EXPECT_EQ(std::count(t.Bytes.begin(), t.Bytes.end(), 0), 0);
}

TEST(Quantizer, DitheringStaysWithinEachFrame)
{
    // Two equal frames side by side come out equal: no error crosses over.
    const int fw = 40, h = 30;
    const std::vector<uint32_t> frame = Photo(fw, h, 9);
    std::vector<uint32_t> both;
    for (int y = 0; y < h; ++y)
        for (int k = 0; k < 2; ++k)
            both.insert(both.end(), frame.begin() + y * fw, frame.begin() + (y + 1) * fw);
    TQuantizeOptions o;
    o.Dither = true;
    o.MaxColors = 8;
    const TIndexedPicture p = QuantizePicture(both.data(), 2 * fw, h, fw, o);
    for (int y = 0; y < h; ++y)
        ASSERT_TRUE(std::equal(p.Bytes.begin() + y * 2 * fw, p.Bytes.begin() + y * 2 * fw + fw, p.Bytes.begin() + y * 2 * fw + fw))
            << "row " << y;
}

TEST(Quantizer, MapToPaletteTakesTheNearestColourAsDrawn)
{
    // (7, 3, 7) and (0, 0, 0) are both black in 5-6-5: the first of them is taken.
    const std::vector<TRgbColor> palette = {{200, 0, 0}, {7, 3, 7}, {0, 0, 0}, {255, 255, 255}};
    const std::vector<uint32_t> q = {Quad(255, 1, 2, 3), Quad(255, 190, 20, 10), Quad(255, 250, 240, 250), Quad(10, 0, 0, 0)};
    TQuantizeOptions o;
    o.Transparency = true;
    EXPECT_EQ(MapToPalette(q.data(), 4, 1, 4, palette, o), (std::vector<uint8_t>{2, 1, 4, 0}));
}

} // namespace
