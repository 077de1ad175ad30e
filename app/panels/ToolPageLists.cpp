#include "panels/ToolPageLists.h"

#include <QTreeWidget>
#include <deque>
#include <unordered_map>

#include "Cp1252.h"
#include "ScenarioSearch.h"
#include "panels/ListFilter.h"
#include "widgets/ListControls.h"
#include "widgets/ListeIcone.h"
#include "widgets/TreeNodeIndex.h"
#include "UnitDecors.h"
#include "UnitScene.h"

namespace {

// Suspends the painting and the sorting of a list while it is rebuilt.
class TUpdateLock {
public:
    explicit TUpdateLock(QTreeWidget* Tree)
        : FTree(Tree), FWasEnabled(Tree->updatesEnabled()), FWasSorting(Tree->isSortingEnabled())
    {
        FTree->setUpdatesEnabled(false);
        FTree->setSortingEnabled(false);
    }
    ~TUpdateLock()
    {
        FTree->setSortingEnabled(FWasSorting);
        FTree->setUpdatesEnabled(FWasEnabled);
    }
    TUpdateLock(const TUpdateLock&) = delete;
    TUpdateLock& operator=(const TUpdateLock&) = delete;

private:
    QTreeWidget* FTree;
    bool FWasEnabled;
    bool FWasSorting;
};

// Nodes may be renamed in place in a tree that has edit triggers; the
// read-only trees have none.
void AllowRename(QTreeWidgetItem* Node)
{
    Node->setFlags(Node->flags() | Qt::ItemIsEditable);
}

// An item node, in no tree yet.
QTreeWidgetItem* NewItemNode(const QString& Text, void* Data, const QIcon& Icon)
{
    auto* node = new QTreeWidgetItem(QStringList{Text});
    SetNodeData(node, Data);
    node->setIcon(0, Icon);
    AllowRename(node);
    return node;
}

QTreeWidgetItem* NewGroupNode(const QString& Text, const QIcon& Icon)
{
    auto* node = new QTreeWidgetItem(QStringList{Text});
    node->setIcon(0, Icon);
    AllowRename(node);
    return node;
}

// Item nodes added to a tree in one go, the tree showing the same nodes in
// the same order as when each is added alone (AddObjectNode): an item goes
// to the end of the node of its group (the group node found first, or one
// made at the end of the root level), or to the end of the root level
// without one. The nodes are made out of the tree and put in with one
// insertion a parent, so that the tree takes them in at once.
class TNodeBatch {
public:
    // The nodes share one icon of each kind.
    TNodeBatch(QTreeWidget* Tree, const TListeIcone& Icons)
        : FTree(Tree), FItemIcon(Icons.ItemIcon()), FGroupIcon(Icons.GroupIcon())
    {
    }
    TNodeBatch(const TNodeBatch&) = delete;
    TNodeBatch& operator=(const TNodeBatch&) = delete;
    ~TNodeBatch()
    {
        for (auto& group : FPending)
            qDeleteAll(group.Children);
        qDeleteAll(FRoots);
    }

    void Add(const std::string& Group, const QString& Text, void* Data)
    {
        QTreeWidgetItem* node = NewItemNode(Text, Data, FItemIcon);
        if (TPending* group = GroupFor(Group))
            group->Children.push_back(node);
        else
            FRoots.push_back(node);
    }

    // Puts the nodes made into the tree.
    void Insert()
    {
        for (TPending& group : FPending) {
            group.Node->addChildren(QList<QTreeWidgetItem*>(group.Children.begin(), group.Children.end()));
            group.Children.clear();
        }
        FTree->addTopLevelItems(QList<QTreeWidgetItem*>(FRoots.begin(), FRoots.end()));
        FRoots.clear();
    }

private:
    // A group node with the items it takes at its end.
    struct TPending {
        QTreeWidgetItem* Node;
        std::vector<QTreeWidgetItem*> Children;
    };

    // Where the items of Group go; nullptr for the root level.
    TPending* GroupFor(const std::string& Group)
    {
        const auto found = FGroups.find(Group);
        if (found != FGroups.end())
            return found->second;
        QTreeWidgetItem* node = FindGroupNode(FTree, Group);
        if (!node && !Group.empty()) {
            node = NewGroupNode(FromCp1252(Group), FGroupIcon);
            FRoots.push_back(node);
        }
        TPending* group = node ? &FPending.emplace_back(TPending{node, {}}) : nullptr;
        FGroups.emplace(Group, group);
        return group;
    }

    QTreeWidget* FTree;
    const QIcon FItemIcon;
    const QIcon FGroupIcon;
    // Where each group's items go, by the group's name.
    std::unordered_map<std::string, TPending*> FGroups;
    // The group nodes that take items, those of the tree and those made here.
    std::deque<TPending> FPending;
    // The root level's new nodes in order: items and the group nodes made here.
    std::vector<QTreeWidgetItem*> FRoots;
};

} // namespace

QString ObjectNodeText(const TObjetDecors& Obj)
{
    if (Obj.Code.empty())
        return FromCp1252(Obj.DecorsCode);
    return FromCp1252(Obj.DecorsCode + "-" + Obj.Code);
}

QString SoundNodeText(const TBruitage& Sound)
{
    return FromCp1252(Sound.Code.empty() ? Sound.FileName : Sound.Code);
}

QTreeWidgetItem* FindGroupNode(const QTreeWidget* Tree, const std::string& Name)
{
    return TTreeNodeIndex::Of(Tree).FirstGroupNode(FromCp1252(Name));
}

QTreeWidgetItem* EmptyGroupNode(const QTreeWidget* Tree, const std::string& Name)
{
    return TTreeNodeIndex::Of(Tree).LastEmptyRootGroupNode(FromCp1252(Name));
}

QString GroupKeptText(const QString& Group, int Members, const QString& Noun, const QString& Advice)
{
    return QStringLiteral("Le groupe \"%1\" n'est pas supprimé : il contient %2 %3%4 (%5).")
        .arg(Group)
        .arg(Members)
        .arg(Noun, Members > 1 ? QStringLiteral("s") : QString(), Advice);
}

QTreeWidgetItem* FindNodeByData(const QTreeWidget* Tree, const void* Data)
{
    return TTreeNodeIndex::Of(Tree).NodeOf(Data, 1);
}

std::vector<QTreeWidgetItem*> FindNodesOf(const QTreeWidget* Tree, const std::vector<const void*>& Data)
{
    std::vector<QTreeWidgetItem*> nodes;
    nodes.reserve(Data.size());
    for (const void* data : Data)
        if (QTreeWidgetItem* node = FindNodeByData(Tree, data))
            nodes.push_back(node);
    return nodes;
}

QTreeWidgetItem* GroupNodeFor(QTreeWidget* Tree, const std::string& Group, const TListeIcone& Icons)
{
    if (QTreeWidgetItem* node = FindGroupNode(Tree, Group))
        return node;
    if (Group.empty())
        return nullptr;
    QTreeWidgetItem* node = NewGroupNode(FromCp1252(Group), Icons.GroupIcon());
    Tree->addTopLevelItem(node);
    return node;
}

namespace {

// An item node at the end of the node of its group (made when missing), or
// of the root level.
QTreeWidgetItem* AddItemNode(QTreeWidget* Tree, const std::string& Group, const QString& Text, void* Data,
                             const TListeIcone& Icons)
{
    QTreeWidgetItem* group = GroupNodeFor(Tree, Group, Icons);
    QTreeWidgetItem* node = NewItemNode(Text, Data, Icons.ItemIcon());
    if (group)
        group->addChild(node);
    else
        Tree->addTopLevelItem(node);
    return node;
}

// Rebuilds Tree with a node for each of Items, in their order, by group.
template <class T, class TText>
void FillByGroup(QTreeWidget* Tree, const std::vector<std::unique_ptr<T>>& Items, TText Text,
                 const TListeIcone& Icons)
{
    TUpdateLock lock(Tree);
    Tree->clear();
    TNodeBatch batch(Tree, Icons);
    for (const auto& item : Items)
        batch.Add(item->Group, Text(*item), item.get());
    batch.Insert();
}

} // namespace

QTreeWidgetItem* AddObjectNode(QTreeWidget* Tree, TObjetDecors* Obj, const TListeIcone& Icons)
{
    return AddItemNode(Tree, Obj->Group, ObjectNodeText(*Obj), Obj, Icons);
}

void AddObjectNodes(QTreeWidget* Tree, const std::vector<TObjetDecors*>& Objects, const TListeIcone& Icons)
{
    TNodeBatch batch(Tree, Icons);
    for (TObjetDecors* obj : Objects)
        batch.Add(obj->Group, ObjectNodeText(*obj), obj);
    batch.Insert();
}

void FillObjectTree(QTreeWidget* Tree, const TObjetScene& Scene, const TListeIcone& Icons)
{
    FillByGroup(Tree, Scene.DecorsObjects, ObjectNodeText, Icons);
}

void FillDecorsTree(QTreeWidget* Tree, const TDecorsContainer& Library, const TListeIcone& Icons)
{
    TUpdateLock lock(Tree);
    TNodeBatch batch(Tree, Icons);
    for (int i = 0; i < Library.DecorsCount(); ++i) {
        TDecors* decors = Library.DecorsByIndex(i);
        batch.Add(decors->FGroup, FromCp1252(decors->FCode), decors);
    }
    batch.Insert();
}

void FillActionItem(QTreeWidgetItem* Item, TAction* Action)
{
    Item->setText(0, FromCp1252(Action->Code));
    SetNodeData(Item, Action);
    Item->setText(1, FromCp1252(Action->Caption));
}

void FillActionList(QTreeWidget* List, const TObjetScene& Scene)
{
    TUpdateLock lock(List);
    List->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(qsizetype(Scene.Actions.size()));
    for (const auto& action : Scene.Actions) {
        auto* row = new QTreeWidgetItem;
        FillActionItem(row, action.get());
        rows.append(row);
    }
    List->addTopLevelItems(rows);
}

QTreeWidgetItem* AddSoundNode(QTreeWidget* Tree, TBruitage* Sound, const TListeIcone& Icons)
{
    return AddItemNode(Tree, Sound->Group, SoundNodeText(*Sound), Sound, Icons);
}

void FillSoundTree(QTreeWidget* Tree, const TObjetScene& Scene, const TListeIcone& Icons)
{
    FillByGroup(Tree, Scene.Bruitages, SoundNodeText, Icons);
}

namespace {

void AppendTexts(std::string& Key, std::initializer_list<const std::string*> Texts)
{
    for (const std::string* text : Texts) {
        AppendSearchKey(*text, Key);
        Key += TListFilter::SearchKeyBreak;
    }
}

} // namespace

void ObjectFilterKey(const void* Data, std::string& Key)
{
    const auto& obj = *static_cast<const TObjetDecors*>(Data);
    // The name as the node shows it, which what is typed may span.
    AppendSearchKey(obj.DecorsCode, Key);
    if (!obj.Code.empty()) {
        Key += '-';
        AppendSearchKey(obj.Code, Key);
    }
    Key += TListFilter::SearchKeyBreak;
    AppendTexts(Key, {&obj.Group});
}

void DecorsFilterKey(const void* Data, std::string& Key)
{
    const auto& decors = *static_cast<const TDecors*>(Data);
    AppendTexts(Key, {&decors.FCode, &decors.FGroup});
}

void ActionFilterKey(const void* Data, std::string& Key)
{
    const auto& action = *static_cast<const TAction*>(Data);
    AppendTexts(Key, {&action.Code, &action.Caption, &action.ObjectCode});
}

void SoundFilterKey(const void* Data, std::string& Key)
{
    const auto& sound = *static_cast<const TBruitage*>(Data);
    AppendTexts(Key, {&sound.Code, &sound.FileName, &sound.Group});
}
