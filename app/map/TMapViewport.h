#pragma once
// Where the map view stands on the map and how large it shows it: the one
// place in the editor that converts between the view's widget pixels, map
// pixels, position steps and terrain cells, the last three through the
// scene's grid (TGridGeometry). The view scrolls by whole steps; the
// zoom, a power of two from 12.5 % to 400 %, multiplies map pixels into
// widget pixels (1 shows them one for one). Zoomed out, a widget pixel shows
// a square of map pixels of a grid anchored at the scene's top-left corner,
// so the view's top-left corner lies on the widget pixel that shows the
// scroll position. Divisions into steps and cells truncate toward zero.

#include <QPoint>
#include <QPointF>
#include <QSize>

#include "TGridGeometry.h"

class TMapViewport {
public:
    static constexpr double MinZoom = 0.125;
    static constexpr double MaxZoom = 4.0;

    explicit TMapViewport(const TGridGeometry& Grid = TGridGeometry());

    // The scene's cells and steps, in map pixels.
    const TGridGeometry& Grid() const { return FGrid; }
    int StepX() const { return FGrid.StepX(); }
    int StepY() const { return FGrid.StepY(); }
    int CellWidth() const { return FGrid.CellWidth(); }
    int CellHeight() const { return FGrid.CellHeight(); }

    // The scroll position in steps: the step shown at the view's top-left corner.
    int ScrollH() const { return FScrollH; }
    int ScrollV() const { return FScrollV; }
    void SetScroll(int H, int V);
    double Zoom() const { return FZoom; }
    // Sets the zoom to the level nearest Zoom, within MinZoom and MaxZoom.
    void SetZoom(double Zoom);
    // The next level up and down from Zoom, within the range.
    static double ZoomedIn(double Zoom);
    static double ZoomedOut(double Zoom);

    // The map pixel shown at a widget pixel, and the widget pixel showing a map pixel.
    QPoint WidgetToMap(QPoint Widget) const;
    QPoint MapToWidget(QPoint Map) const;
    // The step and the terrain cell a map pixel lies on.
    QPoint MapToStep(QPoint Map) const;
    QPoint MapToCell(QPoint Map) const;
    // The top-left map pixel of a step and of a cell.
    QPoint StepToMap(QPoint Step) const;
    QPoint CellToMap(QPoint Cell) const;
    // The map pixel at the centre of a step and of a cell.
    QPoint StepCentre(QPoint Step) const;
    QPoint CellCentre(QPoint Cell) const;
    // The widget pixel of a step's top-left corner.
    QPoint StepToWidget(QPoint Step) const;
    // The step under a widget pixel.
    QPoint WidgetToStep(QPoint Widget) const { return MapToStep(WidgetToMap(Widget)); }
    // A length of map pixels in widget pixels.
    int ToWidget(int MapLength) const;
    // The widget pixel at which the scene's map pixel (0, 0) is drawn.
    QPoint RenderOrigin() const { return MapToWidget(QPoint(0, 0)); }
    // The map point under a widget point, to a fraction of a map pixel.
    QPointF WidgetToMapF(QPointF Widget) const;
    // The scroll position, in steps and not bounded, that shows the map point
    // Map at the widget point Widget as nearly as whole steps allow.
    QPoint ScrollShowing(QPointF Map, QPointF Widget) const;

    // The highest scroll position, in steps, for a scene of SceneCells cells
    // (its width or height) seen through a view of View widget pixels.
    int MaximumH(int SceneCells, int View) const;
    int MaximumV(int SceneCells, int View) const;
    // How many whole steps a view of View widget pixels shows across, and down.
    int StepsAcross(int View) const;
    int StepsDown(int View) const;
    // The width and height of a step in widget pixels, to a fraction of a pixel.
    QPointF StepInWidget() const;

private:
    // The widget pixel, counted from the scene's map pixel (0, 0), at the view's top-left corner.
    QPoint ViewOffset() const;

    TGridGeometry FGrid;
    int FScrollH = 0;
    int FScrollV = 0;
    double FZoom = 1.0;
};
