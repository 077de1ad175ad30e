// The keyboard over the map: the arrows move the selected decors object,
// group, action or sound, one undoable step a press; Delete deletes the
// selected item as its list does; Escape cancels a drag and records nothing.

#include <QAction>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

#include "SampleWindow.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "map/MapView.h"
#include "panels/ToolPages.h"
#include "widgets/ListControls.h"
#include "widgets/TZone.h"

namespace {

// A shown window in a fresh folder with the sample library, its one 20 x 20
// scene current holding Arbre on (3, 4) and Sapin on (5, 6), both of the
// group Foret, Rocher on (8, 8) without a group, a 3 x 2 zone on (6, 2) and a
// sound on (10, 14); nothing is modified.
struct TFixture : TSceneWindow {
    // The window's parts the tests use, found by name.
    TTreeView* ArbreObjetDecors = Named<TTreeView>(Window, "ArbreObjetDecors");
    QAction* MenuAnnuler = Named<QAction>(Window, "MenuAnnuler");
    QTabWidget* Onglet = Named<QTabWidget>(Window, "Onglet");
    TObjetDecors* Arbre = nullptr;
    TObjetDecors* Sapin = nullptr;
    TAction* Zone = nullptr;
    TBruitage* Sound = nullptr;

    explicit TFixture(TToolPage Page) : TSceneWindow(20, 20)
    {
        Arbre = AddObject("Arbre", 3, 4);
        Arbre->Group = "Foret";
        Sapin = AddObject("Sapin", 5, 6);
        Sapin->Group = "Foret";
        AddObject("Rocher", 8, 8);
        Zone = Scene->AddAction();
        Zone->X = 6;
        Zone->Y = 2;
        Zone->Width = 3;
        Zone->Height = 2;
        Sound = Scene->AddBruitage();
        Sound->Code = "Vent";
        Sound->X = 10;
        Sound->Y = 14;
        Show(Page);
    }

    QTreeWidgetItem* Node(QTreeWidget* Tree, const QString& Text) const
    {
        const auto found = Tree->findItems(Text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    // The pointer over the map, no button held.
    void Hover(int X, int Y) { QTest::mouseMove(Named<TZone>(Window, "Zone"), QPoint(X, Y)); }
    int Steps() const { return Document.History().count(); }
};

QPoint At(const TObjetDecors* Obj)
{
    return {Obj->X, Obj->Y};
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void arrowsMoveTheSelection_data();
    void arrowsMoveTheSelection();
    void arrowsStopAtTheMapsEdges();
    void groupMovesAsOnePiece();
    void keysFromTheListOverTheMap();
    void deleteOverTheMap();
    void escapeCancelsADrag_data();
    void escapeCancelsADrag();
};

void KeyboardTest::arrowsMoveTheSelection_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("decors object") << int(TToolPage::Decors);
    QTest::newRow("action") << int(TToolPage::Action);
    QTest::newRow("sound") << int(TToolPage::Sound);
}

void KeyboardTest::arrowsMoveTheSelection()
{
    QFETCH(int, page);
    TFixture f{TToolPage(page)};
    TScenarioDocument& d = f.Document;
    std::function<QPoint()> at;
    QString moved;
    switch (TToolPage(page)) {
    case TToolPage::Decors:
        d.SelectDecorsObject(f.Arbre);
        at = [&f] { return At(f.Arbre); };
        moved = QStringLiteral("Déplacement d'un objet");
        break;
    case TToolPage::Action:
        d.SelectAction(f.Zone);
        at = [&f] { return QPoint(f.Zone->X, f.Zone->Y); };
        moved = QStringLiteral("Déplacement d'une action");
        break;
    default:
        d.SelectSound(f.Sound);
        at = [&f] { return QPoint(f.Sound->X, f.Sound->Y); };
        moved = QStringLiteral("Déplacement d'un bruitage");
        break;
    }
    const QPoint start = at();
    const int steps = f.Steps();

    // One step a press, ten with Shift; each press its own step of the history.
    f.Key(Qt::Key_Right);
    f.Key(Qt::Key_Down, Qt::ShiftModifier);
    f.Key(Qt::Key_Up);
    f.Key(Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(at(), QPoint(std::max(0, start.x() - 9), start.y() + 9));
    QCOMPARE(f.Steps(), steps + 4);
    QCOMPARE(d.UndoText(), moved);
    QVERIFY(d.IsModified());

    f.MenuAnnuler->trigger();
    QCOMPARE(at(), start + QPoint(1, 9));
    f.MenuAnnuler->trigger();
    QCOMPARE(at(), start + QPoint(1, 10));
    f.MenuAnnuler->trigger();
    f.MenuAnnuler->trigger();
    QCOMPARE(at(), start);
    QVERIFY(!d.IsModified());

    // Ctrl with an arrow, or nothing selected: nothing moves.
    f.Key(Qt::Key_Right, Qt::ControlModifier);
    d.SelectDecorsObject(nullptr);
    d.SelectAction(nullptr);
    d.SelectSound(nullptr);
    f.Key(Qt::Key_Right);
    QCOMPARE(at(), start);
    QVERIFY(!d.CanUndo() || d.UndoText() == moved);
    QCOMPARE(d.History().index(), steps);
    QVERIFY(f.Dialogs.AllUsed());
}

void KeyboardTest::arrowsStopAtTheMapsEdges()
{
    TFixture f(TToolPage::Action);
    TScenarioDocument& d = f.Document;
    // A 20 x 20 scene spans 119 columns and 120 rows of steps (142 x 72 pixels a cell).
    d.SelectAction(f.Zone);
    f.Zone->X = 1;
    f.Key(Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(int(f.Zone->X), 0);
    const int steps = f.Steps();
    f.Key(Qt::Key_Left);
    QCOMPARE(f.Steps(), steps);
    // The whole zone stays on the map: its last column on the last one.
    for (int i = 0; i < 13; ++i)
        f.Key(Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(int(f.Zone->X) + f.Zone->Width - 1, 20 * 142 / 24);
    f.Zone->Y = 119;
    f.Key(Qt::Key_Down);
    QCOMPARE(int(f.Zone->Y), 119);
    // A zone from a file that stands beyond the map comes back, never further out.
    f.Key(Qt::Key_Up);
    QCOMPARE(int(f.Zone->Y), 118);
}

void KeyboardTest::groupMovesAsOnePiece()
{
    TFixture f(TToolPage::Decors);
    f.ArbreObjetDecors->setCurrentItem(f.Node(f.ArbreObjetDecors, "Foret"));
    QVERIFY(f.Document.Selection().DecorsGroupSelected);
    const int steps = f.Steps();
    f.Key(Qt::Key_Down);
    QCOMPARE(At(f.Arbre), QPoint(3, 5));
    QCOMPARE(At(f.Sapin), QPoint(5, 7));
    // Ten to the left is more than Arbre has: the group goes as far as it can.
    f.Key(Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(At(f.Arbre), QPoint(0, 5));
    QCOMPARE(At(f.Sapin), QPoint(2, 7));
    QCOMPARE(f.Steps(), steps + 2);
    QCOMPARE(f.Document.UndoText(), QStringLiteral("Déplacement d'un groupe"));
    QCOMPARE(At(f.Scene->FindDecorsObjectAt(8, 8)), QPoint(8, 8));
}

void KeyboardTest::keysFromTheListOverTheMap()
{
    TFixture f(TToolPage::Decors);
    TFenetreScenario& w = f.Window;
    // A press on Arbre selects it and gives the tree the focus; the pointer
    // stays over the map, and so do the keys.
    f.Hover(3 * 24 + 5, 4 * 12 + 5);
    QTest::mouseClick(Named<TZone>(w, "Zone"), Qt::LeftButton, {}, QPoint(3 * 24 + 5, 4 * 12 + 5));
    QVERIFY(f.ArbreObjetDecors->hasFocus());
    QTest::keyClick(f.ArbreObjetDecors, Qt::Key_Right);
    QCOMPARE(At(f.Arbre), QPoint(4, 4));
    QCOMPARE(NodeObject<TObjetDecors>(SelectedNode(f.ArbreObjetDecors)), f.Arbre);

    // With the pointer away from the map, the tree has its keys.
    QTest::mouseMove(f.ArbreObjetDecors->viewport(), QPoint(5, 5));
    QTest::keyClick(f.ArbreObjetDecors, Qt::Key_Down);
    QCOMPARE(At(f.Arbre), QPoint(4, 4));
    QVERIFY(NodeObject<TObjetDecors>(SelectedNode(f.ArbreObjetDecors)) != f.Arbre);

    // The scene list never sends its keys to the map, Delete included.
    f.Hover(100, 100);
    f.Dialogs.ConfirmAnswers = {TModalResult::No};
    Named<TListView>(w, "ListeScene")->setFocus();
    QTest::keyClick(Named<TListView>(w, "ListeScene"), Qt::Key_Delete);
    QCOMPARE(f.Dialogs.Questions.size(), 1);
    QCOMPARE(f.Scene->DecorsObjectCount(), 3);
    QVERIFY(f.Dialogs.AllUsed());
}

void KeyboardTest::deleteOverTheMap()
{
    TFixture f(TToolPage::Decors);
    TFenetreScenario& w = f.Window;
    TScenarioDocument& d = f.Document;
    // The selected object goes, as the tree's Delete takes it.
    d.SelectDecorsObject(f.Sapin);
    f.Key(Qt::Key_Delete);
    QCOMPARE(f.Scene->DecorsObjectCount(), 2);
    QCOMPARE(d.UndoText(), QStringLiteral("Suppression d'un objet"));
    QVERIFY(!f.Node(f.ArbreObjetDecors, "Sapin"));

    // A group with an object stays, with the tree's word in the status bar.
    f.ArbreObjetDecors->setCurrentItem(f.Node(f.ArbreObjetDecors, "Foret"));
    f.Key(Qt::Key_Delete);
    QCOMPARE(f.Scene->DecorsObjectCount(), 2);
    QVERIFY(Named<QStatusBar>(w, "StatusBar")
                ->currentMessage()
                .startsWith(QStringLiteral("Le groupe \"Foret\" n'est pas supprimé")));

    // The action page's zone and the sound page's sound, each as its list does.
    f.Onglet->setCurrentIndex(int(TToolPage::Action));
    d.SelectAction(f.Zone);
    f.Key(Qt::Key_Delete);
    QCOMPARE(f.Scene->ActionCount(), 0);
    QCOMPARE(d.UndoText(), QStringLiteral("Suppression d'une action"));
    f.Onglet->setCurrentIndex(int(TToolPage::Sound));
    d.SelectSound(f.Sound);
    f.Key(Qt::Key_Delete);
    QCOMPARE(f.Scene->BruitageCount(), 0);
    QCOMPARE(d.UndoText(), QStringLiteral("Suppression d'un bruitage"));

    // Nothing on the surface page.
    f.Onglet->setCurrentIndex(int(TToolPage::Surface));
    const int steps = f.Steps();
    f.Key(Qt::Key_Delete);
    QCOMPARE(f.Steps(), steps);
    QVERIFY(f.Dialogs.AllUsed());
}

void KeyboardTest::escapeCancelsADrag_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("press");
    QTest::newRow("decors object") << int(TToolPage::Decors) << int(Qt::LeftButton) << QPoint(3 * 24 + 5, 4 * 12 + 5);
    QTest::newRow("decors group") << int(TToolPage::Decors) << int(Qt::RightButton) << QPoint(100, 100);
    QTest::newRow("action moved") << int(TToolPage::Action) << int(Qt::LeftButton) << QPoint(6 * 24 + 5, 2 * 12 + 5);
    QTest::newRow("action resized") << int(TToolPage::Action) << int(Qt::LeftButton)
                                    << QPoint(9 * 24 - 3, 4 * 12 - 3);
    QTest::newRow("new action") << int(TToolPage::Action) << int(Qt::RightButton) << QPoint(300, 300);
    QTest::newRow("sound") << int(TToolPage::Sound) << int(Qt::LeftButton) << QPoint(10 * 24 + 5, 14 * 12 + 5);
}

void KeyboardTest::escapeCancelsADrag()
{
    QFETCH(int, page);
    QFETCH(int, button);
    QFETCH(QPoint, press);
    TFixture f{TToolPage(page)};
    TFenetreScenario& w = f.Window;
    TScenarioDocument& d = f.Document;
    if (button == Qt::RightButton && page == int(TToolPage::Decors))
        f.ArbreObjetDecors->setCurrentItem(f.Node(f.ArbreObjetDecors, "Foret"));

    // A step made before, by the keyboard, which the cancel leaves alone.
    d.SelectSound(f.Sound);
    d.SelectAction(f.Zone);
    if (page != int(TToolPage::Decors)) {
        f.Key(Qt::Key_Down);
        press += QPoint(0, 12);
    }
    const auto state = [&f] {
        QStringList items;
        for (const auto& obj : f.Scene->DecorsObjects)
            items << QStringLiteral("%1 %2,%3").arg(QString::fromStdString(obj->DecorsCode)).arg(obj->X).arg(obj->Y);
        for (const auto& action : f.Scene->Actions)
            items << QStringLiteral("zone %1,%2 %3x%4").arg(action->X).arg(action->Y).arg(action->Width).arg(action->Height);
        for (const auto& sound : f.Scene->Bruitages)
            items << QStringLiteral("sound %1,%2").arg(sound->X).arg(sound->Y);
        return items;
    };
    // An edit taken back, which stays to be redone whatever the drag does.
    QVERIFY(d.SetScenarioProperties("Titre", ""));
    d.Undo();
    const QString redo = d.RedoText();
    QVERIFY(d.CanRedo());
    const QStringList before = state();
    const int steps = f.Steps();
    const int index = d.History().index();

    f.Hover(press.x(), press.y());
    QTest::mousePress(Named<TZone>(w, "Zone"), Qt::MouseButton(button), {}, press);
    QTest::mouseMove(Named<TZone>(w, "Zone"), press + QPoint(48, 36));
    QTest::mouseMove(Named<TZone>(w, "Zone"), press + QPoint(96, 60));
    QVERIFY(Only<TMapView>(w).Dragging());
    QVERIFY(state() != before);

    // Escape in whatever has the focus now: everything as it was, nothing to undo or redo.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!Only<TMapView>(w).Dragging());
    QCOMPARE(state(), before);
    QCOMPARE(f.Steps(), steps);
    QCOMPARE(d.History().index(), index);
    QCOMPARE(d.RedoText(), redo);
    QVERIFY(Named<QAction>(w, "MenuRetablir")->isEnabled());

    // The rest of the gesture moves nothing.
    QTest::mouseMove(Named<TZone>(w, "Zone"), press + QPoint(120, 72));
    QTest::mouseRelease(Named<TZone>(w, "Zone"), Qt::MouseButton(button), {}, press + QPoint(120, 72));
    QCOMPARE(state(), before);
    QCOMPARE(f.Steps(), steps);
    Named<QAction>(w, "MenuRetablir")->trigger();
    QCOMPARE(d.Scenario().Title, std::string("Titre"));
    d.Undo();
    if (page != int(TToolPage::Decors)) {
        f.MenuAnnuler->trigger();
        QVERIFY(!d.IsModified());
    }
    QVERIFY(f.Dialogs.AllUsed());
}

RPG_EDITOR_TEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
