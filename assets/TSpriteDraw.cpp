// The sprite drawing routine: decodes the run streams of a frame's bands into
// the bitmap with clipping, transparency, translucency, mirroring, flipping
// and the quarter turn.
//
// A band is drawn by one of three loops. Streams that were checked at load
// time to stay inside their rectangle take the fast loops: without a column
// counter when all columns are visible, with one when the clip cuts columns.
// Any other stream takes the careful loop, which checks every read against
// the end of the data block and every pixel against the column window, so a
// malformed band simply ends. Rows are bounded by the visible row count in
// all three, and pixel addresses are formed only for pixels inside the clip.
//
// Into 15-, 16-, 24- and 32-bit bitmaps an unturned frame is drawn from its
// runs prepared once (TFrameCache): the pixels that the bands would write,
// converted, and cut into runs along whole frame rows, so that an opaque run
// is one copy and a translucent one is mixed a vector of pixels at a time
// (RunBlend.h). A mirrored draw into a 15- or 16-bit bitmap reads the frame's
// pixels once more prepared with each run reversed, forwards; into 24- and
// 32-bit ones, whose pixels would cost twice as much again, it reads the runs
// backwards. A frame whose bands would
// write a pixel twice (bands that overlap, in a malformed block) is drawn
// from its bands every time.

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstring>
#include <utility>

#include "Blit.h"
#include "RunBlend.h"
#include "TBitmap.h"
#include "TSprite.h"

namespace {

// One band to draw: its run stream and where its pixels land.
struct TBandJob {
    const uint8_t* Stream; // first byte of the run stream
    const uint8_t* End;    // end of the band data block
    uint8_t* Row0;         // picture row 0
    ptrdiff_t Origin;      // offset of the destination of stream row 0, column 0
    ptrdiff_t ColStep;     // offset between neighbouring stream columns
    ptrdiff_t RowStep;     // offset between neighbouring stream rows
    int FirstRow, LastRow; // visible stream rows
    int FirstCol, LastCol; // visible stream columns
    int Width;             // stream columns
};

// Passes over the stream rows above Rows; returns the first row reached at
// or after it, or -1 when the band ends first. The stream is trusted.
inline int SkipRows(const uint8_t*& S, int Rows)
{
    int row = 0;
    while (row < Rows) {
        if (*S++ != 0)
            continue;
        if (*S++ != 0)
            continue;
        const uint8_t n = *S++;
        if (n == 0)
            return -1;
        row += n;
    }
    return row;
}

// Reads four or eight stream bytes (the size of Q) as one word when the block
// holds them; true when none of them is an escape byte, so that all of them
// are opaque pixels.
template <class TWord>
inline bool OpaquePixels(const uint8_t* S, const uint8_t* End, TWord& Q)
{
    if constexpr (std::endian::native != std::endian::little) {
        return false;
    } else {
        constexpr TWord ones = TWord(~TWord(0)) / 0xFF; // 0x0101...01
        if (End - S < ptrdiff_t(sizeof(TWord)))
            return false;
        std::memcpy(&Q, S, sizeof(TWord));
        return ((Q - ones) & ~Q & (ones << 7)) == 0;
    }
}

// All columns visible, trusted stream: no column counter. Opaque pixels go
// eight or four at a time while no escape byte is among them; Forward when the
// stream's columns are neighbouring pixels left to right.
template <bool Forward, class TWriter>
void DrawBandFull(const TBandJob& J, const TWriter& Writer)
{
    // Local copies, so that pixel stores cannot make the compiler reload them.
    const TWriter Put = Writer;
    const uint8_t* s = J.Stream;
    const uint8_t* const end = J.End;
    const int row = SkipRows(s, J.FirstRow);
    if (row < 0)
        return;
    int rowsLeft = J.LastRow - row + 1;
    if (rowsLeft <= 0)
        return;
    uint8_t* const row0 = J.Row0;
    const ptrdiff_t colStep = J.ColStep;
    ptrdiff_t rowOffset = J.Origin + row * J.RowStep;
    ptrdiff_t o = rowOffset;
    for (;;) {
        if constexpr (Forward && requires(uint64_t q8) { Put.Eight(row0, q8); }) {
            uint64_t q8;
            while (OpaquePixels(s, end, q8)) {
                Put.Eight(row0 + o, q8);
                o += 8 * colStep;
                s += 8;
            }
        }
        uint32_t q;
        while (OpaquePixels(s, end, q)) {
            if constexpr (Forward)
                PutFourForward(Put, row0 + o, q);
            else
                PutFour(Put, row0 + o, colStep, q);
            o += 4 * colStep;
            s += 4;
        }
        uint8_t v = *s++;
        if (v != 0) {
            Put(row0 + o, v);
            o += colStep;
            continue;
        }
        v = *s++;
        if (v != 0) {
            o += v * colStep;
            continue;
        }
        v = *s++;
        if (v == 0 || (rowsLeft -= v) <= 0)
            return;
        rowOffset += v * J.RowStep;
        o = rowOffset;
    }
}

// Some columns cut by the clip, trusted stream: a column counter, and four
// pixels at a time where all four are inside the window.
template <class TWriter>
void DrawBandWindow(const TBandJob& J, const TWriter& Writer)
{
    const TWriter Put = Writer;
    const uint8_t* s = J.Stream;
    const uint8_t* const end = J.End;
    const int row = SkipRows(s, J.FirstRow);
    if (row < 0)
        return;
    int rowsLeft = J.LastRow - row + 1;
    if (rowsLeft <= 0)
        return;
    uint8_t* const row0 = J.Row0;
    const ptrdiff_t colStep = J.ColStep;
    const int first = J.FirstCol, last = J.LastCol;
    const unsigned span = unsigned(last - first);
    ptrdiff_t rowOffset = J.Origin + row * J.RowStep;
    int c = 0;
    for (;;) {
        uint32_t q;
        while (c >= first && c + 3 <= last && OpaquePixels(s, end, q)) {
            PutFour(Put, row0 + rowOffset + c * colStep, colStep, q);
            c += 4;
            s += 4;
        }
        uint8_t v = *s++;
        if (v != 0) {
            if (unsigned(c - first) <= span)
                Put(row0 + rowOffset + c * colStep, v);
            ++c;
            continue;
        }
        v = *s++;
        if (v != 0) {
            c += v;
            continue;
        }
        v = *s++;
        if (v == 0 || (rowsLeft -= v) <= 0)
            return;
        rowOffset += v * J.RowStep;
        c = 0;
    }
}

// Untrusted stream: every read checked against the end of the block, every
// pixel against the column window.
template <class TWriter>
void DrawBandChecked(const TBandJob& J, const TWriter& Writer)
{
    // Local copies, so that pixel stores cannot make the compiler reload them.
    const TWriter Put = Writer;
    const uint8_t* s = J.Stream;
    const uint8_t* const end = J.End;
    int row = 0;
    while (row < J.FirstRow) {
        if (s >= end)
            return;
        if (*s++ != 0)
            continue;
        if (s >= end)
            return;
        if (*s++ != 0)
            continue;
        if (s >= end || *s == 0)
            return;
        row += *s++;
    }
    int rowsLeft = J.LastRow - row + 1;
    if (rowsLeft <= 0)
        return;
    ptrdiff_t rowOffset = J.Origin + row * J.RowStep;
    long long c = 0;
    for (;;) {
        if (s >= end)
            return;
        uint8_t v = *s++;
        if (v != 0) {
            if (c >= J.FirstCol && c <= J.LastCol)
                Put(J.Row0 + rowOffset + ptrdiff_t(c) * J.ColStep, v);
            ++c;
            continue;
        }
        if (s >= end)
            return;
        v = *s++;
        if (v != 0) {
            c += v;
            continue;
        }
        if (s >= end)
            return;
        v = *s++;
        if (v == 0 || (rowsLeft -= v) <= 0)
            return;
        rowOffset += v * J.RowStep;
        c = 0;
    }
}

// Where the frame lands: the destination axis of the stream columns (u) and
// of the stream rows (v), with their directions and clip ranges.
struct TFramePlacement {
    int UOrigin, USign, ULo, UHi; // destination u of frame column 0
    int VOrigin, VSign, VLo, VHi; // destination v of frame row 0
    ptrdiff_t UStep, VStep;       // byte offsets of one step along u and v
    bool Turned;
};

TFramePlacement PlaceFrame(const TDestination& D, const TClipBox& C, int X, int Y, int W, int H, TDrawFlags Flags)
{
    const bool topToBottom = Flags & dfTopToBottom;
    const bool unrotated = Flags & dfUnrotated;
    const bool leftToRight = bool(Flags & dfLeftToRight) == unrotated;
    TFramePlacement p;
    p.Turned = !unrotated;
    p.USign = leftToRight ? 1 : -1;
    p.VSign = topToBottom ? 1 : -1;
    if (unrotated) {
        p.UOrigin = leftToRight ? X : X + W - 1;
        p.ULo = C.Left, p.UHi = C.Right;
        p.UStep = p.USign * D.Bytes;
        p.VOrigin = topToBottom ? Y : Y + H - 1;
        p.VLo = C.Top, p.VHi = C.Bottom;
        p.VStep = p.VSign * D.RowStep;
    } else {
        p.UOrigin = leftToRight ? Y : Y + W - 1;
        p.ULo = C.Top, p.UHi = C.Bottom;
        p.UStep = p.USign * D.RowStep;
        p.VOrigin = topToBottom ? X : X + H - 1;
        p.VLo = C.Left, p.VHi = C.Right;
        p.VStep = p.VSign * D.Bytes;
    }
    return p;
}

// Fills J for a band whose stream columns start at frame column Column and
// whose rows start at frame row Row; false when nothing of it is visible.
bool PlanBand(const TFramePlacement& P, const TDestination& D, int Column, int Row, int Width, int Height, TBandJob& J)
{
    const int u0 = P.UOrigin + P.USign * Column;
    const int v0 = P.VOrigin + P.VSign * Row;
    if (!ClipLine(u0, P.USign, Width, P.ULo, P.UHi, J.FirstCol, J.LastCol))
        return false;
    if (!ClipLine(v0, P.VSign, Height, P.VLo, P.VHi, J.FirstRow, J.LastRow))
        return false;
    J.Origin = P.Turned ? D.Offset(v0, u0) : D.Offset(u0, v0);
    J.ColStep = P.UStep;
    J.RowStep = P.VStep;
    J.Width = Width;
    J.Row0 = D.Row0;
    return true;
}

// A prepared frame: the header, then for each row from Top the index of its
// first run (one more entry closing the last row) and of its first pixel,
// then the runs as (frame column, length) pairs, then the pixels, run after
// run, of Bytes bytes each.
struct TRunsHeader {
    int32_t Top, Rows, Runs, Pixels;
    int32_t Left, Right; // the columns the runs cover
};
struct TRun {
    int32_t Column, Length;
};

// Most pixels of the box around a frame's bands that a preparation lays out
// (4 MB); a larger frame is drawn from its bands.
constexpr int64_t MaxPreparedArea = int64_t(1) << 22;

// Writes image bytes into the box of a frame being prepared, and notes a
// pixel written twice.
struct TBoxWriter {
    bool* Twice;
    void operator()(uint8_t* P, uint8_t V) const
    {
        *Twice = *Twice || *P != 0;
        *P = V;
    }
};

// A prepared frame and where it lands; Mirrored, when set, holds its pixels
// with each run reversed, which a mirrored draw copies forwards.
struct TRunsJob {
    const uint8_t* Frame;
    TDestination Dest;
    TClipBox Clip;
    int X, Y, W, H;
    TDrawFlags Flags;
    const uint8_t* Mirrored = nullptr;
};

// The frame's tables and pixels.
struct TRunsTables {
    TRunsHeader Header;
    const uint32_t* RowRun;
    const uint32_t* RowPixel;
    const TRun* Runs;
    const uint8_t* Pixels;
};
inline TRunsTables TablesOf(const uint8_t* Frame)
{
    TRunsTables t;
    std::memcpy(&t.Header, Frame, sizeof t.Header);
    t.RowRun = reinterpret_cast<const uint32_t*>(Frame + sizeof t.Header);
    t.RowPixel = t.RowRun + t.Header.Rows + 1;
    t.Runs = reinterpret_cast<const TRun*>(t.RowPixel + t.Header.Rows);
    t.Pixels = reinterpret_cast<const uint8_t*>(t.Runs + t.Header.Runs);
    return t;
}

// Draws the runs of a prepared frame (pixels of Bytes bytes), clipped; Put
// writes a run of Count pixels at D from S, forwards or, for Backwards,
// from S down. A frame that lies inside the clip is drawn without clipping,
// its pixels read in one stream.
template <int Bytes, class FPut>
inline void DrawRuns(const TRunsJob& J, FPut&& Put)
{
    const TRunsTables t = TablesOf(J.Frame);
    const TRunsHeader& h = t.Header;
    const uint32_t* rowRun = t.RowRun;
    const uint32_t* rowPixel = t.RowPixel;
    const TRun* runs = t.Runs;
    const uint8_t* pixels = t.Pixels;
    const uint8_t* const mirrored = J.Mirrored;
    const TClipBox& c = J.Clip;
    const bool leftToRight = J.Flags & dfLeftToRight, topToBottom = J.Flags & dfTopToBottom;
    // The frame rows and columns whose pixels land inside the clip.
    const int rowLo = topToBottom ? c.Top - J.Y : J.Y + J.H - 1 - c.Bottom;
    const int rowHi = topToBottom ? c.Bottom - J.Y : J.Y + J.H - 1 - c.Top;
    const int colLo = leftToRight ? c.Left - J.X : J.X + J.W - 1 - c.Right;
    const int colHi = leftToRight ? c.Right - J.X : J.X + J.W - 1 - c.Left;
    const ptrdiff_t rowStep = topToBottom ? J.Dest.RowStep : -J.Dest.RowStep;
    const int firstY = topToBottom ? J.Y : J.Y + J.H - 1;
    if (rowLo <= h.Top && rowHi >= h.Top + h.Rows - 1 && colLo <= h.Left && colHi >= h.Right) {
        const uint8_t* s = pixels;
        if (!leftToRight && mirrored) {
            // Frame column c lands at X + W - 1 - c: a run ends where it
            // starts, its mirrored pixels read forwards.
            const uint8_t* m = mirrored;
            uint8_t* row = J.Dest.Row0 + J.Dest.Offset(J.X + J.W - 1, firstY) + h.Top * rowStep;
            for (int r = 0; r < h.Rows; ++r, row += rowStep)
                for (uint32_t k = rowRun[r]; k < rowRun[r + 1]; ++k) {
                    const int length = runs[k].Length;
                    Put(row - ptrdiff_t(runs[k].Column + length - 1) * Bytes, m, length, false);
                    m += size_t(length) * Bytes;
                }
        } else if (leftToRight) {
            uint8_t* row = J.Dest.Row0 + J.Dest.Offset(J.X, firstY) + h.Top * rowStep;
            for (int r = 0; r < h.Rows; ++r, row += rowStep)
                for (uint32_t k = rowRun[r]; k < rowRun[r + 1]; ++k) {
                    Put(row + ptrdiff_t(runs[k].Column) * Bytes, s, runs[k].Length, false);
                    s += size_t(runs[k].Length) * Bytes;
                }
        } else {
            // Frame column c lands at X + W - 1 - c: a run ends where it starts.
            uint8_t* row = J.Dest.Row0 + J.Dest.Offset(J.X + J.W - 1, firstY) + h.Top * rowStep;
            for (int r = 0; r < h.Rows; ++r, row += rowStep)
                for (uint32_t k = rowRun[r]; k < rowRun[r + 1]; ++k) {
                    const int length = runs[k].Length;
                    s += size_t(length) * Bytes;
                    Put(row - ptrdiff_t(runs[k].Column + length - 1) * Bytes, s - Bytes, length, true);
                }
        }
        return;
    }
    const int first = std::max(rowLo, h.Top), last = std::min(rowHi, h.Top + h.Rows - 1);
    for (int r = first; r <= last; ++r) {
        uint8_t* row = J.Dest.Row0 + J.Dest.Offset(0, firstY) + r * rowStep;
        const int rr = r - h.Top;
        uint32_t pixel = rowPixel[rr];
        for (uint32_t k = rowRun[rr]; k < rowRun[rr + 1]; pixel += uint32_t(runs[k].Length), ++k) {
            const int a = std::max(runs[k].Column, colLo), b = std::min(runs[k].Column + runs[k].Length - 1, colHi);
            if (a > b)
                continue;
            if (leftToRight)
                Put(row + ptrdiff_t(J.X + a) * Bytes, pixels + size_t(pixel + uint32_t(a - runs[k].Column)) * Bytes, b - a + 1,
                    false);
            else if (mirrored)
                Put(row + ptrdiff_t(J.X + J.W - 1 - b) * Bytes,
                    mirrored + size_t(pixel + uint32_t(runs[k].Column + runs[k].Length - 1 - b)) * Bytes, b - a + 1, false);
            else
                Put(row + ptrdiff_t(J.X + J.W - 1 - b) * Bytes,
                    pixels + size_t(pixel + uint32_t(b - runs[k].Column)) * Bytes, b - a + 1, true);
        }
    }
}

template <int Bytes, bool Wide>
inline void CopyRuns(const TRunsJob& J)
{
    DrawRuns<Bytes>(J, [](uint8_t* d, const uint8_t* s, int count, bool backwards) {
        if (backwards && Wide)
            CopyPixelsBackwardsWide<Bytes>(d, s, count);
        else if (backwards)
            CopyPixelsBackwards<Bytes>(d, s, count);
        else if constexpr (Wide)
            CopyPixelsWide(d, s, size_t(count) * Bytes);
        else
            CopyPixels(d, s, size_t(count) * Bytes);
    });
}

template <int Bytes>
RPG_WIDE_COPIES void CopyRunsWide(const TRunsJob& J)
{
    CopyRuns<Bytes, true>(J);
}

template <int Bytes>
void CopyPreparedRuns(const TRunsJob& J)
{
    if (WideCopies())
        CopyRunsWide<Bytes>(J);
    else
        CopyRuns<Bytes, false>(J);
}

// Mixes the runs of a prepared frame into the destination with Mix, vectors
// of TVector at a time.
template <int Bytes, class TVector, class TMix>
inline void BlendRuns(const TRunsJob& J, const TMix& Mix)
{
    DrawRuns<Bytes>(J, [&Mix](uint8_t* d, const uint8_t* s, int count, bool backwards) {
        BlendRun<TVector, Bytes>(d, s, count, backwards, Mix);
    });
}

template <int Bytes, class TMix>
RPG_WIDE_COPIES void BlendRunsWide(const TRunsJob& J, const TMix& Mix)
{
    BlendRuns<Bytes, TRunVector32>(J, Mix);
}

template <int Bytes, class TMix>
void BlendRunsWith(const TRunsJob& J, const TMix& Mix)
{
    if (WideCopies())
        BlendRunsWide<Bytes>(J, Mix);
    else
        BlendRuns<Bytes, TRunVector16>(J, Mix);
}

// Translucent draws of prepared frames: the mixer of the destination kind and
// translucency class, chosen once per draw. 15- and 16-bit exact eighths
// other than the half take the general mixer, which gives the same.
template <TDestKind K>
void BlendWordRuns(const TRunsJob& J, const TBlendClass& Blend)
{
    if (Blend.Eighths == 4)
        BlendRunsWith<2>(J, THalfMix<K>{});
    else
        BlendRunsWith<2>(J, TWordMix<K>{int16_t(Blend.Eighths ? Blend.Eighths << (TPixelIO<K>::LevelShift - 3) : Blend.Level)});
}

void BlendPreparedRuns(const TRunsJob& J, TDestKind Kind, const TBlendClass& Blend)
{
    switch (Kind) {
    case TDestKind::K15: BlendWordRuns<TDestKind::K15>(J, Blend); break;
    case TDestKind::K16: BlendWordRuns<TDestKind::K16>(J, Blend); break;
    case TDestKind::K24: BlendRunsWith<3>(J, TByteMix<false>::Of(Blend)); break;
    case TDestKind::K32: BlendRunsWith<4>(J, TByteMix<true>::Of(Blend)); break;
    default: break;
    }
}

} // namespace

TFrameSource TSprite::StoreSource(uint64_t LookupVersion) const
{
    return {LookupVersion, FData.Version(), FRects.Version(), FWidth, FHeight, FBandWidth, FFrameCount};
}

int TSprite::StoreFrames(TDestKind Kind) const
{
    return Kind == TDestKind::K15 || Kind == TDestKind::K16 ? 2 * FFrameCount : FFrameCount;
}

const uint8_t* TSprite::PreparedFrame(TDestKind Kind, const void* Lookup, uint64_t LookupVersion, int Frame)
{
    if (!TFrameCache::Serves(Kind))
        return nullptr;
    TFrameCache::TStore& store = FFrames.Store(Kind, StoreSource(LookupVersion), StoreFrames(Kind));
    switch (store.States[size_t(Frame)]) {
    case TFrameCache::TState::Prepared: return reinterpret_cast<const uint8_t*>(store.Frames[size_t(Frame)].data());
    case TFrameCache::TState::NotCacheable: return nullptr;
    case TFrameCache::TState::NotPrepared: break;
    }

    // The box of the bands that are drawn, in frame columns and rows.
    const TTrackedVector<uint8_t>& dataBlock = FData;
    const uint8_t* const data = dataBlock.data();
    const uint8_t* const end = data + dataBlock.size();
    const int bands = BandCount();
    const size_t firstStream = size_t(Frame) * size_t(bands);
    int64_t left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    auto offsetOf = [&](int b) {
        const uint8_t* o = data + (firstStream + size_t(b)) * 4;
        return uint32_t(o[0]) | uint32_t(o[1]) << 8 | uint32_t(o[2]) << 16 | uint32_t(o[3]) << 24;
    };
    auto drawn = [&](const TSmallRect& r, int b) {
        return r.Right >= 0 && r.Right >= r.Left && r.Bottom >= r.Top && offsetOf(b) < dataBlock.size();
    };
    for (int b = 0; b < bands; ++b) {
        const TSmallRect& r = BandRect(Frame, b);
        if (!drawn(r, b))
            continue;
        left = std::min<int64_t>(left, int64_t(FBandWidth) * b + r.Left);
        right = std::max<int64_t>(right, int64_t(FBandWidth) * b + r.Right);
        top = std::min<int64_t>(top, r.Top);
        bottom = std::max<int64_t>(bottom, r.Bottom);
    }
    const int64_t boxWidth = right - left + 1, boxHeight = bottom - top + 1;
    if (left > right) {
        left = top = 0;
        right = bottom = -1;
    } else if (boxWidth * boxHeight > MaxPreparedArea) {
        FFrames.Refuse(store, Frame);
        return nullptr;
    }

    // The image bytes each band writes, decoded by the checked loop into the
    // box as a full draw would write them. A pixel written twice refuses the
    // frame.
    std::vector<uint8_t> box(size_t(std::max<int64_t>(boxWidth, 0) * std::max<int64_t>(boxHeight, 0)), 0);
    bool twice = false;
    const TBoxWriter put{&twice};
    for (int b = 0; b < bands && !twice; ++b) {
        const TSmallRect& r = BandRect(Frame, b);
        if (!drawn(r, b))
            continue;
        TBandJob job;
        job.Stream = data + offsetOf(b);
        job.End = end;
        job.Row0 = box.data();
        job.Origin = ptrdiff_t((r.Top - top) * boxWidth + (int64_t(FBandWidth) * b + r.Left - left));
        job.ColStep = 1;
        job.RowStep = ptrdiff_t(boxWidth);
        job.FirstRow = job.FirstCol = 0;
        job.LastRow = r.Bottom - r.Top;
        job.LastCol = job.Width = r.Right - r.Left;
        ++job.Width;
        DrawBandChecked(job, put);
    }
    if (twice) {
        FFrames.Refuse(store, Frame);
        return nullptr;
    }

    // Runs along the rows of the box, and their pixels converted.
    const int rows = int(boxHeight > 0 ? boxHeight : 0);
    std::vector<uint32_t> rowRun(size_t(rows) + 1), rowPixel(static_cast<size_t>(rows));
    std::vector<TRun> runs;
    size_t pixelCount = 0;
    for (int y = 0; y < rows; ++y) {
        rowRun[size_t(y)] = uint32_t(runs.size());
        rowPixel[size_t(y)] = uint32_t(pixelCount);
        const uint8_t* line = box.data() + int64_t(y) * boxWidth;
        for (int64_t x = 0; x < boxWidth;) {
            if (line[x] == 0) {
                ++x;
                continue;
            }
            const int64_t start = x;
            while (x < boxWidth && line[x] != 0)
                ++x;
            runs.push_back({int32_t(left + start), int32_t(x - start)});
            pixelCount += size_t(x - start);
        }
    }
    rowRun[size_t(rows)] = uint32_t(runs.size());
    int32_t runLeft = INT32_MAX, runRight = INT32_MIN;
    for (const TRun& r : runs) {
        runLeft = std::min(runLeft, r.Column);
        runRight = std::max(runRight, r.Column + r.Length - 1);
    }
    const int bytes = Kind == TDestKind::K24 ? 3 : Kind == TDestKind::K32 ? 4 : 2;
    const size_t tables = sizeof(TRunsHeader) + rowRun.size() * 4 + rowPixel.size() * 4 + runs.size() * sizeof(TRun);
    uint8_t* out = FFrames.AddFrame(store, Frame, tables + pixelCount * size_t(bytes));
    const TRunsHeader header{int32_t(top), rows, int32_t(runs.size()), int32_t(pixelCount), runLeft, runRight};
    std::memcpy(out, &header, sizeof header);
    uint8_t* at = out + sizeof header;
    auto append = [&at](const void* p, size_t n) {
        if (n)
            std::memcpy(at, p, n);
        at += n;
    };
    append(rowRun.data(), rowRun.size() * 4);
    append(rowPixel.data(), rowPixel.size() * 4);
    append(runs.data(), runs.size() * sizeof(TRun));
    for (int y = 0; y < rows; ++y) {
        const uint8_t* line = box.data() + int64_t(y) * boxWidth;
        for (int64_t x = 0; x < boxWidth; ++x) {
            const uint8_t v = line[x];
            if (v == 0)
                continue;
            if (bytes == 2) {
                std::memcpy(at, static_cast<const uint16_t*>(Lookup) + v, 2);
            } else {
                const uint32_t q = static_cast<const uint32_t*>(Lookup)[v];
                std::memcpy(at, &q, size_t(bytes));
            }
            at += bytes;
        }
    }
    return out;
}

const uint8_t* TSprite::MirroredPixels(TDestKind Kind, uint64_t LookupVersion, int Frame, const uint8_t* Prepared)
{
    if (Kind != TDestKind::K15 && Kind != TDestKind::K16)
        return nullptr;
    TFrameCache::TStore& store = FFrames.Store(Kind, StoreSource(LookupVersion), StoreFrames(Kind));
    const size_t index = size_t(Frame) + FFrameCount;
    if (store.States[index] == TFrameCache::TState::Prepared)
        return reinterpret_cast<const uint8_t*>(store.Frames[index].data());
    const TRunsTables t = TablesOf(Prepared);
    uint8_t* const out = FFrames.AddFrame(store, int(index), size_t(t.Header.Pixels) * 2);
    size_t at = 0;
    for (int32_t k = 0; k < t.Header.Runs; ++k) {
        const size_t length = size_t(t.Runs[k].Length);
        for (size_t i = 0; i < length; ++i)
            std::memcpy(out + 2 * (at + i), t.Pixels + 2 * (at + length - 1 - i), 2);
        at += length;
    }
    return out;
}

int TSprite::DrawEx(TBitmap* Bitmap, int16_t X, int16_t Y, uint16_t Frame, TDrawMode Mode, const TSmallRect* Clip)
{
    if (!Bitmap || Frame >= FFrameCount || Mode.PaletteIndex >= FPalette.FPaletteCount)
        return srBadDraw;
    const int bands = BandCount();
    const size_t streams = size_t(FFrameCount) * size_t(bands);
    // A frame whose rectangles or stream offsets are missing cannot be drawn.
    if (bands >= 1 && (FRects.size() < size_t(Frame + 1) * size_t(RectsPerFrame()) || FData.size() / 4 < streams))
        return srBadDraw;
    if (Bitmap->BitsPerPixel() < 8 || Mode.Translucency >= 128)
        return srNotDrawn;

    const TDestination dest = DestinationOf(*Bitmap);
    const int32_t base = FPalette.LookupBase(Mode.PaletteIndex, FCyclePalette);
    const void* lookup = PaletteLookup(FPalette, dest.Kind, base);

    TClipBox clip;
    if (!PrepareClip(Clip ? *Clip : FClipRect, dest, clip) || bands < 1)
        return srNotDrawn;
    bool anyBand = false;
    const TSmallRect* rects = std::as_const(FRects).data() + size_t(Frame) * size_t(RectsPerFrame()) + (bands == 1 ? 0 : 1);
    for (int b = 0; b < bands && !anyBand; ++b)
        anyBand = rects[b].Right >= 0;
    if (!anyBand)
        return srNotDrawn;
    if (dest.Kind == TDestKind::None)
        return srOk;

    const TBlendClass blend = BlendClassOf(dest.Kind, Mode.Translucency);
    // Unturned draws copy or mix prepared runs.
    if (Mode.Flags & dfUnrotated) {
        const uint64_t version = PaletteLookupVersion(FPalette, dest.Kind);
        if (const uint8_t* prepared = PreparedFrame(dest.Kind, lookup, version, Frame)) {
            const bool mirrored = !(Mode.Flags & dfLeftToRight);
            const TRunsJob job{prepared, dest, clip, X, Y, FWidth, FHeight, Mode.Flags,
                               mirrored ? MirroredPixels(dest.Kind, version, Frame, prepared) : nullptr};
            if (blend.Eighths != 0 || blend.Level != 0) {
                BlendPreparedRuns(job, dest.Kind, blend);
                return srOk;
            }
            switch (dest.Kind) {
            case TDestKind::K15:
            case TDestKind::K16: CopyPreparedRuns<2>(job); break;
            case TDestKind::K24: CopyPreparedRuns<3>(job); break;
            case TDestKind::K32: CopyPreparedRuns<4>(job); break;
            default: break;
            }
            return srOk;
        }
    }

    const TFramePlacement place = PlaceFrame(dest, clip, X, Y, FWidth, FHeight, Mode.Flags);
    const bool checked = FCheckedData == FData.Version() && FCheckedRects == FRects.Version() && FBandSound.size() == streams;
    const TTrackedVector<uint8_t>& dataBlock = FData;
    const uint8_t* const data = dataBlock.data();
    const uint8_t* const end = data + dataBlock.size();
    const size_t firstStream = size_t(Frame) * size_t(bands);

    WithWriter(dest.Kind, blend, lookup, [&](const auto& put) {
        for (int b = 0; b < bands; ++b) {
            const TSmallRect& r = BandRect(Frame, b);
            if (r.Right < 0)
                continue;
            const uint8_t* o = data + (firstStream + size_t(b)) * 4;
            const uint32_t offset = uint32_t(o[0]) | uint32_t(o[1]) << 8 | uint32_t(o[2]) << 16 | uint32_t(o[3]) << 24;
            if (offset >= dataBlock.size())
                continue;
            TBandJob job;
            if (!PlanBand(place, dest, FBandWidth * b + r.Left, r.Top, r.Right - r.Left + 1, r.Bottom - r.Top + 1, job))
                continue;
            job.Stream = data + offset;
            job.End = end;
            if (!checked || !FBandSound[firstStream + size_t(b)])
                DrawBandChecked(job, put);
            else if (job.FirstCol == 0 && job.LastCol == job.Width - 1 && job.ColStep == dest.Bytes)
                DrawBandFull<true>(job, put);
            else if (job.FirstCol == 0 && job.LastCol == job.Width - 1)
                DrawBandFull<false>(job, put);
            else
                DrawBandWindow(job, put);
        }
    });
    return srOk;
}
