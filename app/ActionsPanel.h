#pragma once
// The action page's list: a double click edits the action of the row in the
// action dialog, the Delete key deletes it.

#include <Qt>
#include <functional>

class TFenetreEditionAction;
class TListView;
class TObjetScene;

class TActionsPanel {
public:
    // Scene is the window's current scene (read at each call); ZonePaint
    // repaints the map.
    TActionsPanel(TObjetScene* const& Scene, TListView* ListeAction, TFenetreEditionAction& Dialog,
                  std::function<void()> ZonePaint);

    // Shows the dialog preset from the selected row's action; on Valider
    // stores the texts and the directions of the buttons that are down.
    void ListeActionDblClick();
    // Delete: removes the selected row's action from the scene and its row.
    void ListeActionKeyDown(int Key, Qt::KeyboardModifiers Shift);

private:
    TObjetScene* const& FScene;
    TListView* FListeAction;
    TFenetreEditionAction& FDialog;
    std::function<void()> FZonePaint;
};
