#pragma once
// The rectangle tool of the surface page ("Rectangle"): a left drag fills
// the rectangle of cells between the cell pressed and the cell under the
// pointer with the chosen surface (or random surfaces) and orientation, one
// command at the release, inside the cell selection when there is one.
// While it drags, the map shows the cells it will paint, random ones
// included, and the status bar its size; Escape drops it. The right button
// empties cells as the pencil's does.

#include <QPoint>

#include "SceneEdits.h"
#include "map/CellTool.h"

class TCellPictures;

class TRectangleTool : public TCellTool {
public:
    TRectangleTool(TScenarioDocument& Document, TSurfaceChoice& Choice, TStatusWord Status, TCellPictures& Pictures);

    void MousePressed(const TMapMouseEvent& Event) override;
    void MouseMoved(const TMapMouseEvent& Event) override;
    void MouseReleased(const TMapMouseEvent& Event) override;
    void DragCancelled() override;
    void Deactivate() override;
    // The cell selection, and the rectangle being dragged with what it will paint.
    void DrawOverlay(QPainter& Canvas, const TMapViewport& Viewport, const TObjetScene& Scene) const override;

private:
    // The rectangle from the cell pressed to Cell.
    TCellRect Dragged() const;
    void StopDrawing();

    TCellPictures& FPictures;
    bool FDrawing = false;
    QPoint FStart;
    QPoint FEnd;
    // The seed of the random mode, drawn at the press: the preview and the
    // paint draw the same surfaces.
    uint64_t FSeed = 0;
};
