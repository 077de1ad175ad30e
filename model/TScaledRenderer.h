#pragma once
// Drawing a scene zoomed out by a power of two, straight at the smaller
// scale: the terrain and the decors from frames reduced once (TReducedFrames)
// rather than the full-size map drawn and shrunk. The reduced picture has a
// grid of its own anchored at the scene's top-left corner: its pixel (px, py)
// shows the map pixels [px x F, px x F + F) x [py x F, py x F + F), F the
// factor. A pixel that straddles two cells shows the cell its first map pixel
// lies in, so cells tile without seams at every factor.

#include <cstdint>

#include "TReducedFrames.h"
#include "TSceneRenderer.h"

class TBitmap;
class TDecors;
class TObjetDecors;
class TObjetScene;

// Factors RenderSceneScaled accepts: 2, 4, ... 128.
constexpr int MinReduction = 2;
constexpr int MaxReduction = 128;

// The factor a picture shown at Scale (below 1: zoomed out) is rendered
// reduced by, so that it is drawn at the largest scale not above Scale: the
// smallest power of two at least 1 / Scale, within MinReduction and
// MaxReduction; 1 for a Scale of 1 or more.
int ReductionForScale(double Scale);

// Draws Scene reduced Factor times into the 16-bit Bitmap, the reduced
// pixel (0, 0) at (OriginX, OriginY) of the bitmap, writing only the pixels
// within Clip (the whole bitmap when nullptr): the cells that meet it (empty
// ones and those outside the scene black), then the decors objects in
// drawing order animated for Tick as the full-size render animates them
// (the terrain alone for TSceneLayers::TerrainOnly). False, with nothing
// drawn, when the scene has no decors library or Factor is not one of the
// factors above.
bool RenderSceneScaled(const TObjetScene& Scene, TBitmap& Bitmap, int Factor, int32_t OriginX, int32_t OriginY,
                       int32_t Tick, TReducedFrames& Frames, const TPixelBox* Clip = nullptr,
                       TSceneLayers Layers = TSceneLayers::All);

// The map pixels an object's atoms cover when drawn, as the union of their
// frame boxes; empty for an object that is not drawn (no decors, or standing
// on step (0, 0)).
TPixelBox DecorsObjectExtent(const TObjetDecors& Obj);

// A decors on its own, as the library's lists show it: its atoms at the
// first frame of their cycle, unmirrored, for an object anchored at the map
// pixel (0, 0). The pixels they cover; empty when no atom has a sprite.
TPixelBox DecorsPictureBox(const TDecors& Decors);
// The factor a picture of Box is reduced by to fit in Side x Side pixels:
// 1 when it fits already, else the smallest power of two that fits it, at
// most MaxReduction.
int PictureReduction(const TPixelBox& Box, int Side);
// Draws that picture reduced Factor times (1: at full size, through the
// blitter; 2, 4, ... MaxReduction: from reduced frames, as the zoomed-out
// map draws), Box's top-left corner at (X, Y) of the 16-bit Bitmap, each
// sprite on the reduced pixel nearest its corner, translucent atoms blended
// as on the map. Draws no animation forward. False when nothing could be
// drawn (no sprite, a factor not listed, a bitmap of another kind).
bool DrawDecorsPicture(const TDecors& Decors, TBitmap& Bitmap, int Factor, int X, int Y, TReducedFrames& Frames);
