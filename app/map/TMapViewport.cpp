#include "map/TMapViewport.h"

#include <algorithm>
#include <cmath>

#include "map/MapView.h"

namespace {

// Division rounded toward minus infinity.
int FloorDiv(long long A, long long B)
{
    return int(A / B - (A % B != 0 && (A < 0) != (B < 0)));
}

} // namespace

TMapViewport::TMapViewport(int StepX, int StepY, int CellWidth, int CellHeight)
    : FStepX(StepX), FStepY(StepY), FCellWidth(CellWidth), FCellHeight(CellHeight)
{
}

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
    return {int(std::floor(FScrollH * FStepX * FZoom)), int(std::floor(FScrollV * FStepY * FZoom))};
}

QPoint TMapViewport::WidgetToMap(QPoint Widget) const
{
    // At 100 % a widget pixel is a map pixel: no rounding at all.
    if (FZoom == 1.0)
        return {Widget.x() + FScrollH * FStepX, Widget.y() + FScrollV * FStepY};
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
        return {Map.x() - FScrollH * FStepX, Map.y() - FScrollV * FStepY};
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
    return {int(std::lround((Map.x() - Widget.x() / FZoom) / FStepX)),
            int(std::lround((Map.y() - Widget.y() / FZoom) / FStepY))};
}

QPoint TMapViewport::MapToStep(QPoint Map) const
{
    return {Map.x() / FStepX, Map.y() / FStepY};
}

QPoint TMapViewport::MapToCell(QPoint Map) const
{
    return {Map.x() / FCellWidth, Map.y() / FCellHeight};
}

QPoint TMapViewport::StepToMap(QPoint Step) const
{
    return {Step.x() * FStepX, Step.y() * FStepY};
}

QPoint TMapViewport::CellToMap(QPoint Cell) const
{
    return {Cell.x() * FCellWidth, Cell.y() * FCellHeight};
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
    return ScrollMaximum(SceneCells, FCellWidth, FStepX, int(View / FZoom));
}

int TMapViewport::MaximumV(int SceneCells, int View) const
{
    return ScrollMaximum(SceneCells, FCellHeight, FStepY, int(View / FZoom));
}
