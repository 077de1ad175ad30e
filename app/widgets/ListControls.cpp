#include "widgets/ListControls.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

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

void SetNodeData(QTreeWidgetItem* Node, void* Data)
{
    TTreeNodeIndex::SetDataOf(Node, Data);
}

QTreeWidgetItem* SelectedNode(const QTreeWidget* Tree)
{
    const QList<QTreeWidgetItem*> selected = Tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

