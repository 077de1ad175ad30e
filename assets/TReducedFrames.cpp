#include "TReducedFrames.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "TBitmap.h"
#include "TPalette.h"
#include "TSprite.h"
#include "TTexture.h"

namespace {

constexpr TSmallRect WholeBitmap{0, 0, 32767, 32767};

// The frame's image bytes as drawn with Flags, through the asset's own
// drawing routine into an 8-bit bitmap (which receives the bytes themselves,
// 0 where a sprite is transparent). False when the draw is refused.
template <class TAsset>
bool FrameBytes(TAsset& Asset, int Frame, TDrawFlags Flags, int PaletteIndex, TBitmap& Bytes)
{
    const bool turned = (Flags & dfUnrotated) == 0;
    const int width = turned ? Asset.FHeight : Asset.FWidth;
    const int height = turned ? Asset.FWidth : Asset.FHeight;
    if (Frame < 0 || Frame >= Asset.FFrameCount || PaletteIndex < 0 || PaletteIndex >= Asset.FPalette.FPaletteCount ||
        width <= 0 || height <= 0 || width > TReducedFrames::MaxFrameSide || height > TReducedFrames::MaxFrameSide)
        return false;
    // The routines address two rows at least.
    Bytes.SetSize(width, std::max(height, 2));
    TDrawMode mode;
    mode.Flags = Flags;
    mode.PaletteIndex = uint16_t(PaletteIndex);
    const int result = Asset.DrawEx(&Bytes, 0, 0, uint16_t(Frame), mode, &WholeBitmap);
    // A sprite whose bands are all empty is refused but leaves a transparent frame.
    return result == 0 || result == TSprite::srNotDrawn;
}

// Sums of the 5-6-5 components and counts of the pixels of each reduced pixel.
struct TAccumulator {
    int Width, Height;
    std::vector<uint32_t> Red, Green, Blue, Count;

    TAccumulator(int W, int H)
        : Width(W), Height(H), Red(size_t(W) * size_t(H)), Green(Red.size()), Blue(Red.size()), Count(Red.size())
    {
    }
    void Add(size_t At, uint16_t Color)
    {
        Red[At] += Color >> 11;
        Green[At] += (Color >> 5) & 63;
        Blue[At] += Color & 31;
        ++Count[At];
    }
    uint16_t Mean(size_t At) const
    {
        const uint32_t n = Count[At];
        if (n == 0)
            return 0;
        const uint32_t r = (Red[At] + n / 2) / n, g = (Green[At] + n / 2) / n, b = (Blue[At] + n / 2) / n;
        return uint16_t(r << 11 | g << 5 | b);
    }
};

// Reduced pixels along a side of Length frame pixels, Lead of them before the first.
int ReducedLength(int Length, int Lead, int Factor)
{
    return Length > Lead ? (Length - Lead + Factor - 1) / Factor : 0;
}

// Adds every frame pixel that Keep accepts to the reduced pixel covering it.
template <class TKeep>
void Accumulate(const TBitmap& Bytes, int Width, int Height, int Factor, int LeadX, int LeadY, const uint16_t* Lut,
                TKeep Keep, TAccumulator& Sums)
{
    for (int y = LeadY; y < Height; ++y) {
        const uint8_t* row = Bytes.ScanLine(y);
        const size_t line = size_t((y - LeadY) / Factor) * size_t(Sums.Width);
        for (int x = LeadX; x < Width; ++x)
            if (Keep(row[x]))
                Sums.Add(line + size_t((x - LeadX) / Factor), Lut[row[x]]);
    }
}

int Log2(int Factor)
{
    return std::countr_zero(unsigned(Factor));
}

bool ValidFactor(int Factor)
{
    return Factor >= 2 && Factor <= 128 && std::has_single_bit(unsigned(Factor));
}

// The pixels of Bitmap where a Width x Height frame at (X, Y) lands within
// Clip, and where they start in the frame.
struct TPlacement {
    int Left, Top, Right, Bottom, SourceX, SourceY;
};

bool Place(const TBitmap& Bitmap, int X, int Y, int Width, int Height, const TPixelBox& Clip, TPlacement& At)
{
    const TPixelBox box = TPixelBox{X, Y, X + Width, Y + Height}
                              .Intersected(Clip)
                              .Intersected(TPixelBox{0, 0, Bitmap.Width(), Bitmap.Height()});
    if (box.Empty() || Bitmap.PixelFormat() != TPixelFormat::pf16bit)
        return false;
    At = {box.Left, box.Top, box.Right, box.Bottom, box.Left - X, box.Top - Y};
    return true;
}

uint16_t Blend(uint16_t Source, uint16_t Dest, uint32_t Weight)
{
    const uint32_t rest = 64 - Weight;
    const uint32_t rb = ((Source & 0xF81Fu) * Weight + (Dest & 0xF81Fu) * rest) >> 6;
    const uint32_t g = ((Source & 0x07E0u) * Weight + (Dest & 0x07E0u) * rest) >> 6;
    return uint16_t((rb & 0xF81Fu) | (g & 0x07E0u));
}

} // namespace

TPixelBox TPixelBox::Intersected(const TPixelBox& Other) const
{
    return {std::max(Left, Other.Left), std::max(Top, Other.Top), std::min(Right, Other.Right),
            std::min(Bottom, Other.Bottom)};
}

size_t TReducedFrames::TKeyHash::operator()(const TKey& K) const
{
    size_t h = std::hash<const void*>()(K.Asset);
    h ^= (size_t(uint32_t(K.Frame)) << 32 | uint32_t(K.Extra)) * 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

TReducedFrames::TReducedFrames() = default;
TReducedFrames::~TReducedFrames() = default;

const TReducedTexture* TReducedFrames::Texture(TTexture& Texture, int Frame, TDrawFlags Flags, int Factor, int LeadX,
                                               int LeadY)
{
    if (!ValidFactor(Factor) || LeadX < 0 || LeadY < 0 || LeadX >= Factor || LeadY >= Factor)
        return nullptr;
    Flags &= dfDefault;
    const TKey key{&Texture, Frame, int32_t(Flags | Log2(Factor) << 3 | LeadX << 6 | LeadY << 13)};
    if (const auto found = FTextures.find(key); found != FTextures.end())
        return found->second.get();

    TBitmap bytes(TPixelFormat::pf8bit);
    std::unique_ptr<TReducedTexture> reduced;
    if (FrameBytes(Texture, Frame, Flags, Texture.FPaletteIndex, bytes)) {
        const int width = (Flags & dfUnrotated) ? Texture.FWidth : Texture.FHeight;
        const int height = (Flags & dfUnrotated) ? Texture.FHeight : Texture.FWidth;
        TAccumulator sums(ReducedLength(width, LeadX, Factor), ReducedLength(height, LeadY, Factor));
        const uint16_t* lut = Texture.FPalette.Lookup16(Texture.FPalette.LookupBase(Texture.FPaletteIndex, false));
        Accumulate(bytes, width, height, Factor, LeadX, LeadY, lut, [](uint8_t) { return true; }, sums);
        reduced = std::make_unique<TReducedTexture>();
        reduced->Width = sums.Width;
        reduced->Height = sums.Height;
        reduced->Pixels.resize(sums.Count.size());
        for (size_t i = 0; i < reduced->Pixels.size(); ++i)
            reduced->Pixels[i] = sums.Mean(i);
        FBytes += sizeof(TReducedTexture) + reduced->Pixels.size() * sizeof(uint16_t);
    }
    FBytes += sizeof(TKey) + sizeof(void*);
    return (FTextures[key] = std::move(reduced)).get();
}

const TReducedSprite* TReducedFrames::Sprite(TSprite& Sprite, int Frame, TDrawFlags Flags, int PaletteIndex, int Factor)
{
    if (!ValidFactor(Factor) || PaletteIndex < 0 || PaletteIndex > 0xFFFF)
        return nullptr;
    Flags &= dfDefault;
    const TKey key{&Sprite, Frame, int32_t(Flags | Log2(Factor) << 3 | PaletteIndex << 6)};
    if (const auto found = FSprites.find(key); found != FSprites.end())
        return found->second.get();

    TBitmap bytes(TPixelFormat::pf8bit);
    std::unique_ptr<TReducedSprite> reduced;
    if (FrameBytes(Sprite, Frame, Flags, PaletteIndex, bytes)) {
        const int width = (Flags & dfUnrotated) ? Sprite.FWidth : Sprite.FHeight;
        const int height = (Flags & dfUnrotated) ? Sprite.FHeight : Sprite.FWidth;
        TAccumulator sums(ReducedLength(width, 0, Factor), ReducedLength(height, 0, Factor));
        const uint16_t* lut = Sprite.FPalette.Lookup16(Sprite.FPalette.LookupBase(PaletteIndex, false));
        Accumulate(bytes, width, height, Factor, 0, 0, lut, [](uint8_t v) { return v != 0; }, sums);
        reduced = std::make_unique<TReducedSprite>();
        reduced->Width = sums.Width;
        reduced->Height = sums.Height;
        reduced->Colors.resize(sums.Count.size());
        reduced->Cover.resize(sums.Count.size());
        const uint32_t area = uint32_t(Factor * Factor);
        for (size_t i = 0; i < reduced->Colors.size(); ++i) {
            reduced->Colors[i] = sums.Mean(i);
            reduced->Cover[i] = uint8_t((sums.Count[i] * 64 + area / 2) / area);
        }
        FBytes += sizeof(TReducedSprite) + reduced->Colors.size() * (sizeof(uint16_t) + sizeof(uint8_t));
    }
    FBytes += sizeof(TKey) + sizeof(void*);
    return (FSprites[key] = std::move(reduced)).get();
}

void TReducedFrames::Clear()
{
    FTextures.clear();
    FSprites.clear();
    FBytes = 0;
}

size_t TReducedFrames::Count() const
{
    return FTextures.size() + FSprites.size();
}

void DrawReduced(TBitmap& Bitmap, int X, int Y, const TReducedTexture& Frame, const TPixelBox& Clip)
{
    TPlacement at;
    if (!Place(Bitmap, X, Y, Frame.Width, Frame.Height, Clip, at))
        return;
    const size_t count = size_t(at.Right - at.Left) * sizeof(uint16_t);
    for (int y = at.Top; y < at.Bottom; ++y) {
        const uint16_t* source = Frame.Pixels.data() + size_t(at.SourceY + y - at.Top) * size_t(Frame.Width) +
                                 size_t(at.SourceX);
        std::memcpy(Bitmap.ScanLine(y) + size_t(at.Left) * sizeof(uint16_t), source, count);
    }
}

void DrawReduced(TBitmap& Bitmap, int X, int Y, const TReducedSprite& Frame, int Translucency, const TPixelBox& Clip)
{
    TPlacement at;
    if (Translucency < 0 || Translucency > 127 || !Place(Bitmap, X, Y, Frame.Width, Frame.Height, Clip, at))
        return;
    // The blitter's 5-6-5 level: the destination keeps Translucency / 2 of 64.
    const uint32_t opacity = 64 - uint32_t(Translucency / 2);
    for (int y = at.Top; y < at.Bottom; ++y) {
        const size_t line = size_t(at.SourceY + y - at.Top) * size_t(Frame.Width) + size_t(at.SourceX);
        const uint16_t* colors = Frame.Colors.data() + line;
        const uint8_t* cover = Frame.Cover.data() + line;
        uint16_t* dest = reinterpret_cast<uint16_t*>(Bitmap.ScanLine(y)) + at.Left;
        const int count = at.Right - at.Left;
        for (int x = 0; x < count; ++x) {
            const uint32_t c = cover[x];
            if (c == 0)
                continue;
            const uint32_t weight = (c * opacity + 32) >> 6;
            dest[x] = weight >= 64 ? colors[x] : Blend(colors[x], dest[x], weight);
        }
    }
}
