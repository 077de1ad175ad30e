/*
 * Turns presses, drags and nudges on the map into edits of action zones, made through the
 * document, and paints the zones over the scene. The press decides what the following drag does:
 * it sets the selection, the resize flag and the grip offset, and the move handlers work from that
 * state. Moving and resizing one zone go through the document's single selected action, while
 * bands and drags of several zones are left to the shared item selection.
 */
#include "map/ActionPlacement.h"

#include <QPainter>
#include <algorithm>

#include "Cp1252.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "map/MapMarks.h"
#include "map/TMapViewport.h"

// Document and Viewport are kept by reference, so both must outlive the tool.
TActionPlacement::TActionPlacement(TScenarioDocument& Document, const TMapViewport& Viewport,
                                   std::function<void()> DeleteSelected)
    : TItemTool(Document, TItemKind::Action), FDocument(Document), FViewport(Viewport),
      FDeleteSelected(std::move(DeleteSelected))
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

    // Other modifiers are masked out, so a press with Alt alone still starts a plain band.
    const Qt::KeyboardModifiers keys = Event.Modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
    if (Event.Button == Qt::LeftButton && action) {
        if (ClickWithKeys(Event, action))
            return;
        const QPoint corner = FViewport.StepToMap(QPoint(action->X + action->Width, action->Y + action->Height));
        // The corner lies one step past the zone, so with it at x = 200 the grab starts at x =
        // 186. Both axes must match.
        FResizing = Event.MapPixel.x() > corner.x() - (ResizeCorner + 1) &&
                    Event.MapPixel.y() > corner.y() - (ResizeCorner + 1);
        FDragOffsetX = col - action->X;
        FDragOffsetY = row - action->Y;
        // The resize corner wins over a group drag: pressing it narrows the selection to this
        // zone.
        if (!FResizing && GrabsMany(action))
            StartMovingMany(Event.Step, action);
        else {
            // Selected before the drag starts, because the drag handlers do nothing unless exactly
            // one action is selected.
            FDocument.SelectAction(action);
            StartDrag();
        }
    } else if (Event.Button == Qt::RightButton && !action) {
        // A new 1 x 1 zone, stretched by the drag that follows.
        FDocument.SelectAction(FDocument.AddAction(*scene, col, row));
        FResizing = true;
        StartDrag();
    } else if (Event.Button == Qt::LeftButton && keys) {
        FSelection.StartBand(Event.Step, keys);
    } else {
        // The band starts from the selection as it was, which Escape puts back.
        if (Event.Button == Qt::LeftButton)
            FSelection.StartBand(Event.Step, {});
        // A right press on an existing zone also ends here and only clears the selection.
        FDocument.SelectAction(nullptr);
    }
}

void TActionPlacement::MouseMoved(const TMapMouseEvent& Event)
{
    // Asked first, since starting a band leaves FResizing as an earlier press set it.
    if (FollowSelection(Event))
        return;
    if (FResizing)
        ActionDragResize(Event);
    else
        ActionDragMove(Event);
}

void TActionPlacement::ActionDragMove(const TMapMouseEvent& Event)
{
    if (TAction* action = FDocument.Selection().Action())
        FDocument.MoveAction(*action, Event.Step.x() - FDragOffsetX, Event.Step.y() - FDragOffsetY);
}

void TActionPlacement::ActionDragResize(const TMapMouseEvent& Event)
{
    // Both end steps count: with X = 10, a pointer on column 12 gives width 3.
    if (TAction* action = FDocument.Selection().Action())
        FDocument.ResizeAction(*action, Event.Step.x() - action->X + 1, Event.Step.y() - action->Y + 1);
}

bool TActionPlacement::Nudge(QPoint Delta, QPoint Last)
{
    if (FSelection.Selected().Count() > 1)
        return FSelection.Nudge(Delta, Last);
    TAction* action = FDocument.Selection().Action();
    if (!action)
        return false;
    // The whole rectangle is passed, not just its top-left step, so the zone's size counts at the
    // map's edges.
    const QPoint d = NudgeWithin(QRect(action->X, action->Y, action->Width, action->Height), Delta, Last);
    FDocument.MoveAction(*action, action->X + d.x(), action->Y + d.y());
    return true;
}

bool TActionPlacement::DeleteSelected()
{
    FDeleteSelected();
    return true;
}

void TActionPlacement::DrawOverlay(QPainter& Canvas, const TMapViewport& Viewport, const TObjetScene& Scene) const
{
    const std::unordered_set<const void*> selection = FSelection.SelectedSet();
    for (const auto& action : Scene.Actions) {
        const QPoint s = Viewport.StepToWidget(QPoint(action->X, action->Y));
        const QPoint end = Viewport.StepToWidget(QPoint(action->X + action->Width, action->Y + action->Height));
        const bool selected = selection.count(action.get()) != 0;
        OutlinedFrame(Canvas, s.x(), s.y(), end.x() - 2, end.y() - 2, 2, MarkerRed, selected);
        // The resize handle in the zone's bottom-right corner.
        const int handle = std::min({10, (end.x() - s.x()) / 2, (end.y() - s.y()) / 2});
        // The handle takes at most half of each side: a zone 12 by 30 pixels on screen gets 6, not
        // 10.
        FrameRect(Canvas, end.x() - handle, end.y() - handle, end.x(), end.y(), 1, HandleGreen);
        // The code, shadowed in black.
        const QString code = FromCp1252(action->Code);
        // The oversized text boxes below let a code longer than its zone run past the frame.
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
        Canvas.setPen(OutlineBlack);
        Canvas.drawText(QRect(s.x() + 3, s.y() + 3, 10000, 10000), flags, code);
        Canvas.setPen(selected ? HighlightYellow : MarkerRed);
        Canvas.drawText(QRect(s.x() + 2, s.y() + 2, 10000, 10000), flags, code);
    }
    FSelection.DrawBand(Canvas, Viewport);
}
