#pragma once
// Types shared by the drawing routines of sprites and textures.

#include <cstdint>

// A clip rectangle; all four edges are inclusive.
struct TSmallRect {
    int16_t Left = 0;
    int16_t Top = 0;
    int16_t Right = 0;
    int16_t Bottom = 0;
};

// Orientation flags of a draw. A cleared flag flips, mirrors or turns the frame.
using TDrawFlags = uint8_t;
enum : uint8_t {
    dfTopToBottom = 1, // off: the frame is flipped vertically
    dfLeftToRight = 2, // off: the frame is mirrored horizontally
    dfUnrotated = 4,   // off: the frame is turned a quarter turn
    dfDefault = dfTopToBottom | dfLeftToRight | dfUnrotated,
};

// How a frame is drawn: translucency 0..127 (0 = opaque), orientation flags
// and the palette of the asset's set.
struct TDrawMode {
    uint8_t Translucency = 0;
    TDrawFlags Flags = dfDefault;
    uint16_t PaletteIndex = 0;
};
static_assert(sizeof(TDrawMode) == 4);

// What a destination bitmap's pixels are, as the drawing routines see them.
enum class TDestKind : uint8_t { None, K8, K15, K16, K24, K32 };

// The clip rectangle the assets use by default: everything from (0, 0).
inline constexpr TSmallRect DefaultClipRect{0, 0, 32767, 32767};
