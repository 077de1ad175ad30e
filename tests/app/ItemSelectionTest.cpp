// Many items selected at once on the decors, action and sound pages: the
// rubber band from empty map, Ctrl+click, the page's list and the map showing
// one selection, the drag, the arrows and Delete acting on all of it as one
// step of the history, and the tree's mirror of every selected object.

#include <QAction>
#include <QImage>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>

#include "SampleWindow.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "map/MapView.h"
#include "panels/ToolPageLists.h"
#include "panels/ToolPages.h"
#include "widgets/ListControls.h"
#include "widgets/TZone.h"

namespace {

using TItemList = std::vector<const void*>;

// A shown window in a fresh folder with the sample library, its 20 x 20
// scene current on the page asked for, holding three items of each kind on
// the steps (3, 3), (5, 5) and (9, 9): the objects Arbre, Rocher and Sapin,
// zones A (2 x 1), B and C, sounds S1, S2 and S3. Nothing is modified.
struct TFixture : TSceneWindow {
    TZone* Zone = Named<TZone>(Window, "Zone");
    QAction* MenuAnnuler = Named<QAction>(Window, "MenuAnnuler");
    TToolPage Page;
    // The page's three items, in the order of their steps.
    TItemList Items;

    explicit TFixture(TToolPage OnPage) : TSceneWindow(20, 20), Page(OnPage)
    {
        const char* codes[] = {"Arbre", "Rocher", "Sapin"};
        const int steps[] = {3, 5, 9};
        for (int i = 0; i < 3; ++i) {
            AddObject(codes[i], steps[i], steps[i]);
            TAction* action = Scene->AddAction();
            action->Code = std::string(1, char('A' + i));
            action->X = action->Y = uint16_t(steps[i]);
            action->Width = i == 0 ? 2 : 1;
            TBruitage* sound = Scene->AddBruitage();
            sound->Code = std::string{'S', char('1' + i)};
            sound->X = sound->Y = uint16_t(steps[i]);
        }
        Show(Page);
        // The library's load sorted the objects: the items in step order.
        for (int step : steps)
            Items.push_back(ItemAt(step));
    }

    const void* ItemAt(int Step) const
    {
        switch (Page) {
        case TToolPage::Decors:
            return Scene->FindDecorsObjectAt(Step, Step);
        case TToolPage::Action:
            return Scene->FindActionAt(Step, Step);
        default:
            return Scene->FindBruitageAt(Step, Step);
        }
    }

    // The page's list.
    TListView* List() const
    {
        const char* names[] = {"", "ArbreObjetDecors", "ListeAction", "ArbreBruitage"};
        return Named<TListView>(Window, names[int(Page)]);
    }

    // What the document has selected of the page's kind, in the scene's order.
    TItemList Selected() const
    {
        const TSceneItems items = Document.SelectedItems();
        switch (Page) {
        case TToolPage::Decors:
            return {items.DecorsObjects.begin(), items.DecorsObjects.end()};
        case TToolPage::Action:
            return {items.Actions.begin(), items.Actions.end()};
        default:
            return {items.Bruitages.begin(), items.Bruitages.end()};
        }
    }
    // What the list has selected, in the scene's order as Selected gives it.
    TItemList ListSelected() const
    {
        TItemList items;
        for (const void* item : Items)
            for (const QTreeWidgetItem* node : List()->selectedItems())
                if (NodeData(node) == item)
                    items.push_back(item);
        return items;
    }

    // The page's items at the given indexes.
    TItemList Of(std::initializer_list<int> Indexes) const
    {
        TItemList items;
        for (int i : Indexes)
            items.push_back(Items[size_t(i)]);
        return items;
    }

    // The pixel a little inside a step.
    static QPoint Pixel(int Col, int Row) { return {Col * 24 + 5, Row * 12 + 5}; }
    void Press(QPoint At, Qt::KeyboardModifiers Keys = {}) { QTest::mousePress(Zone, Qt::LeftButton, Keys, At); }
    void Move(QPoint At) { QTest::mouseMove(Zone, At); }
    void Release(QPoint At, Qt::KeyboardModifiers Keys = {}) { QTest::mouseRelease(Zone, Qt::LeftButton, Keys, At); }
    // A left drag from step From to step To, through a step between.
    void Band(QPoint From, QPoint To, Qt::KeyboardModifiers Keys = {})
    {
        Press(Pixel(From.x(), From.y()), Keys);
        Move(Pixel((From.x() + To.x()) / 2, (From.y() + To.y()) / 2));
        Move(Pixel(To.x(), To.y()));
        Release(Pixel(To.x(), To.y()), Keys);
    }
    // Where the item stands: its step (an action's top-left step).
    QPoint At(const void* Item) const
    {
        switch (Page) {
        case TToolPage::Decors:
            return {static_cast<const TObjetDecors*>(Item)->X, static_cast<const TObjetDecors*>(Item)->Y};
        case TToolPage::Action:
            return {static_cast<const TAction*>(Item)->X, static_cast<const TAction*>(Item)->Y};
        default:
            return {static_cast<const TBruitage*>(Item)->X, static_cast<const TBruitage*>(Item)->Y};
        }
    }

    QImage Shot()
    {
        Zone->repaint();
        return Zone->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

void AddPages()
{
    QTest::addColumn<int>("page");
    QTest::newRow("decors objects") << int(TToolPage::Decors);
    QTest::newRow("actions") << int(TToolPage::Action);
    QTest::newRow("sounds") << int(TToolPage::Sound);
}

// Whether the selected item's yellow outline shows in Shot around the step.
bool Outlined(const QImage& Shot, int Step)
{
    // The outline of every kind passes through the step's top-left corner, less two pixels.
    const QRgb c = Shot.pixel(Step * 24 - 2, Step * 12 - 2);
    return qRed(c) > 200 && qGreen(c) > 180 && qBlue(c) < 60;
}

} // namespace

class ItemSelectionTest : public QObject {
    Q_OBJECT

private slots:
    void rubberBand_data() { AddPages(); }
    void rubberBand();
    void ctrlClick_data() { AddPages(); }
    void ctrlClick();
    void listSelectionShowsOnMap_data() { AddPages(); }
    void listSelectionShowsOnMap();
    void dragMovesTheSelection_data() { AddPages(); }
    void dragMovesTheSelection();
    void keysAndDeleteActOnTheSelection_data() { AddPages(); }
    void keysAndDeleteActOnTheSelection();
    void mirrorOfTheSelectedObjects();
};

void ItemSelectionTest::rubberBand()
{
    QFETCH(int, page);
    TFixture f{TToolPage(page)};
    const int steps = f.Document.History().count();

    // From an empty step over the first two items, whatever the drag's direction.
    f.Band({6, 6}, {1, 2});
    QCOMPARE(f.Selected(), f.Of({0, 1}));
    QCOMPARE(f.ListSelected(), f.Of({0, 1}));
    // Shift adds what the band covers, Ctrl takes it away.
    f.Band({8, 8}, {10, 11}, Qt::ShiftModifier);
    QCOMPARE(f.Selected(), f.Of({0, 1, 2}));
    f.Band({4, 4}, {6, 6}, Qt::ControlModifier);
    QCOMPARE(f.Selected(), f.Of({0, 2}));
    QCOMPARE(f.ListSelected(), f.Of({0, 2}));

    // Escape during a band puts the selection back.
    f.Press(TFixture::Pixel(1, 1));
    f.Move(TFixture::Pixel(8, 8));
    QCOMPARE(f.Selected(), f.Of({0, 1}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(f.Selected(), f.Of({0, 2}));
    f.Move(TFixture::Pixel(15, 15));
    f.Release(TFixture::Pixel(15, 15));
    QCOMPARE(f.Selected(), f.Of({0, 2}));

    // A click on empty map is what it was: the action page drops its
    // selection, the others keep theirs. No band selects anything.
    f.Press(TFixture::Pixel(1, 1));
    f.Release(TFixture::Pixel(1, 1));
    QCOMPARE(f.Selected(), page == int(TToolPage::Action) ? TItemList() : f.Of({0, 2}));
    QCOMPARE(f.Document.History().count(), steps);
    QVERIFY(!f.Document.IsModified());
    QVERIFY(f.Dialogs.AllUsed());
}

void ItemSelectionTest::ctrlClick()
{
    QFETCH(int, page);
    TFixture f{TToolPage(page)};
    f.Press(TFixture::Pixel(3, 3));
    f.Release(TFixture::Pixel(3, 3));
    QCOMPARE(f.Selected(), f.Of({0}));
    // Ctrl+click adds, and on a selected item removes; nothing moves.
    for (int step : {9, 5, 3}) {
        f.Press(TFixture::Pixel(step, step), Qt::ControlModifier);
        f.Move(TFixture::Pixel(step + 2, step + 2));
        f.Release(TFixture::Pixel(step + 2, step + 2), Qt::ControlModifier);
    }
    QCOMPARE(f.Selected(), f.Of({1, 2}));
    QCOMPARE(f.ListSelected(), f.Of({1, 2}));
    QCOMPARE(f.At(f.Items[2]), QPoint(9, 9));
    // A plain click on one of them selects it alone, as it always did.
    f.Press(TFixture::Pixel(5, 5));
    f.Release(TFixture::Pixel(5, 5));
    QCOMPARE(f.Selected(), f.Of({1}));
    QCOMPARE(f.ListSelected(), f.Of({1}));
    QVERIFY(!f.Document.IsModified());
}

void ItemSelectionTest::listSelectionShowsOnMap()
{
    QFETCH(int, page);
    TFixture f{TToolPage(page)};
    TListView* list = f.List();
    // Ctrl+click on two nodes of the list.
    auto click = [&](const void* Item, Qt::KeyboardModifiers Keys) {
        QTreeWidgetItem* node = FindNodeByData(list, Item);
        list->scrollToItem(node);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Keys, list->visualItemRect(node).center());
    };
    click(f.Items[0], {});
    click(f.Items[2], Qt::ControlModifier);
    QCOMPARE(f.Selected(), f.Of({0, 2}));
    const QImage shot = f.Shot();
    QVERIFY(Outlined(shot, 3));
    QVERIFY(!Outlined(shot, 5));
    QVERIFY(Outlined(shot, 9));
}

void ItemSelectionTest::dragMovesTheSelection()
{
    QFETCH(int, page);
    TFixture f{TToolPage(page)};
    const std::vector<uint8_t> before = f.Saved();
    f.Band({1, 1}, {6, 6});
    QCOMPARE(f.Selected(), f.Of({0, 1}));

    // Grabbed by the second, both follow the pointer step by step; the third stays.
    f.Press(TFixture::Pixel(5, 5));
    f.Move(TFixture::Pixel(6, 5));
    f.Move(TFixture::Pixel(9, 13));
    // Out of the grid for the first: neither moves.
    f.Move(TFixture::Pixel(1, 13));
    f.Release(TFixture::Pixel(1, 13));
    QCOMPARE(f.At(f.Items[0]), QPoint(7, 11));
    QCOMPARE(f.At(f.Items[1]), QPoint(9, 13));
    QCOMPARE(f.At(f.Items[2]), QPoint(9, 9));
    QCOMPARE(f.Selected(), f.Of({0, 1}));
    // One step of the history, which gives the bytes back, drawing order included.
    QCOMPARE(f.Document.UndoText(), QStringLiteral("Déplacer"));
    const std::vector<uint8_t> after = f.Saved();
    f.MenuAnnuler->trigger();
    QCOMPARE(f.Saved(), before);
    QVERIFY(!f.Document.IsModified());
    f.Document.Redo();
    QCOMPARE(f.Saved(), after);
    if (page == int(TToolPage::Decors)) {
        // Below Sapin now: drawn after it.
        QCOMPARE(static_cast<const void*>(f.Scene->GetDecorsObject(2)), f.Items[1]);
    }
}

void ItemSelectionTest::keysAndDeleteActOnTheSelection()
{
    QFETCH(int, page);
    TFixture f{TToolPage(page)};
    const std::vector<uint8_t> before = f.Saved();
    f.Band({1, 1}, {13, 13});
    f.Press(TFixture::Pixel(9, 9), Qt::ControlModifier);
    f.Release(TFixture::Pixel(9, 9), Qt::ControlModifier);
    QCOMPARE(f.Selected(), f.Of({0, 1}));

    // Each press one step for all; ten with Shift, as far as the first can go.
    const int steps = f.Document.History().count();
    f.Key(Qt::Key_Right);
    f.Key(Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(f.At(f.Items[0]), QPoint(4, 0));
    QCOMPARE(f.At(f.Items[1]), QPoint(6, 2));
    QCOMPARE(f.At(f.Items[2]), QPoint(9, 9));
    QCOMPARE(f.Document.History().count(), steps + 2);

    // Delete takes both as one step, which brings them back where they were.
    f.Key(Qt::Key_Delete);
    QCOMPARE(f.ItemAt(9), f.Items[2]);
    QVERIFY(!f.ItemAt(4) && f.Selected().empty());
    QCOMPARE(f.List()->topLevelItemCount() > 0, true);
    QVERIFY(!FindNodeByData(f.List(), f.Items[0]) && !FindNodeByData(f.List(), f.Items[1]));
    QCOMPARE(f.Document.UndoText(), QStringLiteral("Supprimer"));
    f.MenuAnnuler->trigger();
    QVERIFY(FindNodeByData(f.List(), f.Items[0]) && FindNodeByData(f.List(), f.Items[1]));
    f.MenuAnnuler->trigger();
    f.MenuAnnuler->trigger();
    QCOMPARE(f.Saved(), before);
    QVERIFY(!f.Document.IsModified());
}

void ItemSelectionTest::mirrorOfTheSelectedObjects()
{
    TFixture f(TToolPage::Decors);
    TListView* tree = f.List();
    f.Document.SelectDecorsObjects({const_cast<TObjetDecors*>(static_cast<const TObjetDecors*>(f.Items[0])),
                                    const_cast<TObjetDecors*>(static_cast<const TObjetDecors*>(f.Items[2]))});
    QTreeWidgetItem* node = FindNodeByData(tree, f.Items[2]);
    const QPoint at = tree->visualItemRect(node).center();
    // A double click as the tree sees it: a click, then the second press.
    auto doubleClick = [&] {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick();
    auto reversed = [&](int Index) { return static_cast<const TObjetDecors*>(f.Items[size_t(Index)])->Reversed; };
    QVERIFY(reversed(0) && !reversed(1) && reversed(2));
    QCOMPARE(f.Selected(), f.Of({0, 2}));
    QCOMPARE(f.Document.UndoText(), QStringLiteral("Miroir"));
    f.MenuAnnuler->trigger();
    QVERIFY(!reversed(0) && !reversed(2));
    // One object alone mirrors alone.
    f.Document.SelectDecorsObject(nullptr);
    doubleClick();
    QVERIFY(!reversed(0) && reversed(2));
}

RPG_EDITOR_TEST_MAIN(ItemSelectionTest)
#include "ItemSelectionTest.moc"
