#include "map/DecorsPlacement.h"

#include <QTreeWidget>

#include "widgets/ListControls.h"
#include "document/TScenarioDocument.h"
#include "UnitDecors.h"

TDecorsPlacement::TDecorsPlacement(TScenarioDocument& Document, const QTreeWidget* ArbreDecors,
                                   const QTreeWidget* ArbreObjetDecors, std::function<void()> FocusTree)
    : FDocument(Document), FArbreDecors(ArbreDecors), FArbreObjetDecors(ArbreObjetDecors),
      FFocusTree(std::move(FocusTree))
{
}

bool TDecorsPlacement::AcceptsDrop(QObject* Source) const
{
    // The drag carries the node selected in its tree.
    if (Source == FArbreDecors)
        return NodeObject<TDecors>(SelectedNode(FArbreDecors)) != nullptr;
    if (Source == FArbreObjetDecors)
        return FDocument.Selection().DecorsObject != nullptr;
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
    } else if (Source == FArbreObjetDecors && selection.DecorsObject) {
        FDocument.MoveDecorsObject(*selection.DecorsObject, Step.x(), Step.y());
    }
}

void TDecorsPlacement::MousePressed(const TMapMouseEvent& Event)
{
    TObjetScene* scene = FDocument.CurrentScene();
    if (!scene)
        return;
    if (Event.Button == Qt::LeftButton) {
        TObjetDecors* obj = scene->FindDecorsObjectAt(Event.Step.x(), Event.Step.y());
        if (!obj)
            return;
        FDocument.SelectDecorsObject(obj);
        FFocusTree();
        StartDrag();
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
    const int col = Event.Step.x();
    const int row = Event.Step.y();
    if (TObjetDecors* obj = selection.DecorsObject) {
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
    if (TObjetDecors* obj = selection.DecorsObject) {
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
