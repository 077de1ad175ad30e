#pragma once
// Drawing a scene into a bitmap: the terrain cells that meet the bitmap, then
// the decors objects in drawing order. The map view, the command-line renderer
// and the benchmarks all draw through here.

#include <cstdint>

#include "TBitmap.h"

class TObjetScene;

// What a render draws: the terrain and the decors objects over it, or the
// terrain alone (a view that hides the objects).
enum class TSceneLayers { All, TerrainOnly };

// Draws Scene into Bitmap with the scene's map pixel (0, 0) at (OriginX,
// OriginY) of the bitmap, the decors animated for Tick (atoms move once per
// new tick). Draws nothing and returns false when the scene has no decors
// library; pixels outside the scene keep what they held.
bool RenderScene(const TObjetScene& Scene, TBitmap& Bitmap, int32_t OriginX, int32_t OriginY, int32_t Tick,
                 TSceneLayers Layers = TSceneLayers::All);

// A view's 16-bit back buffer with its own animation tick.
class TSceneBuffer {
public:
    // Resizes the buffer; nothing when the size is unchanged or a side is 5
    // pixels or less (a view that small keeps its last buffer).
    void SetSize(int Width, int Height);
    // Advances the tick and renders Scene with the scene's map pixel (0, 0) at
    // (OriginX, OriginY); without a decors library nothing is drawn and the
    // tick stays.
    bool Render(const TObjetScene& Scene, int32_t OriginX, int32_t OriginY, TSceneLayers Layers = TSceneLayers::All);

    TBitmap Bitmap{TPixelFormat::pf16bit};
    // Counts the renders that drew something; the first draws with tick 1.
    int32_t Tick = 0;
};
