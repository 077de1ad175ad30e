#include "map/DecorsPlacement.h"

#include <QPainter>
#include <QTreeWidget>
#include <algorithm>

#include "TScaledRenderer.h"
#include "UnitDecors.h"
#include "document/TScenarioDocument.h"
#include "map/MapMarks.h"
#include "map/TMapViewport.h"
#include "widgets/ListControls.h"

TDecorsPlacement::TDecorsPlacement(TScenarioDocument& Document, const QTreeWidget* ArbreDecors,
                                   const QTreeWidget* ArbreObjetDecors, std::function<void()> FocusTree,
                                   std::function<void()> DeleteSelected)
    : TItemTool(Document, TItemKind::DecorsObject), FDocument(Document), FArbreDecors(ArbreDecors),
      FArbreObjetDecors(ArbreObjetDecors), FFocusTree(std::move(FocusTree)), FDeleteSelected(std::move(DeleteSelected))
{
}

bool TDecorsPlacement::AcceptsDrop(QObject* Source) const
{
    // The drag carries the nodes selected in its tree.
    if (Source == FArbreDecors)
        return NodeObject<TDecors>(SelectedNode(FArbreDecors)) != nullptr;
    if (Source == FArbreObjetDecors)
        return !FDocument.SelectedItems().DecorsObjects.empty();
    return false;
}

void TDecorsPlacement::Dropped(QObject* Source, QPoint Step)
{
    TObjetScene* scene = FDocument.CurrentScene();
    if (!scene)
        return;
    const TDocumentSelection& selection = FDocument.Selection();
    if (Source == FArbreDecors) {
        if (TDecors* decors = NodeObject<TDecors>(SelectedNode(FArbreDecors))) {
            // The new object joins the group the author has selected.
            const std::string group = selection.DecorsGroupSelected ? selection.DecorsGroup : std::string();
            FDocument.SelectDecorsObject(FDocument.PlaceDecors(*scene, decors, Step.x(), Step.y(), group));
            FFocusTree();
        }
    } else if (Source == FArbreObjetDecors) {
        const std::vector<TObjetDecors*> objects = FDocument.SelectedItems().DecorsObjects;
        if (objects.size() == 1) {
            FDocument.MoveDecorsObject(*objects.front(), Step.x(), Step.y());
        } else if (!objects.empty()) {
            // The node the drag started from is the tree's current one; the
            // others keep their offsets to its object.
            const TObjetDecors* current = NodeObject<TObjetDecors>(FArbreObjetDecors->currentItem());
            const TObjetDecors* dragged =
                std::find(objects.begin(), objects.end(), current) != objects.end() ? current : objects.front();
            FDocument.MoveItems(*scene, {objects, {}, {}}, Step.x() - dragged->X, Step.y() - dragged->Y);
        }
    }
}

void TDecorsPlacement::MousePressed(const TMapMouseEvent& Event)
{
    TObjetScene* scene = FDocument.CurrentScene();
    if (!scene)
        return;
    if (Event.Button == Qt::LeftButton) {
        TObjetDecors* obj = scene->FindDecorsObjectAt(Event.Step.x(), Event.Step.y());
        const Qt::KeyboardModifiers keys = Event.Modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
        if (!obj) {
            FSelection.StartBand(Event.Step, keys);
            return;
        }
        if (!ClickWithKeys(Event, obj)) {
            if (GrabsMany(obj))
                StartMovingMany(Event.Step, obj);
            else {
                FDocument.SelectDecorsObject(obj);
                StartDrag();
            }
        }
        FFocusTree();
    } else if (Event.Button == Qt::RightButton) {
        if (!FDocument.Selection().DecorsGroupSelected)
            return;
        GroupDragAnchor = {Event.Step.x(), Event.Step.y()};
        StartDrag();
    }
}

void TDecorsPlacement::DecorsDragMove(const TMapMouseEvent& Event)
{
    TObjetScene* scene = FDocument.CurrentScene();
    const TDocumentSelection& selection = FDocument.Selection();
    if (!scene)
        return;
    if (FollowSelection(Event))
        return;
    const int col = Event.Step.x();
    const int row = Event.Step.y();
    if (TObjetDecors* obj = selection.DecorsObject()) {
        if (col >= 0 && row >= 0)
            FDocument.MoveDecorsObject(*obj, col, row);
        return;
    }
    // The group moves as one piece or not at all; the anchor follows it.
    if (selection.DecorsGroupSelected &&
        FDocument.MoveDecorsGroup(*scene, selection.DecorsGroup, col - GroupDragAnchor.Col, row - GroupDragAnchor.Row))
        GroupDragAnchor = {col, row};
}

bool TDecorsPlacement::Nudge(QPoint Delta, QPoint Last)
{
    TObjetScene* scene = FDocument.CurrentScene();
    const TDocumentSelection& selection = FDocument.Selection();
    if (!scene)
        return false;
    if (FSelection.Selected().Count() > 1)
        return FSelection.Nudge(Delta, Last);
    if (TObjetDecors* obj = selection.DecorsObject()) {
        const QPoint d = NudgeWithin(QRect(obj->X, obj->Y, 1, 1), Delta, Last);
        FDocument.MoveDecorsObject(*obj, obj->X + d.x(), obj->Y + d.y());
        return true;
    }
    if (!selection.DecorsGroupSelected)
        return false;
    QRect span;
    for (const auto& obj : scene->DecorsObjects)
        if (obj->Group == selection.DecorsGroup)
            span |= QRect(obj->X, obj->Y, 1, 1);
    if (span.isEmpty())
        return true;
    const QPoint d = NudgeWithin(span, Delta, Last);
    FDocument.MoveDecorsGroup(*scene, selection.DecorsGroup, d.x(), d.y());
    return true;
}

bool TDecorsPlacement::DeleteSelected()
{
    FDeleteSelected();
    return true;
}

void TDecorsPlacement::DrawOverlay(QPainter& Canvas, const TMapViewport& Viewport, const TObjetScene& Scene) const
{
    const TDocumentSelection& selection = FDocument.Selection();
    const std::unordered_set<const void*> selected = FSelection.SelectedSet();
    // The objects of the selected group stand out as the group does.
    auto isSelected = [&](const TObjetDecors& Obj) {
        return selected.count(&Obj) != 0 || (selection.DecorsGroupSelected && Obj.Group == selection.DecorsGroup);
    };
    // Zoomed out the box keeps a size that can still be seen.
    const bool actualSize = Viewport.Zoom() == 1.0;
    const int w = std::max(Viewport.ToWidget(22), 4);
    const int h = std::max(Viewport.ToWidget(10), 3);
    // Only the marks that reach the painted area are drawn, however many
    // objects the scene holds; a selected object's box may reach it alone.
    const QRect painted = (Canvas.hasClipping() ? Canvas.clipBoundingRect().toAlignedRect() : Canvas.window())
                              .adjusted(-w - 4, -h - 4, 4, 4);
    for (const auto& obj : Scene.DecorsObjects) {
        const QPoint s = Viewport.StepToWidget(QPoint(obj->X, obj->Y));
        const bool marked = isSelected(*obj);
        if (!marked && !painted.contains(s))
            continue;
        if (marked) {
            // The box the object's picture covers, dashed.
            const TPixelBox e = DecorsObjectExtent(*obj);
            if (!e.Empty()) {
                const QPoint a = Viewport.MapToWidget(QPoint(e.Left, e.Top));
                const QPoint b = Viewport.MapToWidget(QPoint(e.Right, e.Bottom));
                QPen pen(HighlightYellow, 0, Qt::DashLine);
                Canvas.setPen(QPen(OutlineBlack, 3));
                Canvas.setBrush(Qt::NoBrush);
                Canvas.drawRect(QRect(a, b - QPoint(1, 1)));
                Canvas.setPen(pen);
                Canvas.drawRect(QRect(a, b - QPoint(1, 1)));
            }
        }
        if (actualSize && !marked)
            FrameRect(Canvas, s.x(), s.y(), s.x() + w, s.y() + h, 2, MarkerRed);
        else
            OutlinedFrame(Canvas, s.x(), s.y(), s.x() + w, s.y() + h, 2, MarkerRed, marked);
    }
    FSelection.DrawBand(Canvas, Viewport);
}
