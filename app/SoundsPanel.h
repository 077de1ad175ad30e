#pragma once
// The sound page's tree (ArbreBruitage): the sound effects of the current
// scene under their group nodes, kept in step with the document's changes and
// selection. A double click on a sound node edits its sound effect in the
// sound dialog, the Delete key deletes it; group nodes are neither edited
// nor deleted.

#include <QObject>

class TBruitage;
class TFenetreEditionBruitage;
class TListeIcone;
class TObjetScene;
class TScenarioDocument;
class TTreeView;

class TSoundsPanel : public QObject {
public:
    TSoundsPanel(TScenarioDocument& Document, TTreeView* ArbreBruitage, const TListeIcone& Icons,
                 TFenetreEditionBruitage& Dialog);

    // Rebuilds the tree from the current scene.
    void FillSoundTree();
    // Shows the dialog preset from the selected node's sound; on Valider
    // takes every value back.
    void ArbreBruitageDblClick();
    // Delete on a sound node: deletes its sound.
    void ArbreBruitageKeyDown(int Key, Qt::KeyboardModifiers Shift);

private:
    void SoundInserted(TObjetScene* Scene, TBruitage* Sound);
    void SoundRemoved(TObjetScene* Scene, TBruitage* Sound);
    void SoundChanged(TObjetScene* Scene, TBruitage* Sound);
    void ShowSelection();

    TScenarioDocument& FDocument;
    TTreeView* FArbreBruitage;
    const TListeIcone& FIcons;
    TFenetreEditionBruitage& FDialog;
    bool FShowingSelection = false;
};
