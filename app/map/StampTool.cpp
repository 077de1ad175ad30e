#include "map/StampTool.h"

#include "FragmentEdits.h"
#include "TCellSelection.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "map/CellPictures.h"
#include "map/MapMarks.h"
#include "map/SurfaceChoice.h"

namespace {

// The multiple of Step at or below Value (Step at least 1).
int FloorTo(int Value, int Step)
{
    const int q = Value / Step;
    return (q * Step > Value ? q - 1 : q) * Step;
}

} // namespace

TCellSelection StampShape(const TObjetScene& Scene, const TSceneFragment& Stamp, int Col, int Row)
{
    TCellSelection shape(Scene.Width, Scene.Height);
    for (int r = 0; r < Stamp.Height; ++r) {
        // Each run of the row's cells that belong.
        for (int c = 0; c < Stamp.Width;) {
            if (!Stamp.Holds(c, r)) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < Stamp.Width && Stamp.Holds(c, r))
                ++c;
            shape.Add({Col + first, Row + r, Col + c - 1, Row + r});
        }
    }
    return shape;
}

TStampTool::TStampTool(TScenarioDocument& Document, TSurfaceChoice& Choice, TStatusWord Status,
                       TCellPictures& Pictures)
    : TCellTool(Document, Choice, std::move(Status)), FPictures(Pictures)
{
}

QPoint TStampTool::PlaceFor(QPoint Cell) const
{
    const TSceneFragment* stamp = FChoice.Stamp();
    if (!Stroking() || !FStamping || !stamp)
        return Cell;
    return FOrigin + QPoint(FloorTo(Cell.x() - FOrigin.x(), stamp->Width), FloorTo(Cell.y() - FOrigin.y(), stamp->Height));
}

void TStampTool::StampAt(QPoint Cell)
{
    TObjetScene* scene = FDocument.CurrentScene();
    const TSceneFragment* stamp = FChoice.Stamp();
    if (!scene || !stamp)
        return;
    const QPoint place = PlaceFor(Cell);
    // A place is painted once a drag: the stamps of one drag do not overlap.
    if (!FStamped.emplace(place.x(), place.y()).second)
        return;
    FDocument.PaintStamp(*scene, *stamp, place.x(), place.y());
}

void TStampTool::MousePressed(const TMapMouseEvent& Event)
{
    if (!FDocument.CurrentScene())
        return;
    FHover = Event.Cell;
    FStamping = false;
    if (Event.Button == Qt::RightButton) {
        StartErasing(Event.Cell);
        return;
    }
    if (Event.Button != Qt::LeftButton || !FChoice.Stamp())
        return;
    FStamping = true;
    FOrigin = Event.Cell;
    FStamped.clear();
    if (const TObjetScene* scene = FDocument.CurrentScene())
        WarnOutsideSelection(StampShape(*scene, *FChoice.Stamp(), Event.Cell.x(), Event.Cell.y()));
    StartStroke(Event.Cell, [this](QPoint At) { StampAt(At); });
}

void TStampTool::MouseMoved(const TMapMouseEvent& Event)
{
    StrokeTo(Event.Cell);
    MouseHovered(Event);
}

void TStampTool::MouseHovered(const TMapMouseEvent& Event)
{
    if (FHovering && FHover == Event.Cell)
        return;
    FHovering = true;
    FHover = Event.Cell;
    Repaint();
}

void TStampTool::MouseLeft()
{
    FHovering = false;
    Repaint();
}

void TStampTool::Deactivate()
{
    FHovering = false;
    TCellTool::Deactivate();
}

bool TStampTool::KeyPressed(int Key, Qt::KeyboardModifiers Modifiers)
{
    if ((Key == Qt::Key_X || Key == Qt::Key_Y) && (Modifiers & ~Qt::KeypadModifier) == Qt::NoModifier) {
        FChoice.FlipStamp(Key == Qt::Key_X);
        Repaint();
        return true;
    }
    return TCellTool::KeyPressed(Key, Modifiers);
}

bool TStampTool::Cancel()
{
    if (!FChoice.Stamp())
        return false;
    FChoice.DropStamp();
    return true;
}

void TStampTool::DrawOverlay(QPainter& Canvas, const TMapViewport& Viewport, const TObjetScene& Scene) const
{
    TCellTool::DrawOverlay(Canvas, Viewport, Scene);
    const TSceneFragment* stamp = FChoice.Stamp();
    if (!stamp || !FHovering)
        return;
    const QPoint place = PlaceFor(FHover);
    DrawCellPreview(Canvas, Viewport, Scene, PlanStamp(Scene, *stamp, place.x(), place.y(), FDocument.PaintLimit(Scene)),
                    FPictures);
    DrawCellSelection(Canvas, Viewport, StampShape(Scene, *stamp, place.x(), place.y()), false);
}
