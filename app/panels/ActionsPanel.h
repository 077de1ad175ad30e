#pragma once
// The action page's list (ListeAction), one row per action of the current
// scene in the scene's order, kept in step with the document's changes and
// selection: a double click edits the action of the row in the action
// dialog, the Delete key deletes it. The page (PageAction) builds the list
// and owns the action tool of the map.

#include <memory>

#include "panels/MapPage.h"

class TAction;
class TActionPlacement;
class TFenetreEditionAction;
class TListView;
class TMapViewport;
class TObjetScene;
class TScenarioDocument;

class TListFilter;

class TActionsPanel : public TMapPage {
    Q_OBJECT

public:
    // Viewport is the map's, which the action tool measures zones in.
    TActionsPanel(TScenarioDocument& Document, TFenetreEditionAction& Dialog, const TMapViewport& Viewport,
                  QWidget* Parent);
    ~TActionsPanel() override;

    TMapTool* Tool() override;
    QString MapHint() const override;
    QWidget* ItemList() override;
    // Deletes the selected row's action.
    void DeleteSelected() override;
    // Every actions of the current scene, or none.
    void SelectAll() override;
    bool FocusFilter() override;
    void ClearSelection() override;

    // Rebuilds the list from the current scene.
    void FillActionList();
    // Shows the dialog preset from the selected row's action; on Valider
    // stores the texts and the directions of the buttons that are down.
    void ListeActionDblClick();
    // Delete: DeleteSelected.
    void ListeActionKeyDown(int Key, Qt::KeyboardModifiers Shift);

private:
    void ActionInserted(TObjetScene* Scene, int Index, TAction* Action);
    void ActionRemoved(TObjetScene* Scene, int Index);
    void ActionChanged(TObjetScene* Scene, TAction* Action);
    void ShowSelection();

    TScenarioDocument& FDocument;
    TFenetreEditionAction& FDialog;
    std::unique_ptr<TActionPlacement> FTool;
    TListView* ListeAction = nullptr;
    TListFilter* FFilter = nullptr;
    bool FShowingSelection = false;
};
