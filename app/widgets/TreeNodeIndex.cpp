#include "widgets/TreeNodeIndex.h"

#include <QHash>
#include <QTreeWidget>
#include <vector>

namespace {

// The indices that lead from the root level down to Node.
std::vector<int> PathOf(const QTreeWidget* Tree, const QTreeWidgetItem* Node)
{
    std::vector<int> path;
    for (const QTreeWidgetItem* n = Node; n; n = n->parent())
        path.push_back(n->parent() ? n->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(n))
                                   : Tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(n)));
    return {path.rbegin(), path.rend()};
}

int DepthOf(const QTreeWidgetItem* Node)
{
    int depth = 0;
    for (const QTreeWidgetItem* n = Node->parent(); n; n = n->parent())
        ++depth;
    return depth;
}

// The first of the nodes in [First, Last) that Keep accepts, in the tree's order.
template <class TIterator, class TKeep, class TBefore>
QTreeWidgetItem* FirstOf(TIterator First, TIterator Last, TKeep Keep, TBefore Before)
{
    QTreeWidgetItem* first = nullptr;
    for (auto it = First; it != Last; ++it)
        if (Keep(it->second) && (!first || Before(it->second, first)))
            first = it->second;
    return first;
}

} // namespace

// The data is kept as a number, which the mime data of a dragged node can carry.
void* TTreeNodeIndex::DataOf(const QTreeWidgetItem* Node)
{
    return reinterpret_cast<void*>(Node->data(0, Qt::UserRole).value<quintptr>());
}

void* TTreeNodeIndex::DataAt(const QModelIndex& Index)
{
    return reinterpret_cast<void*>(Index.siblingAtColumn(0).data(Qt::UserRole).value<quintptr>());
}

void TTreeNodeIndex::SetDataOf(QTreeWidgetItem* Node, void* Data)
{
    Node->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(Data)));
}

size_t TTreeNodeIndex::TTextHash::operator()(const QString& Text) const
{
    return size_t(qHash(Text));
}

TTreeNodeIndex& TTreeNodeIndex::Of(const QTreeWidget* Tree)
{
    auto* tree = const_cast<QTreeWidget*>(Tree);
    if (auto* index = tree->findChild<TTreeNodeIndex*>(QString(), Qt::FindDirectChildrenOnly))
        return *index;
    return *new TTreeNodeIndex(tree);
}

TTreeNodeIndex::TTreeNodeIndex(QTreeWidget* Tree) : QObject(Tree), FTree(Tree)
{
    setObjectName(QStringLiteral("TreeNodeIndex"));
    const QAbstractItemModel* model = Tree->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& Parent, int First, int Last) {
        // Room for a whole batch at once, their children with them.
        size_t count = 0;
        for (int row = First; row <= Last; ++row)
            if (const QTreeWidgetItem* node = NodeAt(Parent, row))
                count += 1 + size_t(node->childCount());
        Reserve(count);
        for (int row = First; row <= Last; ++row)
            Add(NodeAt(Parent, row));
    });
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& Parent, int First, int Last) {
                for (int row = First; row <= Last; ++row)
                    Remove(NodeAt(Parent, row));
            });
    // A tree's model is reset only when it is emptied (clear(), or the tree
    // going, when the tree must not be asked any more).
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        FEntries.clear();
        FByData.clear();
        FGroups.clear();
    });
    // The tree's own signal, so that whoever connects to it after the index
    // is made finds the index up to date.
    connect(Tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* Node, int Column) {
        if (Column == 0)
            Update(Node);
    });
    Rebuild();
}

QTreeWidgetItem* TTreeNodeIndex::NodeAt(const QModelIndex& Parent, int Row) const
{
    if (!Parent.isValid())
        return FTree->topLevelItem(Row);
    QTreeWidgetItem* parent = NodeAt(Parent.parent(), Parent.row());
    return parent ? parent->child(Row) : nullptr;
}

void TTreeNodeIndex::Reserve(size_t More)
{
    if (More < 64)
        return;
    FEntries.reserve(FEntries.size() + More);
    FByData.reserve(FByData.size() + More);
}

void TTreeNodeIndex::Rebuild()
{
    FEntries.clear();
    FByData.clear();
    FGroups.clear();
    for (int i = 0; i < FTree->topLevelItemCount(); ++i)
        Add(FTree->topLevelItem(i));
}

void TTreeNodeIndex::Add(QTreeWidgetItem* Node)
{
    if (!Node)
        return;
    Index(Node);
    for (int i = 0; i < Node->childCount(); ++i)
        Add(Node->child(i));
}

void TTreeNodeIndex::Remove(QTreeWidgetItem* Node)
{
    if (!Node)
        return;
    for (int i = 0; i < Node->childCount(); ++i)
        Remove(Node->child(i));
    Unindex(Node);
}

void TTreeNodeIndex::Update(QTreeWidgetItem* Node)
{
    const auto entry = FEntries.find(Node);
    if (entry == FEntries.end())
        return;
    const void* data = DataOf(Node);
    if (data == entry->second.Data && (data || Node->text(0) == entry->second.Text))
        return;
    Unindex(Node);
    Index(Node);
}

void TTreeNodeIndex::Index(QTreeWidgetItem* Node)
{
    const void* data = DataOf(Node);
    if (!FEntries.emplace(Node, TEntry{data, data ? QString() : Node->text(0)}).second)
        return;
    if (data)
        FByData.emplace(data, Node);
    else
        FGroups.emplace(Node->text(0), Node);
}

void TTreeNodeIndex::Unindex(QTreeWidgetItem* Node)
{
    const auto entry = FEntries.find(Node);
    if (entry == FEntries.end())
        return;
    auto erase = [Node](auto& Map, const auto& Key) {
        const auto [first, last] = Map.equal_range(Key);
        for (auto it = first; it != last; ++it)
            if (it->second == Node) {
                Map.erase(it);
                return;
            }
    };
    if (entry->second.Data)
        erase(FByData, entry->second.Data);
    else
        erase(FGroups, entry->second.Text);
    FEntries.erase(entry);
}

bool TTreeNodeIndex::Before(const QTreeWidgetItem* A, const QTreeWidgetItem* B) const
{
    // A parent's path is a prefix of its children's: it sorts first.
    return PathOf(FTree, A) < PathOf(FTree, B);
}

QTreeWidgetItem* TTreeNodeIndex::NodeOf(const void* Data, int MaxDepth) const
{
    if (!Data)
        return nullptr;
    const auto [first, last] = FByData.equal_range(Data);
    return FirstOf(
        first, last, [&](const QTreeWidgetItem* Node) { return DataOf(Node) == Data && DepthOf(Node) <= MaxDepth; },
        [this](const QTreeWidgetItem* A, const QTreeWidgetItem* B) { return Before(A, B); });
}

QTreeWidgetItem* TTreeNodeIndex::FirstGroupNode(const QString& Text) const
{
    const auto [first, last] = FGroups.equal_range(Text);
    return FirstOf(
        first, last, [&](const QTreeWidgetItem* Node) { return !DataOf(Node) && Node->text(0) == Text; },
        [this](const QTreeWidgetItem* A, const QTreeWidgetItem* B) { return Before(A, B); });
}

QTreeWidgetItem* TTreeNodeIndex::LastEmptyRootGroupNode(const QString& Text) const
{
    const auto [first, last] = FGroups.equal_range(Text);
    return FirstOf(
        first, last,
        [&](const QTreeWidgetItem* Node) {
            return !Node->parent() && Node->childCount() == 0 && !DataOf(Node) && Node->text(0) == Text;
        },
        [this](const QTreeWidgetItem* A, const QTreeWidgetItem* B) { return Before(B, A); });
}
