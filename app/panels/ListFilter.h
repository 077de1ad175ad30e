#pragma once
// The filter of a list or tree of the tool pages, typed in a field above it
// (placeholder "Filtrer"): the item nodes whose texts hold what is typed,
// ignoring case and accents, show and the others hide; a group node shows
// while one of its items does, opened, or when its own name holds the text
// (with all its items). The nodes the tree gains or changes meanwhile are
// filtered too. Escape in the field empties it, and an empty filter shows
// every node again, the groups opened or closed as they were before.

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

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
    // Shows every node, the groups opened as they were.
    void ShowAll();
    void ApplyLater();

    QTreeWidget* FTree;
    TItemKey FItemKey;
    QLineEdit* FField;
    QTimer FLater;
    // While a filter is on: whether each group node was open when it began.
    bool FFiltering = false;
    std::unordered_map<const QTreeWidgetItem*, bool> FWasExpanded;
    // The key of the node being looked at, kept to spare allocations.
    std::string FKey;
};
