#pragma once
// A plain per-pixel version of the sprite and texture drawing routines, for
// comparison with the real ones: every run stream is decoded in full, every
// opaque pixel mapped to the bitmap, tested against the clip and written
// through TBitmap::Pixel and SetPixel, blending one colour component at a
// time. Slow and simple on purpose; it shares no code with the real routines.
// Image bytes must lie within the palette (the real routines may show any
// colour of the set for others).

#include <cstdint>

#include "DrawTypes.h"

class TBitmap;
class TSprite;
class TTexture;

int ReferenceDrawSprite(TSprite& Sprite, TBitmap* Bitmap, int X, int Y, int Frame, TDrawMode Mode, const TSmallRect* Clip);
int ReferenceDrawTexture(TTexture& Texture, TBitmap* Bitmap, int X, int Y, int Frame, TDrawMode Mode, const TSmallRect* Clip);
