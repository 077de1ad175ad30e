#include "widgets/ListControls.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <algorithm>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>

#include "TEditorApplication.h"
#include "widgets/TreeNodeIndex.h"

TListView::TListView(QWidget* Parent) : QTreeWidget(Parent)
{
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(false);
    // Made before anyone connects to the list, so that what they are told
    // of a changed node finds the index up to date.
    TTreeNodeIndex::Of(this);
}

void TListView::ShowSelected(const std::vector<QTreeWidgetItem*>& Nodes)
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    const QSet<const QTreeWidgetItem*> wanted(Nodes.begin(), Nodes.end());
    if (selected.size() == wanted.size() &&
        std::all_of(selected.begin(), selected.end(), [&](const QTreeWidgetItem* Node) { return wanted.contains(Node); }))
        return;
    if (Nodes.empty()) {
        clearSelection();
        return;
    }
    // The selection is made outright, whatever keys are held meanwhile: a
    // current item set with Ctrl down would be added to what stays selected.
    if (Nodes.size() == 1) {
        selectionModel()->setCurrentIndex(indexFromItem(Nodes.front()),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    // Rows next to each other under one parent make one range, so that the
    // selection stays small whatever the number of rows.
    std::vector<QModelIndex> indexes;
    indexes.reserve(Nodes.size());
    for (QTreeWidgetItem* node : Nodes)
        indexes.push_back(indexFromItem(node));
    std::sort(indexes.begin(), indexes.end(), [](const QModelIndex& A, const QModelIndex& B) {
        return A.parent() != B.parent() ? A.parent() < B.parent() : A.row() < B.row();
    });
    QItemSelection selection;
    for (size_t first = 0; first < indexes.size();) {
        size_t last = first;
        while (last + 1 < indexes.size() && indexes[last + 1].parent() == indexes[first].parent() &&
               indexes[last + 1].row() <= indexes[last].row() + 1)
            ++last;
        selection.select(indexes[first], indexes[last]);
        first = last + 1;
    }
    selectionModel()->setCurrentIndex(indexFromItem(Nodes.back()), QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollToItem(Nodes.back());
}

void TListView::mouseReleaseEvent(QMouseEvent* Event)
{
    QTreeWidget::mouseReleaseEvent(Event);
    if (Event->button() == Qt::LeftButton && OnClick)
        RunGuarded(OnClick);
}

void TListView::mouseDoubleClickEvent(QMouseEvent* Event)
{
    QTreeWidget::mouseDoubleClickEvent(Event);
    if (Event->button() == Qt::LeftButton && OnDblClick)
        RunGuarded(OnDblClick);
}

void TListView::keyPressEvent(QKeyEvent* Event)
{
    if (OnKeyDown)
        RunGuarded([&] { OnKeyDown(Event->key(), Event->modifiers()); });
    QTreeWidget::keyPressEvent(Event);
}

TTreeView::TTreeView(QWidget* Parent) : TListView(Parent)
{
    setRootIsDecorated(true);
    setHeaderHidden(true);
    setIndentation(19);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    header()->setStretchLastSection(true);
}

Qt::DropActions TTreeView::supportedDropActions() const
{
    return Qt::CopyAction;
}

void* NodeData(const QTreeWidgetItem* Node)
{
    return TTreeNodeIndex::DataOf(Node);
}

void* IndexData(const QModelIndex& Index)
{
    return TTreeNodeIndex::DataAt(Index);
}

void SetNodeData(QTreeWidgetItem* Node, void* Data)
{
    TTreeNodeIndex::SetDataOf(Node, Data);
}

QTreeWidgetItem* SelectedNode(const QTreeWidget* Tree)
{
    const QList<QTreeWidgetItem*> selected = Tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

