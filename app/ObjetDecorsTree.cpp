#include "ObjetDecorsTree.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QStyledItemDelegate>

#include "Cp1252.h"
#include "Dialogs.h"
#include "ListControls.h"
#include "ListeIcone.h"
#include "TEditorApplication.h"
#include "ToolPageLists.h"
#include "UnitDecors.h"
#include "UnitScene.h"

namespace {

// Hands an accepted in-place edit to the tree's handler with the node and
// the new text before the node takes that text.
class TNodeEditDelegate : public QStyledItemDelegate {
public:
    TNodeEditDelegate(TTreeView* Tree, std::function<void(QTreeWidgetItem*, const QString&)> OnEdited)
        : FTree(Tree), FOnEdited(std::move(OnEdited))
    {
    }

    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override
    {
        const QString text = Editor->metaObject()->userProperty().read(Editor).toString();
        if (QTreeWidgetItem* node = FTree->itemFromIndex(Index))
            RunGuarded([&] { FOnEdited(node, text); });
        Model->setData(Index, text, Qt::EditRole);
    }

private:
    TTreeView* FTree;
    std::function<void(QTreeWidgetItem*, const QString&)> FOnEdited;
};

// An object node's text split at its first "-": the decors code, then the
// object's own code (empty without a "-").
std::pair<std::string, std::string> SplitObjectText(const std::string& Text)
{
    const size_t dash = Text.find('-');
    if (dash == std::string::npos)
        return {Text, std::string()};
    return {Text.substr(0, dash), Text.substr(dash + 1)};
}

} // namespace

TObjetDecorsTree::TObjetDecorsTree(TObjetScene* const& Scene, TTreeView* ArbreObjetDecors, const TListeIcone& Icons,
                                   std::function<void()> ZonePaint)
    : FScene(Scene), FTree(ArbreObjetDecors), FIcons(Icons), FZonePaint(std::move(ZonePaint))
{
    FEditDelegate = std::make_unique<TNodeEditDelegate>(
        FTree, [this](QTreeWidgetItem* Node, const QString& S) { ArbreObjetDecorsEdited(Node, S); });
    FTree->setItemDelegate(FEditDelegate.get());
    FTree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // Drops on the tree are handled here, never by the tree's own item moves.
    FTree->setDragDropMode(QAbstractItemView::DragDrop);
    FTree->viewport()->installEventFilter(this);
}

TObjetDecorsTree::~TObjetDecorsTree()
{
    FTree->viewport()->removeEventFilter(this);
    FTree->setItemDelegate(nullptr);
}

void TObjetDecorsTree::SetModified()
{
    if (FScene)
        FScene->Scenario->Modified = true;
}

void TObjetDecorsTree::BoutonAjouterGroupeObjetDecorsClick()
{
    auto* node = new QTreeWidgetItem(FTree, QStringList{QStringLiteral("Nouveau Groupe")});
    node->setIcon(0, FIcons.GroupIcon());
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    FTree->setCurrentItem(node);
    FTree->setFocus();
    FTree->editItem(node, 0);
}

void TObjetDecorsTree::ArbreObjetDecorsEdited(QTreeWidgetItem* Node, const QString& S)
{
    if (!FScene || !Node)
        return;
    if (TObjetDecors* obj = NodeObject<TObjetDecors>(Node)) {
        const auto [decorsCode, code] = SplitObjectText(ToCp1252(S));
        if (code == obj->Code && decorsCode == obj->DecorsCode)
            return;
        if (FScene->DecorsLibrary)
            obj->Decors = FScene->DecorsLibrary->FindDecors(decorsCode);
        obj->Code = code;
        obj->DecorsCode = decorsCode;
        SetModified();
        FZonePaint();
        return;
    }
    if (S == Node->text(0))
        return;
    const std::string group = ToCp1252(S);
    for (int i = 0; i < Node->childCount(); ++i)
        if (TObjetDecors* obj = NodeObject<TObjetDecors>(Node->child(i)))
            obj->Group = group;
    SetModified();
}

bool TObjetDecorsTree::ArbreObjetDecorsDragOver(QObject* Source) const
{
    return Source == FTree;
}

void TObjetDecorsTree::MoveNode(QTreeWidgetItem* Node, QTreeWidgetItem* Parent)
{
    if (QTreeWidgetItem* old = Node->parent())
        old->takeChild(old->indexOfChild(Node));
    else
        FTree->takeTopLevelItem(FTree->indexOfTopLevelItem(Node));
    if (Parent)
        Parent->addChild(Node);
    else
        FTree->addTopLevelItem(Node);
    FTree->setCurrentItem(Node);
}

void TObjetDecorsTree::ArbreObjetDecorsDragDrop(QObject* Source, int X, int Y)
{
    if (Source != FTree)
        return;
    QTreeWidgetItem* target = FTree->itemAt(X, Y);
    QTreeWidgetItem* dragged = SelectedNode(FTree);
    TObjetDecors* obj = NodeObject<TObjetDecors>(dragged);
    if (!dragged)
        return;
    if (!target || (NodeData(target) && !target->parent())) {
        // To the root, out of any group; a group node stays where it is.
        if (!obj)
            return;
        const bool wasGrouped = !obj->Group.empty();
        obj->Group.clear();
        MoveNode(dragged, nullptr);
        if (wasGrouped)
            SetModified();
    } else if (!NodeData(target) && obj) {
        obj->Group = ToCp1252(target->text(0));
        MoveNode(dragged, target);
        SetModified();
    }
}

void TObjetDecorsTree::ArbreObjetDecorsKeyDown(int Key, Qt::KeyboardModifiers)
{
    if (Key != Qt::Key_Delete || !FScene)
        return;
    QTreeWidgetItem* node = SelectedNode(FTree);
    TObjetDecors* obj = NodeObject<TObjetDecors>(node);
    // A group node carries no object: deleting it is refused, so that the
    // tree never hides objects that stay in the scene.
    if (!obj)
        return;
    // The node goes first: nothing may point at the object once it is freed.
    delete node;
    if (FScene->RemoveDecorsObject(obj))
        SetModified();
    FZonePaint();
}

void TObjetDecorsTree::ArbreObjetDecorsDblClick()
{
    TObjetDecors* obj = NodeObject<TObjetDecors>(SelectedNode(FTree));
    if (!FScene || !obj)
        return;
    obj->Reversed = !obj->Reversed;
    SetModified();
    FZonePaint();
}

void TObjetDecorsTree::MenuSpprimerObjetDecorsIsolesClick()
{
    if (!FScene)
        return;
    const QString question = QStringLiteral("Supprimer tout les objets décors non reliés à un décors ?");
    if (UserDialogs().Confirm(FTree->window(), question, TConfirmButtons::YesNoCancel) != TModalResult::Yes)
        return;
    // The nodes point at the objects: they go before any object is freed.
    FTree->clear();
    bool removed = false;
    for (int i = FScene->DecorsObjectCount() - 1; i >= 0; --i) {
        TObjetDecors* obj = FScene->GetDecorsObject(i);
        if (!obj->Decors)
            removed = FScene->RemoveDecorsObject(obj) || removed;
    }
    FillObjectTree(FTree, *FScene, FIcons);
    if (removed)
        SetModified();
    FZonePaint();
}

bool TObjetDecorsTree::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != FTree->viewport())
        return false;
    switch (Event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(Event);
        bool accept = false;
        RunGuarded([&] { accept = ArbreObjetDecorsDragOver(drag->source()); });
        if (accept) {
            // A copy, so that the tree that started the drag keeps its node.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(Event);
        const QPoint at = drop->position().toPoint();
        RunGuarded([&] { ArbreObjetDecorsDragDrop(drop->source(), at.x(), at.y()); });
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    default:
        return false;
    }
}
