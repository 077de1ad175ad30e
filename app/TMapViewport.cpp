#include "TMapViewport.h"

#include <algorithm>
#include <cmath>

#include "MapView.h"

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
    FZoom = std::clamp(Zoom, MinZoom, MaxZoom);
}

QPoint TMapViewport::WidgetToMap(QPoint Widget) const
{
    // At 100 % a widget pixel is a map pixel: no rounding at all.
    if (FZoom == 1.0)
        return {Widget.x() + FScrollH * FStepX, Widget.y() + FScrollV * FStepY};
    return {int(std::floor(Widget.x() / FZoom)) + FScrollH * FStepX,
            int(std::floor(Widget.y() / FZoom)) + FScrollV * FStepY};
}

QPoint TMapViewport::MapToWidget(QPoint Map) const
{
    return {ToWidget(Map.x() - FScrollH * FStepX), ToWidget(Map.y() - FScrollV * FStepY)};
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
