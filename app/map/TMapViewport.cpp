#include "map/TMapViewport.h"

#include <algorithm>
#include <cmath>

namespace {

// Division rounded toward minus infinity.
int FloorDiv(long long A, long long B)
{
    return int(A / B - (A % B != 0 && (A < 0) != (B < 0)));
}

TGridPoint ToGrid(QPoint Point)
{
    return {Point.x(), Point.y()};
}

QPoint FromGrid(TGridPoint Point)
{
    return {Point.X, Point.Y};
}

} // namespace

TMapViewport::TMapViewport(const TGridGeometry& Grid) : FGrid(Grid) {}

void TMapViewport::SetScroll(int H, int V)
{
    FScrollH = H;
    FScrollV = V;
}

void TMapViewport::SetZoom(double Zoom)
{
    const double clamped = std::clamp(Zoom, MinZoom, MaxZoom);
    FZoom = std::exp2(std::round(std::log2(clamped)));
}

double TMapViewport::ZoomedIn(double Zoom)
{
    return std::min(MaxZoom, std::exp2(std::round(std::log2(Zoom)) + 1));
}

double TMapViewport::ZoomedOut(double Zoom)
{
    return std::max(MinZoom, std::exp2(std::round(std::log2(Zoom)) - 1));
}

QPoint TMapViewport::ViewOffset() const
{
    // Zoomed out, the scroll position may fall inside a widget pixel: the
    // view starts at the pixel that holds it.
    const TGridPoint scroll = FGrid.StepPixel({FScrollH, FScrollV});
    return {int(std::floor(scroll.X * FZoom)), int(std::floor(scroll.Y * FZoom))};
}

QPoint TMapViewport::WidgetToMap(QPoint Widget) const
{
    // At 100 % a widget pixel is a map pixel: no rounding at all.
    if (FZoom == 1.0)
        return Widget + FromGrid(FGrid.StepPixel({FScrollH, FScrollV}));
    const QPoint offset = ViewOffset();
    if (FZoom > 1.0) {
        const int z = int(FZoom);
        return {FloorDiv(Widget.x() + offset.x(), z), FloorDiv(Widget.y() + offset.y(), z)};
    }
    const int k = int(std::lround(1 / FZoom));
    return {(Widget.x() + offset.x()) * k, (Widget.y() + offset.y()) * k};
}

QPoint TMapViewport::MapToWidget(QPoint Map) const
{
    if (FZoom == 1.0)
        return Map - FromGrid(FGrid.StepPixel({FScrollH, FScrollV}));
    const QPoint offset = ViewOffset();
    if (FZoom > 1.0) {
        const int z = int(FZoom);
        return {Map.x() * z - offset.x(), Map.y() * z - offset.y()};
    }
    const int k = int(std::lround(1 / FZoom));
    return {FloorDiv(Map.x(), k) - offset.x(), FloorDiv(Map.y(), k) - offset.y()};
}

QPointF TMapViewport::WidgetToMapF(QPointF Widget) const
{
    const QPoint offset = ViewOffset();
    return {(Widget.x() + offset.x()) / FZoom, (Widget.y() + offset.y()) / FZoom};
}

QPoint TMapViewport::ScrollShowing(QPointF Map, QPointF Widget) const
{
    return {int(std::lround((Map.x() - Widget.x() / FZoom) / FGrid.StepX())),
            int(std::lround((Map.y() - Widget.y() / FZoom) / FGrid.StepY()))};
}

QPoint TMapViewport::MapToStep(QPoint Map) const
{
    return FromGrid(FGrid.PixelToStep(ToGrid(Map)));
}

QPoint TMapViewport::MapToCell(QPoint Map) const
{
    return FromGrid(FGrid.PixelToCell(ToGrid(Map)));
}

QPoint TMapViewport::StepToMap(QPoint Step) const
{
    return FromGrid(FGrid.StepPixel(ToGrid(Step)));
}

QPoint TMapViewport::CellToMap(QPoint Cell) const
{
    return FromGrid(FGrid.CellPixel(ToGrid(Cell)));
}

QPoint TMapViewport::StepCentre(QPoint Step) const
{
    return FromGrid(FGrid.StepCentre(ToGrid(Step)));
}

QPoint TMapViewport::CellCentre(QPoint Cell) const
{
    return FromGrid(FGrid.CellCentre(ToGrid(Cell)));
}

QPoint TMapViewport::StepToWidget(QPoint Step) const
{
    return MapToWidget(StepToMap(Step));
}

int TMapViewport::ToWidget(int MapLength) const
{
    return FZoom == 1.0 ? MapLength : int(std::lround(MapLength * FZoom));
}

int TMapViewport::MaximumH(int SceneCells, int View) const
{
    return FGrid.ScrollMaximumH(SceneCells, int(View / FZoom));
}

int TMapViewport::MaximumV(int SceneCells, int View) const
{
    return FGrid.ScrollMaximumV(SceneCells, int(View / FZoom));
}

int TMapViewport::StepsAcross(int View) const
{
    return int(View / FZoom) / FGrid.StepX();
}

int TMapViewport::StepsDown(int View) const
{
    return int(View / FZoom) / FGrid.StepY();
}

QPointF TMapViewport::StepInWidget() const
{
    return {FGrid.StepX() * FZoom, FGrid.StepY() * FZoom};
}
