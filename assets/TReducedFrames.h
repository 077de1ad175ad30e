#pragma once
// Texture and sprite frames reduced by a power of two, for drawing a map
// zoomed out without drawing it at full size first. A reduced pixel is the
// rounded mean, per 5-6-5 component, of the Factor x Factor frame pixels it
// covers; a sprite's reduced pixel also keeps how much of that square is
// opaque, so that edges blend into what lies below. Each reduction is made on
// first use from the asset's frame bytes and palette and kept until Clear:
// the owner clears it when the library they come from is freed or reloaded.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "DrawTypes.h"

class TBitmap;
class TSprite;
class TTexture;

// A rectangle of bitmap pixels, right and bottom edges excluded.
struct TPixelBox {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool Empty() const { return Right <= Left || Bottom <= Top; }
    TPixelBox Intersected(const TPixelBox& Other) const;
};

// A reduced texture frame: opaque 5-6-5 pixels, rows top first.
struct TReducedTexture {
    int Width = 0;
    int Height = 0;
    std::vector<uint16_t> Pixels;
};

// A reduced sprite frame: colours and their cover, 0 (nothing opaque) to 64
// (all of the square opaque), rows top first.
struct TReducedSprite {
    int Width = 0;
    int Height = 0;
    std::vector<uint16_t> Colors;
    std::vector<uint8_t> Cover;
};

class TReducedFrames {
public:
    // Largest frame box reduced, in pixels a side; a larger frame draws nothing.
    static constexpr int MaxFrameSide = 4096;

    TReducedFrames();
    ~TReducedFrames();
    TReducedFrames(const TReducedFrames&) = delete;
    TReducedFrames& operator=(const TReducedFrames&) = delete;

    // Frame Frame of Texture in the orientation Flags (a cleared flag flips,
    // mirrors or turns, as the blitter does) reduced Factor times, its
    // reduced grid starting LeadX, LeadY pixels into the frame box (0 to
    // Factor - 1): reduced pixel (i, j) covers box columns LeadX + i x Factor
    // onwards and rows likewise, cut at the box's edges; the lead pixels
    // belong to the reduced pixels before the box. Uses the texture's own
    // palette index. nullptr when the texture draw would be refused.
    const TReducedTexture* Texture(TTexture& Texture, int Frame, TDrawFlags Flags, int Factor, int LeadX, int LeadY);
    // Frame Frame of Sprite in the orientation Flags with palette
    // PaletteIndex, reduced Factor times from the box's top-left corner.
    // nullptr when the sprite draw would be refused.
    const TReducedSprite* Sprite(TSprite& Sprite, int Frame, TDrawFlags Flags, int PaletteIndex, int Factor);

    // Drops every reduction.
    void Clear();
    // Reductions held, and the memory they take in bytes.
    size_t Count() const;
    size_t ByteSize() const { return FBytes; }

private:
    struct TKey {
        const void* Asset;
        int32_t Frame;
        int32_t Extra; // flags, factor, leads or palette, packed
        bool operator==(const TKey&) const = default;
    };
    struct TKeyHash {
        size_t operator()(const TKey& K) const;
    };
    std::unordered_map<TKey, std::unique_ptr<TReducedTexture>, TKeyHash> FTextures;
    std::unordered_map<TKey, std::unique_ptr<TReducedSprite>, TKeyHash> FSprites;
    size_t FBytes = 0;
};

// Copies Frame with its top-left corner at (X, Y) of the 16-bit Bitmap,
// only into the pixels within Clip.
void DrawReduced(TBitmap& Bitmap, int X, int Y, const TReducedTexture& Frame, const TPixelBox& Clip);
// Blends Frame with its top-left corner at (X, Y) of the 16-bit Bitmap by its
// cover and Translucency (0 opaque to 127), only into the pixels within Clip.
void DrawReduced(TBitmap& Bitmap, int X, int Y, const TReducedSprite& Frame, int Translucency, const TPixelBox& Clip);
