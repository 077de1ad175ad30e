#pragma once
// The action page's list (ListeAction), one row per action of the current
// scene in the scene's order, kept in step with the document's changes and
// selection: a double click edits the action of the row in the action
// dialog, the Delete key deletes it.

#include <QObject>

class TAction;
class TFenetreEditionAction;
class TListView;
class TObjetScene;
class TScenarioDocument;

class TActionsPanel : public QObject {
public:
    TActionsPanel(TScenarioDocument& Document, TListView* ListeAction, TFenetreEditionAction& Dialog);

    // Rebuilds the list from the current scene.
    void FillActionList();
    // Shows the dialog preset from the selected row's action; on Valider
    // stores the texts and the directions of the buttons that are down.
    void ListeActionDblClick();
    // Delete: deletes the selected row's action.
    void ListeActionKeyDown(int Key, Qt::KeyboardModifiers Shift);

private:
    void ActionInserted(TObjetScene* Scene, int Index, TAction* Action);
    void ActionRemoved(TObjetScene* Scene, int Index);
    void ActionChanged(TObjetScene* Scene, TAction* Action);
    void ShowSelection();

    TScenarioDocument& FDocument;
    TListView* FListeAction;
    TFenetreEditionAction& FDialog;
    bool FShowingSelection = false;
};
