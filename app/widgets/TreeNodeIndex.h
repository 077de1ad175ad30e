#pragma once
// An index of a tree widget's nodes, kept in step with the tree as nodes
// come, go and change: the nodes by the object they carry as their data, and
// the nodes without data (group nodes) by their text. A tree of tens of
// thousands of nodes answers each look-up by a hash instead of a walk. One
// index is attached to a tree on its first use and goes with the tree.

#include <QObject>
#include <QString>
#include <functional>
#include <unordered_map>

class QModelIndex;
class QTreeWidget;
class QTreeWidgetItem;

class TTreeNodeIndex : public QObject {
    Q_OBJECT

public:
    // The index of Tree, made from the nodes it holds on first use.
    static TTreeNodeIndex& Of(const QTreeWidget* Tree);
    // The object a node carries as its data (NodeData), or nullptr for a group node.
    static void* DataOf(const QTreeWidgetItem* Node);
    static void SetDataOf(QTreeWidgetItem* Node, void* Data);
    // The data of the node at Index of a tree's model.
    static void* DataAt(const QModelIndex& Index);

    // The first node in the tree's order (from the top, each node before its
    // children) at a depth of at most MaxDepth (0: the root level) whose data
    // is Data, or nullptr.
    QTreeWidgetItem* NodeOf(const void* Data, int MaxDepth) const;
    // The first node in the tree's order, at any level, that has no data and
    // whose text is Text exactly, or nullptr.
    QTreeWidgetItem* FirstGroupNode(const QString& Text) const;
    // The last root node in the tree's order that has no data and no child
    // and whose text is Text exactly, or nullptr.
    QTreeWidgetItem* LastEmptyRootGroupNode(const QString& Text) const;

private:
    explicit TTreeNodeIndex(QTreeWidget* Tree);

    // Node and the nodes under it came into the tree, or leave it.
    void Add(QTreeWidgetItem* Node);
    void Remove(QTreeWidgetItem* Node);
    // The data or the text of Node changed.
    void Update(QTreeWidgetItem* Node);
    // Node's own keys, without the nodes under it.
    void Index(QTreeWidgetItem* Node);
    void Unindex(QTreeWidgetItem* Node);
    void Rebuild();
    // Room for More nodes without a rehash.
    void Reserve(size_t More);
    // The node at Row under the node of Parent (the root level when invalid).
    QTreeWidgetItem* NodeAt(const QModelIndex& Parent, int Row) const;
    // Whether A comes before B in the tree's order.
    bool Before(const QTreeWidgetItem* A, const QTreeWidgetItem* B) const;

    struct TEntry {
        const void* Data;
        // The text a node without data is indexed by.
        QString Text;
    };
    struct TTextHash {
        size_t operator()(const QString& Text) const;
    };

    QTreeWidget* FTree;
    std::unordered_map<const QTreeWidgetItem*, TEntry> FEntries;
    std::unordered_multimap<const void*, QTreeWidgetItem*> FByData;
    std::unordered_multimap<QString, QTreeWidgetItem*, TTextHash> FGroups;
};
