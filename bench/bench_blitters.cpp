// The sprite and texture drawing routines against SDL2's software blitter on
// the same pictures, into a 5-6-5 destination. Each of our figures is printed
// at the end as a ratio to its SDL2 counterpart (above 1: ours is faster).
//
// Pictures: a 142 x 72 texture frame; a 128 x 160 sprite of which about 40 %
// is transparent, drawn opaque and at translucency 64 and 37, and mirrored;
// a 1920 x 1080 buffer covered with texture frames, also compared with one
// memset of it. The memory prepared for the pictures is printed at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "AssetEncoders.h"
#include "BenchStats.h"
#include "TBitmap.h"
#include "TMemoryStream.h"
#include "TSprite.h"
#include "TTexture.h"

#ifdef RPG_HAVE_SDL2
#include <SDL.h>
#endif

namespace {

constexpr int TextureWidth = 142, TextureHeight = 72;
constexpr int SpriteWidth = 128, SpriteHeight = 160;
constexpr int DestWidth = 640, DestHeight = 480;
constexpr int ScreenWidth = 1920, ScreenHeight = 1080;

TPaletteSource BenchPalette()
{
    std::mt19937 rng(1);
    TPaletteSource p;
    p.ColorCount = 255;
    for (int i = 0; i < 255; ++i)
        p.Colors.push_back({uint8_t(rng()), uint8_t(rng()), uint8_t(rng())});
    return p;
}

TTextureSource BenchTexture()
{
    std::mt19937 rng(2);
    TTextureSource t;
    t.Width = TextureWidth;
    t.Height = TextureHeight;
    t.Frames = 1;
    t.Palette = BenchPalette();
    for (int i = 0; i < TextureWidth * TextureHeight; ++i)
        t.Pixels.push_back(uint8_t(1 + rng() % 255));
    return t;
}

// An ellipse with a few holes, about 60 % of the box opaque.
TSpriteSource BenchSprite()
{
    std::mt19937 rng(3);
    TSpriteSource s;
    s.Width = SpriteWidth;
    s.Height = SpriteHeight;
    s.BandWidth = 32;
    s.Frames = 1;
    s.Palette = BenchPalette();
    const double a = SpriteWidth / 2.0 * 0.9, b = SpriteHeight / 2.0 * 0.9;
    for (int y = 0; y < SpriteHeight; ++y) {
        for (int x = 0; x < SpriteWidth; ++x) {
            const double dx = (x + 0.5 - SpriteWidth / 2.0) / a, dy = (y + 0.5 - SpriteHeight / 2.0) / b;
            const bool hole = std::hypot(x - 40, y - 50) < 9 || std::hypot(x - 85, y - 110) < 12;
            s.Pixels.push_back(dx * dx + dy * dy <= 1 && !hole ? uint8_t(1 + rng() % 255) : 0);
        }
    }
    return s;
}

template <class TAsset, class TSource>
TAsset& Loaded(TAsset& Asset, const TSource& Source, std::vector<uint8_t> (*Encode)(const TSource&))
{
    TMemoryStream stream(Encode(Source));
    if (Asset.LoadFromStream(stream) != 0)
        std::abort();
    return Asset;
}

std::vector<uint8_t> EncodeSprite(const TSpriteSource& S)
{
    return EncodeSpriteBlock(S);
}

struct TPictures {
    TTextureSource TextureSource = BenchTexture();
    TSpriteSource SpriteSource = BenchSprite();
    TTexture Texture;
    TSprite Sprite;
    TPictures()
    {
        Loaded(Texture, TextureSource, &EncodeTextureBlock);
        Loaded(Sprite, SpriteSource, &EncodeSprite);
    }
    double Transparency() const
    {
        size_t zero = 0;
        for (uint8_t v : SpriteSource.Pixels)
            zero += v == 0;
        return double(zero) / double(SpriteSource.Pixels.size());
    }
};

TPictures& Pictures()
{
    static TPictures p;
    return p;
}

TBitmap MakeDest(int w, int h)
{
    TBitmap b(TPixelFormat::pf16bit);
    b.SetSize(w, h);
    return b;
}

// Ours.

void BM_Texture_Ours(benchmark::State& state)
{
    TBitmap dest = MakeDest(DestWidth, DestHeight);
    TTexture& t = Pictures().Texture;
    for (auto _ : state) {
        t.Draw(&dest, 100, 100, 0);
        benchmark::DoNotOptimize(dest.Bits());
        benchmark::ClobberMemory();
    }
}

void BM_Sprite_Ours(benchmark::State& state)
{
    TBitmap dest = MakeDest(DestWidth, DestHeight);
    TSprite& s = Pictures().Sprite;
    s.FTranslucency = uint8_t(state.range(0));
    for (auto _ : state) {
        s.Draw(&dest, 100, 100, 0);
        benchmark::DoNotOptimize(dest.Bits());
        benchmark::ClobberMemory();
    }
    s.FTranslucency = 0;
}

// The same sprite mirrored; SDL would blit a mirrored copy made beforehand,
// at the cost of its plain blit.
void BM_SpriteMirrored_Ours(benchmark::State& state)
{
    TBitmap dest = MakeDest(DestWidth, DestHeight);
    TSprite& s = Pictures().Sprite;
    s.FLeftToRight = false;
    for (auto _ : state) {
        s.Draw(&dest, 100, 100, 0);
        benchmark::DoNotOptimize(dest.Bits());
        benchmark::ClobberMemory();
    }
    s.FLeftToRight = true;
}

void BM_Screen_Ours(benchmark::State& state)
{
    TBitmap dest = MakeDest(ScreenWidth, ScreenHeight);
    TTexture& t = Pictures().Texture;
    for (auto _ : state) {
        for (int y = 0; y < ScreenHeight; y += TextureHeight)
            for (int x = 0; x < ScreenWidth; x += TextureWidth)
                t.Draw(&dest, int16_t(x), int16_t(y), 0);
        benchmark::DoNotOptimize(dest.Bits());
        benchmark::ClobberMemory();
    }
}

void BM_Screen_Memset(benchmark::State& state)
{
    TBitmap dest = MakeDest(ScreenWidth, ScreenHeight);
    uint8_t value = 0;
    for (auto _ : state) {
        std::memset(dest.Bits(), ++value, dest.ByteSize());
        benchmark::DoNotOptimize(dest.Bits());
        benchmark::ClobberMemory();
    }
}

// The ratios use the fastest repetition when repetitions are asked for.
#define RPG_BENCH(name) BENCHMARK(name)->ComputeStatistics("min", Fastest)

RPG_BENCH(BM_Texture_Ours);
RPG_BENCH(BM_Sprite_Ours)->Arg(0)->Arg(64)->Arg(37);
RPG_BENCH(BM_SpriteMirrored_Ours);
RPG_BENCH(BM_Screen_Ours)->Unit(benchmark::kMicrosecond);
RPG_BENCH(BM_Screen_Memset)->Unit(benchmark::kMicrosecond);

#ifdef RPG_HAVE_SDL2

// The same 8-bit picture as an SDL surface: SDL colour v is our image byte v
// (colour v - 1 of the palette); colour 0 is the transparent key of sprites.
SDL_Surface* PalettedSurface(const std::vector<uint8_t>& Pixels, int W, int H, const TPaletteSource& Palette)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Color colours[256] = {};
    for (int i = 1; i < 256; ++i) {
        const TRgbColor c = Palette.Colors[size_t(i - 1)];
        colours[i] = {c.R, c.G, c.B, 255};
    }
    SDL_SetPaletteColors(s->format->palette, colours, 0, 256);
    for (int y = 0; y < H; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, Pixels.data() + size_t(y) * W, size_t(W));
    return s;
}

SDL_Surface* Dest565(int W, int H)
{
    return SDL_CreateRGBSurfaceWithFormat(0, W, H, 16, SDL_PIXELFORMAT_RGB565);
}

// Source weight of translucency T on a 5-6-5 destination, as an SDL alpha.
Uint8 AlphaOf(int T)
{
    return Uint8(std::lround(255.0 * (64 - T / 2) / 64.0));
}

// One texture frame blitted from Src, which is freed afterwards.
void TextureSDL(benchmark::State& state, SDL_Surface* src)
{
    SDL_Surface* dst = Dest565(DestWidth, DestHeight);
    SDL_Rect at{100, 100, 0, 0};
    for (auto _ : state) {
        SDL_Rect r = at;
        SDL_BlitSurface(src, nullptr, dst, &r);
        benchmark::DoNotOptimize(dst->pixels);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

void BM_Texture_SDL(benchmark::State& state)
{
    const TTextureSource& t = Pictures().TextureSource;
    TextureSDL(state, PalettedSurface(t.Pixels, t.Width, t.Height, t.Palette));
}

// Sprite blits: the 8-bit surface with colour key 0 and RLE requested (SDL
// encodes runs only for a surface already in the destination's format, so it
// falls back to its keyed 8-bit blit), and the same picture converted to
// 5-6-5 first, where SDL's run-length blit is used.
void SpriteSDL(benchmark::State& state, bool Converted)
{
    const TSpriteSource& s = Pictures().SpriteSource;
    SDL_Surface* src = PalettedSurface(s.Pixels, s.Width, s.Height, s.Palette);
    SDL_Surface* dst = Dest565(DestWidth, DestHeight);
    if (Converted) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGB565, 0);
        // Image byte 0 becomes colour 0 of the SDL palette: black.
        SDL_SetColorKey(c, SDL_TRUE, SDL_MapRGB(c->format, 0, 0, 0));
        SDL_FreeSurface(src);
        src = c;
    } else {
        SDL_SetColorKey(src, SDL_TRUE, 0);
    }
    SDL_SetSurfaceRLE(src, 1);
    const int t = int(state.range(0));
    if (t > 0) {
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(src, AlphaOf(t));
    }
    SDL_Rect at{100, 100, 0, 0};
    {
        SDL_Rect r = at;
        SDL_BlitSurface(src, nullptr, dst, &r);
    }
    state.SetLabel(src->flags & SDL_RLEACCEL ? "RLE" : "no RLE");
    for (auto _ : state) {
        SDL_Rect r = at;
        SDL_BlitSurface(src, nullptr, dst, &r);
        benchmark::DoNotOptimize(dst->pixels);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

void BM_Sprite_SDL(benchmark::State& state)
{
    SpriteSDL(state, false);
}

void BM_Sprite_SDL565(benchmark::State& state)
{
    SpriteSDL(state, true);
}

// The texture as a surface of 5-6-5 pixels, converted beforehand: a blit of
// it copies rows.
SDL_Surface* ConvertedTexture()
{
    const TTextureSource& t = Pictures().TextureSource;
    SDL_Surface* src = PalettedSurface(t.Pixels, t.Width, t.Height, t.Palette);
    SDL_Surface* c = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGB565, 0);
    SDL_FreeSurface(src);
    return c;
}

void BM_Texture_SDL565(benchmark::State& state)
{
    TextureSDL(state, ConvertedTexture());
}

// A screen of texture frames blitted from Src, which is freed afterwards.
void ScreenSDL(benchmark::State& state, SDL_Surface* src)
{
    SDL_Surface* dst = Dest565(ScreenWidth, ScreenHeight);
    for (auto _ : state) {
        for (int y = 0; y < ScreenHeight; y += TextureHeight)
            for (int x = 0; x < ScreenWidth; x += TextureWidth) {
                SDL_Rect r{x, y, 0, 0};
                SDL_BlitSurface(src, nullptr, dst, &r);
            }
        benchmark::DoNotOptimize(dst->pixels);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

void BM_Screen_SDL(benchmark::State& state)
{
    const TTextureSource& t = Pictures().TextureSource;
    ScreenSDL(state, PalettedSurface(t.Pixels, t.Width, t.Height, t.Palette));
}

void BM_Screen_SDL565(benchmark::State& state)
{
    ScreenSDL(state, ConvertedTexture());
}

RPG_BENCH(BM_Texture_SDL);
RPG_BENCH(BM_Texture_SDL565);
RPG_BENCH(BM_Sprite_SDL)->Arg(0)->Arg(64)->Arg(37);
RPG_BENCH(BM_Sprite_SDL565)->Arg(0)->Arg(64)->Arg(37);
RPG_BENCH(BM_Screen_SDL)->Unit(benchmark::kMicrosecond);
RPG_BENCH(BM_Screen_SDL565)->Unit(benchmark::kMicrosecond);

#endif

} // namespace

int main(int argc, char** argv)
{
    std::printf("Sprite %d x %d, %.1f %% transparent\n", SpriteWidth, SpriteHeight, 100 * Pictures().Transparency());
    return RunWithRatios(argc, argv, "Ratios, time of the other over ours (above 1: ours is faster):", [](const TRatioReporter& r) {
        r.PrintRatio("texture frame", "BM_Texture_SDL", "BM_Texture_Ours");
        r.PrintRatio("texture frame", "BM_Texture_SDL565", "BM_Texture_Ours");
        for (const char* t : {"0", "64", "37"}) {
            const std::string ours = std::string("BM_Sprite_Ours/") + t;
            r.PrintRatio(std::string("sprite, translucency ") + t, std::string("BM_Sprite_SDL/") + t, ours);
            r.PrintRatio(std::string("sprite, translucency ") + t, std::string("BM_Sprite_SDL565/") + t, ours);
        }
        r.PrintRatio("sprite mirrored (SDL: a mirrored copy)", "BM_Sprite_SDL565/0", "BM_SpriteMirrored_Ours");
        r.PrintRatio("1920 x 1080 of texture frames", "BM_Screen_SDL", "BM_Screen_Ours");
        r.PrintRatio("1920 x 1080 of texture frames", "BM_Screen_SDL565", "BM_Screen_Ours");
        r.PrintRatio("1920 x 1080 of texture frames", "BM_Screen_Memset", "BM_Screen_Ours");
        // What the draws into 5-6-5 bitmaps prepared.
        const TPictures& p = Pictures();
        std::printf("\nPrepared for 5-6-5: sprite %zu bytes (%.2f x its band data), texture %zu bytes (%.2f x its pixels)\n",
                    p.Sprite.PreparedBytes(TPixelFormat::pf16bit),
                    double(p.Sprite.PreparedBytes(TPixelFormat::pf16bit)) / double(p.Sprite.FData.size()),
                    p.Texture.PreparedBytes(TPixelFormat::pf16bit),
                    double(p.Texture.PreparedBytes(TPixelFormat::pf16bit)) / double(p.Texture.FPixels.size()));
    });
}
