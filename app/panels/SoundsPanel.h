#pragma once
// The sound page's tree (ArbreBruitage): the sound effects of the current
// scene under their group nodes, kept in step with the document's changes and
// selection. A double click on a sound node edits its sound effect in the
// sound dialog, the Delete key deletes it; a group node is never edited,
// and deleted only when no sound is left in it.

#include <QObject>
#include <QString>
#include <functional>
#include <string>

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
    // Delete on a sound node: deletes its sound; on a group node without sounds, the node.
    void ArbreBruitageKeyDown(int Key, Qt::KeyboardModifiers Shift);

    // Tells the status bar why a command did nothing.
    std::function<void(const QString& Text)> ShowStatus;

private:
    void SoundInserted(TObjetScene* Scene, TBruitage* Sound);
    void SoundRemoved(TObjetScene* Scene, TBruitage* Sound);
    void SoundChanged(TObjetScene* Scene, TBruitage* Sound);
    void GroupAdded(TObjetScene* Scene, const std::string& Name);
    void GroupRemoved(TObjetScene* Scene, const std::string& Name);
    void ShowSelection();

    TScenarioDocument& FDocument;
    TTreeView* FArbreBruitage;
    const TListeIcone& FIcons;
    TFenetreEditionBruitage& FDialog;
    bool FShowingSelection = false;
};
