#include "map/RectangleTool.h"

#include <algorithm>

#include "TCellSelection.h"
#include "TerrainPainting.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "map/CellPictures.h"
#include "map/MapMarks.h"
#include "map/SurfaceChoice.h"

TRectangleTool::TRectangleTool(TScenarioDocument& Document, TSurfaceChoice& Choice, TStatusWord Status,
                               TCellPictures& Pictures)
    : TCellTool(Document, Choice, std::move(Status)), FPictures(Pictures)
{
}

TCellRect TRectangleTool::Dragged() const
{
    return {std::min(FStart.x(), FEnd.x()), std::min(FStart.y(), FEnd.y()), std::max(FStart.x(), FEnd.x()),
            std::max(FStart.y(), FEnd.y())};
}

void TRectangleTool::MousePressed(const TMapMouseEvent& Event)
{
    if (!FDocument.CurrentScene())
        return;
    if (Event.Button == Qt::RightButton) {
        StartErasing(Event.Cell);
        return;
    }
    if (Event.Button != Qt::LeftButton || !FChoice.Brush(0).Valid())
        return;
    StopStroke();
    StartDrag();
    FDrawing = true;
    FStart = FEnd = Event.Cell;
    FSeed = NewSeed();
    MouseMoved(Event);
}

void TRectangleTool::MouseMoved(const TMapMouseEvent& Event)
{
    if (!FDrawing) {
        StrokeTo(Event.Cell);
        return;
    }
    FEnd = Event.Cell;
    const TCellRect r = Dragged();
    Tell(QStringLiteral("Rectangle : %1 x %2").arg(r.Right - r.Left + 1).arg(r.Bottom - r.Top + 1));
    Repaint();
}

void TRectangleTool::MouseReleased(const TMapMouseEvent& Event)
{
    if (!FDrawing)
        return;
    FEnd = Event.Cell;
    StopDrawing();
    TSurfaceBrush brush = FChoice.Brush(FSeed);
    TObjetScene* scene = FDocument.CurrentScene();
    if (!scene)
        return;
    TCellSelection dragged(scene->Width, scene->Height);
    dragged.Add(Dragged());
    WarnOutsideSelection(dragged);
    FDocument.PaintRectangle(*scene, Dragged(), brush);
}

void TRectangleTool::StopDrawing()
{
    FDrawing = false;
    Repaint();
}

void TRectangleTool::DragCancelled()
{
    StopDrawing();
    Tell(QString());
}

void TRectangleTool::Deactivate()
{
    StopDrawing();
    TCellTool::Deactivate();
}

void TRectangleTool::DrawOverlay(QPainter& Canvas, const TMapViewport& Viewport, const TObjetScene& Scene) const
{
    TCellTool::DrawOverlay(Canvas, Viewport, Scene);
    if (!FDrawing)
        return;
    TSurfaceBrush brush = FChoice.Brush(FSeed);
    DrawCellPreview(Canvas, Viewport, Scene, PlanRectangle(Scene, Dragged(), brush, FDocument.PaintLimit(Scene)),
                    FPictures);
    TCellSelection outline(Scene.Width, Scene.Height);
    outline.Add(Dragged());
    DrawCellSelection(Canvas, Viewport, outline, false);
}
