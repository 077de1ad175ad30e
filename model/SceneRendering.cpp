// Drawing a scene into a bitmap: the terrain cells that meet the view, then
// the decors objects in drawing order.

#include <algorithm>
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

// One cell of a row of the terrain, made ready: a black fill of [Left,
// Right) x [Top, Bottom), or a planned texture draw.
struct TCellDraw {
    bool Fill = false;
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    TTexture::TRowDraw Plan;
};

// The cells of a row are written a band of bitmap rows at a time, each band
// swept across the whole row of cells: the bitmap is written line after
// line, as one fill would be, instead of cell after cell. Every pixel still
// gets the writes of the cells in their order.
constexpr int BandRows = 8;

// Upwards: the bands from the bottom one up (for cells that cannot overlap).
void DrawCells(TBitmap& Bitmap, std::vector<TCellDraw>& Cells, bool Upwards)
{
    int top = INT_MAX, bottom = INT_MIN;
    for (const TCellDraw& c : Cells) {
        top = std::min(top, c.Fill ? std::max(c.Top, 0) : c.Plan.FirstRow);
        bottom = std::max(bottom, c.Fill ? std::min(c.Bottom, Bitmap.Height()) - 1 : c.Plan.FirstRow + c.Plan.Rows - 1);
    }
    if (top > bottom) {
        Cells.clear();
        return;
    }
    const int bands = (bottom - top) / BandRows + 1;
    for (int b = 0; b < bands; ++b) {
        const int y = top + (Upwards ? bands - 1 - b : b) * BandRows;
        for (const TCellDraw& c : Cells) {
            if (c.Fill)
                Bitmap.FillRect(c.Left, std::max(c.Top, y), c.Right, std::min(c.Bottom, y + BandRows), 0);
            else
                TTexture::DrawRows(c.Plan, y, y + BandRows - 1);
        }
    }
    Cells.clear();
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
    std::vector<TCellDraw> cells;
    cells.reserve(size_t(std::max(lastColumn - firstColumn + 1, 0)));
    for (int k = 0; k <= lastRow - firstRow; ++k) {
        const int row = upwards ? lastRow - k : firstRow + k;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const TGridPoint corner = grid.CellPixel({column, row});
            const int x = OriginX + corner.X, y = OriginY + corner.Y;
            int textureIndex = -1, tile = -1;
            bool leftToRight = true, topToBottom = true;
            GetCell(column, row, textureIndex, tile, leftToRight, topToBottom);
            if (textureIndex < 0 || tile <= 0) {
                TCellDraw fill;
                fill.Fill = true;
                fill.Left = x, fill.Top = y, fill.Right = x + grid.CellWidth(), fill.Bottom = y + grid.CellHeight();
                cells.push_back(fill);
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
            TCellDraw draw;
            texture->PlanDraw(&Bitmap, int16_t(x), int16_t(y), uint16_t(tile - 1), texture->DrawMode(leftToRight, topToBottom),
                              &texture->FClipRect, draw.Plan);
            if (draw.Plan.Rows > 0)
                cells.push_back(draw);
        }
        DrawCells(Bitmap, cells, upwards);
    }
}

void TObjetScene::DrawDecorsObjects(TBitmap& Bitmap, int32_t OriginX, int32_t OriginY, int32_t Tick) const
{
    for (const auto& obj : DecorsObjects)
        obj->Draw(Bitmap, OriginX, OriginY, Tick);
}

void TObjetDecors::Draw(TBitmap& Bitmap, int OriginX, int OriginY, int Tick) const
{
    if (!Decors || (X == 0 && Y == 0))
        return;
    const TGridPoint anchor = Scene->Scenario->Grid().StepCentre({X, Y});
    Decors->Draw(Bitmap, OriginX + anchor.X, OriginY + anchor.Y, Tick, Reversed);
}
