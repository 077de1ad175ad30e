#include "map/MapMarks.h"

#include <QPainter>
#include <algorithm>

#include "TCellSelection.h"
#include "map/TMapViewport.h"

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

void OutlinedFrame(QPainter& Canvas, int X1, int Y1, int X2, int Y2, int Thickness, const QColor& Color, bool Selected)
{
    const int t = Selected ? 2 : 1;
    FrameRect(Canvas, X1 - t, Y1 - t, X2 + t, Y2 + t, t, Selected ? HighlightYellow : OutlineBlack);
    FrameRect(Canvas, X1, Y1, X2, Y2, Thickness, Color);
}

void Ellipse(QPainter& Canvas, int X1, int Y1, int X2, int Y2)
{
    Canvas.drawEllipse(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
}

void DrawCellSelection(QPainter& Canvas, const TMapViewport& Viewport, const TCellSelection& Selection, bool Tinted)
{
    if (Selection.Empty())
        return;
    // The widget pixel of the top-left corner of cell (Col, Row).
    const auto corner = [&](int Col, int Row) { return Viewport.MapToWidget(Viewport.CellToMap(QPoint(Col, Row))); };
    // Only what the view shows is drawn: a whole scene's edges are many.
    const QRect view = Canvas.viewport();
    if (Tinted)
        for (const TCellRect& r : Selection.Rectangles()) {
            const QRect box(corner(r.Left, r.Top), corner(r.Right + 1, r.Bottom + 1) - QPoint(1, 1));
            if (box.intersects(view))
                Canvas.fillRect(box, SelectionTint);
        }
    QPen white(Qt::white, 0);
    QPen dashes(Qt::black, 0, Qt::CustomDashLine);
    dashes.setDashPattern({4, 4});
    Canvas.setBrush(Qt::NoBrush);
    for (const TCellEdge& e : Selection.Outline()) {
        const QPoint from = corner(e.X1, e.Y1);
        // The line along the top and left edges of the cells past it.
        const QPoint to = corner(e.X2, e.Y2) - QPoint(e.X1 == e.X2 ? 0 : 1, e.Y1 == e.Y2 ? 0 : 1);
        if (!QRect(from, to).normalized().intersects(view))
            continue;
        for (const QPen& pen : {white, dashes}) {
            Canvas.setPen(pen);
            Canvas.drawLine(from, to);
        }
    }
}
