#include "panels/ActionsPanel.h"

#include <QLineEdit>

#include "Cp1252.h"
#include "dialogs/Dialogs.h"
#include "widgets/ListControls.h"
#include "document/TScenarioDocument.h"
#include "panels/ToolPageLists.h"
#include "dialogs/UnitFenetreEditionAction.h"

TActionsPanel::TActionsPanel(TScenarioDocument& Document, TListView* ListeAction, TFenetreEditionAction& Dialog)
    : QObject(ListeAction), FDocument(Document), FListeAction(ListeAction), FDialog(Dialog)
{
    FListeAction->OnDblClick = [this] { ListeActionDblClick(); };
    FListeAction->OnKeyDown = [this](int Key, Qt::KeyboardModifiers Shift) { ListeActionKeyDown(Key, Shift); };
    connect(FListeAction, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!FShowingSelection)
            FDocument.SelectAction(NodeObject<TAction>(SelectedNode(FListeAction)));
    });
    TScenarioDocument* d = &FDocument;
    connect(d, &TScenarioDocument::CurrentSceneChanged, this, &TActionsPanel::FillActionList);
    connect(d, &TScenarioDocument::ScenarioReset, this, &TActionsPanel::FillActionList);
    connect(d, &TScenarioDocument::ActionInserted, this, &TActionsPanel::ActionInserted);
    connect(d, &TScenarioDocument::ActionRemoved, this,
            [this](TObjetScene* Scene, int Index) { ActionRemoved(Scene, Index); });
    connect(d, &TScenarioDocument::ActionChanged, this, &TActionsPanel::ActionChanged);
    connect(d, &TScenarioDocument::SelectionChanged, this, &TActionsPanel::ShowSelection);
}

void TActionsPanel::FillActionList()
{
    FShowingSelection = true;
    if (const TObjetScene* scene = FDocument.CurrentScene())
        ::FillActionList(FListeAction, *scene);
    else
        FListeAction->clear();
    FShowingSelection = false;
    ShowSelection();
}

void TActionsPanel::ActionInserted(TObjetScene* Scene, int Index, TAction* Action)
{
    if (Scene != FDocument.CurrentScene())
        return;
    auto* row = new QTreeWidgetItem;
    FillActionItem(row, Action);
    FListeAction->insertTopLevelItem(Index, row);
    ShowSelection();
}

void TActionsPanel::ActionRemoved(TObjetScene* Scene, int Index)
{
    if (Scene != FDocument.CurrentScene())
        return;
    FShowingSelection = true;
    delete FListeAction->takeTopLevelItem(Index);
    FShowingSelection = false;
    ShowSelection();
}

void TActionsPanel::ActionChanged(TObjetScene* Scene, TAction* Action)
{
    if (Scene != FDocument.CurrentScene())
        return;
    if (QTreeWidgetItem* row = FindNodeByData(FListeAction, Action))
        FillActionItem(row, Action);
}

void TActionsPanel::ShowSelection()
{
    QTreeWidgetItem* row = FindNodeByData(FListeAction, FDocument.Selection().Action);
    if (row == SelectedNode(FListeAction))
        return;
    FShowingSelection = true;
    if (row)
        FListeAction->setCurrentItem(row);
    else
        FListeAction->clearSelection();
    FShowingSelection = false;
}

void TActionsPanel::ListeActionDblClick()
{
    QTreeWidgetItem* row = SelectedNode(FListeAction);
    TObjetScene* scene = FDocument.CurrentScene();
    TAction* action = row && scene ? scene->GetAction(FListeAction->indexOfTopLevelItem(row)) : nullptr;
    if (!action)
        return;

    FDialog.Code->setText(FromCp1252(action->Code));
    FDialog.Libelle->setText(FromCp1252(action->Caption));
    FDialog.CodeObjet->setText(FromCp1252(action->ObjectCode));
    FDialog.SetDirections(action->Directions);
    if (UserDialogs().ExecDialog(FDialog) != TModalResult::Ok)
        return;
    FDocument.EditAction(*action, ToCp1252(FDialog.Code->text()), ToCp1252(FDialog.Libelle->text()),
                         ToCp1252(FDialog.CodeObjet->text()), FDialog.Directions());
}

void TActionsPanel::ListeActionKeyDown(int Key, Qt::KeyboardModifiers)
{
    if (Key != Qt::Key_Delete)
        return;
    QTreeWidgetItem* row = SelectedNode(FListeAction);
    TObjetScene* scene = FDocument.CurrentScene();
    // Nothing stays selected afterwards, so that a drag on the map cannot go
    // on with the action that takes the deleted one's place.
    if (TAction* action = row && scene ? scene->GetAction(FListeAction->indexOfTopLevelItem(row)) : nullptr)
        FDocument.DeleteAction(*action);
}
