#include "map/CellPictures.h"

#include <QPainter>

#include "SceneEdits.h"
#include "TBitmap.h"
#include "TTexture.h"
#include "UnitDecors.h"
#include "UnitScene.h"
#include "map/TMapViewport.h"

namespace {

// How much of the map shows through a preview.
constexpr double PreviewOpacity = 0.75;

} // namespace

const QImage& TCellPictures::Picture(const TObjetScene& Scene, uint16_t Word, QSize Size)
{
    const auto key = std::make_pair(uint32_t(Word), uint32_t(Size.width()) << 16 | uint32_t(Size.height() & 0xFFFF));
    const auto found = FPictures.find(key);
    if (found != FPictures.end())
        return found->second;
    const TGridGeometry grid = Scene.Scenario->Grid();
    TBitmap cell(TPixelFormat::pf16bit);
    cell.SetSize(grid.CellWidth(), grid.CellHeight());
    // The word's tile, texture index and orientation bits.
    const int tile = Word & 0xFF;
    const int group = Word >> 8 & 0x3F;
    TTexture* texture = Scene.DecorsLibrary && tile > 0 ? Scene.DecorsLibrary->TextureByIndex(group) : nullptr;
    if (texture)
        texture->Draw(&cell, 0, 0, uint16_t(tile - 1), (Word & 0x8000) != 0, (Word & 0x4000) != 0);
    const QImage full(cell.ScanLine(0), cell.Width(), cell.Height(), qsizetype(cell.RowBytes()), QImage::Format_RGB16);
    QImage shown = full.scaled(Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return FPictures.emplace(key, std::move(shown)).first->second;
}

void DrawCellPreview(QPainter& Canvas, const TMapViewport& Viewport, const TObjetScene& Scene,
                     const TCellPatch& Patch, TCellPictures& Pictures)
{
    const int width = Scene.Width;
    if (width <= 0)
        return;
    const QRect view = Canvas.viewport();
    Canvas.save();
    Canvas.setOpacity(PreviewOpacity);
    const std::vector<uint32_t>& cells = Patch.Indices();
    const std::vector<uint16_t>& words = Patch.WordsAfter();
    for (size_t i = 0; i < cells.size(); ++i) {
        const QPoint cell(int(cells[i] % uint32_t(width)), int(cells[i] / uint32_t(width)));
        const QPoint topLeft = Viewport.MapToWidget(Viewport.CellToMap(cell));
        const QPoint end = Viewport.MapToWidget(Viewport.CellToMap(cell + QPoint(1, 1)));
        const QRect box(topLeft, end - QPoint(1, 1));
        if (box.isEmpty() || !box.intersects(view))
            continue;
        Canvas.drawImage(box.topLeft(), Pictures.Picture(Scene, words[i], box.size()));
    }
    Canvas.restore();
}
