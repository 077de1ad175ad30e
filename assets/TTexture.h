#pragma once
// A texture: a multi-frame rectangular image without transparency, stored
// raw (one image byte per pixel, rows top first), with its own palette set.
// The ground surfaces of the map are texture frames.

#include <cstddef>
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
    // The mode Draw uses: the orientation given, the texture's own rotation
    // and palette index.
    TDrawMode DrawMode(bool LeftToRight, bool TopToBottom) const;

    // A draw of DrawEx made ready to be done a band of bitmap rows at a time,
    // so that a map renderer can write the rows of neighbouring cells in
    // turn. It holds the bitmap's memory, the frame and the palette entries
    // of the draw: it stays good while they do, that is until the bitmap,
    // the texture or its palette changes, or the texture is drawn with
    // another palette base (see Cycles).
    struct TRowDraw {
        const uint8_t* Frame = nullptr;  // image bytes of the frame
        const uint8_t* Prepared = nullptr; // its converted pixels, or nullptr
        const void* Lookup = nullptr;    // palette entries for the image bytes
        TDestKind Kind = TDestKind::None;
        ptrdiff_t Source = 0;            // pixel of the frame (of Prepared when set) that the first pixel shows
        ptrdiff_t SourceStep = 0;        // from pixel to pixel along a bitmap row, in the same frame
        ptrdiff_t SourceRowStep = 0;     // from bitmap row to bitmap row
        uint8_t* Row0 = nullptr;         // the bitmap's row 0
        ptrdiff_t Dest = 0;              // offset of the first pixel written
        ptrdiff_t DestRowStep = 0;
        int Count = 0;                   // pixels a row
        int FirstRow = 0, Rows = 0;      // bitmap rows written
        // Where the frame box lies, and what it is clipped to, for MovePlan.
        int16_t X = 0, Y = 0;            // top-left corner of the frame box
        int BoxWidth = 0, BoxHeight = 0; // its size in bitmap pixels
        ptrdiff_t BoxSource = 0;         // the source pixel of its top-left corner
        int Bytes = 0;                   // bytes a bitmap pixel
        int ClipLeft = 0, ClipTop = 0, ClipRight = -1, ClipBottom = -1;
    };
    // Prepares the draw DrawEx would make, with the same checks and result;
    // Plan.Rows is 0 when nothing is to be written.
    int PlanDraw(TBitmap* Bitmap, int16_t X, int16_t Y, uint16_t Frame, TDrawMode Mode, const TSmallRect* Clip, TRowDraw& Plan);
    // The plan PlanDraw would make for the draw of Plan (Plan.Rows > 0) with
    // the frame box at (X, Y) instead, at the cost of clipping the box;
    // its Rows is 0 when nothing of it is visible.
    static TRowDraw MovePlan(const TRowDraw& Plan, int16_t X, int16_t Y);
    // Writes the rows of Plan that lie in FirstRow..LastRow of the bitmap.
    static void DrawRows(const TRowDraw& Plan, int FirstRow, int LastRow);
    // The same for Count plans, each pixel getting their writes in order;
    // forward copies of prepared frames go line after line across them.
    static void DrawRows(const TRowDraw* Plans, size_t Count, int FirstRow, int LastRow);
    // Whether each draw may move the palette's colours (a cycling step), so
    // that a planned draw is stale once the texture is drawn again.
    bool Cycles() const { return FCyclePalette && FPalette.FCycleStep != 0; }

    // Bytes of the frames prepared for bitmaps of Format, and how many frames
    // were prepared for it so far (each draw prepares the frame it needs when
    // the store does not hold it). Frames are prepared for 15-, 16- and 24-bit
    // bitmaps, for 15- and 16-bit ones once more mirrored when drawn mirrored;
    // 8-bit ones take the image bytes and 32-bit ones are written through the
    // palette's quads, which would cost four times the pixels.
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
    // The frame converted for Kind (W x H pixels, rows top first; each row
    // reversed when Mirrored, which 2-byte kinds alone keep), or nullptr when
    // it is drawn through the palette.
    const uint8_t* PreparedFrame(TDestKind Kind, const void* Lookup, uint64_t LookupVersion, int Frame, bool Mirrored);

    TFrameCache FFrames;
};
