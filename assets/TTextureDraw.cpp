// The texture drawing routine: copies a raw frame opaquely into the bitmap,
// clipped, mirrored, flipped or turned. The loops walk the destination row
// by row, so writes are always contiguous; the source is read forwards,
// backwards or with a stride of a whole frame row for turned frames.
//
// Into 15-, 16- and 24-bit bitmaps an unturned frame is drawn from its
// pixels converted once (TFrameCache): a row is one copy. Into 15- and 16-bit
// bitmaps a mirrored frame is converted once more, mirrored, so that its rows
// are forward copies too (upside down, the rows are taken bottom up); into
// 24-bit ones a mirrored row is one copy backwards.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include <utility>

#include "Blit.h"
#include "TBitmap.h"
#include "TTexture.h"

namespace {

// Swaps the byte order: 0x0102030405060708 becomes 0x0807060504030201. The loop takes the lowest
// byte first and shifts it up as the others follow.
inline uint64_t ReverseBytes(uint64_t V)
{
#if defined(__GNUC__)
    return __builtin_bswap64(V);
#else
    uint64_t r = 0;
    for (int i = 0; i < 8; ++i, V >>= 8)
        r = r << 8 | (V & 0xFF);
    return r;
#endif
}

// How the source moves along one destination row: +1, -1, or a stride.
enum class TSourceWalk { Forward, Backward, Strided };

// Writes one destination row of Count pixels. S is the image byte of the first pixel written,
// which in a backward walk has the highest address of the row. Stride is read only by the strided
// walk.
template <TDestKind K, TSourceWalk Walk>
inline void CopyRow(const uint8_t* S, ptrdiff_t Stride, uint8_t* D, int Count, const typename TPixelIO<K>::TEntry* Lut)
{
    using IO = TPixelIO<K>;
    // Image byte i of the row.
    auto at = [=](int i) -> uint8_t {
        if constexpr (Walk == TSourceWalk::Forward)
            return S[i];
        else if constexpr (Walk == TSourceWalk::Backward)
            return S[-i];
        else
            return S[i * Stride];
    };
    int x = 0;
    // The image bytes go to the bitmap as they are, without a look into Lut.
    if constexpr (Walk == TSourceWalk::Forward && K == TDestKind::K8) {
        std::memcpy(D, S, size_t(Count));
        return;
    } else if constexpr (IO::Bytes == 2 && std::endian::native == std::endian::little) {
        // Eight pixels a step from one 8-byte read of the source (byte order
        // reversed when it runs backwards), then four, then one.
        if constexpr (Walk != TSourceWalk::Strided) {
            // A row of 15 pixels takes one step of eight here, one of four below and three single
            // pixels. Testing x + 8 against Count keeps the 8-byte read inside the row's own
            // source pixels.
            for (; x + 8 <= Count; x += 8) {
                uint64_t q;
                if constexpr (Walk == TSourceWalk::Forward) {
                    std::memcpy(&q, S + x, 8);
                } else {
                    // Pixels x to x + 7 lie at S - x down to S - x - 7, so the read starts at the
                    // lowest address. Reversing then puts pixel x in the low byte, where the
                    // forward read has it.
                    std::memcpy(&q, S - x - 7, 8);
                    q = ReverseBytes(q);
                }
                PutEightWords(D + 2 * x, q, Lut);
            }
        }
        // Strided rows start here, since their pixels are not neighbours in memory. The first
        // pixel goes in the low 16 bits, which a little-endian store writes at the lowest address.
        for (; x + 4 <= Count; x += 4) {
            const uint64_t v = uint64_t(Lut[at(x)]) | uint64_t(Lut[at(x + 1)]) << 16 | uint64_t(Lut[at(x + 2)]) << 32
                | uint64_t(Lut[at(x + 3)]) << 48;
            std::memcpy(D + 2 * x, &v, 8);
        }
    } else if constexpr (IO::Bytes == 4 && std::endian::native == std::endian::little) {
        for (; x + 2 <= Count; x += 2) {
            const uint64_t v = uint64_t(Lut[at(x)]) | uint64_t(Lut[at(x + 1)]) << 32;
            std::memcpy(D + 4 * x, &v, 8);
        }
    }
    // Finishes what the wider steps left over, and does the whole row for destinations that have
    // no wider step.
    for (; x < Count; ++x)
        IO::Store(D + x * IO::Bytes, Lut[at(x)]);
}

using TCopyJob = TTexture::TRowDraw;

// Rows First..Last of the bitmap of a planned draw that has no prepared
// frame, each pixel looked up in the palette.
void DrawConverting(const TCopyJob& Plan, int First, int Last);

// The source steps count image bytes and may be negative; Dest and DestRowStep count bitmap bytes.
template <TDestKind K, TSourceWalk Walk>
void CopyRows(const TCopyJob& J, const void* Lookup)
{
    const auto* lut = static_cast<const typename TPixelIO<K>::TEntry*>(Lookup);
    for (int y = 0; y < J.Rows; ++y)
        CopyRow<K, Walk>(J.Frame + J.Source + y * J.SourceRowStep, J.SourceStep, J.Row0 + J.Dest + y * J.DestRowStep, J.Count, lut);
}

// Picks the walk once per draw, so the pixel loops carry no test for it. A turned frame one pixel
// wide has a step of 1 or -1 and takes a plain walk, which reads the same bytes.
template <TDestKind K>
void CopyFrame(const TCopyJob& J, const void* Lookup)
{
    if (J.SourceStep == 1)
        CopyRows<K, TSourceWalk::Forward>(J, Lookup);
    else if (J.SourceStep == -1)
        CopyRows<K, TSourceWalk::Backward>(J, Lookup);
    else
        CopyRows<K, TSourceWalk::Strided>(J, Lookup);
}

// Rows First..First + Rows - 1 of a planned draw (counted from its first
// row) from its frame converted to pixels of Bytes bytes, W a row.
template <int Bytes, bool Wide>
inline void CopyPreparedRows(const TCopyJob& J, int First, int Rows)
{
    const size_t rowBytes = size_t(J.Count) * Bytes;
    const uint8_t* s = J.Prepared + (J.Source + First * J.SourceRowStep) * Bytes;
    uint8_t* d = J.Row0 + J.Dest + First * J.DestRowStep;
    for (int y = 0; y < Rows; ++y, s += J.SourceRowStep * Bytes, d += J.DestRowStep) {
        if (J.SourceStep != 1 && Wide)
            CopyPixelsBackwardsWide<Bytes>(d, s, J.Count);
        else if (J.SourceStep != 1)
            CopyPixelsBackwards<Bytes>(d, s, J.Count);
        else if constexpr (Wide)
            CopyRowWide(d, s, rowBytes);
        else
            CopyPixels(d, s, rowBytes);
    }
}

// Plans whose rows are forward copies of frames prepared for one kind, the
// rows of Bytes-byte pixels that lie in FirstRow..LastRow drawn line after
// line across all of them: the bitmap is written as one long copy would
// write it, and every pixel still gets the writes of the plans in order.
template <int Bytes, bool Wide>
inline void CopyPreparedLines(const TCopyJob* Plans, size_t Count, int FirstRow, int LastRow)
{
    struct TCursor {
        const uint8_t* Source;
        uint8_t* Dest;
        ptrdiff_t SourceRowStep, DestRowStep;
        size_t RowBytes;
        int First, Last;
    };
    constexpr size_t Chunk = 32;
    TCursor cursors[Chunk];
    for (size_t from = 0; from < Count; from += Chunk) {
        const size_t n = std::min(Chunk, Count - from);
        int top = LastRow + 1, bottom = FirstRow - 1;
        for (size_t k = 0; k < n; ++k) {
            const TCopyJob& p = Plans[from + k];
            TCursor& c = cursors[k];
            c.First = std::max(FirstRow, p.FirstRow);
            c.Last = std::min(LastRow, p.FirstRow + p.Rows - 1);
            if (c.First > c.Last)
                continue;
            c.SourceRowStep = p.SourceRowStep * Bytes;
            c.DestRowStep = p.DestRowStep;
            c.RowBytes = size_t(p.Count) * Bytes;
            c.Source = p.Prepared + (p.Source + (c.First - p.FirstRow) * p.SourceRowStep) * Bytes;
            c.Dest = p.Row0 + p.Dest + (c.First - p.FirstRow) * p.DestRowStep;
            top = std::min(top, c.First);
            bottom = std::max(bottom, c.Last);
        }
        for (int y = top; y <= bottom; ++y)
            for (size_t k = 0; k < n; ++k) {
                TCursor& c = cursors[k];
                if (y < c.First || y > c.Last)
                    continue;
                if constexpr (Wide)
                    CopyRowWide(c.Dest, c.Source, c.RowBytes);
                else
                    CopyPixels(c.Dest, c.Source, c.RowBytes);
                c.Source += c.SourceRowStep;
                c.Dest += c.DestRowStep;
            }
    }
}

// The rows of each plan that lie in FirstRow..LastRow, plan after plan.
template <bool Wide>
inline void DrawPlans(const TCopyJob* Plans, size_t Count, int FirstRow, int LastRow)
{
    // Forward copies from frames prepared for one kind go line after line.
    if (Count > 0 && Plans[0].Prepared) {
        const TDestKind kind = Plans[0].Kind;
        bool lines = true;
        for (size_t k = 0; k < Count && lines; ++k)
            lines = Plans[k].Prepared && Plans[k].Kind == kind && Plans[k].SourceStep == 1;
        if (lines && kind == TDestKind::K24) {
            CopyPreparedLines<3, Wide>(Plans, Count, FirstRow, LastRow);
            return;
        }
        if (lines) {
            CopyPreparedLines<2, Wide>(Plans, Count, FirstRow, LastRow);
            return;
        }
    }
    for (size_t k = 0; k < Count; ++k) {
        const TCopyJob& p = Plans[k];
        const int first = std::max(FirstRow, p.FirstRow), last = std::min(LastRow, p.FirstRow + p.Rows - 1);
        if (first > last)
            continue;
#if defined(__GNUC__)
        // The start of the next draw's first source rows, fetched while this
        // one is copied: the source jumps from frame to frame along a band,
        // which the processor's own prefetching cannot foresee.
        if (k + 1 < Count && Plans[k + 1].Prepared) {
            const TCopyJob& n = Plans[k + 1];
            const int bytes = n.Kind == TDestKind::K24 ? 3 : 2;
            const int from = std::max(FirstRow, n.FirstRow), to = std::min(LastRow, n.FirstRow + n.Rows - 1);
            const uint8_t* src = n.Prepared + (n.Source + (from - n.FirstRow) * n.SourceRowStep) * bytes;
            for (int i = 0; i < 4 && from + i <= to; ++i)
                __builtin_prefetch(src + i * n.SourceRowStep * bytes);
        }
#endif
        if (!p.Prepared)
            DrawConverting(p, first, last);
        else if (p.Kind == TDestKind::K24)
            CopyPreparedRows<3, Wide>(p, first - p.FirstRow, last - first + 1);
        else
            CopyPreparedRows<2, Wide>(p, first - p.FirstRow, last - first + 1);
    }
}

RPG_WIDE_COPIES void DrawPlansWide(const TCopyJob* Plans, size_t Count, int FirstRow, int LastRow)
{
    DrawPlans<true>(Plans, Count, FirstRow, LastRow);
}

} // namespace

const uint8_t* TTexture::PreparedFrame(TDestKind Kind, const void* Lookup, uint64_t LookupVersion, int Frame, bool Mirrored)
{
    if (Kind != TDestKind::K15 && Kind != TDestKind::K16 && Kind != TDestKind::K24)
        return nullptr;
    // 2-byte kinds keep a mirrored copy of each frame drawn mirrored, after
    // the frames themselves.
    const bool twoByte = Kind != TDestKind::K24;
    const TFrameSource source{LookupVersion, FPixels.Version(), 0, FWidth, FHeight, 0, FFrameCount};
    TFrameCache::TStore& store = FFrames.Store(Kind, source, twoByte ? 2 * FFrameCount : FFrameCount);
    const size_t index = size_t(Frame) + (Mirrored ? FFrameCount : 0);
    if (store.States[index] == TFrameCache::TState::Prepared)
        return reinterpret_cast<const uint8_t*>(store.Frames[index].data());
    const size_t pixels = size_t(FWidth) * FHeight;
    const uint8_t* src = std::as_const(FPixels).data() + size_t(Frame) * pixels;
    if (!twoByte) {
        const uint32_t* quads = static_cast<const uint32_t*>(Lookup);
        uint8_t* out = FFrames.AddFrame(store, Frame, pixels * 3);
        for (size_t i = 0; i < pixels; ++i)
            TPixelIO<TDestKind::K24>::Store(out + 3 * i, quads[src[i]]);
        return out;
    }
    const uint16_t* words = static_cast<const uint16_t*>(Lookup);
    uint8_t* out = FFrames.AddFrame(store, int(index), pixels * 2);
    const size_t w = FWidth;
    for (size_t i = 0; i < pixels; ++i) {
        const size_t column = i % w, from = Mirrored ? i - column + (w - 1 - column) : i;
        std::memcpy(out + 2 * i, &words[src[from]], 2);
    }
    return out;
}

int TTexture::DrawEx(TBitmap* Bitmap, int16_t X, int16_t Y, uint16_t Frame, TDrawMode Mode, const TSmallRect* Clip)
{
    TRowDraw plan;
    const int result = PlanDraw(Bitmap, X, Y, Frame, Mode, Clip, plan);
    // A refused or invisible draw leaves FirstRow and Rows at 0, so the range is 0 to -1 and
    // DrawRows writes nothing. The result therefore needs no test first.
    DrawRows(plan, plan.FirstRow, plan.FirstRow + plan.Rows - 1);
    return result;
}

int TTexture::PlanDraw(TBitmap* Bitmap, int16_t X, int16_t Y, uint16_t Frame, TDrawMode Mode, const TSmallRect* Clip,
                       TRowDraw& Plan)
{
    Plan = TRowDraw{};
    const size_t frameSize = size_t(FWidth) * FHeight;
    if (!Bitmap || Frame >= FFrameCount || Mode.PaletteIndex >= FPalette.FPaletteCount)
        return trBadDraw;
    // A frame whose pixels are missing cannot be drawn.
    const TTrackedVector<uint8_t>& pixels = FPixels;
    if (pixels.size() < (size_t(Frame) + 1) * frameSize)
        return trBadDraw;
    const TDestination dest = DestinationOf(*Bitmap);
    if (Bitmap->BitsPerPixel() < 8 || dest.Kind == TDestKind::None)
        return trBadFormat;

    const int32_t base = FPalette.LookupBase(Mode.PaletteIndex, FCyclePalette);
    const void* lookup = PaletteLookup(FPalette, dest.Kind, base);

    TClipBox clip;
    if (!PrepareClip(Clip ? *Clip : FClipRect, dest, clip) || frameSize == 0)
        return trOk;
    const bool topToBottom = Mode.Flags & dfTopToBottom;
    const bool unrotated = Mode.Flags & dfUnrotated;
    const bool leftToRight = bool(Mode.Flags & dfLeftToRight) == unrotated;
    const int w = FWidth, h = FHeight;
    const int boxWidth = unrotated ? w : h, boxHeight = unrotated ? h : w;
    const int x0 = X > clip.Left ? X : clip.Left;
    const int x1 = X + boxWidth - 1 < clip.Right ? X + boxWidth - 1 : clip.Right;
    const int y0 = Y > clip.Top ? Y : clip.Top;
    const int y1 = Y + boxHeight - 1 < clip.Bottom ? Y + boxHeight - 1 : clip.Bottom;
    if (x0 > x1 || y0 > y1)
        return trOk;

    // Source column i and row j of the first destination pixel, and how they
    // move along a destination row and from row to row.
    TRowDraw& job = Plan;
    int i, j;
    if (unrotated) {
        i = leftToRight ? x0 - X : X + w - 1 - x0;
        j = topToBottom ? y0 - Y : Y + h - 1 - y0;
        job.SourceStep = leftToRight ? 1 : -1;
        job.SourceRowStep = topToBottom ? w : -w;
    } else {
        i = leftToRight ? y0 - Y : Y + w - 1 - y0;
        j = topToBottom ? x0 - X : X + h - 1 - x0;
        job.SourceStep = topToBottom ? w : -w;
        job.SourceRowStep = leftToRight ? 1 : -1;
    }
    job.Frame = pixels.data() + size_t(Frame) * frameSize;
    job.Lookup = lookup;
    job.Kind = dest.Kind;
    job.Source = ptrdiff_t(j) * w + i;
    job.Row0 = dest.Row0;
    job.Dest = dest.Offset(x0, y0);
    job.DestRowStep = dest.RowStep;
    job.Count = x1 - x0 + 1;
    job.FirstRow = y0;
    job.Rows = y1 - y0 + 1;
    if (unrotated) {
        // A mirrored draw into a 2-byte kind copies rows of the mirrored frame
        // forwards.
        const bool mirrored = !leftToRight && dest.Kind != TDestKind::K24;
        job.Prepared = PreparedFrame(dest.Kind, lookup, PaletteLookupVersion(FPalette, dest.Kind), Frame, mirrored);
        if (job.Prepared && mirrored) {
            job.Source = ptrdiff_t(j) * w + (w - 1 - i);
            job.SourceStep = 1;
        }
    }
    // The source moves by SourceStep along a bitmap row and by SourceRowStep
    // from row to row, over the whole box, clipped or not.
    job.X = X;
    job.Y = Y;
    job.BoxWidth = boxWidth;
    job.BoxHeight = boxHeight;
    job.BoxSource = job.Source - (x0 - X) * job.SourceStep - (y0 - Y) * job.SourceRowStep;
    job.Bytes = dest.Bytes;
    job.ClipLeft = clip.Left;
    job.ClipTop = clip.Top;
    job.ClipRight = clip.Right;
    job.ClipBottom = clip.Bottom;
    return trOk;
}

TTexture::TRowDraw TTexture::MovePlan(const TRowDraw& Plan, int16_t X, int16_t Y)
{
    TRowDraw Moved = Plan;
    const int x0 = std::max<int>(X, Plan.ClipLeft), x1 = std::min(X + Plan.BoxWidth - 1, Plan.ClipRight);
    const int y0 = std::max<int>(Y, Plan.ClipTop), y1 = std::min(Y + Plan.BoxHeight - 1, Plan.ClipBottom);
    Moved.X = X;
    Moved.Y = Y;
    Moved.BoxSource = Plan.BoxSource;
    if (x0 > x1 || y0 > y1) {
        Moved.Rows = 0;
        return Moved;
    }
    Moved.Source = Plan.BoxSource + (x0 - X) * Plan.SourceStep + (y0 - Y) * Plan.SourceRowStep;
    Moved.Dest = ptrdiff_t(y0) * Plan.DestRowStep + ptrdiff_t(x0) * Plan.Bytes;
    Moved.Count = x1 - x0 + 1;
    Moved.FirstRow = y0;
    Moved.Rows = y1 - y0 + 1;
    return Moved;
}

void TTexture::DrawRows(const TRowDraw& Plan, int FirstRow, int LastRow)
{
    DrawRows(&Plan, 1, FirstRow, LastRow);
}

void TTexture::DrawRows(const TRowDraw* Plans, size_t Count, int FirstRow, int LastRow)
{
    if (WideCopies())
        DrawPlansWide(Plans, Count, FirstRow, LastRow);
    else
        DrawPlans<false>(Plans, Count, FirstRow, LastRow);
}

namespace {

void DrawConverting(const TCopyJob& Plan, int First, int Last)
{
    TCopyJob job = Plan;
    job.Source += (First - Plan.FirstRow) * Plan.SourceRowStep;
    job.Dest += (First - Plan.FirstRow) * Plan.DestRowStep;
    job.FirstRow = First;
    job.Rows = Last - First + 1;
    switch (job.Kind) {
    case TDestKind::K8: CopyFrame<TDestKind::K8>(job, job.Lookup); break;
    case TDestKind::K15: CopyFrame<TDestKind::K15>(job, job.Lookup); break;
    case TDestKind::K16: CopyFrame<TDestKind::K16>(job, job.Lookup); break;
    case TDestKind::K24: CopyFrame<TDestKind::K24>(job, job.Lookup); break;
    case TDestKind::K32: CopyFrame<TDestKind::K32>(job, job.Lookup); break;
    case TDestKind::None: break;
    }
}

} // namespace
