#pragma once
// What the surface page has chosen to paint with: the tool (pencil, bucket,
// pipette, cell selection or rectangle), the group (a texture of the current library, -1 for none),
// the surface (a frame of it, numbered from 1; below 1 for none) and the
// orientation, with the modes of painting: the random mode, which paints
// each cell with one of the surfaces selected in the list, and the bucket's
// same-texture fill; and the stamp in hand, a fragment of cells that the
// pencil paints in place of one cell. The page's widgets edit it and show
// it, the tools read it, and the pipette sets it from a cell.

#include <QObject>
#include <cstdint>
#include <optional>
#include <vector>

#include "SceneFragment.h"
#include "TerrainPainting.h"

class TSurfaceChoice : public QObject {
    Q_OBJECT

public:
    enum TTool { Pencil, Bucket, Pipette, Selection, Rectangle };

    TTool Tool() const { return FTool; }
    int Group() const { return FSurfaceGroup; }
    int Surface() const { return FSurface; }
    // Columns left to right (bit 15 of the cell word) and rows top to bottom (bit 14).
    bool LeftToRight() const { return FLeftToRight; }
    bool TopToBottom() const { return FTopToBottom; }
    // The cell word the pencil stores.
    uint16_t CellWord() const;
    // Whether the pencil, the rectangle and the bucket paint each cell with
    // one of the random surfaces, drawn with equal chances.
    bool Random() const { return FRandom; }
    const std::vector<int>& RandomSurfaces() const { return FRandomSurfaces; }
    // Whether the bucket fills the cells of the clicked cell's texture,
    // whatever their surface, rather than those of its surface.
    bool SameTexture() const { return FSameTexture; }
    TFillMatch FillMatch() const { return FSameTexture ? TFillMatch::SameTexture : TFillMatch::SameSurface; }
    // What a paint of one command paints with: the chosen surface in the
    // chosen orientation, or in the random mode (with random surfaces) one
    // of those drawn for each cell by a generator seeded with Seed.
    TSurfaceBrush Brush(uint64_t Seed) const;
    // The stamp in hand, or nullptr; whether it is mirrored from the cells
    // it was taken from, left to right and top to bottom.
    const TSceneFragment* Stamp() const { return FStamp ? &*FStamp : nullptr; }
    bool StampFlippedX() const { return FStampFlippedX; }
    bool StampFlippedY() const { return FStampFlippedY; }

    void SetTool(TTool Tool);
    // Another group; the surface number and the orientation stay.
    void SetGroup(int Group);
    // A surface chosen, also when it was the one chosen before.
    void ChooseSurface(int Surface);
    void SetOrientation(bool LeftToRight, bool TopToBottom);
    void SetRandom(bool Random);
    // The surfaces of the chosen group that the random mode draws among.
    void SetRandomSurfaces(std::vector<int> Surfaces);
    void SetSameTexture(bool SameTexture);
    // Takes the cells of Fragment in hand (its items stay behind); a
    // fragment without cells, or with fewer than its rectangle, changes
    // nothing.
    void SetStamp(const TSceneFragment& Fragment);
    void DropStamp();
    // Mirrors the stamp in hand left to right (X) or top to bottom.
    void FlipStamp(bool X);

signals:
    void ToolChanged();
    void GroupChanged();
    void SurfaceChosen();
    void OrientationChanged();
    // The random mode or the same-texture fill was turned on or off.
    void ModesChanged();
    // A stamp was taken in hand, flipped or dropped.
    void StampChanged();

private:
    TTool FTool = Pencil;
    int32_t FSurfaceGroup = -1;
    int32_t FSurface = 0;
    bool FLeftToRight = true;
    bool FTopToBottom = true;
    bool FRandom = false;
    std::vector<int> FRandomSurfaces;
    bool FSameTexture = false;
    std::optional<TSceneFragment> FStamp;
    bool FStampFlippedX = false;
    bool FStampFlippedY = false;
};
