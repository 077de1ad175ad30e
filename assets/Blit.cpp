/*
 * Prepares what a drawing routine needs before its pixel loop: the destination's memory layout, a
 * clip box, a blend class and a colour table. The kind found by DestinationOf drives the later
 * choices, and the same kind must go to PaletteLookup and WithWriter, which casts the untyped
 * table to that kind's entry type.
 */
#include "Blit.h"

#include <utility>

#include "TBitmap.h"
#include "TPalette.h"

const uint8_t IdentityLookup[256] = {
#define ROW(n) n, n + 1, n + 2, n + 3, n + 4, n + 5, n + 6, n + 7, n + 8, n + 9, n + 10, n + 11, n + 12, n + 13, n + 14, n + 15
    ROW(0), ROW(16), ROW(32), ROW(48), ROW(64), ROW(80), ROW(96), ROW(112),
    ROW(128), ROW(144), ROW(160), ROW(176), ROW(192), ROW(208), ROW(224), ROW(240),
#undef ROW
};

TDestination DestinationOf(TBitmap& Bitmap)
{
    TDestination d;
    d.Width = Bitmap.Width();
    d.Height = Bitmap.Height();
    d.Bytes = Bitmap.BytesPerPixel();
    d.Row0 = Bitmap.ScanLine(0);
    // Row0 is the top picture row either way, so in a bottom-up bitmap the row below lies at a
    // lower address.
    d.RowStep = Bitmap.BottomUp() ? -ptrdiff_t(Bitmap.RowBytes()) : ptrdiff_t(Bitmap.RowBytes());
    switch (Bitmap.PixelFormat()) {
    case TPixelFormat::pf8bit: d.Kind = TDestKind::K8; break;
    case TPixelFormat::pf15bit: d.Kind = TDestKind::K15; break;
    case TPixelFormat::pf16bit: d.Kind = TDestKind::K16; break;
    case TPixelFormat::pf24bit: d.Kind = TDestKind::K24; break;
    case TPixelFormat::pf32bit: d.Kind = TDestKind::K32; break;
    case TPixelFormat::pfCustom:
        // Width 5 gives 12 bytes: ten for two-byte pixels, padded to a multiple of four.
        d.Kind = Bitmap.RowBytes() == size_t((d.Width + 1) / 2) * 4 ? TDestKind::K15 : TDestKind::None;
        break;
    }
    return d;
}

bool PrepareClip(const TSmallRect& Clip, const TDestination& Dest, TClipBox& Box)
{
    Box = {Clip.Left, Clip.Top, Clip.Right, Clip.Bottom};
    // Edges are ordered before cutting: 10 and -3 become -3..10, then 0..10, where cutting first
    // would leave nothing.
    if (Box.Left > Box.Right)
        std::swap(Box.Left, Box.Right);
    if (Box.Top > Box.Bottom)
        std::swap(Box.Top, Box.Bottom);
    if (Box.Left < 0)
        Box.Left = 0;
    if (Box.Top < 0)
        Box.Top = 0;
    if (Box.Right > Dest.Width - 1)
        Box.Right = Dest.Width - 1;
    if (Box.Bottom > Dest.Height - 1)
        Box.Bottom = Dest.Height - 1;
    return Box.Left <= Box.Right && Box.Top <= Box.Bottom && Dest.Row0 != nullptr;
}

// Scales the translucency to the kind's own level range, then prefers an exact eighth. A value of
// 50 is level 12 in 15-bit, so Eighths 3, but general level 25 in 16-bit and 50 in 24-bit. Small
// values can round down to opaque: 3 gives level 0 in 15-bit.
TBlendClass BlendClassOf(TDestKind Kind, uint8_t Translucency)
{
    int level = 0, eighth = 1;
    switch (Kind) {
    case TDestKind::K15: level = Translucency / 4; eighth = 4; break;
    case TDestKind::K16: level = Translucency / 2; eighth = 8; break;
    case TDestKind::K24:
    case TDestKind::K32: level = Translucency; eighth = 16; break;
    case TDestKind::K8:
    case TDestKind::None: return {};
    }
    TBlendClass c;
    if (level == 0)
        return c;
    if (level % eighth == 0)
        c.Eighths = level / eighth;
    else
        c.Level = uint32_t(level);
    return c;
}

const void* PaletteLookup(TPalette& Palette, TDestKind Kind, int32_t Base)
{
    switch (Kind) {
    case TDestKind::K8: return IdentityLookup;
    case TDestKind::K15: return Palette.Lookup15(Base);
    case TDestKind::K16: return Palette.Lookup16(Base);
    case TDestKind::K24:
    case TDestKind::K32: return Palette.LookupQuads(Base);
    case TDestKind::None: break;
    }
    return nullptr;
}

uint64_t PaletteLookupVersion(const TPalette& Palette, TDestKind Kind)
{
    switch (Kind) {
    case TDestKind::K15: return Palette.Version15();
    case TDestKind::K16: return Palette.Version16();
    case TDestKind::K24:
    case TDestKind::K32: return Palette.VersionQuads();
    case TDestKind::K8:
    case TDestKind::None: break;
    }
    // The identity table is constant, so its version never changes.
    return 0;
}
