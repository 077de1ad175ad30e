#include "TSprite.h"

#include <new>
#include <utility>

#include "AssetBlock.h"
#include "TBitmap.h"

namespace {

// Largest band data block a sprite may have.
constexpr int32_t MaxDataSize = 26112000;

uint32_t ReadOffset(const uint8_t* Data, size_t Index)
{
    const uint8_t* p = Data + Index * 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// True when the run stream from S stays inside a rectangle of Width columns
// and Height rows and ends before End: no opaque pixel right of the last
// column, no skip beyond it, no byte read past the block.
bool StreamStaysInside(const uint8_t* S, const uint8_t* End, int Width, int Height)
{
    if (Width <= 0 || Height <= 0)
        return true; // such a band is never decoded
    int row = 0;
    int column = 0;
    for (;;) {
        if (S >= End)
            return false;
        uint8_t v = *S++;
        if (v != 0) {
            if (column >= Width)
                return false;
            ++column;
            continue;
        }
        if (S >= End)
            return false;
        v = *S++;
        if (v != 0) {
            column += v;
            if (column > Width)
                return false;
            continue;
        }
        if (S >= End)
            return false;
        v = *S++;
        if (v == 0)
            return true;
        row += v;
        if (row >= Height)
            return true; // drawing stops before it reads further
        column = 0;
    }
}

} // namespace

void TSprite::Clear()
{
    FData.clear();
    FData.shrink_to_fit();
    FRects.clear();
    FRects.shrink_to_fit();
    FBandSound.clear();
    FCheckedData = FCheckedRects = 0;
    FPalette = TPalette();
    FFrameCount = 0;
    FPaletteIndex = 0;
    FTranslucency = 0;
    FWidth = 0;
    FHeight = 0;
    FSpare = 0;
    FDataSize = 0;
    FLeftToRight = true;
    FTopToBottom = true;
    FUnrotated = true;
    FClipRect = DefaultClipRect;
}

int TSprite::BandWidthOf(int Band) const
{
    const int start = FBandWidth * Band;
    return start + FBandWidth > FWidth ? FWidth % FBandWidth : FBandWidth;
}


const TSmallRect& TSprite::BandRect(int Frame, int Band) const
{
    const int bands = BandCount();
    return FRects[size_t(Frame) * size_t(RectsPerFrame()) + (bands == 1 ? 0 : size_t(1 + Band))];
}

int TSprite::LoadFromStream(TMemoryStream& Stream)
{
    FLoadResult = Load(Stream);
    return FLoadResult;
}

int TSprite::Load(TMemoryStream& Stream)
{
    try {
        ReadIdent(Stream, "KavSprite", srBadBlock, "Bad First Ident");
    } catch (const EAssetLoad& e) {
        return e.Code;
    } catch (const EReadError&) {
        return srBadBlock;
    }
    Clear();
    try {
        FName = ReadShortName(Stream);
        FFrameCount = Stream.ReadUInt8();
        FWidth = Stream.ReadUInt16();
        FHeight = Stream.ReadUInt16();
        FBandWidth = Stream.ReadUInt16();
        FSpare = Stream.ReadUInt16();
        Stream.Skip(6);
        const int paletteResult = FPalette.LoadFromStream(Stream);
        if (paletteResult != 0)
            throw EAssetLoad{paletteResult, "Error from Palette"};
        FDataSize = Stream.ReadInt32();
        if (FBandWidth == 0)
            throw EAssetLoad{srBadBlock, "Division by zero"};
        const int64_t bands = BandCount();
        const int64_t minimum = int64_t(FFrameCount) * 4 * bands + FFrameCount;
        if (FDataSize < minimum || FDataSize > MaxDataSize)
            throw EAssetLoad{srBadBlock, "Invalid datas ! ?"};
        const uint64_t rectCount = uint64_t(FFrameCount) * uint64_t(RectsPerFrame());
        CheckAllocation(Stream, rectCount * 8, srOutOfMemory);
        FRects.resize(rectCount);
        for (TSmallRect& r : FRects) {
            r.Left = Stream.ReadInt16();
            r.Top = Stream.ReadInt16();
            r.Right = Stream.ReadInt16();
            r.Bottom = Stream.ReadInt16();
        }
        CheckAllocation(Stream, uint64_t(FDataSize), srOutOfMemory);
        FData.resize(size_t(FDataSize));
        Stream.ReadBuffer(FData.data(), FData.size());
        ReadIdent(Stream, "KavSprite", srBadBlock, "Bad Last Ident");
    } catch (const EAssetLoad& e) {
        Clear();
        return e.Code;
    } catch (const EReadError&) {
        Clear();
        return srBadBlock;
    } catch (const std::bad_alloc&) {
        Clear();
        return srOutOfMemory;
    }
    CheckBands();
    return srOk;
}

void TSprite::CheckBands()
{
    FBandSound.clear();
    FCheckedData = FCheckedRects = 0;
    const int bands = BandCount();
    const size_t streams = size_t(FFrameCount) * size_t(bands);
    if (bands < 1 || FRects.size() < size_t(FFrameCount) * size_t(RectsPerFrame()) || FData.size() / 4 < streams)
        return;
    FBandSound.assign(streams, 0);
    const uint8_t* const data = std::as_const(FData).data();
    const uint8_t* const end = data + FData.size();
    for (int f = 0; f < FFrameCount; ++f) {
        for (int b = 0; b < bands; ++b) {
            const size_t index = size_t(f) * size_t(bands) + size_t(b);
            const uint32_t offset = ReadOffset(data, index);
            const TSmallRect& r = BandRect(f, b);
            if (offset < FData.size())
                FBandSound[index] = StreamStaysInside(data + offset, end, r.Right - r.Left + 1, r.Bottom - r.Top + 1);
        }
    }
    FCheckedData = FData.Version();
    FCheckedRects = FRects.Version();
}

size_t TSprite::PreparedBytes(TPixelFormat Format) const
{
    return FFrames.Bytes(KindOfFormat(Format));
}

uint64_t TSprite::Preparations(TPixelFormat Format) const
{
    return FFrames.Preparations(KindOfFormat(Format));
}

int TSprite::Draw(TBitmap* Bitmap, int16_t X, int16_t Y, uint16_t Frame)
{
    TDrawMode mode;
    mode.Translucency = FTranslucency;
    mode.Flags = TDrawFlags((FTopToBottom ? dfTopToBottom : 0) | (FLeftToRight ? dfLeftToRight : 0) | (FUnrotated ? dfUnrotated : 0));
    mode.PaletteIndex = FPaletteIndex;
    return DrawEx(Bitmap, X, Y, Frame, mode, &FClipRect);
}
