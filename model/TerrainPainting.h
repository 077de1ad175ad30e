#pragma once
// Terrain painting on the cells of a scene: what the editor's pencil,
// rectangle and bucket store. A surface is one frame of a texture of the
// scene's library, its group that texture's index.

#include <cstdint>
#include <vector>

#include "SceneEdits.h"

class TCellSelection;
class TObjetScene;

// Whether a cell word can hold the group (texture index, 0 to 63) and the
// surface (tile number, 1 to 255).
bool IsStorableSurface(int Group, int Surface);

// Repaints with (Group, Surface) the area of cells joined to (Col, Row)
// through any of their eight neighbours that hold the clicked cell's group
// and surface; each cell keeps its own orientation bits. Nothing changes for
// a cell outside the scene, a value that no cell word can hold, or a clicked
// cell that already holds (Group, Surface). Returns the cells repainted.
int FillArea(TObjetScene& Scene, int Col, int Row, int Group, int Surface);

// A cell by column and row.
struct TCellPoint {
    int Col = 0;
    int Row = 0;

    bool operator==(const TCellPoint&) const = default;
};

// A surface to paint: group (texture index) and surface (tile number).
struct TGroupSurface {
    int Group = 0;
    int Surface = 0;

    bool operator==(const TGroupSurface&) const = default;
};

// A generator of 64-bit numbers (splitmix64), written out so that the same
// seed gives the same numbers with any compiler and library.
class TPaintRandom {
public:
    explicit TPaintRandom(uint64_t Seed) : FState(Seed) {}
    uint64_t Next();
    // A number from 0 to Bound - 1, each as likely (Bound at least 1): a
    // draw among the few that would favour the low numbers is drawn again.
    uint64_t Below(uint64_t Bound);

private:
    uint64_t FState;
};

// What the pencil, the rectangle and the bucket paint in each cell: one
// surface, or in the random mode one drawn for each cell, with equal
// weights, among several, from a generator seeded by the command, so that
// the same seed paints the same cells. The pencil and the rectangle give
// every cell the brush's orientation bits; the bucket leaves each cell its
// own.
class TSurfaceBrush {
public:
    TSurfaceBrush(int Group, int Surface, bool LeftToRight, bool TopToBottom);
    TSurfaceBrush(std::vector<TGroupSurface> Choices, bool LeftToRight, bool TopToBottom, uint64_t Seed);

    // Whether there is a surface to paint and a cell word can hold each one
    // (IsStorableSurface); the tools paint nothing with another brush.
    bool Valid() const;
    bool Random() const { return FRandom; }
    // The seed of the random mode's generator; 0 for one surface.
    uint64_t Seed() const { return FSeed; }
    // Bits 0-13 of the word of the next cell painted: its group and surface,
    // drawn in the random mode.
    uint16_t NextSurface();
    // The same with the orientation bits.
    uint16_t NextWord() { return uint16_t(FOrientation | NextSurface()); }

private:
    std::vector<uint16_t> FSurfaces;
    uint16_t FOrientation = 0;
    bool FRandom = false;
    bool FValid = false;
    uint64_t FSeed = 0;
    TPaintRandom FDraw{0};
};

// The cells a stroke crosses from From to To, To included and From not,
// each a neighbour of the one before (through a side or a corner): the
// cells a drag paints between two positions of the pointer.
std::vector<TCellPoint> CellsAlong(TCellPoint From, TCellPoint To);

// The plans below paint nothing with a brush that is not valid; when Limit
// is given and not empty, they paint only its cells. The scene is not
// changed: the patch holds the cells whose words change.

// The pencil on one cell.
TCellPatch PlanPencil(const TObjetScene& Scene, int Col, int Row, TSurfaceBrush& Brush, const TCellSelection* Limit);
// Every cell of Rect inside the scene, row by row from the top, each left
// to right.
TCellPatch PlanRectangle(const TObjetScene& Scene, const TCellRect& Rect, TSurfaceBrush& Brush,
                         const TCellSelection* Limit);
// What the bucket's area is: the cells of the clicked cell's group and
// surface (FillArea's), or of its texture whatever the surface (a cell of
// tile 0 matching only cells of tile 0).
enum class TFillMatch { SameSurface, SameTexture };
// The bucket at (Col, Row): the area of the cells joined to it through any
// of their eight neighbours that match it, within Limit, repainted row by
// row from the top, each cell keeping its orientation bits. With one
// surface in the same-surface mode, the cells FillArea repaints.
TCellPatch PlanFill(const TObjetScene& Scene, int Col, int Row, TSurfaceBrush& Brush, TFillMatch Match,
                    const TCellSelection* Limit);
