#pragma once
// The decors object tree of the decors page (ArbreObjetDecors): the objects
// of the current scene under their group nodes, kept in step with the
// document's changes and selection. Nodes are renamed in place (an object
// node's text is its decors code and its own code joined by "-", a group
// node's text the group of its objects), objects are dragged between groups,
// deleted with the Delete key (a group node only when it has no object) and
// mirrored by a double click, all the selected objects at once when several
// are selected. The purge deletes every object whose decors is not in the
// scene's library.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SceneEdits.h"

class QStyledItemDelegate;
class QTreeWidgetItem;
class TDecorsThumbnails;
class TListeIcone;
class TObjetDecors;
class TObjetScene;
class TScenarioDocument;
class TTreeView;
enum class TDecorsChange;

class TObjetDecorsTree : public QObject {
public:
    // The tree is made editable in place and takes drops of its own nodes;
    // whoever makes this keeper of it lets it go before the tree.
    TObjetDecorsTree(TScenarioDocument& Document, TTreeView* ArbreObjetDecors, const TListeIcone& Icons);
    ~TObjetDecorsTree() override;

    // Each object node shows the picture of its object's decors.
    void ShowThumbnails(TDecorsThumbnails& Thumbnails);
    // Rebuilds the tree from the current scene: groups left empty are gone.
    void FillObjectTree();
    // Adds a group "Nouveau Groupe" and starts editing its node's text.
    void BoutonAjouterGroupeObjetDecorsClick();
    // An in-place edit of Node accepted with the text S (the node shows S afterwards).
    void ArbreObjetDecorsEdited(QTreeWidgetItem* Node, const QString& S);
    // Only the tree's own nodes may be dropped on it.
    bool ArbreObjetDecorsDragOver(QObject* Source) const;
    // The selected node dropped at (X, Y) of the tree's viewport.
    void ArbreObjetDecorsDragDrop(QObject* Source, int X, int Y);
    // Delete: DeleteSelected.
    void ArbreObjetDecorsKeyDown(int Key, Qt::KeyboardModifiers Shift);
    // The selected objects; a group node only when it has no object, the
    // status bar saying why otherwise.
    void DeleteSelected();
    void ArbreObjetDecorsDblClick();
    // Asks, then deletes every object of the scene that has no decors.
    void MenuSpprimerObjetDecorsIsolesClick();

    // Tells the status bar why a command did nothing.
    std::function<void(const QString& Text)> ShowStatus;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Moves Node to the end of Parent's children, or of the root level.
    void MoveNode(QTreeWidgetItem* Node, QTreeWidgetItem* Parent);
    // The document's changes, shown in the tree.
    void ObjectsInserted(TObjetScene* Scene, const TDecorsOrder& Objects);
    void ObjectsRemoved(TObjetScene* Scene, const TDecorsOrder& Objects);
    void ObjectsChanged(TObjetScene* Scene, const TDecorsOrder& Objects, TDecorsChange What);
    void GroupAdded(TObjetScene* Scene, const std::string& Name);
    void GroupRemoved(TObjetScene* Scene, const std::string& Name);
    void GroupRenamed(TObjetScene* Scene, const TDecorsOrder& Objects, const std::string& From, const std::string& To);
    // The selection follows the tree's, and the tree the document's.
    void TreeSelectionChanged();
    void ShowSelection();

    TScenarioDocument& FDocument;
    TTreeView* FTree;
    const TListeIcone& FIcons;
    std::unique_ptr<QStyledItemDelegate> FEditDelegate;
    // The group node being renamed in place.
    QTreeWidgetItem* FEditedNode = nullptr;
    bool FShowingSelection = false;
    // The objects selected when a plain press fell on one of them.
    std::vector<TObjetDecors*> FSelectedAtPress;
};
