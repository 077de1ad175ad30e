#pragma once
// Pictures for the asset tests: random palettes, sprites and textures made
// with the authoring encoders, and loading their blocks back.

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "AssetEncoders.h"
#include "TBitmap.h"
#include "TMemoryStream.h"
#include "TSprite.h"
#include "TTexture.h"

inline TPaletteSource RandomPalette(std::mt19937& Rng, int ColorCount, int PaletteCount)
{
    TPaletteSource p;
    p.ColorCount = ColorCount;
    p.PaletteCount = PaletteCount;
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < ColorCount * PaletteCount; ++i)
        p.Colors.push_back({uint8_t(byte(Rng)), uint8_t(byte(Rng)), uint8_t(byte(Rng))});
    return p;
}

// A sprite whose pixels are transparent with probability Transparency, in
// runs, so that rows have gaps, empty rows and empty bands.
inline TSpriteSource RandomSprite(std::mt19937& Rng, int Width, int Height, int BandWidth, int Frames, int ColorCount,
                                  int PaletteCount = 1, double Transparency = 0.4)
{
    TSpriteSource s;
    s.Name = "RANDOM";
    s.Width = Width;
    s.Height = Height;
    s.BandWidth = BandWidth;
    s.Frames = Frames;
    s.Palette = RandomPalette(Rng, ColorCount, PaletteCount);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> colour(1, ColorCount);
    s.Pixels.resize(size_t(Width) * Height * Frames);
    bool opaque = false;
    for (uint8_t& v : s.Pixels) {
        // Change state rarely, so runs are a few pixels long on average.
        if (unit(Rng) < 0.3)
            opaque = unit(Rng) >= Transparency;
        v = opaque ? uint8_t(colour(Rng)) : 0;
    }
    return s;
}

inline TTextureSource RandomTexture(std::mt19937& Rng, int Width, int Height, int Frames, int ColorCount, int PaletteCount = 1)
{
    TTextureSource t;
    t.Name = "RANDOM";
    t.Width = Width;
    t.Height = Height;
    t.Frames = Frames;
    t.Palette = RandomPalette(Rng, ColorCount, PaletteCount);
    std::uniform_int_distribution<int> colour(1, ColorCount);
    t.Pixels.resize(size_t(Width) * Height * Frames);
    for (uint8_t& v : t.Pixels)
        v = uint8_t(colour(Rng));
    return t;
}

template <class TAsset>
int LoadBlock(TAsset& Asset, const std::vector<uint8_t>& Block)
{
    TMemoryStream stream(Block, "block");
    return Asset.LoadFromStream(stream);
}

inline std::unique_ptr<TSprite> LoadedSprite(const TSpriteSource& Source)
{
    auto s = std::make_unique<TSprite>();
    if (LoadBlock(*s, EncodeSpriteBlock(Source)) != 0)
        return nullptr;
    return s;
}

inline std::unique_ptr<TTexture> LoadedTexture(const TTextureSource& Source)
{
    auto t = std::make_unique<TTexture>();
    if (LoadBlock(*t, EncodeTextureBlock(Source)) != 0)
        return nullptr;
    return t;
}

// A bitmap whose whole memory, row padding included, holds random bytes.
inline TBitmap NoiseBitmap(TPixelFormat Format, int W, int H, bool BottomUp, uint32_t Seed)
{
    TBitmap b(Format, BottomUp);
    b.SetSize(W, H);
    std::mt19937 rng(Seed);
    for (size_t i = 0; i < b.ByteSize(); ++i)
        b.Bits()[i] = uint8_t(rng());
    return b;
}

inline bool SameMemory(const TBitmap& A, const TBitmap& B)
{
    return A.ByteSize() == B.ByteSize() && std::memcmp(A.Bits(), B.Bits(), A.ByteSize()) == 0;
}
