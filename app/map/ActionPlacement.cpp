#include "map/ActionPlacement.h"

#include "map/TMapViewport.h"
#include "document/TScenarioDocument.h"

TActionPlacement::TActionPlacement(TScenarioDocument& Document, const TMapViewport& Viewport)
    : FDocument(Document), FViewport(Viewport)
{
}

void TActionPlacement::MousePressed(const TMapMouseEvent& Event)
{
    TObjetScene* scene = FDocument.CurrentScene();
    if (!scene)
        return;
    const int col = Event.Step.x();
    const int row = Event.Step.y();
    TAction* action = scene->FindActionAt(col, row);

    if (Event.Button == Qt::LeftButton && action) {
        FDocument.SelectAction(action);
        const QPoint corner = FViewport.StepToMap(QPoint(action->X + action->Width, action->Y + action->Height));
        FResizing = Event.MapPixel.x() > corner.x() - (ResizeCorner + 1) &&
                    Event.MapPixel.y() > corner.y() - (ResizeCorner + 1);
        FDragOffsetX = col - action->X;
        FDragOffsetY = row - action->Y;
        StartDrag();
    } else if (Event.Button == Qt::RightButton && !action) {
        // A new 1 x 1 zone, stretched by the drag that follows.
        FDocument.SelectAction(FDocument.AddAction(*scene, col, row));
        FResizing = true;
        StartDrag();
    } else {
        FDocument.SelectAction(nullptr);
    }
}

void TActionPlacement::MouseMoved(const TMapMouseEvent& Event)
{
    if (FResizing)
        ActionDragResize(Event);
    else
        ActionDragMove(Event);
}

void TActionPlacement::ActionDragMove(const TMapMouseEvent& Event)
{
    if (TAction* action = FDocument.Selection().Action)
        FDocument.MoveAction(*action, Event.Step.x() - FDragOffsetX, Event.Step.y() - FDragOffsetY);
}

void TActionPlacement::ActionDragResize(const TMapMouseEvent& Event)
{
    if (TAction* action = FDocument.Selection().Action)
        FDocument.ResizeAction(*action, Event.Step.x() - action->X + 1, Event.Step.y() - action->Y + 1);
}

bool TActionPlacement::Nudge(QPoint Delta, QPoint Last)
{
    TAction* action = FDocument.Selection().Action;
    if (!action)
        return false;
    const QPoint d = NudgeWithin(QRect(action->X, action->Y, action->Width, action->Height), Delta, Last);
    FDocument.MoveAction(*action, action->X + d.x(), action->Y + d.y());
    return true;
}
