#include "widgets/ListControls.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <algorithm>
#include <QKeyEvent>
#include <QMouseEvent>

#include "TEditorApplication.h"

TListView::TListView(QWidget* Parent) : QTreeWidget(Parent)
{
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(false);
}

void TListView::ShowSelected(const std::vector<QTreeWidgetItem*>& Nodes)
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (size_t(selected.size()) == Nodes.size() &&
        std::all_of(Nodes.begin(), Nodes.end(), [](const QTreeWidgetItem* Node) { return Node->isSelected(); }))
        return;
    if (Nodes.empty()) {
        clearSelection();
        return;
    }
    if (Nodes.size() == 1) {
        setCurrentItem(Nodes.front());
        return;
    }
    QItemSelection selection;
    for (QTreeWidgetItem* node : Nodes) {
        const QModelIndex index = indexFromItem(node);
        selection.select(index, index);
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

// The data is kept as a number, which the mime data of a dragged node can carry.
void* NodeData(const QTreeWidgetItem* Node)
{
    return reinterpret_cast<void*>(Node->data(0, Qt::UserRole).value<quintptr>());
}

void SetNodeData(QTreeWidgetItem* Node, void* Data)
{
    Node->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(Data)));
}

QTreeWidgetItem* SelectedNode(const QTreeWidget* Tree)
{
    const QList<QTreeWidgetItem*> selected = Tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

