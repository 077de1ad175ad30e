#include "ActionsPanel.h"

#include <QLineEdit>

#include "Cp1252.h"
#include "Dialogs.h"
#include "ListControls.h"
#include "ToolPageLists.h"
#include "UnitFenetreEditionAction.h"
#include "UnitScene.h"

TActionsPanel::TActionsPanel(TObjetScene* const& Scene, TListView* ListeAction, TFenetreEditionAction& Dialog,
                             std::function<void()> ZonePaint)
    : FScene(Scene), FListeAction(ListeAction), FDialog(Dialog), FZonePaint(std::move(ZonePaint))
{
}

void TActionsPanel::ListeActionDblClick()
{
    QTreeWidgetItem* row = SelectedNode(FListeAction);
    TAction* action = row && FScene ? FScene->GetAction(FListeAction->indexOfTopLevelItem(row)) : nullptr;
    if (!action)
        return;

    FDialog.Code->setText(FromCp1252(action->Code));
    FDialog.Libelle->setText(FromCp1252(action->Caption));
    FDialog.CodeObjet->setText(FromCp1252(action->ObjectCode));
    FDialog.SetDirections(action->Directions);
    if (UserDialogs().ExecDialog(FDialog) != TModalResult::Ok)
        return;

    FScene->UpdateAction(action, ToCp1252(FDialog.Code->text()), ToCp1252(FDialog.Libelle->text()),
                         ToCp1252(FDialog.CodeObjet->text()), FDialog.Directions());
    FillActionItem(row, action);
    FZonePaint();
}

void TActionsPanel::ListeActionKeyDown(int Key, Qt::KeyboardModifiers)
{
    if (Key != Qt::Key_Delete || !FScene)
        return;
    QTreeWidgetItem* row = SelectedNode(FListeAction);
    TAction* action = row ? FScene->GetAction(FListeAction->indexOfTopLevelItem(row)) : nullptr;
    if (!action)
        return;
    FScene->DeleteAction(action);
    FScene->Scenario->Modified = true;
    // Nothing stays selected, so that a drag on the map cannot go on with
    // the row that takes the deleted one's place.
    delete row;
    FListeAction->clearSelection();
    FZonePaint();
}
