#include <gtest/gtest.h>

#include <cstring>

#include "AssetFixtures.h"
#include "Blit.h"
#include "ReferenceBlitter.h"
#include "TBitmap.h"

namespace {

// A one-frame, one-band sprite built by hand from a run stream.
std::unique_ptr<TSprite> HandSprite(int w, int h, TSmallRect rect, std::vector<uint8_t> stream)
{
    auto s = std::make_unique<TSprite>();
    s->FFrameCount = 1;
    s->FWidth = uint16_t(w);
    s->FHeight = uint16_t(h);
    s->FBandWidth = uint16_t(w);
    s->FPalette = TPalette(std::vector<uint32_t>(255, 0xFFFFFF), 255);
    s->FRects = {rect};
    s->FData = {4, 0, 0, 0};
    s->FData.insert(s->FData.end(), stream.begin(), stream.end());
    s->FDataSize = int32_t(s->FData.size());
    s->CheckBands();
    return s;
}

// The copy loops of prepared frames to check: the wide ones where the
// processor has them, and the others; a TCopyWidth holds one for its scope.
std::vector<bool> CopyWidths()
{
    return WideCopies() ? std::vector<bool>{true, false} : std::vector<bool>{false};
}
struct TCopyWidth {
    const bool Saved = WideCopies();
    explicit TCopyWidth(bool Wide) { WideCopies() = Wide; }
    ~TCopyWidth() { WideCopies() = Saved; }
};
void ForEachCopyWidth(void (*Check)())
{
    for (bool wide : CopyWidths()) {
        const TCopyWidth width(wide);
        SCOPED_TRACE(wide ? "32-byte copies" : "16-byte copies");
        Check();
    }
}

const TPixelFormat AllFormats[] = {TPixelFormat::pf8bit, TPixelFormat::pf15bit, TPixelFormat::pf16bit,
                                   TPixelFormat::pf24bit, TPixelFormat::pf32bit};

// Translucencies covering every class of every destination: opaque, levels
// 0 after division, exact eighths of each kind and general levels.
const uint8_t Translucencies[] = {0, 1, 16, 32, 37, 48, 64, 96, 112, 127};

struct TPlace {
    int X, Y;
    bool HasClip;
    TSmallRect Clip;
};
const TPlace Places[] = {
    {4, 5, false, {}},
    {-9, -7, false, {}},
    {30, 21, false, {}},
    {-3, 26, true, {2, 3, 40, 33}},
    {6, 2, true, {38, 30, 11, 7}}, // edges given in reverse order
    {1, 1, true, {15, 0, 15, 39}}, // a single column
};

void SpritesMatchTheReference()
{
    std::mt19937 rng(2024);
    // Five bands of 8 (the last 5 wide), rows with gaps and empty stretches;
    // then three bands of 16 with long opaque runs.
    const TSpriteSource sources[] = {RandomSprite(rng, 37, 23, 8, 2, 200, 3, 0.45), RandomSprite(rng, 41, 19, 16, 2, 200, 3, 0.08)};
    int cases = 0;
    for (const TSpriteSource& src : sources) {
        auto fast = LoadedSprite(src);
        auto slow = LoadedSprite(src);
        ASSERT_TRUE(fast && slow);
        for (TPixelFormat format : AllFormats) {
            for (bool bottomUp : {false, true}) {
                for (int flags = 0; flags < 8; ++flags) {
                    for (uint8_t t : Translucencies) {
                        for (const TPlace& p : Places) {
                            const uint32_t seed = uint32_t(cases++);
                            TBitmap a = NoiseBitmap(format, 48, 40, bottomUp, seed);
                            TBitmap b = NoiseBitmap(format, 48, 40, bottomUp, seed);
                            const TDrawMode mode{t, TDrawFlags(flags), uint16_t(seed % 3)};
                            const int frame = int(seed % 2);
                            const TSmallRect* clip = p.HasClip ? &p.Clip : nullptr;
                            const int ra = fast->DrawEx(&a, int16_t(p.X), int16_t(p.Y), uint16_t(frame), mode, clip);
                            const int rb = ReferenceDrawSprite(*slow, &b, p.X, p.Y, frame, mode, clip);
                            ASSERT_EQ(ra, rb);
                            ASSERT_TRUE(SameMemory(a, b)) << "format " << int(format) << " bottom-up " << bottomUp << " flags " << flags
                                                          << " translucency " << int(t) << " at " << p.X << "," << p.Y;
                        }
                    }
                }
            }
        }
    }
}

void TexturesMatchTheReference()
{
    std::mt19937 rng(99);
    const TTextureSource src = RandomTexture(rng, 13, 9, 2, 150, 2);
    auto fast = LoadedTexture(src);
    auto slow = LoadedTexture(src);
    ASSERT_TRUE(fast && slow);
    int cases = 0;
    for (TPixelFormat format : AllFormats) {
        for (bool bottomUp : {false, true}) {
            for (int flags = 0; flags < 8; ++flags) {
                for (const TPlace& p : Places) {
                    for (int x : {p.X, p.X + 31}) {
                        const uint32_t seed = uint32_t(cases++);
                        TBitmap a = NoiseBitmap(format, 48, 40, bottomUp, seed);
                        TBitmap b = NoiseBitmap(format, 48, 40, bottomUp, seed);
                        // Textures ignore the translucency.
                        const TDrawMode mode{uint8_t(seed % 128), TDrawFlags(flags), uint16_t(seed % 2)};
                        const TSmallRect* clip = p.HasClip ? &p.Clip : nullptr;
                        const int ra = fast->DrawEx(&a, int16_t(x), int16_t(p.Y), uint16_t(seed % 2), mode, clip);
                        const int rb = ReferenceDrawTexture(*slow, &b, x, p.Y, int(seed % 2), mode, clip);
                        ASSERT_EQ(ra, rb);
                        ASSERT_TRUE(SameMemory(a, b)) << "format " << int(format) << " bottom-up " << bottomUp << " flags " << flags
                                                      << " at " << x << "," << p.Y;
                    }
                }
            }
        }
    }
}

// Each with both widths of the copy loops.
TEST(Blitter, SpriteMatchesTheReferenceForEveryKindOrientationAndTranslucency)
{
    ForEachCopyWidth(SpritesMatchTheReference);
}

TEST(Blitter, TextureMatchesTheReferenceForEveryKindAndOrientation)
{
    ForEachCopyWidth(TexturesMatchTheReference);
}

void LongRunsMatchTheReference()
{
    // Bands wider than 255 pixels need chained skips; a tall sprite needs
    // chained row jumps.
    std::mt19937 rng(5);
    TSpriteSource src = RandomSprite(rng, 600, 300, 300, 1, 50, 1, 0.5);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 600; ++x)
            if ((y > 5 && y < 290) || (x > 2 && x < 590))
                src.Pixels[size_t(y) * 600 + x] = 0;
    auto fast = LoadedSprite(src);
    auto slow = LoadedSprite(src);
    ASSERT_TRUE(fast && slow);
    for (int flags : {7, 0, 3}) {
        for (const TSmallRect clip : {TSmallRect{0, 0, 32767, 32767}, TSmallRect{1, 8, 500, 295}}) {
            TBitmap a = NoiseBitmap(TPixelFormat::pf16bit, 620, 610, false, 1);
            TBitmap b = NoiseBitmap(TPixelFormat::pf16bit, 620, 610, false, 1);
            const TDrawMode mode{0, TDrawFlags(flags), 0};
            EXPECT_EQ(fast->DrawEx(&a, 2, 3, 0, mode, &clip), ReferenceDrawSprite(*slow, &b, 2, 3, 0, mode, &clip));
            EXPECT_TRUE(SameMemory(a, b)) << flags;
        }
    }
}

TEST(Blitter, WideSpritesAndLongRunsMatchTheReference)
{
    ForEachCopyWidth(LongRunsMatchTheReference);
}

void EveryLevelMatchesTheReference()
{
    // Row r holds a run of r + 1 pixels from column (5 r) mod 17, so that
    // runs of every length up to 48 start at every alignment; the next rows
    // add a second run after a gap, and the last is one run of all 70.
    std::mt19937 rng(31);
    TSpriteSource src = RandomSprite(rng, 70, 53, 70, 1, 200, 1, 0);
    for (int y = 0; y < 53; ++y)
        for (int x = 0; x < 70; ++x) {
            const int start = (5 * y) % 17, length = y < 48 ? y + 1 : 3 + y - 48;
            const bool second = y >= 48 && x >= start + length + 2 && x < start + 2 * length + 2;
            uint8_t& v = src.Pixels[size_t(y) * 70 + x];
            v = (x < start || x >= start + length) && !second && y < 52 ? 0 : uint8_t(1 + (x * 7 + y * 13) % 200);
        }
    auto fast = LoadedSprite(src);
    auto slow = LoadedSprite(src);
    ASSERT_TRUE(fast && slow);
    // Whole, and cut by a clip on both sides (the clipped run loop).
    const TPlace places[] = {{1, 2, false, {}}, {-2, 0, true, {3, 1, 50, 60}}};
    const TPixelFormat formats[] = {TPixelFormat::pf15bit, TPixelFormat::pf16bit, TPixelFormat::pf24bit, TPixelFormat::pf32bit};
    for (TPixelFormat format : formats)
        for (int t = 0; t < 128; ++t)
            for (TDrawFlags flags : {TDrawFlags(dfDefault), TDrawFlags(dfUnrotated | dfTopToBottom)})
                for (const TPlace& p : places) {
                    const uint32_t seed = uint32_t(t * 8 + flags);
                    TBitmap a = NoiseBitmap(format, 80, 56, false, seed);
                    TBitmap b = NoiseBitmap(format, 80, 56, false, seed);
                    const TDrawMode mode{uint8_t(t), flags, 0};
                    const TSmallRect* clip = p.HasClip ? &p.Clip : nullptr;
                    ASSERT_EQ(fast->DrawEx(&a, int16_t(p.X), int16_t(p.Y), 0, mode, clip),
                              ReferenceDrawSprite(*slow, &b, p.X, p.Y, 0, mode, clip));
                    ASSERT_TRUE(SameMemory(a, b)) << "format " << int(format) << " translucency " << t << " flags " << int(flags)
                                                  << " clipped " << p.HasClip;
                }
}

// Every translucency, 15 to 32 bits, runs of every length and alignment,
// mirrored or not.
TEST(Blitter, EveryTranslucencyMatchesTheReferenceOnRunsOfEveryLength)
{
    ForEachCopyWidth(EveryLevelMatchesTheReference);
}

TEST(Blitter, SpriteCutByTheLeftEdgeAndMirrored)
{
    // One row of ten pixels 1..10 into an 8-bit bitmap, which gets the bytes.
    auto s = HandSprite(10, 1, {0, 0, 9, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0});
    TBitmap b(TPixelFormat::pf8bit);
    b.SetSize(8, 2);
    EXPECT_EQ(s->DrawEx(&b, -5, 0, 0, TDrawMode{}, nullptr), 0);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(b.Pixel(x, 0), uint32_t(6 + x)) << "column " << 5 + x << " lands at " << x;
    EXPECT_EQ(b.Pixel(5, 0), 0u);

    b.Fill(0);
    EXPECT_EQ(s->DrawEx(&b, -5, 0, 0, TDrawMode{0, dfTopToBottom | dfUnrotated, 0}, nullptr), 0);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(b.Pixel(x, 0), uint32_t(5 - x)) << "columns W - 6 down to 0 from column 0";
    EXPECT_EQ(b.Pixel(5, 0), 0u);
}

TEST(Blitter, QuarterTurnAndDiagonalReflection)
{
    // A 3 x 2 texture [1 2 3; 4 5 6] drawn into an 8-bit bitmap.
    TTexture t;
    t.FFrameCount = 1;
    t.FWidth = 3;
    t.FHeight = 2;
    t.FFrameSize = 6;
    t.FPixels = {1, 2, 3, 4, 5, 6};
    t.FPalette = TPalette(std::vector<uint32_t>(6, 0), 6);
    struct Case {
        TDrawFlags Flags;
        std::vector<uint32_t> Rows; // 2 wide, 3 high
    } cases[] = {
        {dfTopToBottom | dfLeftToRight, {3, 6, 2, 5, 1, 4}}, // counter-clockwise
        {dfTopToBottom, {1, 4, 2, 5, 3, 6}},                 // exchange of axes
    };
    for (const Case& c : cases) {
        TBitmap b(TPixelFormat::pf8bit);
        b.SetSize(2, 3);
        ASSERT_EQ(t.DrawEx(&b, 0, 0, 0, TDrawMode{0, c.Flags, 0}, nullptr), 0);
        std::vector<uint32_t> got;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 2; ++x)
                got.push_back(b.Pixel(x, y));
        EXPECT_EQ(got, c.Rows) << int(c.Flags);
    }
}

TEST(Blitter, MovedPlanIsThePlanOfTheDrawAtItsNewPlace)
{
    // Plans made whole and clipped, moved to places whole, clipped on each
    // side and out of sight, for every kind, orientation and clip.
    std::mt19937 rng(7);
    auto t = LoadedTexture(RandomTexture(rng, 13, 9, 2, 150, 2));
    const std::pair<int, int> made[] = {{4, 5}, {-6, 35}};
    const std::pair<int, int> moved[] = {{4, 5}, {20, 11}, {-7, 3}, {40, -4}, {2, 36}, {-20, 5}, {60, 60}};
    for (TPixelFormat format : AllFormats) {
        for (bool bottomUp : {false, true}) {
            for (int flags = 0; flags < 8; ++flags) {
                for (const TPlace& p : Places) {
                    const TSmallRect* clip = p.HasClip ? &p.Clip : nullptr;
                    const TDrawMode mode{0, TDrawFlags(flags), uint16_t(flags % 2)};
                    TBitmap a = NoiseBitmap(format, 48, 40, bottomUp, uint32_t(flags)), b = a;
                    for (const auto& [mx, my] : made) {
                        TTexture::TRowDraw plan;
                        ASSERT_EQ(t->PlanDraw(&a, int16_t(mx), int16_t(my), 1, mode, clip, plan), 0);
                        if (plan.Rows == 0)
                            continue;
                        for (const auto& [x, y] : moved) {
                            TTexture::TRowDraw want;
                            ASSERT_EQ(t->PlanDraw(&b, int16_t(x), int16_t(y), 1, mode, clip, want), 0);
                            const TTexture::TRowDraw got = TTexture::MovePlan(plan, int16_t(x), int16_t(y));
                            const auto where = ::testing::Message() << "format " << int(format) << " bottom-up " << bottomUp << " flags "
                                                                    << flags << " from " << mx << "," << my << " to " << x << "," << y;
                            ASSERT_EQ(got.Rows, want.Rows) << where;
                            if (want.Rows == 0)
                                continue;
                            EXPECT_EQ(got.Source, want.Source) << where;
                            EXPECT_EQ(got.SourceStep, want.SourceStep) << where;
                            EXPECT_EQ(got.SourceRowStep, want.SourceRowStep) << where;
                            EXPECT_EQ(got.Dest, want.Dest) << where;
                            EXPECT_EQ(got.Count, want.Count) << where;
                            EXPECT_EQ(got.FirstRow, want.FirstRow) << where;
                            EXPECT_EQ(got.Prepared != nullptr, want.Prepared != nullptr) << where;
                            TTexture::DrawRows(got, got.FirstRow, got.FirstRow + got.Rows - 1);
                            t->DrawEx(&b, int16_t(x), int16_t(y), 1, mode, clip);
                            ASSERT_TRUE(SameMemory(a, b)) << where;
                        }
                    }
                }
            }
        }
    }
}

void PlansInOneCallMatchDrawsInTurn()
{
    // More plans than one pass holds, overlapping, of both frames, mirrored
    // or flipped, some clipped or partly outside the rows asked for: every
    // pixel shows the last of the draws that write it.
    std::mt19937 rng(12);
    auto t = LoadedTexture(RandomTexture(rng, 13, 9, 2, 150, 2));
    for (TPixelFormat format : AllFormats) {
        for (bool bottomUp : {false, true}) {
            TBitmap a = NoiseBitmap(format, 48, 40, bottomUp, 5), b = a;
            std::vector<TTexture::TRowDraw> plans;
            for (int k = 0; k < 45; ++k) {
                const int16_t x = int16_t(int(rng() % 50) - 6), y = int16_t(int(rng() % 44) - 6);
                const TDrawMode mode{0, TDrawFlags(dfUnrotated | (rng() % 4)), 0};
                TTexture::TRowDraw plan;
                ASSERT_EQ(t->PlanDraw(&a, x, y, uint16_t(k % 2), mode, nullptr, plan), 0);
                if (plan.Rows > 0)
                    plans.push_back(plan);
                TBitmap band = b;
                t->DrawEx(&band, x, y, uint16_t(k % 2), mode, nullptr);
                // The reference keeps rows 3..33 of the draw.
                for (int row = 3; row <= 33; ++row)
                    std::memcpy(b.ScanLine(row), band.ScanLine(row), b.RowBytes());
            }
            TTexture::DrawRows(plans.data(), plans.size(), 3, 33);
            ASSERT_TRUE(SameMemory(a, b)) << "format " << int(format) << " bottom-up " << bottomUp;
        }
    }
}

TEST(Blitter, PlansDrawnInOneCallMatchTheDrawsOneAfterAnother)
{
    ForEachCopyWidth(PlansInOneCallMatchDrawsInTurn);
}

TEST(Blitter, ClipRectangleRules)
{
    std::mt19937 rng(3);
    auto s = LoadedSprite(RandomSprite(rng, 120, 90, 32, 1, 30));
    auto t = LoadedTexture(RandomTexture(rng, 120, 90, 1, 30));
    // Edges in reverse order count as ordered.
    const TSmallRect reversed{100, 80, 10, 20}, ordered{10, 20, 100, 80};
    TBitmap a = NoiseBitmap(TPixelFormat::pf16bit, 128, 96, false, 1), b = a;
    EXPECT_EQ(s->DrawEx(&a, 0, 0, 0, TDrawMode{}, &reversed), s->DrawEx(&b, 0, 0, 0, TDrawMode{}, &ordered));
    EXPECT_EQ(t->DrawEx(&a, 3, 2, 0, TDrawMode{}, &reversed), t->DrawEx(&b, 3, 2, 0, TDrawMode{}, &ordered));
    EXPECT_TRUE(SameMemory(a, b));

    // A clip entirely left of the bitmap draws nothing.
    const TSmallRect left{-40, 0, -1, 50};
    TBitmap c = NoiseBitmap(TPixelFormat::pf16bit, 128, 96, false, 1), d = c;
    EXPECT_EQ(s->DrawEx(&c, 0, 0, 0, TDrawMode{}, &left), TSprite::srNotDrawn);
    EXPECT_EQ(t->DrawEx(&c, 0, 0, 0, TDrawMode{}, &left), 0);
    EXPECT_TRUE(SameMemory(c, d));

    // A frame outside the bitmap is still a drawn frame.
    EXPECT_EQ(s->DrawEx(&c, 1000, 0, 0, TDrawMode{}, nullptr), 0);
    EXPECT_TRUE(SameMemory(c, d));
}

TEST(Blitter, RefusedDraws)
{
    std::mt19937 rng(4);
    auto s = LoadedSprite(RandomSprite(rng, 20, 10, 8, 2, 30, 2));
    auto t = LoadedTexture(RandomTexture(rng, 20, 10, 2, 30, 2));
    TBitmap b = NoiseBitmap(TPixelFormat::pf16bit, 32, 16, false, 2);
    const TBitmap before = b;
    struct Case {
        TBitmap* Bitmap;
        uint16_t Frame;
        TDrawMode Mode;
        int Sprite, Texture;
    } cases[] = {
        {nullptr, 0, {}, -6, -101},
        {&b, 2, {}, -6, -101},                  // frame number equal to the count
        {&b, 0, {0, dfDefault, 2}, -6, -101},   // palette index equal to the count
        {&b, 0, {128, dfDefault, 0}, -20, 0},   // textures ignore the translucency
        {&b, 0, {255, dfDefault, 0}, -20, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s->DrawEx(c.Bitmap, 0, 0, c.Frame, c.Mode, nullptr), c.Sprite);
        if (c.Sprite != 0) {
            EXPECT_TRUE(SameMemory(b, before));
        }
        EXPECT_EQ(t->DrawEx(c.Bitmap, 0, 0, c.Frame, c.Mode, nullptr), c.Texture);
        b = before;
    }

    // A frame whose bands are all empty, and a sprite without bands.
    TSpriteSource empty = RandomSprite(rng, 20, 10, 8, 1, 30);
    std::fill(empty.Pixels.begin(), empty.Pixels.end(), 0);
    EXPECT_EQ(LoadedSprite(empty)->DrawEx(&b, 0, 0, 0, TDrawMode{}, nullptr), -20);
    TSpriteSource noWidth = empty;
    noWidth.Width = 0;
    noWidth.Pixels.clear();
    EXPECT_EQ(LoadedSprite(noWidth)->DrawEx(&b, 0, 0, 0, TDrawMode{}, nullptr), -20);

    // A palette set loaded without colours refuses every draw.
    TSpriteSource noColours = RandomSprite(rng, 20, 10, 8, 1, 30);
    noColours.Palette = TPaletteSource{0, 3, {}};
    EXPECT_EQ(LoadedSprite(noColours)->DrawEx(&b, 0, 0, 0, TDrawMode{}, nullptr), -6);
    EXPECT_TRUE(SameMemory(b, before));
}

TEST(Blitter, TranslucencyLevels)
{
    // White over black, one pixel.
    auto s = HandSprite(1, 1, {0, 0, 0, 0}, {1, 0, 0, 0});
    struct Case {
        TPixelFormat Format;
        uint8_t Translucency;
        uint32_t Old, Expected;
    } cases[] = {
        {TPixelFormat::pf16bit, 127, 0x0000, 0x0000}, // level 63: 31 * 1 / 64 = 0
        {TPixelFormat::pf16bit, 127, 0xF800, 0xF800}, // (31 + 31 * 63) / 64 = 31
        {TPixelFormat::pf16bit, 64, 0x0000, 0x7BEF}, // level 32: half of 31 and 63
        {TPixelFormat::pf16bit, 37, 0x0000, 0xB5B6}, // level 18: 31 * 46 / 64 = 22, 63 * 46 / 64 = 45
        {TPixelFormat::pf15bit, 127, 0x0000, 0x0000}, // level 31: 31 * 1 / 32 = 0
        {TPixelFormat::pf15bit, 126, 0x0000, 0x0000},
        {TPixelFormat::pf15bit, 64, 0x0000, 0x3DEF}, // level 16: 15
        {TPixelFormat::pf24bit, 32, 0x000000, 0xBDBDBD}, // 3 * (255 div 4) + 0
        {TPixelFormat::pf32bit, 16, 0xFF000000, 0xD9D9D9}, // 7 * (255 div 8); the fourth byte becomes 0
        {TPixelFormat::pf32bit, 1, 0x000000, 0xFDFDFD}, // 255 * 127 / 128 = 253
    };
    for (const Case& c : cases) {
        TBitmap b(c.Format);
        b.SetSize(2, 2);
        b.Fill(c.Old);
        EXPECT_EQ(s->DrawEx(&b, 0, 0, 0, TDrawMode{c.Translucency, dfDefault, 0}, nullptr), 0);
        EXPECT_EQ(b.Pixel(0, 0), c.Expected) << "format " << int(c.Format) << " translucency " << int(c.Translucency);
        EXPECT_EQ(b.Pixel(1, 0), c.Old);
    }
    // 8-bit destinations get the image byte, without translucency.
    TBitmap b8(TPixelFormat::pf8bit);
    b8.SetSize(2, 2);
    b8.Fill(9);
    EXPECT_EQ(s->DrawEx(&b8, 0, 0, 0, TDrawMode{100, dfDefault, 0}, nullptr), 0);
    EXPECT_EQ(b8.Pixel(0, 0), 1u);
    EXPECT_EQ(b8.Pixel(1, 0), 9u);
}

TEST(Blitter, TransparentRunsAndEmptyStretchesKeepTheDestination)
{
    // Row 0: five transparent pixels then two opaque; rows 1..9 empty; row 10: one pixel.
    auto s = HandSprite(8, 11, {0, 0, 6, 10}, {0, 5, 1, 2, 0, 0, 10, 3, 0, 0, 0});
    TBitmap b(TPixelFormat::pf8bit);
    b.SetSize(8, 11);
    b.Fill(77);
    ASSERT_EQ(s->DrawEx(&b, 0, 0, 0, TDrawMode{}, nullptr), 0);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(b.Pixel(x, 0), 77u);
    EXPECT_EQ(b.Pixel(5, 0), 1u);
    EXPECT_EQ(b.Pixel(6, 0), 2u);
    EXPECT_EQ(b.Pixel(0, 10), 3u);

    // Visible rows 2..8 all lie in the empty stretch: nothing is written, in
    // either vertical orientation.
    for (TDrawFlags flags : {TDrawFlags(dfDefault), TDrawFlags(dfLeftToRight | dfUnrotated)}) {
        TBitmap c(TPixelFormat::pf8bit);
        c.SetSize(8, 11);
        c.Fill(77);
        const TBitmap before = c;
        const TSmallRect clip{0, 2, 7, 8};
        EXPECT_EQ(s->DrawEx(&c, 0, 0, 0, TDrawMode{0, flags, 0}, &clip), 0);
        EXPECT_TRUE(SameMemory(c, before));
    }
}

TEST(Blitter, TextureMirroredAtTheRightEdge)
{
    TTexture t;
    t.FFrameCount = 1;
    t.FWidth = 20;
    t.FHeight = 1;
    t.FFrameSize = 20;
    for (int i = 0; i < 20; ++i)
        t.FPixels.push_back(uint8_t(i + 1));
    t.FPalette = TPalette(std::vector<uint32_t>(20, 0), 20);
    TBitmap b(TPixelFormat::pf8bit);
    b.SetSize(30, 2);
    ASSERT_EQ(t.DrawEx(&b, 20, 0, 0, TDrawMode{0, dfTopToBottom | dfUnrotated, 0}, nullptr), 0);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(b.Pixel(20 + k, 0), uint32_t(20 - k)) << "source column " << 19 - k;
    EXPECT_EQ(b.Pixel(19, 0), 0u);
}

TEST(Blitter, CustomFormatWithPackedRowsIsDrawnAs555)
{
    std::mt19937 rng(8);
    const TSpriteSource src = RandomSprite(rng, 20, 10, 8, 1, 30);
    auto s1 = LoadedSprite(src), s2 = LoadedSprite(src);
    TBitmap custom = NoiseBitmap(TPixelFormat::pfCustom, 21, 12, false, 3);
    TBitmap ref = NoiseBitmap(TPixelFormat::pf15bit, 21, 12, false, 3);
    EXPECT_EQ(s1->DrawEx(&custom, 1, 1, 0, TDrawMode{40, dfDefault, 0}, nullptr), 0);
    EXPECT_EQ(s2->DrawEx(&ref, 1, 1, 0, TDrawMode{40, dfDefault, 0}, nullptr), 0);
    EXPECT_TRUE(SameMemory(custom, ref));
}

TEST(Blitter, ImageBytesOutsideThePaletteStayInsideTheTable)
{
    // Bytes 0 (texture), and above the colour count: any colour of the set.
    TTexture t;
    t.FFrameCount = 1;
    t.FWidth = 4;
    t.FHeight = 1;
    t.FFrameSize = 4;
    t.FPixels = {0, 1, 2, 255};
    t.FPalette = TPalette({0x112233, 0x445566}, 2);
    for (TPixelFormat f : AllFormats) {
        TBitmap b(f);
        b.SetSize(4, 2);
        ASSERT_EQ(t.DrawEx(&b, 0, 0, 0, TDrawMode{}, nullptr), 0);
        TBitmap one(f), two(f);
        one.SetSize(1, 1);
        two.SetSize(1, 1);
        TTexture c = t;
        c.FWidth = 1;
        c.FFrameSize = 1;
        c.FPixels = {1};
        c.DrawEx(&one, 0, 0, 0, TDrawMode{}, nullptr);
        c.FPixels = {2};
        c.DrawEx(&two, 0, 0, 0, TDrawMode{}, nullptr);
        if (f == TPixelFormat::pf8bit)
            continue;
        for (int x : {0, 3})
            EXPECT_TRUE(b.Pixel(x, 0) == one.Pixel(0, 0) || b.Pixel(x, 0) == two.Pixel(0, 0)) << int(f) << " x " << x;
    }
}

// Draws every frame with many placements, flags and clips into a bitmap full
// of a marker and checks that nothing outside the clip changed.
void DrawEverywhere(TSprite& s, std::mt19937& rng)
{
    std::uniform_int_distribution<int> pos(-60, 90), edge(-10, 70), tr(0, 127), fl(0, 7);
    for (int k = 0; k < 40; ++k) {
        TBitmap b(k % 2 ? TPixelFormat::pf16bit : TPixelFormat::pf24bit, k % 3 == 0);
        b.SetSize(64, 48);
        b.Fill(0x5A5A5A);
        TSmallRect clip{int16_t(edge(rng)), int16_t(edge(rng)), int16_t(edge(rng)), int16_t(edge(rng))};
        const TDrawMode mode{uint8_t(tr(rng)), TDrawFlags(fl(rng)), 0};
        const int frames = std::max<int>(s.FFrameCount, 1);
        s.DrawEx(&b, int16_t(pos(rng)), int16_t(pos(rng)), uint16_t(k % frames), mode, &clip);
        const int l = std::max(0, std::min<int>(clip.Left, clip.Right)), r = std::max<int>(clip.Left, clip.Right);
        const int t = std::max(0, std::min<int>(clip.Top, clip.Bottom)), bt = std::max<int>(clip.Top, clip.Bottom);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                if (x < l || x > r || y < t || y > bt) {
                    ASSERT_EQ(b.Pixel(x, y), b.PixelFormat() == TPixelFormat::pf16bit ? 0x5A5Au : 0x5A5A5Au) << x << "," << y;
                }
    }
}

TEST(Blitter, MalformedBandsNeverReadOrWriteOutsideTheirBounds)
{
    std::mt19937 rng(77);
    const TSpriteSource src = RandomSprite(rng, 40, 30, 9, 2, 60);
    TSpriteBlockLayout layout;
    const std::vector<uint8_t> good = EncodeSpriteBlock(src, &layout);
    std::uniform_int_distribution<size_t> at(layout.RectsOffset, layout.ClosingOffset - 1);
    for (int round = 0; round < 300; ++round) {
        // Corrupt a few bytes of the rectangle table and band data block.
        std::vector<uint8_t> bad = good;
        for (int k = 0; k < 1 + round % 12; ++k)
            bad[at(rng)] = uint8_t(round % 4 == 0 ? 0 : rng());
        TSprite s;
        if (LoadBlock(s, bad) != 0)
            continue;
        DrawEverywhere(s, rng);
    }
}

TEST(Blitter, HandMadeStreamsWithoutCheckNeverLeaveTheClip)
{
    // Streams that lie about their rectangle, or end without a terminator,
    // set straight into the fields.
    const std::vector<std::vector<uint8_t>> streams = {
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
        {0, 200, 1, 0, 0, 1, 0, 255, 0, 255, 3},
        {0, 0, 255, 0, 0, 255, 1, 1, 1},
        {0},
        {0, 0},
        {},
    };
    std::mt19937 rng(5);
    for (const auto& stream : streams) {
        for (TSmallRect rect : {TSmallRect{0, 0, 3, 2}, TSmallRect{-20, -5, 30, 40}, TSmallRect{5, 5, 2, 2}}) {
            auto s = HandSprite(6, 4, rect, stream);
            DrawEverywhere(*s, rng);
            s->FData[0] = 200; // an offset past the block
            DrawEverywhere(*s, rng);
        }
    }
}

} // namespace
