#include "panels/ListFilter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include "Cp1252.h"
#include "ScenarioSearch.h"
#include "TEditorApplication.h"
#include "widgets/ListControls.h"

TListFilter::TListFilter(QTreeWidget* Tree, TItemKey ItemKey, const char* FieldName, QWidget* FieldParent)
    : QObject(Tree), FTree(Tree), FItemKey(std::move(ItemKey)), FField(new QLineEdit(FieldParent))
{
    FField->setObjectName(QLatin1String(FieldName));
    FField->setPlaceholderText(QStringLiteral("Filtrer"));
    FField->setClearButtonEnabled(true);
    FField->setToolTip(QStringLiteral("N'affiche que ce dont le code, le libellé, le groupe ou le décor contient ce "
                                      "texte, sans tenir compte des majuscules ni des accents (Ctrl+F ; Échap vide)"));
    FField->installEventFilter(this);
    connect(FField, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { Apply(); }); });
    // Nodes that come, go or change make the keys to be read again; while a
    // filter is on they are filtered once the edits of the moment are over.
    FLater.setSingleShot(true);
    FLater.setInterval(0);
    connect(&FLater, &QTimer::timeout, this, [this] {
        RunGuarded([this] {
            if (FFiltering)
                Apply();
            else if (!FNodesRead)
                ReadNodes();
        });
    });
    const QAbstractItemModel* model = FTree->model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsAboutToBeRemoved})
        connect(model, signal, this, &TListFilter::TreeChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &TListFilter::TreeChanged);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &TListFilter::TreeChanged);
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, &TListFilter::TreeChanged);
}

void TListFilter::FocusField()
{
    FField->setFocus(Qt::ShortcutFocusReason);
    FField->selectAll();
}

void TListFilter::TreeChanged()
{
    // The nodes kept may be going: nothing of them is touched until they are read again.
    FNodes.clear();
    FKeys.clear();
    FNodesRead = false;
    // Read again once the edits of the moment are over, filtered again when
    // a filter is on: the next keystroke finds them read.
    if (FFiltering || FField->hasFocus())
        FLater.start();
}

void TListFilter::ReadNodes()
{
    FNodes.clear();
    FKeys.clear();
    size_t count = size_t(FTree->topLevelItemCount());
    for (int i = 0; i < FTree->topLevelItemCount(); ++i)
        count += size_t(FTree->topLevelItem(i)->childCount());
    FNodes.reserve(count);
    for (int i = 0; i < FTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = FTree->topLevelItem(i);
        const int parent = int(FNodes.size());
        ReadNode(node, -1);
        for (int j = 0; j < node->childCount(); ++j)
            ReadNode(node->child(j), parent);
    }
    FNodesRead = true;
}

void TListFilter::ReadNode(QTreeWidgetItem* Node, int Parent)
{
    // Only the filter hides nodes: without one every node shows.
    TNode entry{Node, Parent, uint32_t(FKeys.size()), 0, false, !FFiltering || !Node->isHidden()};
    if (const void* data = NodeData(Node)) {
        FItemKey(data, FKeys);
    } else {
        // A group node, by its own name; a text no stored text holds matches nothing.
        entry.Group = true;
        FKeys += SearchKeyOf(Node->text(0)).value_or(std::string());
    }
    entry.KeyEnd = uint32_t(FKeys.size());
    FNodes.push_back(entry);
}

bool TListFilter::Holds(const TNode& Entry, const std::string& Needle) const
{
    return std::string_view(FKeys).substr(Entry.KeyBegin, Entry.KeyEnd - Entry.KeyBegin).find(Needle) !=
           std::string_view::npos;
}

void TListFilter::Show(TNode& Entry, bool Shown)
{
    if (Entry.Shown == Shown)
        return;
    Entry.Node->setHidden(!Shown);
    Entry.Shown = Shown;
}

void TListFilter::ShowAll()
{
    FFiltering = false;
    if (!FNodesRead)
        ReadNodes();
    const bool updates = FTree->updatesEnabled();
    FTree->setUpdatesEnabled(false);
    for (TNode& entry : FNodes) {
        Show(entry, true);
        // A group made while the filter was on stays as it is now.
        if (const auto was = FWasExpanded.find(entry.Node); entry.Group && was != FWasExpanded.end())
            entry.Node->setExpanded(was->second);
    }
    FWasExpanded.clear();
    FTree->setUpdatesEnabled(updates);
}

void TListFilter::Apply()
{
    FLater.stop();
    const QString text = FField->text().trimmed();
    if (text.isEmpty()) {
        if (FFiltering)
            ShowAll();
        return;
    }
    if (!FNodesRead)
        ReadNodes();
    // A text of a character no stored text holds matches nothing.
    const std::string needle = SearchKeyOf(text).value_or(std::string(1, SearchKeyBreak));
    if (!FFiltering) {
        FFiltering = true;
        FWasExpanded.clear();
        for (const TNode& entry : FNodes)
            if (entry.Group && entry.Node->childCount() > 0)
                FWasExpanded.emplace(entry.Node, entry.Node->isExpanded());
    }
    const bool updates = FTree->updatesEnabled();
    FTree->setUpdatesEnabled(false);
    // Each group is followed by its items: a group shows when its name holds
    // the text (with all its items) or when one of its items does.
    for (size_t i = 0; i < FNodes.size();) {
        TNode& entry = FNodes[i];
        if (!entry.Group) {
            Show(entry, Holds(entry, needle));
            ++i;
            continue;
        }
        const bool named = Holds(entry, needle);
        bool any = false;
        size_t j = i + 1;
        for (; j < FNodes.size() && FNodes[j].Parent == int(i); ++j) {
            const bool shown = named || (!FNodes[j].Group && Holds(FNodes[j], needle));
            Show(FNodes[j], shown);
            any = any || shown;
        }
        Show(entry, named || any);
        if (any && !entry.Node->isExpanded())
            entry.Node->setExpanded(true);
        i = j;
    }
    FTree->setUpdatesEnabled(updates);
}

bool TListFilter::eventFilter(QObject* Watched, QEvent* Event)
{
    // The nodes are read as the field takes the focus, before anything is typed.
    if (Watched == FField && Event->type() == QEvent::FocusIn && !FNodesRead)
        RunGuarded([this] { ReadNodes(); });
    if (Watched == FField && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape && !FField->text().isEmpty()) {
        FField->clear();
        return true;
    }
    return QObject::eventFilter(Watched, Event);
}
