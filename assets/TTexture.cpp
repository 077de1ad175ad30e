/*
 * Fills a texture from a block in a stream and routes the simple draw calls. Load turns the
 * exceptions it catches into result codes, and LoadFromStream keeps the code in FLoadResult. Both
 * Draw forms end in DrawEx, with a mode built by DrawMode and the texture's own clip rectangle.
 * PreparedBytes and Preparations read the same frame store that drawing fills.
 */
#include "TTexture.h"

#include <cstdint>
#include <new>

#include "AssetBlock.h"
#include "Blit.h"
#include "TBitmap.h"

int TTexture::LoadFromStream(TMemoryStream& Stream)
{
    FLoadResult = Load(Stream);
    return FLoadResult;
}

int TTexture::Load(TMemoryStream& Stream)
{
    // The opening ident has its own try block: a failure here returns before any field is touched,
    // so an image loaded earlier stays drawable.
    try {
        ReadIdent(Stream, "KavTextur", trBadBlock, "Bad First Ident");
    } catch (const EAssetLoad& e) {
        return e.Code;
    } catch (const EReadError&) {
        return trBadBlock;
    }
    try {
        FName = ReadShortName(Stream);
        FPixels.clear();
        FPixels.shrink_to_fit();
        if (Stream.ReadUInt32() != 0) {
            // Older layout: the frame count comes right after the name and
            // the frames are 96 x 48.
            Stream.Seek(Stream.Position() - 4);
            FWidth = 96;
            FHeight = 48;
        } else {
            Stream.Skip(8);
            FWidth = Stream.ReadUInt16();
            FHeight = Stream.ReadUInt16();
        }
        // Multiplied in 64 bits because 65535 x 65535 = 4294836225 does not fit an int. FFrameSize
        // is capped at INT32_MAX, so the sizes below use the full product.
        const uint64_t frameSize = uint64_t(FWidth) * FHeight;
        FFrameSize = frameSize > uint64_t(INT32_MAX) ? INT32_MAX : int32_t(frameSize);
        FFrameCount = Stream.ReadUInt16();
        const int paletteResult = FPalette.LoadFromStream(Stream);
        if (paletteResult != 0)
            throw EAssetLoad{paletteResult, "Error from Palette"};
        // Runs before the resize, so a damaged size or count is checked before memory is taken for
        // it.
        CheckAllocation(Stream, frameSize * FFrameCount, trOutOfMemory);
        FPixels.resize(size_t(frameSize * FFrameCount));
        Stream.ReadBuffer(FPixels.data(), FPixels.size());
        ReadIdent(Stream, "KavTextur", trBadBlock, "Bad Last Ident");
    } catch (const EAssetLoad& e) {
        // With a frame count of 0, PlanDraw refuses every frame number.
        FPixels.clear();
        FFrameCount = 0;
        return e.Code;
    } catch (const EReadError&) {
        FPixels.clear();
        FFrameCount = 0;
        return trBadBlock;
    } catch (const std::bad_alloc&) {
        FPixels.clear();
        FFrameCount = 0;
        return trOutOfMemory;
    }
    return trOk;
}

size_t TTexture::PreparedBytes(TPixelFormat Format) const
{
    return FFrames.Bytes(KindOfFormat(Format));
}

uint64_t TTexture::Preparations(TPixelFormat Format) const
{
    return FFrames.Preparations(KindOfFormat(Format));
}

int TTexture::Draw(TBitmap* Bitmap, int16_t X, int16_t Y, uint16_t Frame)
{
    return Draw(Bitmap, X, Y, Frame, FLeftToRight, FTopToBottom);
}

int TTexture::Draw(TBitmap* Bitmap, int16_t X, int16_t Y, uint16_t Frame, bool LeftToRight, bool TopToBottom)
{
    return DrawEx(Bitmap, X, Y, Frame, DrawMode(LeftToRight, TopToBottom), &FClipRect);
}

TDrawMode TTexture::DrawMode(bool LeftToRight, bool TopToBottom) const
{
    TDrawMode mode;
    mode.Flags = TDrawFlags((TopToBottom ? dfTopToBottom : 0) | (LeftToRight ? dfLeftToRight : 0) | (FUnrotated ? dfUnrotated : 0));
    mode.PaletteIndex = FPaletteIndex;
    return mode;
}
