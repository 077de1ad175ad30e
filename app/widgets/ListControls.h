#pragma once
// The list view and tree view of the window: item widgets that report clicks
// (also on empty space), double clicks and key presses to the handler the
// window gives them.

#include <QTreeWidget>
#include <functional>
#include <vector>

class TListView : public QTreeWidget {
public:
    explicit TListView(QWidget* Parent);

    // Makes Nodes the selection, the last one the current node, without a
    // word from the list when they are selected already; none leaves the
    // current node.
    void ShowSelected(const std::vector<QTreeWidgetItem*>& Nodes);

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(int Key, Qt::KeyboardModifiers Shift)> OnKeyDown;

protected:
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
};

// A tree whose nodes are group nodes (no data) or item nodes (the object they
// stand for as their data).
class TTreeView : public TListView {
public:
    explicit TTreeView(QWidget* Parent);

    // The node of a model index of this tree (an edited node, for one).
    using QTreeWidget::itemFromIndex;

protected:
    // A dragged node is only ever copied: wherever it is dropped (also with
    // Shift held, which asks for a move), the tree keeps it.
    Qt::DropActions supportedDropActions() const override;
};

// The object an item node stands for, or nullptr for a group node.
void* NodeData(const QTreeWidgetItem* Node);
void SetNodeData(QTreeWidgetItem* Node, void* Data);
// The object the node at Index of a tree's model stands for, or nullptr.
void* IndexData(const QModelIndex& Index);
template <class T>
T* NodeObject(const QTreeWidgetItem* Node)
{
    return Node ? static_cast<T*>(NodeData(Node)) : nullptr;
}

// The selected item of a single-selection list or tree, or nullptr; of a
// list that selects many, the first.
QTreeWidgetItem* SelectedNode(const QTreeWidget* Tree);
// The objects of the selected item nodes, in the order they were selected.
template <class T>
std::vector<T*> SelectedObjects(const QTreeWidget* Tree)
{
    std::vector<T*> objects;
    for (const QTreeWidgetItem* node : Tree->selectedItems())
        if (T* object = NodeObject<T>(node))
            objects.push_back(object);
    return objects;
}
