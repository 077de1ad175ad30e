#include "panels/ListFilter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include "Cp1252.h"
#include "ScenarioSearch.h"
#include "TEditorApplication.h"
#include "widgets/ListControls.h"

namespace {

// Shows or hides a node, touching the tree only when that changes.
void Show(QTreeWidgetItem* Node, bool Shown)
{
    if (Node->isHidden() == Shown)
        Node->setHidden(!Shown);
}

} // namespace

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
    // Nodes that come or change while a filter is on are filtered once the
    // edits of the moment are over.
    FLater.setSingleShot(true);
    FLater.setInterval(0);
    connect(&FLater, &QTimer::timeout, this, [this] { RunGuarded([this] { Apply(); }); });
    const QAbstractItemModel* model = FTree->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &TListFilter::ApplyLater);
    connect(model, &QAbstractItemModel::dataChanged, this, &TListFilter::ApplyLater);
    connect(model, &QAbstractItemModel::modelReset, this, &TListFilter::ApplyLater);
}

void TListFilter::FocusField()
{
    FField->setFocus(Qt::ShortcutFocusReason);
    FField->selectAll();
}

void TListFilter::ApplyLater()
{
    if (FFiltering)
        FLater.start();
}

void TListFilter::ShowAll()
{
    FFiltering = false;
    const bool updates = FTree->updatesEnabled();
    FTree->setUpdatesEnabled(false);
    for (int i = 0; i < FTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = FTree->topLevelItem(i);
        Show(node, true);
        for (int j = 0; j < node->childCount(); ++j)
            Show(node->child(j), true);
        // A group made while the filter was on keeps how it is now.
        if (const auto was = FWasExpanded.find(node); was != FWasExpanded.end() && node->childCount() > 0)
            node->setExpanded(was->second);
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
    // A text of a character no stored text holds matches nothing.
    const std::optional<std::string> typed = SearchKeyOf(text);
    const std::string needle = typed.value_or(std::string(1, SearchKeyBreak));
    if (!FFiltering) {
        FFiltering = true;
        FWasExpanded.clear();
        for (int i = 0; i < FTree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* node = FTree->topLevelItem(i);
            if (node->childCount() > 0)
                FWasExpanded.emplace(node, node->isExpanded());
        }
    }
    const auto holds = [this, &needle](const void* Data) {
        FKey.clear();
        FItemKey(Data, FKey);
        return FKey.find(needle) != std::string::npos;
    };
    const bool updates = FTree->updatesEnabled();
    FTree->setUpdatesEnabled(false);
    for (int i = 0; i < FTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = FTree->topLevelItem(i);
        if (const void* data = NodeData(node)) {
            Show(node, holds(data));
            continue;
        }
        // A group node: its own name, then its items.
        const std::optional<std::string> name = SearchKeyOf(node->text(0));
        const bool named = name && name->find(needle) != std::string::npos;
        bool any = false;
        for (int j = 0; j < node->childCount(); ++j) {
            QTreeWidgetItem* child = node->child(j);
            const void* data = NodeData(child);
            const bool shown = named || (data && holds(data));
            Show(child, shown);
            any = any || shown;
        }
        Show(node, named || any);
        if (any && !node->isExpanded())
            node->setExpanded(true);
    }
    FTree->setUpdatesEnabled(updates);
}

bool TListFilter::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FField && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape && !FField->text().isEmpty()) {
        FField->clear();
        return true;
    }
    return QObject::eventFilter(Watched, Event);
}
