#include "MapView.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "Cp1252.h"
#include "TBitmap.h"
#include "UnitScene.h"

namespace {

const QColor MarkerRed(Qt::red);
const QColor HandleGreen(0, 128, 0);
const QColor GridSilver(192, 192, 192);

// The outline of the box [X1, X2) x [Y1, Y2), Thickness pixels wide, drawn
// inside the box.
void FrameRect(QPainter& Canvas, int X1, int Y1, int X2, int Y2, int Thickness, const QColor& Color)
{
    const int w = X2 - X1;
    const int h = Y2 - Y1;
    if (w <= 0 || h <= 0)
        return;
    const int t = std::min({Thickness, (w + 1) / 2, (h + 1) / 2});
    Canvas.fillRect(X1, Y1, w, t, Color);
    Canvas.fillRect(X1, Y2 - t, w, t, Color);
    Canvas.fillRect(X1, Y1, t, h, Color);
    Canvas.fillRect(X2 - t, Y1, t, h, Color);
}

// The ellipse inscribed in [X1, X2) x [Y1, Y2).
void Ellipse(QPainter& Canvas, int X1, int Y1, int X2, int Y2)
{
    Canvas.drawEllipse(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
}

void DrawDecorsMarkers(QPainter& Canvas, const TObjetScene& Scene, int H, int V, int StepX, int StepY)
{
    for (const auto& obj : Scene.DecorsObjects) {
        const int sx = (obj->X - H) * StepX;
        const int sy = (obj->Y - V) * StepY;
        FrameRect(Canvas, sx, sy, sx + 22, sy + 10, 2, MarkerRed);
    }
}

void DrawActionMarkers(QPainter& Canvas, const TObjetScene& Scene, int H, int V, int StepX, int StepY)
{
    Canvas.setPen(MarkerRed);
    for (const auto& action : Scene.Actions) {
        const int sx = (action->X - H) * StepX;
        const int sy = (action->Y - V) * StepY;
        const int right = sx + action->Width * StepX;
        const int bottom = sy + action->Height * StepY;
        FrameRect(Canvas, sx, sy, right - 2, bottom - 2, 2, MarkerRed);
        // The resize handle in the zone's bottom-right corner.
        FrameRect(Canvas, right - 10, bottom - 10, right, bottom, 1, HandleGreen);
        Canvas.drawText(QRect(sx + 2, sy + 2, 10000, 10000), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                        FromCp1252(action->Code));
    }
}

void DrawSoundMarkers(QPainter& Canvas, const TObjetScene& Scene, int H, int V, int StepX, int StepY)
{
    for (const auto& sound : Scene.Bruitages) {
        const int sx = (sound->X - H) * StepX;
        const int sy = (sound->Y - V) * StepY;
        Canvas.fillRect(sx, sy, StepX, StepY, MarkerRed);
        const int cx = sx + StepX / 2;
        const int cy = sy + StepY / 2;
        const int r = sound->Radius;
        const int outer = sound->Radius + sound->Thickness;
        // The hatched radius, then the outer ring of the fade.
        Canvas.setPen(QPen(MarkerRed, 1));
        Canvas.setBrush(QBrush(MarkerRed, Qt::DiagCrossPattern));
        Ellipse(Canvas, cx - r * StepX, cy - r * StepY, cx + r * StepX, cy + r * StepY);
        Canvas.setPen(QPen(MarkerRed, 2));
        Canvas.setBrush(Qt::NoBrush);
        Ellipse(Canvas, cx - outer * StepX, cy - outer * StepY, cx + outer * StepX, cy + outer * StepY);
    }
}

} // namespace

int ScrollMaximum(int Cells, int CellSize, int StepSize, int ViewPixels)
{
    const int steps = (Cells * CellSize + StepSize - 1) / StepSize;
    return std::max(0, steps - ViewPixels / StepSize);
}

QString PositionText(int MapX, int MapY, int StepX, int StepY)
{
    return QStringLiteral("X=%1 Y=%2  [%3-%4]").arg(MapX / StepX).arg(MapY / StepY).arg(MapX).arg(MapY);
}

void DrawBackBuffer(QPainter& Canvas, const TBitmap& BackBuffer)
{
    if (BackBuffer.Width() <= 0 || BackBuffer.Height() <= 0 || BackBuffer.BottomUp())
        return;
    const QImage image(BackBuffer.ScanLine(0), BackBuffer.Width(), BackBuffer.Height(),
                       qsizetype(BackBuffer.RowBytes()), QImage::Format_RGB16);
    Canvas.drawImage(0, 0, image);
}

void DrawMarkers(QPainter& Canvas, const TObjetScene& Scene, TToolPage Page, int H, int V)
{
    const int stepX = Scene.Scenario->StepX;
    const int stepY = Scene.Scenario->StepY;
    Canvas.save();
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    switch (Page) {
    case TToolPage::Decors:
        DrawDecorsMarkers(Canvas, Scene, H, V, stepX, stepY);
        break;
    case TToolPage::Action:
        DrawActionMarkers(Canvas, Scene, H, V, stepX, stepY);
        break;
    case TToolPage::Bruitage:
        DrawSoundMarkers(Canvas, Scene, H, V, stepX, stepY);
        break;
    case TToolPage::Surface:
        break;
    }
    Canvas.restore();
}

void DrawGrid(QPainter& Canvas, const TObjetScene& Scene, TToolPage Page, int H, int V, int Width, int Height)
{
    const TObjetScenario& scenario = *Scene.Scenario;
    Canvas.save();
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(GridSilver, 0, Qt::CustomDashLine);
    pen.setDashPattern({1, 1});
    Canvas.setPen(pen);
    Canvas.setBrush(Qt::NoBrush);
    // Cells follow the scroll position; the view always stands on whole steps,
    // so step lines fall on the same place whatever the scroll.
    const bool cells = Page == TToolPage::Surface;
    const int sizeX = cells ? scenario.CellWidth : scenario.StepX;
    const int sizeY = cells ? scenario.CellHeight : scenario.StepY;
    const int shiftX = cells ? (H * scenario.StepX) % sizeX : 0;
    const int shiftY = cells ? (V * scenario.StepY) % sizeY : 0;
    for (int i = 0; i <= Width / sizeX + 1; ++i) {
        const int x = i * sizeX - shiftX;
        Canvas.drawLine(x, 0, x, Height - 1);
    }
    for (int j = 0; j <= Height / sizeY + 1; ++j) {
        const int y = j * sizeY - shiftY;
        Canvas.drawLine(0, y, Width - 1, y);
    }
    Canvas.restore();
}
