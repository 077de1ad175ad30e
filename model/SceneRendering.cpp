// Drawing a scene into a bitmap: the terrain cells that meet the view, then
// the decors objects in drawing order.

#include "TBitmap.h"
#include "TObjetScenario.h"
#include "TObjetScene.h"
#include "TSceneRenderer.h"
#include "UnitDecors.h"

bool RenderScene(const TObjetScene& Scene, TBitmap& Bitmap, int32_t OriginX, int32_t OriginY, int32_t Tick)
{
    if (!Scene.DecorsLibrary)
        return false;
    Scene.DrawTerrain(Bitmap, OriginX, OriginY, 0, 0, Bitmap.Width(), Bitmap.Height());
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

bool TSceneBuffer::Render(const TObjetScene& Scene, int32_t OriginX, int32_t OriginY)
{
    if (!Scene.DecorsLibrary)
        return false;
    return RenderScene(Scene, Bitmap, OriginX, OriginY, ++Tick);
}

void TObjetScene::DrawTerrain(TBitmap& Bitmap, int32_t OriginX, int32_t OriginY, int Left, int Top, int Right,
                              int Bottom) const
{
    const int cellWidth = Scenario->CellWidth;
    const int cellHeight = Scenario->CellHeight;
    // One cell of margin on every side; the blitter clips what lies outside.
    const int firstRow = (Top - OriginY) / cellHeight - 1;
    const int lastRow = (Bottom - OriginY) / cellHeight + 1;
    const int firstColumn = (Left - OriginX) / cellWidth - 1;
    const int lastColumn = (Right - OriginX) / cellWidth + 1;
    for (int row = firstRow; row <= lastRow; ++row) {
        const int y = OriginY + row * cellHeight;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const int x = OriginX + column * cellWidth;
            int textureIndex = -1, tile = -1;
            bool leftToRight = true, topToBottom = true;
            GetCell(column, row, textureIndex, tile, leftToRight, topToBottom);
            if (textureIndex < 0 || tile <= 0) {
                Bitmap.FillRect(x, y, x + cellWidth, y + cellHeight, 0);
                continue;
            }
            TTexture* texture = DecorsLibrary ? DecorsLibrary->TextureByIndex(textureIndex) : nullptr;
            if (!texture)
                continue;
            // The cell's orientation bits hold for this draw only.
            texture->Draw(&Bitmap, int16_t(x), int16_t(y), uint16_t(tile - 1), leftToRight, topToBottom);
        }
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
    const TObjetScenario& scenario = *Scene->Scenario;
    Decors->Draw(Bitmap, OriginX + X * scenario.StepX + scenario.StepX / 2,
                 OriginY + Y * scenario.StepY + scenario.StepY / 2, Tick, Reversed);
}
