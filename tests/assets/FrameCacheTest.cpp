/*
 * Checks that sprites and textures, which keep converted frames between draws, still draw what a
 * plain reference routine draws. A test usually owns each asset twice, draws one with DrawEx and
 * the other with the reference into equally filled bitmaps, and compares return values and memory.
 * Both copies must go through the same changes and the same number of draws, since palette cycling
 * is state held in the asset. Preparations and PreparedBytes, asked per pixel format, show when
 * frames were converted and how much memory they take. The copy loops are tested apart, on raw
 * bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

#include "AssetFixtures.h"
#include "Blit.h"
#include "ReferenceBlitter.h"
#include "TBitmap.h"

namespace {

const TPixelFormat CachedFormats[] = {TPixelFormat::pf15bit, TPixelFormat::pf16bit, TPixelFormat::pf24bit,
                                      TPixelFormat::pf32bit};

// Draws with the real routine into one bitmap and the reference into
// another, and tells whether both results agree.
template <class TAsset>
bool DrawsAsTheReference(TAsset& Fast, TAsset& Slow, TPixelFormat Format, int Frame, TDrawMode Mode, uint32_t Seed)
{
    // Both bitmaps start from the same seed and so hold the same noise. The comparison then also
    // catches a pixel written outside the frame, and a translucent draw mixes with equal
    // backgrounds.
    TBitmap a = NoiseBitmap(Format, 40, 30, false, Seed), b = NoiseBitmap(Format, 40, 30, false, Seed);
    int ra, rb;
    if constexpr (std::is_same_v<TAsset, TSprite>) {
        ra = Fast.DrawEx(&a, 3, 2, uint16_t(Frame), Mode, nullptr);
        rb = ReferenceDrawSprite(Slow, &b, 3, 2, Frame, Mode, nullptr);
    } else {
        ra = Fast.DrawEx(&a, 3, 2, uint16_t(Frame), Mode, nullptr);
        rb = ReferenceDrawTexture(Slow, &b, 3, 2, Frame, Mode, nullptr);
    }
    // Equal pixels are not enough: the two routines must also return the same value.
    return ra == rb && SameMemory(a, b);
}

// A texture and a sprite loaded twice each: one for the real routines, one
// for the reference.
struct TTwins {
    // The copies are separate objects because a draw may change its asset, as colour cycling does.
    // A null from a loader is caught by Loaded, which has to be asserted before any of the four is
    // dereferenced.
    std::unique_ptr<TTexture> Texture, TextureCopy;
    std::unique_ptr<TSprite> Sprite, SpriteCopy;
    TTwins(const TTextureSource& T, const TSpriteSource& S)
        : Texture(LoadedTexture(T)), TextureCopy(LoadedTexture(T)), Sprite(LoadedSprite(S)), SpriteCopy(LoadedSprite(S))
    {
    }
    bool Loaded() const { return Texture && TextureCopy && Sprite && SpriteCopy; }
};

TEST(FrameCache, CopyLoopsWriteEveryByteAndNothingElse)
{
    // Every length up to 600 bytes, from sources at several distances above
    // and below the destination modulo 4 KB (where the wide copies go from
    // the end), forwards (runs and texture rows) and backwards, both widths
    // where they exist.
    std::vector<uint8_t> memory(3 * 8192);
    std::mt19937 rng(34);
    for (uint8_t& b : memory)
        b = uint8_t(rng());
    uint8_t* const dest = memory.data() + 8192 + 96;
    // Where WideCopies gives false, both passes run the ordinary loops and the wide ones are not
    // called.
    for (bool wide : {false, WideCopies()}) {
        for (int distance : {-4096, -300, -32, 0, 2, 30, 64, 250, 258, 1000}) {
            // With n at 600 the destination and its margins end at 8288 + 664 = 8952. The source
            // starts at 12384 + distance, plus another 4096 for a negative distance, so it never
            // starts below 12384 and the two never overlap. A distance of -300 gives 16180, which
            // is still 300 below the destination modulo 4096.
            const uint8_t* source = memory.data() + 4096 + 8192 + 96 + distance + 4096 * (distance < 0);
            // Lengths 1 to 70 are all tried, then steps of seven: 77, 84 and so on up to 595.
            for (size_t n = 1; n <= 600; n += n < 70 ? 1 : 7) {
                // The destination with 64 bytes either side, as it was and as it must become.
                std::array<uint8_t, 600 + 128> before{}, expected{};
                std::copy(dest - 64, dest + n + 64, before.begin());
                expected = before;
                std::copy_n(source, n, expected.begin() + 64);
                auto same = [&] { return std::equal(expected.begin(), expected.begin() + long(n) + 128, dest - 64); };
                auto restore = [&] { std::copy(before.begin(), before.begin() + long(n) + 128, dest - 64); };
                wide ? CopyPixelsWide(dest, source, n) : CopyPixels(dest, source, n);
                ASSERT_TRUE(same()) << wide << " " << distance << " " << n;
                restore();
                // The result of this copy stays in place for the backwards check. With n = 5 that
                // check writes two pairs, bytes 0 to 3, and expects byte 4 to hold what was copied
                // here, so a restore in between would break odd lengths.
                wide ? CopyRowWide(dest, source, n) : CopyPixels(dest, source, n);
                ASSERT_TRUE(same()) << "row " << wide << " " << distance << " " << n;
                const int count = int(n / 2);
                // The pairs come out in reverse order while the two bytes inside each keep theirs:
                // for count 2 the destination gets source bytes 2, 3, 0, 1. For n = 1 the count is
                // 0 and nothing may be written.
                for (int k = 0; k < count; ++k)
                    std::copy_n(source + 2 * (count - 1) - 2 * k, 2, expected.begin() + 64 + 2 * k);
                wide ? CopyPixelsBackwardsWide<2>(dest, source + 2 * (count - 1), count)
                     : CopyPixelsBackwards<2>(dest, source + 2 * (count - 1), count);
                ASSERT_TRUE(same()) << "backwards " << wide << " " << n;
                restore();
            }
        }
    }
}

TEST(FrameCache, FramesAreKeptAcrossDrawsAndPreparedAgainWhenTheirSourceChanges)
{
    // Each step changes the asset (both copies alike) or the draw, then one
    // draw into a 16-bit bitmap must match the reference and have prepared
    // the frame again, or not.
    std::mt19937 rng(31);
    TTwins twins(RandomTexture(rng, 11, 7, 2, 40, 2), RandomSprite(rng, 21, 9, 8, 2, 40, 2));
    ASSERT_TRUE(twins.Loaded());
    TTexture *texture = twins.Texture.get(), *textureCopy = twins.TextureCopy.get();
    TSprite *sprite = twins.Sprite.get(), *spriteCopy = twins.SpriteCopy.get();
    // The steps build on each other, so their order is part of the test. "first frame again"
    // expects no preparation because both frames stay kept, while "first palette again" expects
    // one because a frame is kept only for the palette it was last drawn with.
    struct Step {
        const char* What;
        std::function<void(TTexture&)> Texture;
        std::function<void(TSprite&)> Sprite;
        int Frame;
        uint16_t Palette;
        bool Prepares;
    } steps[] = {
        {"first draw", nullptr, nullptr, 0, 0, true},
        {"same frame again", nullptr, nullptr, 0, 0, false},
        {"other frame", nullptr, nullptr, 1, 0, true},
        {"first frame again", nullptr, nullptr, 0, 0, false},
        {"other palette of the set", nullptr, nullptr, 0, 1, true},
        {"first palette again", nullptr, nullptr, 0, 0, true},
        {"colours changed and invalidated",
         [](TTexture& t) { t.FPalette.FColors[3] ^= 0xFFFFFF, t.FPalette.Invalidate(); },
         [](TSprite& s) { s.FPalette.FColors[3] ^= 0xFFFFFF, s.FPalette.Invalidate(); }, 0, 0, true},
        {"pixels changed in place", [](TTexture& t) { t.FPixels[5] = uint8_t(t.FPixels[5] % 40 + 1); },
         [](TSprite& s) {
             // The first opaque byte of the first band's stream of frame 0.
             const size_t at = s.FData[0] | size_t(s.FData[1]) << 8;
             for (size_t p = at; p < s.FData.size(); ++p)
                 if (s.FData[p] != 0) {
                     // The new value stays within 1 to 40 and differs from any old one in that
                     // range: 12 becomes 13 and 40 becomes 1. It cannot become 0, which would no
                     // longer be an opaque byte. Invalidate is not called, so the draw itself has
                     // to notice the change.
                     s.FData[p] = uint8_t(s.FData[p] % 40 + 1);
                     break;
                 }
         },
         0, 0, true},
        {"reloaded", [&](TTexture& t) { LoadBlock(t, EncodeTextureBlock(RandomTexture(rng, 11, 7, 2, 40, 2))); },
         [&](TSprite& s) { LoadBlock(s, EncodeSpriteBlock(RandomSprite(rng, 21, 9, 8, 2, 40, 2))); }, 0, 0, true},
    };
    uint32_t seed = 0;
    for (const Step& step : steps) {
        // Only Texture is tested here, yet Sprite is called as well, so a step must set both or
        // neither: calling an empty std::function throws.
        if (step.Texture) {
            // The same change for both copies: reloads take the same block.
            std::mt19937 saved = rng;
            step.Texture(*texture);
            rng = saved;
            step.Texture(*textureCopy);
            // The generator is saved afresh, since a texture reload has advanced it. Without
            // putting it back, the second sprite would be reloaded with other random data than the
            // first and the draws would differ.
            saved = rng;
            step.Sprite(*sprite);
            rng = saved;
            step.Sprite(*spriteCopy);
        }
        const TDrawMode mode{0, dfDefault, step.Palette};
        // The counters run on through all steps, so the reading before the draw is subtracted from
        // the one after it.
        const uint64_t textureBefore = texture->Preparations(TPixelFormat::pf16bit);
        const uint64_t spriteBefore = sprite->Preparations(TPixelFormat::pf16bit);
        EXPECT_TRUE(DrawsAsTheReference(*texture, *textureCopy, TPixelFormat::pf16bit, step.Frame, mode, ++seed)) << step.What;
        EXPECT_TRUE(DrawsAsTheReference(*sprite, *spriteCopy, TPixelFormat::pf16bit, step.Frame, mode, ++seed)) << step.What;
        EXPECT_EQ(texture->Preparations(TPixelFormat::pf16bit) - textureBefore, step.Prepares ? 1u : 0u) << step.What;
        EXPECT_EQ(sprite->Preparations(TPixelFormat::pf16bit) - spriteBefore, step.Prepares ? 1u : 0u) << step.What;
    }
}

TEST(FrameCache, ColourCyclingPreparesEachStepAndDrawsAsTheReference)
{
    std::mt19937 rng(32);
    TTwins t(RandomTexture(rng, 9, 5, 1, 30, 3), RandomSprite(rng, 12, 8, 5, 1, 30, 3));
    ASSERT_TRUE(t.Loaded());
    // Both twins get the same step and are drawn equally often, so their cycle offsets move
    // together. The set needs more than one palette, three here, because LookupBase never shifts
    // the last one.
    for (TSprite* s : {t.Sprite.get(), t.SpriteCopy.get()})
        s->FCyclePalette = true, s->FPalette.FCycleStep = 7;
    for (TTexture* x : {t.Texture.get(), t.TextureCopy.get()})
        x->FCyclePalette = true, x->FPalette.FCycleStep = 7;
    for (TPixelFormat format : CachedFormats) {
        for (int step = 0; step < 6; ++step) {
            EXPECT_TRUE(DrawsAsTheReference(*t.Texture, *t.TextureCopy, format, 0, TDrawMode{}, uint32_t(step))) << step;
            EXPECT_TRUE(DrawsAsTheReference(*t.Sprite, *t.SpriteCopy, format, 0, TDrawMode{}, uint32_t(step))) << step;
        }
        // The count is kept per format, so the six draws above must account for at least six
        // preparations, whatever the earlier formats did.
        EXPECT_GE(t.Sprite->Preparations(format), 6u) << "each step cycles the colours";
    }
}

TEST(FrameCache, OverlappingBandsAreDrawnFromTheirBands)
{
    // Two bands of 4 whose rectangles overlap: the first reaches two columns
    // into the second. Translucent pixels there are mixed twice.
    auto make = [] {
        auto s = std::make_unique<TSprite>();
        s->FFrameCount = 1;
        s->FWidth = 8;
        s->FHeight = 2;
        s->FBandWidth = 4;
        s->FPalette = TPalette(std::vector<uint32_t>(9, 0x80FF40), 9);
        s->FRects = {{0, 0, 7, 1}, {0, 0, 5, 1}, {0, 0, 3, 1}};
        // Band 0 starts at byte 8 and takes 18 bytes, which puts band 1 at byte 26. Band 0 covers
        // columns 0 to 5 and band 1 starts at column 4, so columns 4 and 5 belong to both. A
        // change to the length of band 0 also needs a new second offset.
        s->FData = {8, 0, 0, 0, 26, 0, 0, 0,            // offsets
                    1, 2, 3, 4, 5, 6, 0, 0, 1, 1, 2, 3, 4, 5, 6, 0, 0, 0, // band 0: two rows of 6
                    7, 8, 9, 7, 0, 0, 1, 7, 8, 9, 7, 0, 0, 0};              // band 1: two rows of 4
        s->FDataSize = int32_t(s->FData.size());
        s->CheckBands();
        return s;
    };
    auto fast = make(), slow = make();
    for (TPixelFormat format : CachedFormats)
        for (uint8_t t : {uint8_t(0), uint8_t(64), uint8_t(37)})
            for (int flags : {int(dfDefault), dfTopToBottom | dfUnrotated})
                EXPECT_TRUE(DrawsAsTheReference(*fast, *slow, format, 0, TDrawMode{t, TDrawFlags(flags), 0}, t))
                    << int(format) << " " << int(t) << " " << flags;
    for (TPixelFormat format : CachedFormats)
        EXPECT_EQ(fast->Preparations(format), 0u) << "a frame drawn from its bands is not prepared";
}

TEST(FrameCache, PreparedFramesStayUnderFourTimesTheAssetsPixelBytes)
{
    // Sprites from nearly empty to nearly solid, narrow and wide bands, and
    // textures; every frame drawn into every kind, both mirrored and not.
    std::mt19937 rng(33);
    std::vector<std::unique_ptr<TSprite>> sprites;
    std::vector<std::unique_ptr<TTexture>> textures;
    for (double transparency : {0.05, 0.4, 0.8, 0.97})
        for (int band : {8, 32, 200})
            sprites.push_back(LoadedSprite(RandomSprite(rng, 90, 70, band, 3, 200, 1, transparency)));
    for (int w : {142, 96, 17})
        textures.push_back(LoadedTexture(RandomTexture(rng, w, 48, 3, 200)));
    // The limit is held against the sum over all assets, with the sprites' offsets counted in. A
    // single asset may therefore exceed four times its own size as long as the whole stays below.
    size_t own = 0;
    for (const auto& s : sprites)
        own += s->FData.size();
    for (const auto& t : textures)
        own += t->FPixels.size();
    for (TPixelFormat format : CachedFormats) {
        TBitmap b(format);
        b.SetSize(100, 80);
        size_t prepared = 0;
        // Every frame is drawn with both flag sets before anything is summed, so whatever the
        // second orientation adds is part of the total.
        for (int f = 0; f < 3; ++f) {
            for (TDrawFlags flags : {TDrawFlags(dfDefault), TDrawFlags(dfTopToBottom | dfUnrotated)}) {
                for (const auto& s : sprites)
                    s->DrawEx(&b, 0, 0, uint16_t(f), TDrawMode{0, flags, 0}, nullptr);
                for (const auto& t : textures)
                    t->DrawEx(&b, 0, 0, uint16_t(f), TDrawMode{0, flags, 0}, nullptr);
            }
        }
        for (const auto& s : sprites)
            prepared += s->PreparedBytes(format);
        for (const auto& t : textures)
            prepared += t->PreparedBytes(format);
        // The upper limit alone would also hold if nothing had been prepared.
        EXPECT_GT(prepared, 0u) << int(format);
        EXPECT_LT(prepared, 4 * own) << int(format);
    }
}

} // namespace
