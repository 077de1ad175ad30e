#include "ActionPlacement.h"

#include "ListControls.h"
#include "ToolPageLists.h"
#include "UnitScene.h"

TActionPlacement::TActionPlacement(TObjetScene* const& Scene, TListView* ListeAction,
                                   TMouseMoveEvent& MouseMoveHandler, int32_t& DragOffsetX, int32_t& DragOffsetY,
                                   std::function<void()> ZonePaint)
    : FScene(Scene), FListeAction(ListeAction), FMouseMoveHandler(MouseMoveHandler), FDragOffsetX(DragOffsetX),
      FDragOffsetY(DragOffsetY), FZonePaint(std::move(ZonePaint))
{
}

void TActionPlacement::ActionMouseDown(Qt::MouseButton Button, TShiftState, int X, int Y)
{
    if (!FScene)
        return;
    const int stepX = FScene->Scenario->StepX;
    const int stepY = FScene->Scenario->StepY;
    const int col = X / stepX;
    const int row = Y / stepY;
    TAction* action = FScene->FindActionAt(col, row);

    if (Button == Qt::LeftButton && action) {
        if (QTreeWidgetItem* item = FindNodeByData(FListeAction, action))
            FListeAction->setCurrentItem(item);
        else
            FListeAction->clearSelection();
        const bool onCorner = X > (action->X + action->Width) * stepX - (ResizeCorner + 1) &&
                              Y > (action->Y + action->Height) * stepY - (ResizeCorner + 1);
        if (onCorner)
            FMouseMoveHandler = [this](QObject* Sender, TShiftState Shift, int MX, int MY) {
                ActionDragResize(Sender, Shift, MX, MY);
            };
        else
            FMouseMoveHandler = [this](QObject* Sender, TShiftState Shift, int MX, int MY) {
                ActionDragMove(Sender, Shift, MX, MY);
            };
        FDragOffsetX = col - action->X;
        FDragOffsetY = row - action->Y;
    } else if (Button == Qt::RightButton && !action) {
        // A new 1 x 1 zone, stretched by the drag that follows.
        action = FScene->AddAction();
        action->X = uint16_t(col);
        action->Y = uint16_t(row);
        action->Width = 1;
        action->Height = 1;
        auto* item = new QTreeWidgetItem(FListeAction);
        FillActionItem(item, action);
        FListeAction->setCurrentItem(item);
        FMouseMoveHandler = [this](QObject* Sender, TShiftState Shift, int MX, int MY) {
            ActionDragResize(Sender, Shift, MX, MY);
        };
        FZonePaint();
    } else {
        FListeAction->clearSelection();
    }
}

void TActionPlacement::ActionDragMove(QObject*, TShiftState, int X, int Y)
{
    TAction* action = NodeObject<TAction>(SelectedNode(FListeAction));
    if (!FScene || !action)
        return;
    const int left = X / FScene->Scenario->StepX - FDragOffsetX;
    const int top = Y / FScene->Scenario->StepY - FDragOffsetY;
    if ((left == action->X && top == action->Y) || left < 0 || top < 0)
        return;
    action->X = uint16_t(left);
    action->Y = uint16_t(top);
    FZonePaint();
    FScene->Scenario->Modified = true;
}

void TActionPlacement::ActionDragResize(QObject*, TShiftState, int X, int Y)
{
    TAction* action = NodeObject<TAction>(SelectedNode(FListeAction));
    if (!FScene || !action)
        return;
    const int width = X / FScene->Scenario->StepX - action->X + 1;
    const int height = Y / FScene->Scenario->StepY - action->Y + 1;
    if (width <= 0 || height <= 0 || (width == action->Width && height == action->Height))
        return;
    action->Width = uint16_t(width);
    action->Height = uint16_t(height);
    FZonePaint();
    FScene->Scenario->Modified = true;
}
