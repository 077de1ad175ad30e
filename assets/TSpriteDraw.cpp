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

#include <bit>
#include <cstddef>
#include <cstring>

#include "Blit.h"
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

} // namespace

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
    for (int b = 0; b < bands && !anyBand; ++b)
        anyBand = BandRect(Frame, b).Right >= 0;
    if (!anyBand)
        return srNotDrawn;
    if (dest.Kind == TDestKind::None)
        return srOk;

    const TFramePlacement place = PlaceFrame(dest, clip, X, Y, FWidth, FHeight, Mode.Flags);
    const bool checked = FCheckedData == FData.data() && FCheckedSize == FData.size() && FBandSound.size() == streams;
    const uint8_t* const data = FData.data();
    const uint8_t* const end = data + FData.size();
    const size_t firstStream = size_t(Frame) * size_t(bands);

    WithWriter(dest.Kind, BlendClassOf(dest.Kind, Mode.Translucency), lookup, [&](const auto& put) {
        for (int b = 0; b < bands; ++b) {
            const TSmallRect& r = BandRect(Frame, b);
            if (r.Right < 0)
                continue;
            const uint8_t* o = data + (firstStream + size_t(b)) * 4;
            const uint32_t offset = uint32_t(o[0]) | uint32_t(o[1]) << 8 | uint32_t(o[2]) << 16 | uint32_t(o[3]) << 24;
            if (offset >= FData.size())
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
