#pragma once
// A sprite: a multi-frame image with transparency, stored run-length coded
// and cut into vertical bands, with its own palette set.
//
// Band data block: F x N 32-bit offsets (offset f * N + b locates the run
// stream of band b of frame f), then the run streams. A run stream covers
// the rows of its band's rectangle, top row first, from the rectangle's left
// column: a byte v >= 1 is an opaque pixel; 0, n skips n transparent pixels;
// 0, 0, n ends the row and goes n rows down; 0, 0, 0 ends the band.

#include <cstdint>
#include <string>
#include <vector>

#include "DrawTypes.h"
#include "TFrameCache.h"
#include "TPalette.h"
#include "TTrackedVector.h"

class TBitmap;
class TMemoryStream;
enum class TPixelFormat : uint8_t;

class TSprite {
public:
    // Result codes of LoadFromStream and DrawEx.
    enum : int {
        srOk = 0,
        srBadBlock = -4,    // bad ident, block cut short, invalid sizes
        srOutOfMemory = -5, // a size the block cannot hold
        srBadDraw = -6,     // no bitmap, bad frame or palette index
        srNotDrawn = -20,   // bad format, translucency, empty clip, no bands
    };

    TSprite() = default;

    // Frees the data, empties the palette and resets the sizes, counts,
    // flags and clip rectangle; keeps FName, FBandWidth and FCyclePalette.
    void Clear();
    // Reads a sprite block at the stream's position: 0, or a negative code
    // (the palette's own code when the palette block is refused). On success
    // the stream is left behind the block; after a failure past the opening
    // ident the sprite is empty.
    int LoadFromStream(TMemoryStream& Stream);

    // Draws frame Frame with the sprite's own translucency, flags, palette
    // index and clip rectangle, (X, Y) the top-left corner of the frame box.
    int Draw(TBitmap* Bitmap, int16_t X, int16_t Y, uint16_t Frame);
    // Draws frame Frame with Mode, clipped to *Clip (nullptr: FClipRect).
    // 0 when the frame has a non-empty band, -6 or -20 when refused.
    int DrawEx(TBitmap* Bitmap, int16_t X, int16_t Y, uint16_t Frame, TDrawMode Mode, const TSmallRect* Clip);

    // Number of bands N of a frame (0 when the band width is 0).
    int BandCount() const { return FBandWidth == 0 ? 0 : (FWidth + FBandWidth - 1) / FBandWidth; }
    // Width of band b: FBandWidth, or what is left of the frame for the last.
    int BandWidthOf(int Band) const;
    // Entries of the rectangle table per frame: 1 with one band, else N + 1.
    int RectsPerFrame() const { return BandCount() == 1 ? 1 : BandCount() + 1; }
    // Rectangle of band b of frame f (x from the band's left edge).
    const TSmallRect& BandRect(int Frame, int Band) const;

    // Checks every run stream against its rectangle, so that drawing may take
    // the fast path for the streams that stay inside it; LoadFromStream does
    // this. Until it is called again after FData or FRects change, every
    // stream is drawn with checks.
    void CheckBands();

    // Bytes of the frames prepared for bitmaps of Format, and how many frames
    // were prepared for it so far (each draw prepares the frame it needs when
    // the store does not hold it; for 15- and 16-bit bitmaps a mirrored draw
    // prepares the frame's pixels mirrored once more).
    size_t PreparedBytes(TPixelFormat Format) const;
    uint64_t Preparations(TPixelFormat Format) const;

    TPalette FPalette;
    uint8_t FFrameCount = 0;
    uint8_t FPaletteIndex = 0;
    bool FCyclePalette = false;
    bool FLeftToRight = true;
    bool FTopToBottom = true;
    bool FUnrotated = true;
    uint8_t FTranslucency = 0;    // 0..127, 0 = opaque
    uint16_t FWidth = 0;          // frame width W
    uint16_t FHeight = 0;         // frame height H
    uint16_t FBandWidth = 0;      // band width B
    uint16_t FSpare = 0;          // header value kept with the sprite
    int32_t FDataSize = 0;        // bytes of the band data block
    std::string FName = "NO_NAME"; // cp1252, at most 23 characters
    int FLoadResult = 0;           // result of the last LoadFromStream
    TTrackedVector<uint8_t> FData;     // band data block
    TTrackedVector<TSmallRect> FRects; // rectangle table: x1, y1, x2, y2 (inclusive)
    TSmallRect FClipRect = DefaultClipRect;

private:
    int Load(TMemoryStream& Stream);

    // The frame prepared for Kind from the data (its runs of ready pixels, see
    // TSpriteDraw.cpp), or nullptr when it is drawn from the data.
    const uint8_t* PreparedFrame(TDestKind Kind, const void* Lookup, uint64_t LookupVersion, int Frame);
    // For 15- and 16-bit kinds, the pixels of the frame Prepared (which
    // PreparedFrame returned) with each run reversed, so that a mirrored draw
    // copies its runs forwards; made on the first mirrored draw.
    const uint8_t* MirroredPixels(TDestKind Kind, uint64_t LookupVersion, int Frame, const uint8_t* Prepared);

    // What the frames of a store are prepared from, and how many a store of
    // Kind holds (15- and 16-bit ones keep mirrored pixels after the frames).
    TFrameSource StoreSource(uint64_t LookupVersion) const;
    int StoreFrames(TDestKind Kind) const;

    // One flag per band of every frame: its run stream was checked and stays
    // inside its rectangle. Valid only for the versions of the data and the
    // rectangles it was computed from.
    std::vector<uint8_t> FBandSound;
    uint64_t FCheckedData = 0;
    uint64_t FCheckedRects = 0;
    TFrameCache FFrames;
};
