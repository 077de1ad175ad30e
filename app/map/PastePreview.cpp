#include "map/PastePreview.h"

#include <QPainter>
#include <algorithm>

#include "TBitmap.h"
#include "UnitDecors.h"
#include "UnitScene.h"
#include "map/MapMarks.h"
#include "map/TMapViewport.h"

namespace {

// How the fragment shows through to the map beneath it.
constexpr double PreviewOpacity = 0.75;
const QColor MissingRed(220, 0, 0);
const QColor MissingTint(220, 0, 0, 90);

// A dashed yellow line over a black one, as a rubber band is drawn.
void DashedBox(QPainter& Canvas, const QRect& Box)
{
    Canvas.setBrush(Qt::NoBrush);
    Canvas.setPen(QPen(OutlineBlack, 0));
    Canvas.drawRect(Box);
    Canvas.setPen(QPen(HighlightYellow, 0, Qt::DashLine));
    Canvas.drawRect(Box);
}

// The picture Obj draws over the map pixels Box, with its transparency: drawn
// once over black and once over white, a pixel's opacity is what the two
// leave of the difference between the backgrounds.
QImage ObjectPicture(const TObjetDecors& Obj, const TPixelBox& Box)
{
    const int w = Box.Right - Box.Left, h = Box.Bottom - Box.Top;
    TBitmap overBlack(TPixelFormat::pf16bit), overWhite(TPixelFormat::pf16bit);
    overBlack.SetSize(w, h);
    overWhite.SetSize(w, h);
    overBlack.Fill(0x0000);
    overWhite.Fill(0xFFFF);
    Obj.Draw(overBlack, -Box.Left, -Box.Top, 1);
    Obj.Draw(overWhite, -Box.Left, -Box.Top, 1);
    QImage picture(w, h, QImage::Format_ARGB32);
    // A 5-6-5 pixel's channels, each in 0..255.
    auto channels = [](uint16_t P, int& R, int& G, int& B) {
        R = (P >> 11) * 255 / 31;
        G = ((P >> 5) & 63) * 255 / 63;
        B = (P & 31) * 255 / 31;
    };
    for (int y = 0; y < h; ++y) {
        const auto* black = reinterpret_cast<const uint16_t*>(overBlack.ScanLine(y));
        const auto* white = reinterpret_cast<const uint16_t*>(overWhite.ScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int rb, gb, bb, rw, gw, bw;
            channels(black[x], rb, gb, bb);
            channels(white[x], rw, gw, bw);
            const int alpha = std::clamp(255 - ((rw - rb) + (gw - gb) + (bw - bb)) / 3, 0, 255);
            out[x] = alpha == 0 ? qRgba(0, 0, 0, 0)
                                : qRgba(std::min(255, rb * 255 / alpha), std::min(255, gb * 255 / alpha),
                                        std::min(255, bb * 255 / alpha), alpha);
        }
    }
    return picture;
}

} // namespace

TPastePreview::TPastePreview(std::function<void(const TSceneFragment&, const TPastePlace&)> Placed,
                             std::function<void()> Ended)
    : FPlaced(std::move(Placed)), FEnded(std::move(Ended))
{
}

void TPastePreview::Hold(TSceneFragment Fragment, const TObjetScene& Scene, TMapTool* Under, const TMapMouseEvent* At)
{
    FFragment = std::move(Fragment);
    FUnder = Under;
    FHolding = true;
    FEnding = false;
    FTextureMap = TextureIndexMap(FFragment, Scene);
    FCellPictures.Clear();
    FObjectKnown.clear();
    FObjectExtents.clear();
    FObjectImages.clear();
    for (const TObjetDecors& source : FFragment.DecorsObjects) {
        TObjetDecors obj = source;
        obj.Scene = const_cast<TObjetScene*>(&Scene);
        obj.Decors = Scene.DecorsLibrary ? Scene.DecorsLibrary->FindDecors(obj.DecorsCode) : nullptr;
        obj.X = obj.Y = 1;
        FObjectKnown.push_back(obj.Decors != nullptr);
        FObjectExtents.push_back(DecorsObjectExtent(obj));
        FObjectImages.push_back(FObjectExtents.back().Empty() ? QImage() : ObjectPicture(obj, FObjectExtents.back()));
    }
    FShown = At != nullptr;
    if (At)
        FPlace = PlaceUnder(FFragment, At->Step.x(), At->Step.y());
    Repaint();
}

void TPastePreview::End()
{
    FHolding = false;
    FEnding = false;
    Repaint();
    FEnded();
}

void TPastePreview::Deactivate()
{
    TMapTool::Deactivate();
    FHolding = false;
    FEnding = false;
}

void TPastePreview::MousePressed(const TMapMouseEvent& Event)
{
    if (!FHolding || (Event.Button != Qt::LeftButton && Event.Button != Qt::RightButton))
        return;
    // The map goes back to the page's tool once the button is up, so that
    // the page's tool never sees a release without its press.
    FHolding = false;
    FEnding = true;
    Repaint();
    if (Event.Button == Qt::LeftButton)
        FPlaced(FFragment, PlaceUnder(FFragment, Event.Step.x(), Event.Step.y()));
}

void TPastePreview::MouseReleased(const TMapMouseEvent&)
{
    if (FEnding)
        End();
}

void TPastePreview::MouseHovered(const TMapMouseEvent& Event)
{
    if (!FHolding)
        return;
    const TPastePlace place = PlaceUnder(FFragment, Event.Step.x(), Event.Step.y());
    if (FShown && place == FPlace)
        return;
    FShown = true;
    FPlace = place;
    Repaint();
}

void TPastePreview::MouseLeft()
{
    if (!FHolding || !FShown)
        return;
    FShown = false;
    Repaint();
}

bool TPastePreview::Cancel()
{
    if (!FHolding)
        return false;
    End();
    return true;
}

void TPastePreview::DrawCells(QPainter& Canvas, const TMapViewport& Viewport, const TObjetScene& Scene) const
{
    if (!FFragment.HasCells() || FFragment.Cells.size() < size_t(FFragment.Width) * size_t(FFragment.Height))
        return;
    // The fragment's cells that fall in the scene and in the view.
    const QRect view = Canvas.window();
    const QPoint viewFirst = Viewport.MapToCell(Viewport.WidgetToMap(view.topLeft()));
    const QPoint viewLast = Viewport.MapToCell(Viewport.WidgetToMap(view.bottomRight()));
    const int left = std::max({0, FPlace.Column, viewFirst.x() - 1});
    const int top = std::max({0, FPlace.Row, viewFirst.y() - 1});
    const int right = std::min({int(Scene.Width) - 1, FPlace.Column + FFragment.Width - 1, viewLast.x()});
    const int bottom = std::min({int(Scene.Height) - 1, FPlace.Row + FFragment.Height - 1, viewLast.y()});
    if (right < left || bottom < top)
        return;
    Canvas.save();
    Canvas.setOpacity(PreviewOpacity);
    for (int row = top; row <= bottom; ++row) {
        for (int col = left; col <= right; ++col) {
            const int c = col - FPlace.Column, r = row - FPlace.Row;
            if (!FFragment.Holds(c, r))
                continue;
            const QPoint corner = Viewport.MapToWidget(Viewport.CellToMap(QPoint(col, row)));
            const QPoint end = Viewport.MapToWidget(Viewport.CellToMap(QPoint(col + 1, row + 1)));
            const QRect cell(corner, end - QPoint(1, 1));
            const int mapped = MappedCellWord(FFragment.Cells[size_t(c) + size_t(r) * size_t(FFragment.Width)],
                                              FTextureMap);
            if (mapped < 0) {
                // Left out by the paste: the library lacks its texture.
                Canvas.fillRect(cell, MissingTint);
                Canvas.fillRect(cell, QBrush(MissingRed, Qt::BDiagPattern));
                continue;
            }
            Canvas.drawImage(corner, FCellPictures.Picture(Scene, uint16_t(mapped), cell.size()));
        }
    }
    Canvas.restore();
    const QPoint first = Viewport.MapToWidget(Viewport.CellToMap(
        QPoint(std::max(FPlace.Column, 0), std::max(FPlace.Row, 0))));
    const QPoint last = Viewport.MapToWidget(Viewport.CellToMap(
        QPoint(std::min(FPlace.Column + FFragment.Width, int(Scene.Width)),
               std::min(FPlace.Row + FFragment.Height, int(Scene.Height)))));
    DashedBox(Canvas, QRect(first, last - QPoint(1, 1)));
}

void TPastePreview::DrawItems(QPainter& Canvas, const TMapViewport& Viewport, const TObjetScene& Scene) const
{
    const TGridGeometry& grid = Viewport.Grid();
    const int columns = grid.StepColumns(Scene.Width), rows = grid.StepRows(Scene.Height);
    // The step an item goes to, or false when it falls outside the scene.
    auto placed = [&](int X, int Y, QPoint& Step) {
        Step = QPoint(X + FPlace.DX, Y + FPlace.DY);
        return Step.x() >= 0 && Step.y() >= 0 && Step.x() < columns && Step.y() < rows;
    };
    const int w = std::max(Viewport.ToWidget(22), 4), h = std::max(Viewport.ToWidget(10), 3);
    QPoint step;
    for (size_t i = 0; i < FFragment.DecorsObjects.size(); ++i) {
        const TObjetDecors& obj = FFragment.DecorsObjects[i];
        if (!placed(obj.X, obj.Y, step))
            continue;
        const QPoint s = Viewport.StepToWidget(step);
        if (!FObjectKnown[i]) {
            // Left out by the paste: the library lacks its decors.
            Canvas.setPen(QPen(MissingRed, 2));
            Canvas.drawLine(s, s + QPoint(w, h));
            Canvas.drawLine(s + QPoint(w, 0), s + QPoint(0, h));
            continue;
        }
        const TPixelBox& e = FObjectExtents[i];
        // An object on step (0, 0) is not drawn.
        if (!e.Empty() && step != QPoint(0, 0)) {
            const QPoint shift = Viewport.StepToMap(step) - Viewport.StepToMap(QPoint(1, 1));
            const QPoint a = Viewport.MapToWidget(QPoint(e.Left, e.Top) + shift);
            const QPoint b = Viewport.MapToWidget(QPoint(e.Right, e.Bottom) + shift);
            Canvas.save();
            Canvas.setOpacity(PreviewOpacity);
            Canvas.drawImage(QRect(a, b - QPoint(1, 1)), FObjectImages[i]);
            Canvas.restore();
            DashedBox(Canvas, QRect(a, b - QPoint(1, 1)));
        }
        OutlinedFrame(Canvas, s.x(), s.y(), s.x() + w, s.y() + h, 2, MarkerRed, true);
    }
    for (const TAction& action : FFragment.Actions) {
        if (!placed(action.X, action.Y, step))
            continue;
        const QPoint s = Viewport.StepToWidget(step);
        const QPoint end = Viewport.StepToWidget(step + QPoint(action.Width, action.Height));
        OutlinedFrame(Canvas, s.x(), s.y(), end.x() - 2, end.y() - 2, 2, MarkerRed, true);
    }
    const int stepX = std::max(Viewport.ToWidget(grid.StepX()), 3);
    const int stepY = std::max(Viewport.ToWidget(grid.StepY()), 3);
    for (const TBruitage& sound : FFragment.Bruitages) {
        if (!placed(sound.X, sound.Y, step))
            continue;
        const QPoint s = Viewport.StepToWidget(step);
        FrameRect(Canvas, s.x() - 2, s.y() - 2, s.x() + stepX + 2, s.y() + stepY + 2, 2, HighlightYellow);
        Canvas.fillRect(s.x(), s.y(), stepX, stepY, MarkerRed);
    }
}

void TPastePreview::DrawOverlay(QPainter& Canvas, const TMapViewport& Viewport, const TObjetScene& Scene) const
{
    if (FUnder)
        FUnder->DrawOverlay(Canvas, Viewport, Scene);
    if (!Shown())
        return;
    DrawCells(Canvas, Viewport, Scene);
    DrawItems(Canvas, Viewport, Scene);
}
