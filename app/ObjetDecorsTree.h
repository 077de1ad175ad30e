#pragma once
// The decors object tree of the decors page (ArbreObjetDecors): the objects
// of the current scene under their group nodes. Nodes are renamed in place
// (an object node's text is its decors code and its own code joined by "-",
// a group node's text the group of its objects), objects are dragged between
// groups, deleted with the Delete key and mirrored by a double click. The
// purge deletes every object whose decors is not in the scene's library.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QStyledItemDelegate;
class QTreeWidgetItem;
class TListeIcone;
class TObjetScene;
class TTreeView;

class TObjetDecorsTree : public QObject {
public:
    // Scene is the window's current scene (read at each call); ZonePaint
    // repaints the map. The tree is made editable in place and takes drops
    // of its own nodes.
    TObjetDecorsTree(TObjetScene* const& Scene, TTreeView* ArbreObjetDecors, const TListeIcone& Icons,
                     std::function<void()> ZonePaint);
    ~TObjetDecorsTree() override;

    // Adds a root group node "Nouveau Groupe" and starts editing its text.
    void BoutonAjouterGroupeObjetDecorsClick();
    // An in-place edit of Node accepted with the text S (the node shows S afterwards).
    void ArbreObjetDecorsEdited(QTreeWidgetItem* Node, const QString& S);
    // Only the tree's own nodes may be dropped on it.
    bool ArbreObjetDecorsDragOver(QObject* Source) const;
    // The selected node dropped at (X, Y) of the tree's viewport.
    void ArbreObjetDecorsDragDrop(QObject* Source, int X, int Y);
    void ArbreObjetDecorsKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void ArbreObjetDecorsDblClick();
    // Asks, then deletes every object of the scene that has no decors.
    void MenuSpprimerObjetDecorsIsolesClick();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Moves Node to the end of Parent's children, or of the root level.
    void MoveNode(QTreeWidgetItem* Node, QTreeWidgetItem* Parent);
    void SetModified();

    TObjetScene* const& FScene;
    TTreeView* FTree;
    const TListeIcone& FIcons;
    std::function<void()> FZonePaint;
    std::unique_ptr<QStyledItemDelegate> FEditDelegate;
};
