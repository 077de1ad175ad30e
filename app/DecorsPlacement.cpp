#include "DecorsPlacement.h"

#include <QTreeWidget>

#include "Cp1252.h"
#include "DecorsGroupMove.h"
#include "ListControls.h"
#include "ToolPageLists.h"
#include "UnitDecors.h"
#include "UnitScene.h"

TDecorsPlacement::TDecorsPlacement(TObjetScene* const& Scene, TTreeView* ArbreObjetDecors, TTreeView* ArbreDecors,
                                   const TListeIcone& Icons, TMouseMoveEvent& MouseMoveHandler,
                                   std::function<void()> ZonePaint)
    : FScene(Scene), FArbreObjetDecors(ArbreObjetDecors), FArbreDecors(ArbreDecors), FIcons(Icons),
      FMouseMoveHandler(MouseMoveHandler), FZonePaint(std::move(ZonePaint))
{
}

bool TDecorsPlacement::ZoneDragOver(QObject* Source) const
{
    if (Source == FArbreDecors)
        return NodeObject<TDecors>(SelectedNode(FArbreDecors)) != nullptr;
    if (Source == FArbreObjetDecors)
        return NodeObject<TObjetDecors>(SelectedNode(FArbreObjetDecors)) != nullptr;
    return false;
}

void TDecorsPlacement::ZoneDragDrop(QObject* Source, int Col, int Row)
{
    if (!FScene)
        return;
    if (Source == FArbreDecors) {
        if (TDecors* decors = NodeObject<TDecors>(SelectedNode(FArbreDecors))) {
            TObjetDecors* obj = FScene->PlaceDecors(decors, Col, Row);
            // The new object joins the group the author has selected.
            const QTreeWidgetItem* selected = SelectedNode(FArbreObjetDecors);
            if (selected && !NodeData(selected))
                obj->Group = ToCp1252(selected->text(0));
            FArbreObjetDecors->setCurrentItem(AddObjectNode(FArbreObjetDecors, obj, FIcons));
            FArbreObjetDecors->setFocus();
        }
    } else if (Source == FArbreObjetDecors) {
        FScene->MoveDecorsObject(NodeObject<TObjetDecors>(SelectedNode(FArbreObjetDecors)), Col, Row);
    }
    FZonePaint();
}

void TDecorsPlacement::DecorsMouseDown(Qt::MouseButton Button, TShiftState, int X, int Y)
{
    if (!FScene)
        return;
    const int col = X / FScene->Scenario->StepX;
    const int row = Y / FScene->Scenario->StepY;
    auto startDrag = [this] {
        FMouseMoveHandler = [this](QObject* Sender, TShiftState Shift, int MX, int MY) {
            DecorsDragMove(Sender, Shift, MX, MY);
        };
    };
    if (Button == Qt::LeftButton) {
        TObjetDecors* obj = FScene->FindDecorsObjectAt(col, row);
        if (!obj)
            return;
        // An object without a node leaves nothing selected, so that the drag
        // cannot move whatever was selected before.
        if (QTreeWidgetItem* node = FindNodeByData(FArbreObjetDecors, obj))
            FArbreObjetDecors->setCurrentItem(node);
        else
            FArbreObjetDecors->clearSelection();
        FArbreObjetDecors->setFocus();
        startDrag();
    } else if (Button == Qt::RightButton) {
        const QTreeWidgetItem* selected = SelectedNode(FArbreObjetDecors);
        if (!selected || NodeData(selected))
            return;
        GroupDragAnchor = {col, row};
        startDrag();
    }
}

void TDecorsPlacement::DecorsDragMove(QObject*, TShiftState, int X, int Y)
{
    const QTreeWidgetItem* selected = SelectedNode(FArbreObjetDecors);
    if (!FScene || !selected)
        return;
    const int col = X / FScene->Scenario->StepX;
    const int row = Y / FScene->Scenario->StepY;
    if (TObjetDecors* obj = NodeObject<TObjetDecors>(selected)) {
        if (col >= 0 && row >= 0 && FScene->MoveDecorsObject(obj, col, row))
            FZonePaint();
        return;
    }
    MoveGroup(*FScene, *selected, col, row);
}

void TDecorsPlacement::MoveGroup(TObjetScene& Scene, const QTreeWidgetItem& Group, int Col, int Row)
{
    std::vector<TObjetDecors*> objects;
    for (int i = 0; i < Group.childCount(); ++i)
        if (TObjetDecors* obj = NodeObject<TObjetDecors>(Group.child(i)))
            objects.push_back(obj);
    // The group moves as one piece or not at all; the anchor follows it.
    if (!MoveDecorsGroup(Scene, objects, Col - GroupDragAnchor.Col, Row - GroupDragAnchor.Row))
        return;
    GroupDragAnchor = {Col, Row};
    FZonePaint();
}
