#pragma once
// The sound page's tree (ArbreBruitage): the sound effects of the current
// scene under their group nodes, kept in step with the document's changes and
// selection. A double click on a sound node edits its sound effect in the
// sound dialog, the Delete key deletes it; a group node is never edited,
// and deleted only when no sound is left in it. The page (PageBruitage)
// builds the tree and owns the sound tool of the map.

#include <QString>
#include <memory>
#include <string>

#include "panels/MapPage.h"

class TBruitage;
class TFenetreEditionBruitage;
class TListeIcone;
class TObjetScene;
class TScenarioDocument;
class TSoundPlacement;
class TTreeView;

class TListFilter;

class TSoundsPanel : public TMapPage {
    Q_OBJECT

public:
    TSoundsPanel(TScenarioDocument& Document, const TListeIcone& Icons, TFenetreEditionBruitage& Dialog,
                 QWidget* Parent);
    ~TSoundsPanel() override;

    TMapTool* Tool() override;
    QString MapHint() const override;
    QWidget* ItemList() override;
    // The selected sound node's sound; a group node only when no sound is
    // left in it, the status bar saying why otherwise.
    void DeleteSelected() override;
    // Every sounds of the current scene, or none.
    void SelectAll() override;
    bool FocusFilter() override;
    void ClearSelection() override;

    // Rebuilds the tree from the current scene.
    void FillSoundTree();
    // Shows the dialog preset from the selected node's sound; on Valider
    // takes every value back.
    void ArbreBruitageDblClick();
    // Delete: DeleteSelected.
    void ArbreBruitageKeyDown(int Key, Qt::KeyboardModifiers Shift);

private:
    void SoundInserted(TObjetScene* Scene, TBruitage* Sound);
    void SoundRemoved(TObjetScene* Scene, TBruitage* Sound);
    void SoundChanged(TObjetScene* Scene, TBruitage* Sound);
    void GroupAdded(TObjetScene* Scene, const std::string& Name);
    void GroupRemoved(TObjetScene* Scene, const std::string& Name);
    void ShowSelection();

    TScenarioDocument& FDocument;
    const TListeIcone& FIcons;
    TFenetreEditionBruitage& FDialog;
    TTreeView* ArbreBruitage = nullptr;
    TListFilter* FFilter = nullptr;
    std::unique_ptr<TSoundPlacement> FTool;
    bool FShowingSelection = false;
};
