#include "map/MapMarks.h"

#include <QPainter>
#include <algorithm>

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
