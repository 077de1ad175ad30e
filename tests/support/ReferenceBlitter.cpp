#include "ReferenceBlitter.h"

#include <utility>

#include "TBitmap.h"
#include "TSprite.h"
#include "TTexture.h"

namespace {

enum class TKind { None, K8, K15, K16, K24, K32 };

TKind KindOf(const TBitmap& B)
{
    switch (B.PixelFormat()) {
    case TPixelFormat::pf8bit: return TKind::K8;
    case TPixelFormat::pf15bit: return TKind::K15;
    case TPixelFormat::pf16bit: return TKind::K16;
    case TPixelFormat::pf24bit: return TKind::K24;
    case TPixelFormat::pf32bit: return TKind::K32;
    case TPixelFormat::pfCustom: return B.RowBytes() == size_t((B.Width() + 1) / 2) * 4 ? TKind::K15 : TKind::None;
    }
    return TKind::None;
}

struct TClip {
    int L, T, R, B;
    bool Inside(int x, int y) const { return x >= L && x <= R && y >= T && y <= B; }
};

// Clip rectangle as the routines use it; false when empty.
bool MakeClip(const TSmallRect& C, const TBitmap& Bmp, TClip& Out)
{
    Out = {C.Left, C.Top, C.Right, C.Bottom};
    if (Out.L > Out.R)
        std::swap(Out.L, Out.R);
    if (Out.T > Out.B)
        std::swap(Out.T, Out.B);
    if (Out.L < 0)
        Out.L = 0;
    if (Out.T < 0)
        Out.T = 0;
    if (Out.R > Bmp.Width() - 1)
        Out.R = Bmp.Width() - 1;
    if (Out.B > Bmp.Height() - 1)
        Out.B = Bmp.Height() - 1;
    return Out.L <= Out.R && Out.T <= Out.B;
}

// Destination of source column i, row j of a W x H frame drawn at (X, Y).
void MapPixel(int i, int j, int X, int Y, int W, int H, TDrawFlags Flags, int& dx, int& dy)
{
    const bool tb = Flags & dfTopToBottom;
    const bool unrotated = Flags & dfUnrotated;
    bool lr = Flags & dfLeftToRight;
    if (!unrotated)
        lr = !lr;
    if (unrotated) {
        dx = lr ? X + i : X + W - 1 - i;
        dy = tb ? Y + j : Y + H - 1 - j;
    } else {
        dy = lr ? Y + i : Y + W - 1 - i;
        dx = tb ? X + j : X + H - 1 - j;
    }
}

// Palette base with colour cycling, as drawing computes it.
int PaletteBase(TPalette& P, int PaletteIndex, bool Cycle)
{
    int base = PaletteIndex * P.FColorCount - 1;
    if (P.FCycleOffset != 0 && PaletteIndex < P.FPaletteCount - 1) {
        if (P.FCycleOffset >= P.FColorCount) {
            P.FCycleOffset = 0;
        } else {
            if (P.FCycleOffset < 0)
                P.FCycleOffset = P.FColorCount - 1;
            base += P.FCycleOffset;
        }
    }
    if (Cycle)
        P.FCycleOffset += P.FCycleStep;
    return base;
}

int Mix(int s, int d, int m, int full)
{
    return (s * (full - m) + d * m) / full;
}

// Writes colour quad Q (for image byte V) at (x, y) with translucency T.
void PutPixel(TBitmap& Bmp, TKind Kind, int x, int y, uint32_t Q, uint8_t V, int T)
{
    const int r = (Q >> 16) & 0xFF, g = (Q >> 8) & 0xFF, b = Q & 0xFF;
    const uint32_t old = Bmp.Pixel(x, y);
    switch (Kind) {
    case TKind::K8:
        Bmp.SetPixel(x, y, V);
        return;
    case TKind::K15: {
        int sr = r >> 3, sg = g >> 3, sb = b >> 3;
        if (T > 0) {
            const int m = T / 4;
            sr = Mix(sr, (old >> 10) & 31, m, 32);
            sg = Mix(sg, (old >> 5) & 31, m, 32);
            sb = Mix(sb, old & 31, m, 32);
        }
        Bmp.SetPixel(x, y, uint32_t(sr << 10 | sg << 5 | sb));
        return;
    }
    case TKind::K16: {
        int sr = r >> 3, sg = g >> 2, sb = b >> 3;
        if (T > 0) {
            const int m = T / 2;
            sr = Mix(sr, (old >> 11) & 31, m, 64);
            sg = Mix(sg, (old >> 5) & 63, m, 64);
            sb = Mix(sb, old & 31, m, 64);
        }
        Bmp.SetPixel(x, y, uint32_t(sr << 11 | sg << 5 | sb));
        return;
    }
    case TKind::K24:
    case TKind::K32: {
        int c[3] = {b, g, r};
        const int d[3] = {int(old & 0xFF), int((old >> 8) & 0xFF), int((old >> 16) & 0xFF)};
        const int m = T;
        for (int k = 0; k < 3 && m > 0; ++k) {
            const int s = c[k];
            if (m == 32)
                c[k] = 3 * (s / 4) + d[k] / 4;
            else if (m == 64)
                c[k] = s / 2 + d[k] / 2;
            else if (m == 96)
                c[k] = s / 4 + 3 * (d[k] / 4);
            else if (m % 16 == 0)
                c[k] = (8 - m / 16) * (s / 8) + (m / 16) * (d[k] / 8);
            else
                c[k] = Mix(s, d[k], m, 128);
        }
        Bmp.SetPixel(x, y, uint32_t(c[0] | c[1] << 8 | c[2] << 16));
        return;
    }
    case TKind::None:
        return;
    }
}

uint32_t ColourOf(const TPalette& P, int Base, uint8_t V, bool& Valid)
{
    const int index = Base + V;
    Valid = V >= 1 && index >= 0 && size_t(index) < P.FColors.size();
    return Valid ? P.FColors[size_t(index)] : 0;
}

} // namespace

int ReferenceDrawSprite(TSprite& S, TBitmap* Bitmap, int X, int Y, int Frame, TDrawMode Mode, const TSmallRect* Clip)
{
    if (!Bitmap || Frame >= S.FFrameCount || Mode.PaletteIndex >= S.FPalette.FPaletteCount)
        return -6;
    if (Bitmap->BitsPerPixel() < 8 || Mode.Translucency >= 128)
        return -20;
    const TKind kind = KindOf(*Bitmap);
    const int base = PaletteBase(S.FPalette, Mode.PaletteIndex, S.FCyclePalette);
    TClip clip;
    if (!MakeClip(Clip ? *Clip : S.FClipRect, *Bitmap, clip))
        return -20;
    const int W = S.FWidth, H = S.FHeight, B = S.FBandWidth;
    const int N = B == 0 ? 0 : (W + B - 1) / B;
    if (N < 1)
        return -20;
    bool anyBand = false;
    for (int b = 0; b < N; ++b) {
        const int entry = N == 1 ? Frame : Frame * (N + 1) + 1 + b;
        const TSmallRect r = S.FRects[size_t(entry)];
        if (r.Right < 0)
            continue;
        anyBand = true;
        const size_t at = (size_t(Frame) * N + b) * 4;
        size_t p = size_t(S.FData[at]) | size_t(S.FData[at + 1]) << 8 | size_t(S.FData[at + 2]) << 16 | size_t(S.FData[at + 3]) << 24;
        int col = 0, row = 0;
        const int rows = r.Bottom - r.Top + 1;
        auto next = [&]() -> uint8_t { return p < S.FData.size() ? S.FData[p++] : (p++, 0); };
        while (p < S.FData.size() && row < rows) {
            const uint8_t v = next();
            if (v != 0) {
                int dx, dy;
                MapPixel(B * b + r.Left + col, r.Top + row, X, Y, W, H, Mode.Flags, dx, dy);
                bool valid;
                const uint32_t q = ColourOf(S.FPalette, base, v, valid);
                if (valid && col <= r.Right - r.Left && clip.Inside(dx, dy))
                    PutPixel(*Bitmap, kind, dx, dy, q, v, Mode.Translucency);
                ++col;
                continue;
            }
            const uint8_t n = next();
            if (n != 0) {
                col += n;
                continue;
            }
            const uint8_t m = next();
            if (m == 0)
                break;
            row += m;
            col = 0;
        }
    }
    return anyBand ? 0 : -20;
}

int ReferenceDrawTexture(TTexture& T, TBitmap* Bitmap, int X, int Y, int Frame, TDrawMode Mode, const TSmallRect* Clip)
{
    if (!Bitmap || Frame >= T.FFrameCount || Mode.PaletteIndex >= T.FPalette.FPaletteCount)
        return -101;
    const TKind kind = KindOf(*Bitmap);
    if (Bitmap->BitsPerPixel() < 8 || kind == TKind::None)
        return -120;
    const int base = PaletteBase(T.FPalette, Mode.PaletteIndex, T.FCyclePalette);
    TClip clip;
    if (!MakeClip(Clip ? *Clip : T.FClipRect, *Bitmap, clip))
        return 0;
    const int W = T.FWidth, H = T.FHeight;
    for (int j = 0; j < H; ++j) {
        for (int i = 0; i < W; ++i) {
            const uint8_t v = T.FPixels[(size_t(Frame) * H + j) * W + i];
            int dx, dy;
            MapPixel(i, j, X, Y, W, H, Mode.Flags, dx, dy);
            bool valid;
            const uint32_t q = ColourOf(T.FPalette, base, v, valid);
            if (valid && clip.Inside(dx, dy))
                PutPixel(*Bitmap, kind, dx, dy, q, v, 0);
        }
    }
    return 0;
}
