#pragma once
// The filter of a list or tree of the tool pages, typed in a field above it
// (placeholder "Filtrer"): the item nodes whose texts hold what is typed,
// ignoring case and accents, show and the others hide; a group node shows
// while one of its items does, opened, or when its own name holds the text
// (with all its items). The nodes the tree gains or changes meanwhile are
// filtered too. Escape in the field empties it, and an empty filter shows
// every node again, the groups opened or closed as they were before. The
// nodes' texts are read when the field takes the focus and kept while the
// tree does not change, so that a keystroke only compares them.

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class TListFilter : public QObject {
public:
    // Appends to Key the search keys (AppendSearchKey) of the texts of an
    // item node's data that the filter looks in, separated by SearchKeyBreak.
    using TItemKey = std::function<void(const void* Data, std::string& Key)>;
    // What separates two texts in an item's key, so that nothing typed spans them.
    static constexpr char SearchKeyBreak = '\x01';

    // Makes the field, named FieldName, as a child of FieldParent; the
    // caller lays it out above the tree.
    TListFilter(QTreeWidget* Tree, TItemKey ItemKey, const char* FieldName, QWidget* FieldParent);

    QLineEdit* Field() const { return FField; }
    // Gives the field the focus, its text selected.
    void FocusField();
    // Filters every node of the tree by the field's text.
    void Apply();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // A node of the tree as the filter reads it: its parent's place in
    // FNodes (-1 at the root), where its key lies in FKeys, and whether it shows.
    struct TNode {
        QTreeWidgetItem* Node;
        int Parent;
        uint32_t KeyBegin;
        uint32_t KeyEnd;
        bool Group;
        bool Shown;
    };

    // The tree changed: its nodes are read again before the next filtering,
    // once the edits of the moment are over while the field has the focus.
    void TreeChanged();
    // Reads the tree's nodes and their keys, each group followed by its items.
    void ReadNodes();
    void ReadNode(QTreeWidgetItem* Node, int Parent);
    // Whether the node's key holds Needle.
    bool Holds(const TNode& Entry, const std::string& Needle) const;
    static void Show(TNode& Entry, bool Shown);
    // Shows every node, the groups opened as they were.
    void ShowAll();

    QTreeWidget* FTree;
    TItemKey FItemKey;
    QLineEdit* FField;
    QTimer FLater;
    // The tree's nodes as last read, valid while FNodesRead: a keystroke
    // over an unchanged tree only compares keys and shows what changed.
    std::vector<TNode> FNodes;
    std::string FKeys;
    bool FNodesRead = false;
    // While a filter is on: whether each group node was open when it began.
    bool FFiltering = false;
    std::unordered_map<const QTreeWidgetItem*, bool> FWasExpanded;
};
