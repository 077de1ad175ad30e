#include "panels/ToolPageLists.h"

#include <QHash>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <unordered_map>

#include "Cp1252.h"
#include "widgets/ListControls.h"
#include "widgets/ListeIcone.h"
#include "UnitDecors.h"
#include "UnitScene.h"

namespace {

// Suspends the painting of a list while it is rebuilt.
class TUpdateLock {
public:
    explicit TUpdateLock(QTreeWidget* Tree) : FTree(Tree), FWasEnabled(Tree->updatesEnabled())
    {
        FTree->setUpdatesEnabled(false);
    }
    ~TUpdateLock() { FTree->setUpdatesEnabled(FWasEnabled); }
    TUpdateLock(const TUpdateLock&) = delete;
    TUpdateLock& operator=(const TUpdateLock&) = delete;

private:
    QTreeWidget* FTree;
    bool FWasEnabled;
};

// Nodes may be renamed in place in a tree that has edit triggers; the
// read-only trees have none.
void AllowRename(QTreeWidgetItem* Node)
{
    Node->setFlags(Node->flags() | Qt::ItemIsEditable);
}

QTreeWidgetItem* AddItemNode(QTreeWidget* Tree, QTreeWidgetItem* Group, const QString& Text, void* Data,
                             const TListeIcone& Icons)
{
    auto* node = Group ? new QTreeWidgetItem(Group, QStringList{Text}) : new QTreeWidgetItem(Tree, QStringList{Text});
    SetNodeData(node, Data);
    node->setIcon(0, Icons.ItemIcon());
    AllowRename(node);
    return node;
}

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
    const QString text = FromCp1252(Name);
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(Tree)); *it; ++it)
        if (!NodeData(*it) && (*it)->text(0) == text)
            return *it;
    return nullptr;
}

QTreeWidgetItem* EmptyGroupNode(const QTreeWidget* Tree, const std::string& Name)
{
    const QString text = FromCp1252(Name);
    for (int i = Tree->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* node = Tree->topLevelItem(i);
        if (!NodeData(node) && node->childCount() == 0 && node->text(0) == text)
            return node;
    }
    return nullptr;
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
    if (!Data)
        return nullptr;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = Tree->topLevelItem(i);
        if (NodeData(root) == Data)
            return root;
        for (int j = 0; j < root->childCount(); ++j)
            if (NodeData(root->child(j)) == Data)
                return root->child(j);
    }
    return nullptr;
}

std::vector<QTreeWidgetItem*> FindNodesOf(const QTreeWidget* Tree, const std::vector<const void*>& Data)
{
    std::vector<QTreeWidgetItem*> nodes;
    if (Data.size() <= 2) {
        for (const void* data : Data)
            if (QTreeWidgetItem* node = FindNodeByData(Tree, data))
                nodes.push_back(node);
        return nodes;
    }
    std::unordered_map<const void*, QTreeWidgetItem*> byData;
    auto take = [&](QTreeWidgetItem* Node) {
        if (const void* data = NodeData(Node))
            byData.emplace(data, Node);
    };
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = Tree->topLevelItem(i);
        take(root);
        for (int j = 0; j < root->childCount(); ++j)
            take(root->child(j));
    }
    for (const void* data : Data) {
        const auto it = byData.find(data);
        if (it != byData.end())
            nodes.push_back(it->second);
    }
    return nodes;
}

QTreeWidgetItem* GroupNodeFor(QTreeWidget* Tree, const std::string& Group, const TListeIcone& Icons)
{
    if (QTreeWidgetItem* node = FindGroupNode(Tree, Group))
        return node;
    if (Group.empty())
        return nullptr;
    auto* node = new QTreeWidgetItem(Tree, QStringList{FromCp1252(Group)});
    node->setIcon(0, Icons.GroupIcon());
    AllowRename(node);
    return node;
}

QTreeWidgetItem* AddObjectNode(QTreeWidget* Tree, TObjetDecors* Obj, const TListeIcone& Icons)
{
    return AddItemNode(Tree, GroupNodeFor(Tree, Obj->Group, Icons), ObjectNodeText(*Obj), Obj, Icons);
}

void AddObjectNodes(QTreeWidget* Tree, const std::vector<TObjetDecors*>& Objects, const TListeIcone& Icons)
{
    if (Objects.size() <= 2) {
        for (TObjetDecors* obj : Objects)
            AddObjectNode(Tree, obj, Icons);
        return;
    }
    // The first group node of each name, as FindGroupNode finds it.
    QHash<QString, QTreeWidgetItem*> groups;
    for (QTreeWidgetItemIterator it(Tree); *it; ++it)
        if (!NodeData(*it) && !groups.contains((*it)->text(0)))
            groups.insert((*it)->text(0), *it);
    TUpdateLock lock(Tree);
    for (TObjetDecors* obj : Objects) {
        QTreeWidgetItem* group = nullptr;
        if (!obj->Group.empty()) {
            const QString name = FromCp1252(obj->Group);
            group = groups.value(name);
            if (!group) {
                group = GroupNodeFor(Tree, obj->Group, Icons);
                groups.insert(name, group);
            }
        } else {
            group = groups.value(QString());
        }
        AddItemNode(Tree, group, ObjectNodeText(*obj), obj, Icons);
    }
}

void FillObjectTree(QTreeWidget* Tree, const TObjetScene& Scene, const TListeIcone& Icons)
{
    TUpdateLock lock(Tree);
    Tree->clear();
    std::vector<TObjetDecors*> objects;
    objects.reserve(Scene.DecorsObjects.size());
    for (const auto& obj : Scene.DecorsObjects)
        objects.push_back(obj.get());
    AddObjectNodes(Tree, objects, Icons);
}

void FillDecorsTree(QTreeWidget* Tree, const TDecorsContainer& Library, const TListeIcone& Icons)
{
    TUpdateLock lock(Tree);
    for (int i = 0; i < Library.DecorsCount(); ++i) {
        TDecors* decors = Library.DecorsByIndex(i);
        AddItemNode(Tree, GroupNodeFor(Tree, decors->FGroup, Icons), FromCp1252(decors->FCode), decors, Icons);
    }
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
    for (const auto& action : Scene.Actions)
        FillActionItem(new QTreeWidgetItem(List), action.get());
}

QTreeWidgetItem* AddSoundNode(QTreeWidget* Tree, TBruitage* Sound, const TListeIcone& Icons)
{
    return AddItemNode(Tree, GroupNodeFor(Tree, Sound->Group, Icons), SoundNodeText(*Sound), Sound, Icons);
}

void FillSoundTree(QTreeWidget* Tree, const TObjetScene& Scene, const TListeIcone& Icons)
{
    TUpdateLock lock(Tree);
    Tree->clear();
    for (const auto& sound : Scene.Bruitages)
        AddSoundNode(Tree, sound.get(), Icons);
}
