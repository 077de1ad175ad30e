#pragma once
// The decors page (PageDecors): the tree of the current scene's decors
// objects (ArbreObjetDecors, kept by TObjetDecorsTree) with "Ajouter un
// groupe" under it, and the tree of the library's decors (ArbreDecors),
// listed again whenever a scene becomes current or its library is loaded.
// Decors dragged from the library onto the map become objects; the page
// owns the decors tool of the map.

#include <memory>

#include "panels/MapPage.h"

class QSplitter;
class TDecorsPlacement;
class TListeIcone;
class TObjetDecorsTree;
class TObjetScene;
class TScenarioDocument;
class TTreeView;

class TDecorsThumbnails;
class TListFilter;

class TDecorsPage : public TMapPage {
    Q_OBJECT

public:
    TDecorsPage(TScenarioDocument& Document, const TListeIcone& Icons, QWidget* Parent);
    ~TDecorsPage() override;

    // The object tree's handlers, the purge of isolated objects among them.
    TObjetDecorsTree& ObjectTree() { return *FObjectTree; }
    TMapTool* Tool() override;
    QString MapHint() const override;
    QWidget* ItemList() override;
    // What the object tree has selected, by its rules.
    void DeleteSelected() override;
    // Every decors objects of the current scene, or none.
    void SelectAll() override;
    // The filter of the library's tree when it has the focus, else the object tree's.
    bool FocusFilter() override;
    void ClearSelection() override;

private:
    void CreateWidgets();
    // The library's decors, by group.
    void ListLibrary(TObjetScene* Scene);

    TScenarioDocument& FDocument;
    const TListeIcone& FIcons;
    TTreeView* ArbreObjetDecors = nullptr;
    TTreeView* ArbreDecors = nullptr;
    TDecorsThumbnails* FThumbnails = nullptr;
    TListFilter* FObjectFilter = nullptr;
    TListFilter* FDecorsFilter = nullptr;
    std::unique_ptr<TObjetDecorsTree> FObjectTree;
    std::unique_ptr<TDecorsPlacement> FTool;
};
