// Drawing a scene into a bitmap: the terrain cells that meet the view, then
// the decors objects in drawing order.

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "TBitmap.h"
#include "TObjetScenario.h"
#include "TObjetScene.h"
#include "TSceneRenderer.h"
#include "UnitDecors.h"

bool RenderScene(const TObjetScene& Scene, TBitmap& Bitmap, int32_t OriginX, int32_t OriginY, int32_t Tick,
                 TSceneLayers Layers)
{
    if (!Scene.DecorsLibrary)
        return false;
    Scene.DrawTerrain(Bitmap, OriginX, OriginY, 0, 0, Bitmap.Width(), Bitmap.Height());
    if (Layers == TSceneLayers::All)
        Scene.DrawDecorsObjects(Bitmap, OriginX, OriginY, Tick);
    return true;
}

void TSceneBuffer::SetSize(int Width, int Height)
{
    if (Width == Bitmap.Width() && Height == Bitmap.Height())
        return;
    if (Width <= 5 || Height <= 5)
        return;
    Bitmap.SetSize(Width, Height);
}

bool TSceneBuffer::Render(const TObjetScene& Scene, int32_t OriginX, int32_t OriginY, TSceneLayers Layers)
{
    if (!Scene.DecorsLibrary)
        return false;
    return RenderScene(Scene, Bitmap, OriginX, OriginY, ++Tick, Layers);
}

namespace {

// A row of cells of the terrain, made ready: black fills of [Left, Right) x
// [Top, Bottom) and planned texture draws, in the order of the cells; Plans
// holds the draws, and a fill stands before the draw with index Before.
struct TCellRow {
    struct TFill {
        int Left, Top, Right, Bottom;
        size_t Before;
    };
    std::vector<TFill> Fills;
    std::vector<TTexture::TRowDraw> Plans;
    bool Empty() const { return Fills.empty() && Plans.empty(); }
};

// The cells of a row are written a band of bitmap rows at a time (a row of
// cells of the usual height is one band), each band swept across the whole
// row of cells: the bitmap is written line after line, as one fill would
// be, instead of cell after cell. Every pixel still gets the writes of the
// cells in their order.
constexpr int BandRows = 72;

// Upwards: the bands from the bottom one up (for cells that cannot overlap).
void DrawCells(TBitmap& Bitmap, TCellRow& Cells, bool Upwards)
{
    int top = INT_MAX, bottom = INT_MIN;
    for (const TCellRow::TFill& f : Cells.Fills) {
        top = std::min(top, std::max(f.Top, 0));
        bottom = std::max(bottom, std::min(f.Bottom, Bitmap.Height()) - 1);
    }
    for (const TTexture::TRowDraw& p : Cells.Plans) {
        top = std::min(top, p.FirstRow);
        bottom = std::max(bottom, p.FirstRow + p.Rows - 1);
    }
    const int bands = top > bottom ? 0 : (bottom - top) / BandRows + 1;
    for (int b = 0; b < bands; ++b) {
        const int y = top + (Upwards ? bands - 1 - b : b) * BandRows;
        size_t drawn = 0;
        for (const TCellRow::TFill& f : Cells.Fills) {
            TTexture::DrawRows(Cells.Plans.data() + drawn, f.Before - drawn, y, y + BandRows - 1);
            drawn = f.Before;
            Bitmap.FillRect(f.Left, std::max(f.Top, y), f.Right, std::min(f.Bottom, y + BandRows), 0);
        }
        TTexture::DrawRows(Cells.Plans.data() + drawn, Cells.Plans.size() - drawn, y, y + BandRows - 1);
    }
    Cells.Fills.clear();
    Cells.Plans.clear();
}

// Whether every texture of Library draws within one cell of CellWidth x
// CellHeight, and draws the same whenever it is drawn: then no two cells of
// the terrain write the same pixel, and their order does not matter.
bool CellsStayApart(const TDecorsContainer& Library, int CellWidth, int CellHeight)
{
    for (const auto& t : Library.FTextures) {
        const int width = t->FUnrotated ? t->FWidth : t->FHeight, height = t->FUnrotated ? t->FHeight : t->FWidth;
        if (t->Cycles() || width > CellWidth || height > CellHeight)
            return false;
    }
    return true;
}

} // namespace

void TObjetScene::DrawTerrain(TBitmap& Bitmap, int32_t OriginX, int32_t OriginY, int Left, int Top, int Right,
                              int Bottom) const
{
    const TGridGeometry grid = Scenario->Grid();
    // One cell of margin on every side; the blitter clips what lies outside.
    const TGridPoint first = grid.PixelToCell({Left - OriginX, Top - OriginY});
    const TGridPoint last = grid.PixelToCell({Right - OriginX, Bottom - OriginY});
    const int firstRow = first.Y - 1, lastRow = last.Y + 1;
    const int firstColumn = first.X - 1, lastColumn = last.X + 1;
    // Where cells cannot overlap, the rows go from the bottom up, so that
    // the top of the view, where the decors objects start (they are in
    // drawing order, mostly by row), is the part still in the cache.
    const bool upwards = DecorsLibrary && CellsStayApart(*DecorsLibrary, grid.CellWidth(), grid.CellHeight());
    TCellRow cells;
    cells.Plans.reserve(size_t(std::max(lastColumn - firstColumn + 1, 0)));
    // A plan made for each kind of cell (texture, frame and orientation,
    // found by a hash of them): a later cell of the kind is the same draw
    // moved and clipped anew, which needs no planning.
    std::array<uint32_t, 256> madeKinds;
    std::array<uint16_t, 256> madeIndex;
    madeKinds.fill(UINT32_MAX);
    std::vector<TTexture::TRowDraw> madePlans;
    for (int k = 0; k <= lastRow - firstRow; ++k) {
        const int row = upwards ? lastRow - k : firstRow + k;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const TGridPoint corner = grid.CellPixel({column, row});
            const int x = OriginX + corner.X, y = OriginY + corner.Y;
            int textureIndex = -1, tile = -1;
            bool leftToRight = true, topToBottom = true;
            GetCell(column, row, textureIndex, tile, leftToRight, topToBottom);
            if (textureIndex < 0 || tile <= 0) {
                cells.Fills.push_back({x, y, x + grid.CellWidth(), y + grid.CellHeight(), cells.Plans.size()});
                continue;
            }
            const uint32_t kind = uint32_t(textureIndex) << 10 | uint32_t(tile) << 2 | (leftToRight ? 2u : 0u) | (topToBottom ? 1u : 0u);
            const size_t slot = (kind * 40503u >> 8) % madeKinds.size();
            if (madeKinds[slot] == kind) {
                const TTexture::TRowDraw plan = TTexture::MovePlan(madePlans[madeIndex[slot]], int16_t(x), int16_t(y));
                if (plan.Rows > 0)
                    cells.Plans.push_back(plan);
                continue;
            }
            TTexture* texture = DecorsLibrary ? DecorsLibrary->TextureByIndex(textureIndex) : nullptr;
            if (!texture)
                continue;
            // The cell's orientation bits hold for this draw only. A texture
            // whose draws move its colours is drawn at once, after the cells
            // before it, so that no planned draw of it goes stale.
            if (texture->Cycles()) {
                DrawCells(Bitmap, cells, upwards);
                texture->Draw(&Bitmap, int16_t(x), int16_t(y), uint16_t(tile - 1), leftToRight, topToBottom);
                continue;
            }
            TTexture::TRowDraw plan;
            texture->PlanDraw(&Bitmap, int16_t(x), int16_t(y), uint16_t(tile - 1), texture->DrawMode(leftToRight, topToBottom),
                              &texture->FClipRect, plan);
            if (plan.Rows == 0)
                continue;
            cells.Plans.push_back(plan);
            if (madePlans.size() < UINT16_MAX) {
                madeKinds[slot] = kind;
                madeIndex[slot] = uint16_t(madePlans.size());
                madePlans.push_back(plan);
            }
        }
        DrawCells(Bitmap, cells, upwards);
    }
}

void TObjetScene::DrawDecorsObjects(TBitmap& Bitmap, int32_t OriginX, int32_t OriginY, int32_t Tick) const
{
    const size_t count = DecorsObjects.size();
    for (size_t i = 0; i < count; ++i) {
#if defined(__GNUC__)
        // The objects ahead, fetched while this one is drawn: the draws
        // reach them only through pointers, which the processor's own
        // prefetching cannot follow. Three ahead the object itself, two
        // ahead its decors, one ahead the decors' atoms.
        if (i + 3 < count) {
            const TObjetDecors* ahead = DecorsObjects[i + 3].get();
            __builtin_prefetch(ahead);
            __builtin_prefetch(&ahead->Decors);
        }
        if (i + 2 < count)
            __builtin_prefetch(DecorsObjects[i + 2]->Decors);
        if (i + 1 < count)
            if (const TDecors* next = DecorsObjects[i + 1]->Decors)
                __builtin_prefetch(next->FAtoms.data());
#endif
        DecorsObjects[i]->Draw(Bitmap, OriginX, OriginY, Tick);
    }
}

void TObjetDecors::Draw(TBitmap& Bitmap, int OriginX, int OriginY, int Tick) const
{
    if (!Decors || (X == 0 && Y == 0))
        return;
    const TGridPoint anchor = Scene->Scenario->Grid().StepCentre({X, Y});
    Decors->Draw(Bitmap, OriginX + anchor.X, OriginY + anchor.Y, Tick, Reversed);
}
