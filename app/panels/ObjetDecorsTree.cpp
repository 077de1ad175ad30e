#include "panels/ObjetDecorsTree.h"

#include <QDropEvent>
#include <QMouseEvent>
#include <algorithm>
#include <QLineEdit>
#include <QMetaProperty>
#include <QStyledItemDelegate>

#include "Cp1252.h"
#include "TEditorApplication.h"
#include "UnitDecors.h"
#include "UnitScene.h"
#include "dialogs/Dialogs.h"
#include "document/TScenarioDocument.h"
#include "panels/DecorsThumbnails.h"
#include "panels/ToolPageLists.h"
#include "widgets/ListControls.h"
#include "widgets/ListeIcone.h"

namespace {

// Hands an accepted in-place edit to the tree's handler with the node and
// the new text before the node takes that text.
class TNodeEditDelegate : public TThumbnailDelegate {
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

TObjetDecorsTree::TObjetDecorsTree(TScenarioDocument& Document, TTreeView* ArbreObjetDecors, const TListeIcone& Icons)
    : FDocument(Document), FTree(ArbreObjetDecors), FIcons(Icons)
{
    FEditDelegate = std::make_unique<TNodeEditDelegate>(
        FTree, [this](QTreeWidgetItem* Node, const QString& S) { ArbreObjetDecorsEdited(Node, S); });
    FTree->setItemDelegate(FEditDelegate.get());
    FTree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // Ctrl+click and Shift+click select many objects, as the map does.
    FTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Drops on the tree are handled here, never by the tree's own item moves.
    FTree->setDragDropMode(QAbstractItemView::DragDrop);
    FTree->viewport()->installEventFilter(this);
    FTree->OnKeyDown = [this](int Key, Qt::KeyboardModifiers Shift) { ArbreObjetDecorsKeyDown(Key, Shift); };
    FTree->OnDblClick = [this] { ArbreObjetDecorsDblClick(); };
    connect(FTree, &QTreeWidget::itemSelectionChanged, this, &TObjetDecorsTree::TreeSelectionChanged);
    // A selected group renamed in place is selected under its new name.
    connect(FTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* Node) {
        if (Node == SelectedNode(FTree))
            TreeSelectionChanged();
    });

    TScenarioDocument* d = &FDocument;
    connect(d, &TScenarioDocument::CurrentSceneChanged, this, &TObjetDecorsTree::FillObjectTree);
    connect(d, &TScenarioDocument::ScenarioReset, this, &TObjetDecorsTree::FillObjectTree);
    connect(d, &TScenarioDocument::DecorsObjectsInserted, this, &TObjetDecorsTree::ObjectsInserted);
    connect(d, &TScenarioDocument::DecorsObjectsRemoved, this, &TObjetDecorsTree::ObjectsRemoved);
    connect(d, &TScenarioDocument::DecorsObjectsChanged, this, &TObjetDecorsTree::ObjectsChanged);
    connect(d, &TScenarioDocument::DecorsGroupAdded, this, &TObjetDecorsTree::GroupAdded);
    connect(d, &TScenarioDocument::DecorsGroupRemoved, this, &TObjetDecorsTree::GroupRemoved);
    connect(d, &TScenarioDocument::DecorsGroupRenamed, this, &TObjetDecorsTree::GroupRenamed);
    connect(d, &TScenarioDocument::SelectionChanged, this, &TObjetDecorsTree::ShowSelection);
}

TObjetDecorsTree::~TObjetDecorsTree()
{
    FTree->viewport()->removeEventFilter(this);
    FTree->setItemDelegate(nullptr);
}

void TObjetDecorsTree::ShowThumbnails(TDecorsThumbnails& Thumbnails)
{
    static_cast<TNodeEditDelegate*>(FEditDelegate.get())->ShowThumbnails(&Thumbnails, FTree, [](const void* Data) {
        return static_cast<const TDecors*>(static_cast<const TObjetDecors*>(Data)->Decors);
    });
}

void TObjetDecorsTree::FillObjectTree()
{
    FShowingSelection = true;
    if (const TObjetScene* scene = FDocument.CurrentScene())
        ::FillObjectTree(FTree, *scene, FIcons);
    else
        FTree->clear();
    FShowingSelection = false;
    ShowSelection();
}

void TObjetDecorsTree::TreeSelectionChanged()
{
    if (FShowingSelection)
        return;
    const QList<QTreeWidgetItem*> nodes = FTree->selectedItems();
    // A group node alone selects its group; among other nodes it stands for nothing.
    if (nodes.size() == 1 && !NodeData(nodes.front()))
        FDocument.SelectDecorsGroup(ToCp1252(nodes.front()->text(0)));
    else
        FDocument.SelectDecorsObjects(SelectedObjects<TObjetDecors>(FTree));
}

void TObjetDecorsTree::ShowSelection()
{
    const TDocumentSelection& selection = FDocument.Selection();
    std::vector<QTreeWidgetItem*> nodes;
    if (selection.DecorsGroupSelected) {
        QTreeWidgetItem* selected = SelectedNode(FTree);
        const QString group = FromCp1252(selection.DecorsGroup);
        QTreeWidgetItem* node = selected && !NodeData(selected) && selected->text(0) == group
                                    ? selected
                                    : FindGroupNode(FTree, selection.DecorsGroup);
        if (node)
            nodes.push_back(node);
    } else {
        nodes = FindNodesByData(FTree, selection.Items.DecorsObjects);
    }
    FShowingSelection = true;
    FTree->ShowSelected(nodes);
    FShowingSelection = false;
}

void TObjetDecorsTree::ObjectsInserted(TObjetScene* Scene, const TDecorsOrder& Objects)
{
    if (Scene != FDocument.CurrentScene())
        return;
    AddObjectNodes(FTree, Objects, FIcons);
    ShowSelection();
}

void TObjetDecorsTree::ObjectsRemoved(TObjetScene* Scene, const TDecorsOrder& Objects)
{
    if (Scene != FDocument.CurrentScene())
        return;
    // The tree would select a neighbour of a deleted node: the document's
    // selection stays what it is.
    FShowingSelection = true;
    for (QTreeWidgetItem* node : FindNodesByData(FTree, Objects))
        delete node;
    FShowingSelection = false;
    ShowSelection();
}

void TObjetDecorsTree::ObjectsChanged(TObjetScene* Scene, const TDecorsOrder& Objects, TDecorsChange What)
{
    // Only the texts and the groups show in the tree.
    if (Scene != FDocument.CurrentScene() || (What != TDecorsChange::Name && What != TDecorsChange::Group))
        return;
    for (TObjetDecors* obj : Objects) {
        QTreeWidgetItem* node = FindNodeByData(FTree, obj);
        if (!node)
            continue;
        if (What == TDecorsChange::Name) {
            node->setText(0, ObjectNodeText(*obj));
        } else if (What == TDecorsChange::Group) {
            // A node already under a group node of its group stays where it is.
            const QTreeWidgetItem* parent = node->parent();
            if (parent ? ToCp1252(parent->text(0)) != obj->Group : !obj->Group.empty())
                MoveNode(node, GroupNodeFor(FTree, obj->Group, FIcons));
        }
    }
}

void TObjetDecorsTree::GroupAdded(TObjetScene* Scene, const std::string& Name)
{
    if (Scene != FDocument.CurrentScene())
        return;
    auto* node = new QTreeWidgetItem(FTree, QStringList{FromCp1252(Name)});
    node->setIcon(0, FIcons.GroupIcon());
    node->setFlags(node->flags() | Qt::ItemIsEditable);
}

void TObjetDecorsTree::GroupRemoved(TObjetScene* Scene, const std::string& Name)
{
    if (Scene != FDocument.CurrentScene())
        return;
    // The tree would select a neighbour of the deleted node.
    FShowingSelection = true;
    delete EmptyGroupNode(FTree, Name);
    FShowingSelection = false;
    ShowSelection();
}

void TObjetDecorsTree::GroupRenamed(TObjetScene* Scene, const TDecorsOrder& Objects, const std::string& From,
                                    const std::string& To)
{
    if (Scene != FDocument.CurrentScene())
        return;
    // The group's node is the one edited, or the one holding its objects.
    QTreeWidgetItem* group = FEditedNode;
    for (size_t i = 0; !group && i < Objects.size(); ++i)
        if (QTreeWidgetItem* node = FindNodeByData(FTree, Objects[i]))
            group = node->parent();
    if (!group)
        group = EmptyGroupNode(FTree, From);
    if (group && !NodeData(group))
        group->setText(0, FromCp1252(To));
}

void TObjetDecorsTree::BoutonAjouterGroupeObjetDecorsClick()
{
    TObjetScene* scene = FDocument.CurrentScene();
    if (!scene)
        return;
    FDocument.AddDecorsGroup(*scene, "Nouveau Groupe");
    QTreeWidgetItem* node = FTree->topLevelItem(FTree->topLevelItemCount() - 1);
    FTree->setCurrentItem(node);
    FTree->setFocus();
    FTree->editItem(node, 0);
}

void TObjetDecorsTree::ArbreObjetDecorsEdited(QTreeWidgetItem* Node, const QString& S)
{
    TObjetScene* scene = FDocument.CurrentScene();
    if (!scene || !Node)
        return;
    if (TObjetDecors* obj = NodeObject<TObjetDecors>(Node)) {
        const auto [decorsCode, code] = SplitObjectText(ToCp1252(S));
        FDocument.RenameDecorsObject(*obj, decorsCode, code);
        return;
    }
    if (S == Node->text(0))
        return;
    std::vector<TObjetDecors*> objects;
    for (int i = 0; i < Node->childCount(); ++i)
        if (TObjetDecors* obj = NodeObject<TObjetDecors>(Node->child(i)))
            objects.push_back(obj);
    FEditedNode = Node;
    FDocument.RenameDecorsGroup(*scene, objects, ToCp1252(Node->text(0)), ToCp1252(S));
    FEditedNode = nullptr;
}

bool TObjetDecorsTree::ArbreObjetDecorsDragOver(QObject* Source) const
{
    return Source == FTree;
}

void TObjetDecorsTree::MoveNode(QTreeWidgetItem* Node, QTreeWidgetItem* Parent)
{
    const bool selected = Node == SelectedNode(FTree);
    FShowingSelection = true;
    if (QTreeWidgetItem* old = Node->parent())
        old->takeChild(old->indexOfChild(Node));
    else
        FTree->takeTopLevelItem(FTree->indexOfTopLevelItem(Node));
    if (Parent)
        Parent->addChild(Node);
    else
        FTree->addTopLevelItem(Node);
    if (selected)
        FTree->setCurrentItem(Node);
    FShowingSelection = false;
}

void TObjetDecorsTree::ArbreObjetDecorsDragDrop(QObject* Source, int X, int Y)
{
    if (Source != FTree)
        return;
    QTreeWidgetItem* target = FTree->itemAt(X, Y);
    QTreeWidgetItem* dragged = SelectedNode(FTree);
    TObjetDecors* obj = NodeObject<TObjetDecors>(dragged);
    if (!dragged || !obj)
        return;
    // The node moves first, so that the document's change finds it in place.
    if (!target || (NodeData(target) && !target->parent())) {
        // To the root, out of any group; a group node stays where it is.
        const bool wasGrouped = !obj->Group.empty();
        MoveNode(dragged, nullptr);
        if (wasGrouped)
            FDocument.SetDecorsGroup(*obj, std::string());
    } else if (!NodeData(target)) {
        MoveNode(dragged, target);
        FDocument.SetDecorsGroup(*obj, ToCp1252(target->text(0)));
    }
}

void TObjetDecorsTree::ArbreObjetDecorsKeyDown(int Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Delete)
        DeleteSelected();
}

void TObjetDecorsTree::DeleteSelected()
{
    QTreeWidgetItem* node = SelectedNode(FTree);
    TObjetScene* scene = FDocument.CurrentScene();
    if (!node || !scene)
        return;
    const TSceneItems selected = FDocument.SelectedItems();
    if (selected.DecorsObjects.size() > 1) {
        FDocument.DeleteItems(*scene, {selected.DecorsObjects, {}, {}}, QStringLiteral("Supprimer"));
        return;
    }
    if (TObjetDecors* obj = NodeObject<TObjetDecors>(node)) {
        FDocument.DeleteDecorsObject(*obj);
        return;
    }
    // A group node goes only without objects, so that the tree never hides
    // objects that stay in the scene.
    if (node->childCount() == 0)
        FDocument.DeleteDecorsGroup(*scene, ToCp1252(node->text(0)));
    else if (ShowStatus)
        ShowStatus(GroupKeptText(node->text(0), node->childCount(), QStringLiteral("objet"),
                                 QStringLiteral("supprimez-les ou déplacez-les d'abord")));
}

void TObjetDecorsTree::ArbreObjetDecorsDblClick()
{
    TObjetDecors* obj = NodeObject<TObjetDecors>(SelectedNode(FTree));
    TObjetScene* scene = FDocument.CurrentScene();
    if (!obj || !scene)
        return;
    // The click before the double click kept only its node selected: the
    // objects selected with it before are mirrored together, and stay selected.
    const std::vector<TObjetDecors*> together = std::exchange(FSelectedAtPress, {});
    if (together.size() > 1 && std::find(together.begin(), together.end(), obj) != together.end()) {
        FDocument.SelectDecorsObjects(together);
        FDocument.MirrorDecorsObjects(*scene, together);
    } else {
        FDocument.MirrorDecorsObject(*obj);
    }
}

void TObjetDecorsTree::MenuSpprimerObjetDecorsIsolesClick()
{
    TObjetScene* scene = FDocument.CurrentScene();
    if (!scene)
        return;
    const QString question = QStringLiteral("Supprimer tout les objets décors non reliés à un décors ?");
    if (UserDialogs().Confirm(FTree->window(), question, TConfirmButtons::YesNoCancel) != TModalResult::Yes)
        return;
    FDocument.PurgeIsolatedObjects(*scene);
    FillObjectTree();
}

bool TObjetDecorsTree::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != FTree->viewport())
        return false;
    switch (Event->type()) {
    case QEvent::MouseButtonPress: {
        // What a plain press on one of several selected objects will leave
        // selected is that object alone; a double click needs them all.
        const auto* press = static_cast<QMouseEvent*>(Event);
        const TObjetDecors* obj = NodeObject<TObjetDecors>(FTree->itemAt(press->position().toPoint()));
        const TSceneItems selected = FDocument.SelectedItems();
        const auto& objects = selected.DecorsObjects;
        auto holds = [obj](const std::vector<TObjetDecors*>& List) {
            return std::find(List.begin(), List.end(), obj) != List.end();
        };
        if (press->modifiers() != Qt::NoModifier)
            FSelectedAtPress.clear();
        else if (objects.size() > 1 && holds(objects))
            FSelectedAtPress = objects;
        // The second press of a double click keeps what the first found.
        else if (!holds(FSelectedAtPress))
            FSelectedAtPress.clear();
        return false;
    }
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
