// Drawing a scene zoomed out from reduced frames: the terrain cells that meet
// the clip box, then the decors objects in drawing order.

#include <algorithm>
#include <bit>
#include <cmath>

#include "TBitmap.h"
#include "TObjetScenario.h"
#include "TObjetScene.h"
#include "TScaledRenderer.h"
#include "UnitDecors.h"

namespace {

int FloorDiv(int A, int B)
{
    return A / B - (A % B != 0 && (A < 0) != (B < 0));
}

int CeilDiv(int A, int B)
{
    return -FloorDiv(-A, B);
}

// Where an atom's frame box lies for an object anchored at the map pixel
// (X, Y), and how it is drawn: the placement of TAtome::Draw.
struct TAtomPlacement {
    int X, Y, Width, Height;
    TDrawFlags Flags;
};

TAtomPlacement PlaceAtom(const TAtome& Atom, int X, int Y, bool Mirrored)
{
    const TSprite& sprite = *Atom.FSprite;
    const int halfWidth = sprite.FWidth / 2;
    TAtomPlacement p;
    p.X = Mirrored ? X - 12 - halfWidth - Atom.FX : X + 12 - halfWidth + Atom.FX;
    p.Y = Y + 12 - sprite.FHeight + Atom.FY;
    const bool leftToRight = Mirrored ? (Atom.FFlip & 1) != 0 : (Atom.FFlip & 1) == 0;
    const bool topToBottom = (Atom.FFlip & 2) == 0;
    p.Flags = TDrawFlags((topToBottom ? dfTopToBottom : 0) | (leftToRight ? dfLeftToRight : 0) |
                         (sprite.FUnrotated ? dfUnrotated : 0));
    p.Width = sprite.FUnrotated ? sprite.FWidth : sprite.FHeight;
    p.Height = sprite.FUnrotated ? sprite.FHeight : sprite.FWidth;
    return p;
}

// The map pixel an object's decors is anchored on: the centre of its step.
bool ObjectAnchor(const TObjetDecors& Obj, int& X, int& Y)
{
    if (!Obj.Decors || (Obj.X == 0 && Obj.Y == 0))
        return false;
    const TObjetScenario& scenario = *Obj.Scene->Scenario;
    X = Obj.X * scenario.StepX + scenario.StepX / 2;
    Y = Obj.Y * scenario.StepY + scenario.StepY / 2;
    return true;
}

void FillBox(TBitmap& Bitmap, const TPixelBox& Box, uint16_t Value)
{
    if (!Box.Empty())
        Bitmap.FillRect(Box.Left, Box.Top, Box.Right, Box.Bottom, Value);
}

void DrawTerrainScaled(const TObjetScene& Scene, TBitmap& Bitmap, int F, int OriginX, int OriginY,
                       TReducedFrames& Frames, const TPixelBox& Clip)
{
    const int cw = Scene.Scenario->CellWidth;
    const int ch = Scene.Scenario->CellHeight;
    // One cell of margin on every side, as at full size: a texture larger
    // than its cell reaches into the next ones.
    const int firstColumn = FloorDiv((Clip.Left - OriginX) * F, cw) - 1;
    const int lastColumn = FloorDiv((Clip.Right - OriginX) * F, cw) + 1;
    const int firstRow = FloorDiv((Clip.Top - OriginY) * F, ch) - 1;
    const int lastRow = FloorDiv((Clip.Bottom - OriginY) * F, ch) + 1;
    for (int row = firstRow; row <= lastRow; ++row) {
        const int y0 = row * ch;
        const int py = CeilDiv(y0, F);
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const int x0 = column * cw;
            const int px = CeilDiv(x0, F);
            int textureIndex = -1, tile = -1;
            bool leftToRight = true, topToBottom = true;
            Scene.GetCell(column, row, textureIndex, tile, leftToRight, topToBottom);
            if (textureIndex < 0 || tile <= 0) {
                // The reduced pixels whose first map pixel lies in the cell.
                const TPixelBox cell{OriginX + px, OriginY + py, OriginX + CeilDiv(x0 + cw, F),
                                     OriginY + CeilDiv(y0 + ch, F)};
                FillBox(Bitmap, cell.Intersected(Clip), 0);
                continue;
            }
            TTexture* texture = Scene.DecorsLibrary->TextureByIndex(textureIndex);
            if (!texture)
                continue;
            const TDrawFlags flags = TDrawFlags((topToBottom ? dfTopToBottom : 0) | (leftToRight ? dfLeftToRight : 0) |
                                                (texture->FUnrotated ? dfUnrotated : 0));
            if (const TReducedTexture* frame = Frames.Texture(*texture, tile - 1, flags, F, px * F - x0, py * F - y0))
                DrawReduced(Bitmap, OriginX + px, OriginY + py, *frame, Clip);
        }
    }
}

void DrawDecorsScaled(const TObjetScene& Scene, TBitmap& Bitmap, int F, int OriginX, int OriginY, int32_t Tick,
                      TReducedFrames& Frames, const TPixelBox& Clip)
{
    for (const auto& obj : Scene.DecorsObjects) {
        int ax = 0, ay = 0;
        if (!ObjectAnchor(*obj, ax, ay))
            continue;
        for (const auto& atom : obj->Decors->FAtoms) {
            if (!atom->FSprite)
                continue;
            const TAtomPlacement p = PlaceAtom(*atom, ax, ay, obj->Reversed);
            // Every atom moves on, drawn or not, as at full size.
            const int32_t shown = atom->Animate(Tick);
            if (atom->FTranslucency >= 128)
                continue;
            // A sprite lands on the reduced pixel nearest its corner.
            const int x = OriginX + FloorDiv(p.X + F / 2, F);
            const int y = OriginY + FloorDiv(p.Y + F / 2, F);
            const TPixelBox box{x, y, x + CeilDiv(p.Width, F), y + CeilDiv(p.Height, F)};
            if (box.Intersected(Clip).Empty())
                continue;
            TSprite& sprite = *atom->FSprite;
            if (const TReducedSprite* frame = Frames.Sprite(sprite, shown, p.Flags, sprite.FPaletteIndex, F))
                DrawReduced(Bitmap, x, y, *frame, atom->FTranslucency, Clip);
        }
    }
}

} // namespace

int ReductionForScale(double Scale)
{
    if (!(Scale < 1))
        return 1;
    const int reduction = 1 << int(std::ceil(std::log2(1 / std::max(Scale, 1e-6)) - 1e-9));
    return std::clamp(reduction, MinReduction, MaxReduction);
}

bool RenderSceneScaled(const TObjetScene& Scene, TBitmap& Bitmap, int Factor, int32_t OriginX, int32_t OriginY,
                       int32_t Tick, TReducedFrames& Frames, const TPixelBox* Clip)
{
    if (!Scene.DecorsLibrary || Factor < MinReduction || Factor > MaxReduction ||
        !std::has_single_bit(unsigned(Factor)) || Bitmap.PixelFormat() != TPixelFormat::pf16bit)
        return false;
    TPixelBox clip{0, 0, Bitmap.Width(), Bitmap.Height()};
    if (Clip)
        clip = clip.Intersected(*Clip);
    if (!clip.Empty())
        DrawTerrainScaled(Scene, Bitmap, Factor, OriginX, OriginY, Frames, clip);
    // The animation moves on even when nothing is in view.
    DrawDecorsScaled(Scene, Bitmap, Factor, OriginX, OriginY, Tick, Frames, clip);
    return true;
}

TPixelBox DecorsObjectExtent(const TObjetDecors& Obj)
{
    int ax = 0, ay = 0;
    TPixelBox extent;
    if (!ObjectAnchor(Obj, ax, ay))
        return extent;
    for (const auto& atom : Obj.Decors->FAtoms) {
        if (!atom->FSprite)
            continue;
        const TAtomPlacement p = PlaceAtom(*atom, ax, ay, Obj.Reversed);
        const TPixelBox box{p.X, p.Y, p.X + p.Width, p.Y + p.Height};
        if (box.Empty())
            continue;
        extent = extent.Empty() ? box
                                : TPixelBox{std::min(extent.Left, box.Left), std::min(extent.Top, box.Top),
                                            std::max(extent.Right, box.Right), std::max(extent.Bottom, box.Bottom)};
    }
    return extent;
}
