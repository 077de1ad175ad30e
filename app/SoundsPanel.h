#pragma once
// The sound page's tree: a double click on a sound node edits its sound
// effect in the sound dialog, the Delete key deletes it. Group nodes are
// neither edited nor deleted.

#include <Qt>
#include <functional>

class TFenetreEditionBruitage;
class TObjetScene;
class TTreeView;

class TSoundsPanel {
public:
    // Scene is the window's current scene (read at each call); ZonePaint
    // repaints the map.
    TSoundsPanel(TObjetScene* const& Scene, TTreeView* ArbreBruitage, TFenetreEditionBruitage& Dialog,
                 std::function<void()> ZonePaint);

    // Shows the dialog preset from the selected node's sound; on Valider
    // takes every value back and renames the node.
    void ArbreBruitageDblClick();
    // Delete on a sound node: removes the sound from the scene and its node.
    void ArbreBruitageKeyDown(int Key, Qt::KeyboardModifiers Shift);

private:
    TObjetScene* const& FScene;
    TTreeView* FArbreBruitage;
    TFenetreEditionBruitage& FDialog;
    std::function<void()> FZonePaint;
};
