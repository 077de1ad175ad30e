// The filters above the tool pages' lists: what is typed keeps the nodes
// whose code, caption, group or decors code hold it, ignoring case and
// accents, with their groups open; Escape empties it and gives back the
// groups as they were; Ctrl+F reaches it; nodes made meanwhile are filtered.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>

#include "SampleWindow.h"
#include "UnitDecors.h"
#include "panels/ToolPages.h"
#include "widgets/ListControls.h"

namespace {

// TToolPage values are passed straight to the tab widget as indexes, so the enum's order has to
// stay that of the tabs.
struct TFixture : TSampleWindow {
    void Page(TToolPage Page) { Named<QTabWidget>(Window, "Onglet")->setCurrentIndex(int(Page)); }
};

// The nodes shown: "Group/leaf" for a leaf under a group, "leaf" at the root,
// "Group/" for a group shown without a leaf.
QStringList Shown(const QTreeWidget* Tree)
{
    // Nodes are read from top to bottom, so comparing the result also checks the order of the
    // tree.
    QStringList shown;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* node = Tree->topLevelItem(i);
        // A hidden group is skipped with its children, which may not be marked hidden themselves.
        if (node->isHidden())
            continue;
        // A root node that carries data is an item without a group; one without data is taken for
        // a group.
        if (NodeData(node)) {
            shown << node->text(0);
            continue;
        }
        int leaves = 0;
        for (int j = 0; j < node->childCount(); ++j)
            if (!node->child(j)->isHidden()) {
                shown << node->text(0) + "/" + node->child(j)->text(0);
                ++leaves;
            }
        // A group left visible with nothing under it yields an entry of its own, so a comparison
        // fails instead of missing it.
        if (leaves == 0)
            shown << node->text(0) + "/";
    }
    return shown;
}

} // namespace

// Each test builds its own window, so filter text, selection and open groups never carry over from
// one to the next.
class ListFilterTest : public QObject {
    Q_OBJECT

private slots:
    void typedTextKeepsWhatHoldsIt_data();
    void typedTextKeepsWhatHoldsIt();
    void escapeGivesBackTheListAsItWas();
    void ctrlFReachesThePagesFilter();
    void nodesMadeWhileFilteringAreFiltered();
};

void ListFilterTest::typedTextKeepsWhatHoldsIt_data()
{
    // The first two columns are object names looked up in the window; the last is in the form
    // Shown returns, in tree order.
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    // Objects by their decors code and code, and by their group with every object in it.
    QTest::newRow("objects, decors code") << "ArbreObjetDecors" << "FiltreObjetDecors" << "sapin"
                                          << QStringList{"Foret/SAPIN-Arbre-6", "Foret/SAPIN-Arbre-15",
                                                         "Foret/SAPIN-Arbre-12", "Foret/SAPIN-Arbre-3",
                                                         "Foret/SAPIN-Arbre-9"};
    QTest::newRow("objects, a name spanning both codes") << "ArbreObjetDecors" << "FiltreObjetDecors" << "ne-1"
                                                         << QStringList{"Place/FONTAINE-Fontaine-1"};
    // The leaves' own text lacks the typed word: the group's name alone keeps both of them.
    QTest::newRow("objects, group") << "ArbreObjetDecors" << "FiltreObjetDecors" << "CIEL"
                                    << QStringList{"Ciel/OISEAUX-Oiseaux-1", "Ciel/OISEAUX-Oiseaux-2"};
    // The accent is in the typed text and not in the node's; the object has no group, hence no
    // prefix.
    QTest::newRow("objects, accents") << "ArbreObjetDecors" << "FiltreObjetDecors" << "Rôcher-1"
                                      << QStringList{"ROCHER-Rocher-1"};
    QTest::newRow("library, group") << "ArbreDecors" << "FiltreDecors" << "minéral"
                                    << QStringList{"Mineral/ROCHER"};
    QTest::newRow("library, code") << "ArbreDecors" << "FiltreDecors" << "ch"
                                   << QStringList{"Mineral/ROCHER", "Batiments/TORCHE"};
    // The match is on the caption, while Shown reports the text of column 0, here BOIRE.
    QTest::newRow("actions, caption") << "ListeAction" << "FiltreAction" << "À LA FONTAINE" << QStringList{"BOIRE"};
    QTest::newRow("actions, code") << "ListeAction" << "FiltreAction" << "or"
                                   << QStringList{"PORTE", "SORTIE"};
    QTest::newRow("sounds, group") << "ArbreBruitage" << "FiltreBruitage" << "nature"
                                   << QStringList{"Nature/CHANT", "Nature/GRILLON"};
    QTest::newRow("sounds, file name") << "ArbreBruitage" << "FiltreBruitage" << "fontaine.wav"
                                       << QStringList{"Place/EAU"};
    // The empty list also requires the groups to be hidden, or they would appear as "Group/".
    QTest::newRow("nothing holds it") << "ArbreBruitage" << "FiltreBruitage" << "xyz" << QStringList{};
}

void ListFilterTest::typedTextKeepsWhatHoldsIt()
{
    QFETCH(QString, list);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    TFixture f;
    auto* tree = Named<QTreeWidget>(f.Window, list);
    auto* filter = Named<QLineEdit>(f.Window, field);
    QCOMPARE(filter->placeholderText(), QStringLiteral("Filtrer"));
    auto* pages = Named<QTabWidget>(f.Window, "Onglet");
    // The page is found from the list it contains, so the rows need not name it.
    for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->isAncestorOf(tree))
            pages->setCurrentIndex(i);
    // Lets pending layout work run before the positions are compared.
    QCoreApplication::processEvents();
    // Above its list.
    QVERIFY(filter->mapTo(&f.Window, QPoint(0, 0)).y() < tree->mapTo(&f.Window, QPoint(0, 0)).y());
    // All groups start closed, so one found open below was opened by the filter.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tree->topLevelItem(i)->setExpanded(false);
    // The result is compared right away, without waiting: filtering on a text change has to be
    // immediate.
    filter->setText(typed);
    QCOMPARE(Shown(tree), shown);
    // The groups of what shows are open.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (!tree->topLevelItem(i)->isHidden() && tree->topLevelItem(i)->childCount() > 0)
            QVERIFY(tree->topLevelItem(i)->isExpanded());
}

void ListFilterTest::escapeGivesBackTheListAsItWas()
{
    TFixture f;
    f.Page(TToolPage::Decors);
    auto* tree = Named<QTreeWidget>(f.Window, "ArbreObjetDecors");
    auto* filter = Named<QLineEdit>(f.Window, "FiltreObjetDecors");
    const QStringList all = Shown(tree);
    // Without MatchRecursive only root nodes are searched. A missing group would give a null
    // pointer, used on the next line, so the sample needs both groups.
    QTreeWidgetItem* forest = tree->findItems(QStringLiteral("Foret"), Qt::MatchExactly).value(0);
    // One group closed and one open, so that restoring cannot pass by closing or opening them all.
    forest->setExpanded(false);
    QTreeWidgetItem* place = tree->findItems(QStringLiteral("Place"), Qt::MatchExactly).value(0);
    place->setExpanded(true);

    filter->setFocus();
    // Typed key by key, so the filter changes seven times. The state to give back is the one
    // before the first key; saved again at a later key, it would have Foret already open. The text
    // matches Arbre-15 and Arbre-12, among others, in that group.
    QTest::keyClicks(filter, QStringLiteral("arbre-1"));
    QVERIFY(Shown(tree).size() < all.size());
    QVERIFY(forest->isExpanded());
    QTest::keyClick(filter, Qt::Key_Escape);
    QVERIFY(filter->text().isEmpty());
    QCOMPARE(Shown(tree), all);
    QVERIFY(!forest->isExpanded());
    QVERIFY(place->isExpanded());
}

void ListFilterTest::ctrlFReachesThePagesFilter()
{
    TFixture f;
    QAction* item = Named<QAction>(f.Window, "MenuFiltrer");
    QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    // The decors page has two filters, so its two cases differ only in the list focused first,
    // which decides the field reached. A null FocusFirst leaves the focus wherever the page change
    // put it.
    const struct {
        TToolPage Page;
        const char* FocusFirst;
        const char* Field;
    } cases[] = {{TToolPage::Action, nullptr, "FiltreAction"},
                 {TToolPage::Sound, "ArbreBruitage", "FiltreBruitage"},
                 {TToolPage::Decors, "ArbreObjetDecors", "FiltreObjetDecors"},
                 {TToolPage::Decors, "ArbreDecors", "FiltreDecors"}};
    for (const auto& c : cases) {
        f.Page(c.Page);
        if (c.FocusFirst)
            Named<QWidget>(f.Window, c.FocusFirst)->setFocus();
        // Some text is needed for the selection check below to mean anything.
        Named<QLineEdit>(f.Window, c.Field)->setText(QStringLiteral("x"));
        // The action is triggered directly; its key sequence is checked separately above.
        item->trigger();
        QCOMPARE(QApplication::focusWidget(), Named<QWidget>(f.Window, c.Field));
        // Ready to be typed over.
        QCOMPARE(Named<QLineEdit>(f.Window, c.Field)->selectedText(), QStringLiteral("x"));
    }
}

void ListFilterTest::nodesMadeWhileFilteringAreFiltered()
{
    TFixture f;
    f.Page(TToolPage::Decors);
    auto* tree = Named<QTreeWidget>(f.Window, "ArbreObjetDecors");
    Named<QLineEdit>(f.Window, "FiltreObjetDecors")->setText(QStringLiteral("maison"));
    QCOMPARE(Shown(tree), QStringList{"Village/MAISON-Maison-1"});
    TDecorsContainer& library = *f.Village().DecorsLibrary;
    // Goes into the group already on show, but neither its name nor its group holds "maison", so
    // it must stay out of the list.
    f.Document.PlaceDecors(f.Village(), library.FindDecors("ROCHER"), 5, 5, "Village");
    TObjetDecors* house = f.Document.PlaceDecors(f.Village(), library.FindDecors("MAISON"), 9, 9, "");
    // The wait lets the event loop run until the tree has caught up with both placements. The
    // second object has no group and shows at the root. The parentheses keep the macro from
    // splitting the list at its comma.
    QTRY_COMPARE(Shown(tree), (QStringList{"Village/MAISON-Maison-1", "MAISON"}));
    // A renamed object goes as it no longer holds the text.
    f.Document.RenameDecorsObject(*house, "ROCHER", "");
    QTRY_COMPARE(Shown(tree), QStringList{"Village/MAISON-Maison-1"});
    QVERIFY(f.Dialogs.AllUsed());
}

RPG_EDITOR_TEST_MAIN(ListFilterTest)
#include "ListFilterTest.moc"
