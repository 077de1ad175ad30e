#pragma once
// A texture: a multi-frame rectangular image without transparency, stored
// raw (one image byte per pixel, rows top first), with its own palette set.
// The ground surfaces of the map are texture frames.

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

class TTexture {
public:
    // Result codes of LoadFromStream and DrawEx.
    enum : int {
        trOk = 0,
        trBadBlock = -104,    // bad ident, block cut short
        trOutOfMemory = -105, // a size the block cannot hold
        trBadDraw = -101,     // no bitmap, bad frame or palette index
        trBadFormat = -120,   // a destination format the routine cannot serve
    };

    TTexture() = default;

    // Reads a texture block (current or older layout) at the stream's
    // position: 0, or a negative code. After a failure past the opening ident
    // the texture has no pixels and no frames (the name, sizes and palette
    // may hold values read from the block).
    int LoadFromStream(TMemoryStream& Stream);

    // Draws frame Frame with the texture's own flags, palette index and clip
    // rectangle, (X, Y) the top-left corner of the frame box.
    int Draw(TBitmap* Bitmap, int16_t X, int16_t Y, uint16_t Frame);
    // Draws frame Frame in the orientation given (a set flag keeps the stored
    // direction) with the texture's own rotation, palette index and clip
    // rectangle; the texture's own flags are neither used nor changed.
    int Draw(TBitmap* Bitmap, int16_t X, int16_t Y, uint16_t Frame, bool LeftToRight, bool TopToBottom);
    // Draws frame Frame opaquely with Mode (its translucency is ignored),
    // clipped to *Clip (nullptr: FClipRect). 0, also when nothing is visible.
    int DrawEx(TBitmap* Bitmap, int16_t X, int16_t Y, uint16_t Frame, TDrawMode Mode, const TSmallRect* Clip);

    // Bytes of the frames prepared for bitmaps of Format, and how many frames
    // were prepared for it so far (each draw prepares the frame it needs when
    // the store does not hold it). Frames are prepared for 15-, 16- and 24-bit
    // bitmaps; 8-bit ones take the image bytes and 32-bit ones are written
    // through the palette's quads, which would cost four times the pixels.
    size_t PreparedBytes(TPixelFormat Format) const;
    uint64_t Preparations(TPixelFormat Format) const;

    TPalette FPalette;
    uint16_t FFrameCount = 0;
    uint16_t FWidth = 0;
    uint16_t FHeight = 0;
    bool FCyclePalette = false;
    bool FLeftToRight = true;
    bool FTopToBottom = true;
    bool FUnrotated = true;
    uint8_t FPaletteIndex = 0;
    int32_t FFrameSize = 0;        // W x H, bytes per frame
    TTrackedVector<uint8_t> FPixels; // FFrameCount frames of FFrameSize bytes
    TSmallRect FClipRect = DefaultClipRect;
    std::string FName = "NO_NAME"; // cp1252, at most 23 characters
    int FLoadResult = 0;           // result of the last LoadFromStream

private:
    int Load(TMemoryStream& Stream);
    // The frame converted for Kind (W x H pixels, rows top first), or nullptr
    // when it is drawn through the palette.
    const uint8_t* PreparedFrame(TDestKind Kind, const void* Lookup, uint64_t LookupVersion, int Frame);

    TFrameCache FFrames;
};
