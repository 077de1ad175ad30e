// Drawing a scene zoomed out from reduced frames: the terrain cells that meet
// the clip box, then the decors objects in drawing order.

#include <algorithm>
#include <bit>
#include <cmath>

#include "TBitmap.h"
#include "TObjetScenario.h"
#include "TObjetScene.h"
#include "TScaledRenderer.h"
#include "TSprite.h"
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
    const TGridPoint anchor = Obj.Scene->Scenario->Grid().StepCentre({Obj.X, Obj.Y});
    X = anchor.X;
    Y = anchor.Y;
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
    const TGridGeometry grid = Scene.Scenario->Grid();
    // One cell of margin on every side, as at full size: a texture larger
    // than its cell reaches into the next ones.
    const TGridPoint first = grid.PixelToCell({(Clip.Left - OriginX) * F, (Clip.Top - OriginY) * F});
    const TGridPoint last = grid.PixelToCell({(Clip.Right - OriginX) * F, (Clip.Bottom - OriginY) * F});
    for (int row = first.Y - 1; row <= last.Y + 1; ++row) {
        for (int column = first.X - 1; column <= last.X + 1; ++column) {
            // The cell's map pixels, and the reduced pixels whose first map pixel lies in it.
            const TGridPoint corner = grid.CellPixel({column, row}), end = grid.CellPixel({column + 1, row + 1});
            const int x0 = corner.X, y0 = corner.Y;
            const int px = CeilDiv(x0, F), py = CeilDiv(y0, F);
            int textureIndex = -1, tile = -1;
            bool leftToRight = true, topToBottom = true;
            Scene.GetCell(column, row, textureIndex, tile, leftToRight, topToBottom);
            if (textureIndex < 0 || tile <= 0) {
                const TPixelBox cell{OriginX + px, OriginY + py, OriginX + CeilDiv(end.X, F),
                                     OriginY + CeilDiv(end.Y, F)};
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
                       int32_t Tick, TReducedFrames& Frames, const TPixelBox* Clip, TSceneLayers Layers)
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
    if (Layers == TSceneLayers::All)
        DrawDecorsScaled(Scene, Bitmap, Factor, OriginX, OriginY, Tick, Frames, clip);
    return true;
}

namespace {

// The union of the frame boxes of a decors' atoms for an object anchored at
// the map pixel (X, Y).
TPixelBox AtomsBox(const TDecors& Decors, int X, int Y, bool Mirrored)
{
    TPixelBox extent;
    for (const auto& atom : Decors.FAtoms) {
        if (!atom->FSprite)
            continue;
        const TAtomPlacement p = PlaceAtom(*atom, X, Y, Mirrored);
        const TPixelBox box{p.X, p.Y, p.X + p.Width, p.Y + p.Height};
        if (box.Empty())
            continue;
        extent = extent.Empty() ? box
                                : TPixelBox{std::min(extent.Left, box.Left), std::min(extent.Top, box.Top),
                                            std::max(extent.Right, box.Right), std::max(extent.Bottom, box.Bottom)};
    }
    return extent;
}

// The frame an atom shows first: the start of its cycle, within it.
int32_t FirstFrame(const TAtome& Atom)
{
    return std::max<int32_t>(Atom.FStartFrame, Atom.FFirstFrame);
}

} // namespace

TPixelBox DecorsObjectExtent(const TObjetDecors& Obj)
{
    int ax = 0, ay = 0;
    if (!ObjectAnchor(Obj, ax, ay))
        return {};
    return AtomsBox(*Obj.Decors, ax, ay, Obj.Reversed);
}

TPixelBox DecorsPictureBox(const TDecors& Decors)
{
    return AtomsBox(Decors, 0, 0, false);
}

int PictureReduction(const TPixelBox& Box, int Side)
{
    const int longest = std::max(Box.Right - Box.Left, Box.Bottom - Box.Top);
    if (Side <= 0 || longest <= Side)
        return 1;
    int factor = MinReduction;
    while (factor < MaxReduction && CeilDiv(longest, factor) > Side)
        factor *= 2;
    return factor;
}

bool DrawDecorsPicture(const TDecors& Decors, TBitmap& Bitmap, int Factor, int X, int Y, TReducedFrames& Frames)
{
    if (Bitmap.PixelFormat() != TPixelFormat::pf16bit ||
        (Factor != 1 && (Factor < MinReduction || Factor > MaxReduction || !std::has_single_bit(unsigned(Factor)))))
        return false;
    const TPixelBox box = DecorsPictureBox(Decors);
    if (box.Empty())
        return false;
    const TPixelBox clip{0, 0, Bitmap.Width(), Bitmap.Height()};
    const TSmallRect smallClip{0, 0, int16_t(std::min(Bitmap.Width(), 32767)), int16_t(std::min(Bitmap.Height(), 32767))};
    bool drawn = false;
    for (const auto& atom : Decors.FAtoms) {
        if (!atom->FSprite || atom->FTranslucency >= 128)
            continue;
        TSprite& sprite = *atom->FSprite;
        const TAtomPlacement p = PlaceAtom(*atom, 0, 0, false);
        const int32_t frame = FirstFrame(*atom);
        if (Factor == 1) {
            const int x = X + p.X - box.Left, y = Y + p.Y - box.Top;
            if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX || frame > UINT16_MAX)
                continue;
            TDrawMode mode;
            mode.Translucency = atom->FTranslucency;
            mode.Flags = p.Flags;
            mode.PaletteIndex = sprite.FPaletteIndex;
            drawn = sprite.DrawEx(&Bitmap, int16_t(x), int16_t(y), uint16_t(frame), mode, &smallClip) == 0 || drawn;
            continue;
        }
        // As the zoomed-out map places a sprite: on the reduced pixel nearest its corner.
        const int x = X + FloorDiv(p.X - box.Left + Factor / 2, Factor);
        const int y = Y + FloorDiv(p.Y - box.Top + Factor / 2, Factor);
        if (const TReducedSprite* reduced = Frames.Sprite(sprite, frame, p.Flags, sprite.FPaletteIndex, Factor)) {
            DrawReduced(Bitmap, x, y, *reduced, atom->FTranslucency, clip);
            drawn = true;
        }
    }
    return drawn;
}
