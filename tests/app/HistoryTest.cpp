// Annuler and Rétablir in the window: their menu items, shortcuts and
// toolbar buttons name the command; undoing and redoing edits made with the
// mouse and the panels brings the map, the lists and the trees back with the
// model; the save question follows the history.

#include <QAction>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "panels/ScenePanel.h"
#include "panels/SurfacePage.h"
#include "panels/ToolPageLists.h"
#include "widgets/ListControls.h"
#include "widgets/TZone.h"

namespace {

QString Q(const std::string& Text)
{
    return QString::fromStdString(Text);
}

// The sample opened in a shown window, its village current.
struct TFixture {
    TScratchDir Dir;
    TWorkingFolder Cwd{Q(Dir.Path().string())};
    TScriptedDialogs Dialogs;
    TFenetreScenario Window;
    // The window's parts the tests use, found by name.
    TTreeView* ArbreBruitage = Named<TTreeView>(Window, "ArbreBruitage");
    TTreeView* ArbreObjetDecors = Named<TTreeView>(Window, "ArbreObjetDecors");
    TListView* ListeAction = Named<TListView>(Window, "ListeAction");
    TListView* ListeScene = Named<TListView>(Window, "ListeScene");
    QAction* MenuAnnuler = Named<QAction>(Window, "MenuAnnuler");
    QAction* MenuRetablir = Named<QAction>(Window, "MenuRetablir");
    QTabWidget* Onglet = Named<QTabWidget>(Window, "Onglet");
    TZone* Zone = Named<TZone>(Window, "Zone");
    TScenarioDocument& Document = Window.Document();
    TObjetScene* Scene = nullptr;

    TFixture()
    {
        OpenSampleInWindow(Window, Dir.Path().string());
        Scene = Document.CurrentScene();
    }

    QString UndoText() const { return MenuAnnuler->text(); }
    QString RedoText() const { return MenuRetablir->text(); }
    // The map as shown around a point, away from the animated decors.
    QImage Shot(QPoint At)
    {
        Zone->repaint();
        return Zone->grab(QRect(At - QPoint(20, 10), QSize(40, 20))).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace

class HistoryTest : public QObject {
    Q_OBJECT

private slots:
    void itemsShortcutsAndButtons();
    void bucketFillUndoneAndRedoneOnTheMap();
    void dragUndoneInOneStep();
    void listsFollowUndo();
    void deletedSceneComesBack();
    void saveQuestionFollowsTheHistory();
};

void HistoryTest::itemsShortcutsAndButtons()
{
    TScratchDir dir;
    TWorkingFolder cwd(Q(dir.Path().string()));
    TFenetreScenario window;
    QCOMPARE(Named<QMenu>(window, "Edition1")->actions().at(0), Named<QAction>(window, "MenuAnnuler"));
    QCOMPARE(Named<QMenu>(window, "Edition1")->actions().at(1), Named<QAction>(window, "MenuRetablir"));
    QCOMPARE(Named<QAction>(window, "MenuAnnuler")->objectName(), QStringLiteral("MenuAnnuler"));
    QCOMPARE(Named<QAction>(window, "MenuAnnuler")->shortcuts(), (QList<QKeySequence>{Qt::CTRL | Qt::Key_Z}));
    QCOMPARE(Named<QAction>(window, "MenuRetablir")->shortcuts(),
             (QList<QKeySequence>{Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}));
    for (QAction* action : {Named<QAction>(window, "MenuAnnuler"), Named<QAction>(window, "MenuRetablir"),
                            Named<QAction>(window, "IconeAnnuler"), Named<QAction>(window, "IconeRetablir")})
        QVERIFY(!action->isEnabled());
    QCOMPARE(Named<QAction>(window, "MenuAnnuler")->text(), QStringLiteral("Annuler"));
    QCOMPARE(Named<QAction>(window, "IconeRetablir")->text(), QStringLiteral("Rétablir"));
    QVERIFY(Named<QToolBar>(window, "BarreIcone")->actions().contains(Named<QAction>(window, "IconeAnnuler")));
    QVERIFY(Named<QToolBar>(window, "BarreIcone")->widgetForAction(Named<QAction>(window, "IconeRetablir")));

    window.Document().SetScenarioProperties("Titre", "theme.mid");
    QCOMPARE(Named<QAction>(window, "MenuAnnuler")->text(), QStringLiteral("Annuler Propriétés du scénario"));
    QCOMPARE(Named<QAction>(window, "IconeAnnuler")->text(), Named<QAction>(window, "MenuAnnuler")->text());
    QVERIFY(Named<QAction>(window, "IconeAnnuler")->isEnabled() &&
            !Named<QAction>(window, "IconeRetablir")->isEnabled());
    Named<QAction>(window, "IconeAnnuler")->trigger();
    QVERIFY(window.Document().Scenario().Title.empty());
    QCOMPARE(Named<QAction>(window, "MenuRetablir")->text(), QStringLiteral("Rétablir Propriétés du scénario"));
    QVERIFY(!Named<QAction>(window, "MenuAnnuler")->isEnabled());
}

void HistoryTest::bucketFillUndoneAndRedoneOnTheMap()
{
    TFixture f;
    TFenetreScenario& w = f.Window;
    const std::vector<uint16_t> before = f.Scene->Cells;
    const QPoint clicked(30, 500);
    const QImage shown = f.Shot(clicked);
    // The sand group, its first surface, the bucket, a click on the grass.
    Named<QListWidget>(w, "ListeGroupeSurface")->setCurrentRow(1);
    Only<TSurfacePage>(w).ListeGroupeSurfaceClick();
    Named<QListWidget>(w, "ListeSurface")->setCurrentRow(0);
    Only<TSurfacePage>(w).ListeSurfaceClick();
    QTest::mouseClick(Named<QToolButton>(w, "IconePeindre"), Qt::LeftButton);
    QTest::mouseClick(f.Zone, Qt::LeftButton, {}, clicked);
    QCOMPARE(f.UndoText(), QStringLiteral("Annuler Remplissage"));
    const std::vector<uint16_t> after = f.Scene->Cells;
    QVERIFY(after != before);
    QVERIFY(f.Shot(clicked) != shown);

    // Ctrl+Z on the window, as the author does.
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(f.Scene->Cells == before);
    QCOMPARE(f.Shot(clicked), shown);
    QCOMPARE(f.RedoText(), QStringLiteral("Rétablir Remplissage"));
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(f.Scene->Cells == after);
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(f.Scene->Cells == after);
}

void HistoryTest::dragUndoneInOneStep()
{
    TFixture f;
    f.Onglet->setCurrentIndex(1);
    TObjetDecors* obj = f.Scene->FindDecorsObjectAt(41, 36);
    QVERIFY(obj);
    const TDecorsOrder order = DecorsOrder(*f.Scene);
    QTest::mousePress(f.Zone, Qt::LeftButton, {}, QPoint(41 * 24 + 3, 36 * 12 + 3));
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(f.Zone, QPoint((41 - 2 * step) * 24 + 3, (36 + step) * 12 + 3));
    QTest::mouseRelease(f.Zone, Qt::LeftButton, {}, QPoint(31 * 24 + 3, 41 * 12 + 3));
    QCOMPARE(QPoint(obj->X, obj->Y), QPoint(31, 41));
    QCOMPARE(f.UndoText(), QStringLiteral("Annuler Déplacement d'un objet"));
    QCOMPARE(f.Document.History().count(), 1);

    f.MenuAnnuler->trigger();
    QCOMPARE(QPoint(obj->X, obj->Y), QPoint(41, 36));
    QVERIFY(DecorsOrder(*f.Scene) == order);
    QVERIFY(!f.Document.CanUndo());
    QVERIFY(!f.Document.IsModified());
}

void HistoryTest::listsFollowUndo()
{
    TFixture f;
    f.Onglet->setCurrentIndex(1);
    TObjetDecors* fountain = f.Scene->FindDecorsObjectAt(41, 36);
    f.ArbreObjetDecors->setCurrentItem(FindNodeByData(f.ArbreObjetDecors, fountain));
    QTest::keyClick(f.ArbreObjetDecors, Qt::Key_Delete);
    QVERIFY(!FindNodeByData(f.ArbreObjetDecors, fountain));
    // Nothing else is selected in its place, neither in the tree nor for the map.
    QVERIFY(!SelectedNode(f.ArbreObjetDecors));
    QVERIFY(!f.Document.Selection().DecorsObject() && !f.Document.Selection().DecorsGroupSelected);
    QCOMPARE(f.UndoText(), QStringLiteral("Annuler Suppression d'un objet"));
    // Undone, the object's node is back under its group; redone, it goes again.
    f.MenuAnnuler->trigger();
    const QTreeWidgetItem* node = FindNodeByData(f.ArbreObjetDecors, fountain);
    QVERIFY(node && node->parent());
    QCOMPARE(node->parent()->text(0), QStringLiteral("Place"));
    QCOMPARE(node->text(0), QStringLiteral("FONTAINE-Fontaine-1"));
    f.MenuRetablir->trigger();
    QVERIFY(!FindNodeByData(f.ArbreObjetDecors, fountain));
    f.MenuAnnuler->trigger();

    // Actions: the deleted row comes back at its place, with its text.
    const int actions = f.ListeAction->topLevelItemCount();
    const QString second = f.ListeAction->topLevelItem(1)->text(0);
    f.ListeAction->setCurrentItem(f.ListeAction->topLevelItem(1));
    QTest::keyClick(f.ListeAction, Qt::Key_Delete);
    QCOMPARE(f.ListeAction->topLevelItemCount(), actions - 1);
    f.MenuAnnuler->trigger();
    QCOMPARE(f.ListeAction->topLevelItemCount(), actions);
    QCOMPARE(f.ListeAction->topLevelItem(1)->text(0), second);
    QCOMPARE(NodeObject<TAction>(f.ListeAction->topLevelItem(1)), f.Scene->GetAction(1));

    // Sounds: a sound moved on the map goes back, and its node stays.
    f.Onglet->setCurrentIndex(3);
    TBruitage* sound = f.Scene->GetBruitage(0);
    const QPoint at(sound->X, sound->Y);
    QTest::mousePress(f.Zone, Qt::LeftButton, {}, QPoint(at.x() * 24 + 2, at.y() * 12 + 2));
    QTest::mouseMove(f.Zone, QPoint(5 * 24, 5 * 12));
    QTest::mouseRelease(f.Zone, Qt::LeftButton, {}, QPoint(5 * 24, 5 * 12));
    QCOMPARE(QPoint(sound->X, sound->Y), QPoint(5, 5));
    QCOMPARE(f.UndoText(), QStringLiteral("Annuler Déplacement d'un bruitage"));
    f.MenuAnnuler->trigger();
    QCOMPARE(QPoint(sound->X, sound->Y), at);
    QVERIFY(FindNodeByData(f.ArbreBruitage, sound));

    // Deleted, the only sound of its group leaves nothing selected (not the
    // group); undone, it is back in its group.
    f.ArbreBruitage->setCurrentItem(FindNodeByData(f.ArbreBruitage, sound));
    QTest::keyClick(f.ArbreBruitage, Qt::Key_Delete);
    QVERIFY(!FindNodeByData(f.ArbreBruitage, sound));
    QVERIFY(f.ArbreBruitage->selectedItems().isEmpty());
    f.MenuAnnuler->trigger();
    const QTreeWidgetItem* soundNode = FindNodeByData(f.ArbreBruitage, sound);
    QVERIFY(soundNode && soundNode->parent());
    QCOMPARE(soundNode->parent()->text(0), QStringLiteral("Place"));
}

void HistoryTest::deletedSceneComesBack()
{
    TFixture f;
    TFenetreScenario& w = f.Window;
    f.Dialogs.ConfirmAnswers = {TModalResult::Yes};
    QTest::keyClick(f.ListeScene, Qt::Key_Delete);
    // The scene of the row taking its place is current.
    QCOMPARE(f.Document.CurrentScene(), f.Document.Scenario().GetScene(0));
    QVERIFY(f.Document.CurrentScene() != f.Scene);
    QCOMPARE(SelectedNode(f.ListeScene), f.ListeScene->topLevelItem(0));
    QCOMPARE(f.ListeScene->topLevelItemCount(), 1);

    f.MenuAnnuler->trigger();
    QCOMPARE(f.ListeScene->topLevelItemCount(), 2);
    QCOMPARE(f.ListeScene->topLevelItem(0)->text(0), QStringLiteral("VILLAGE"));
    QCOMPARE(f.Document.CurrentScene(), f.Scene);
    QVERIFY(Named<QWidget>(w, "PanelEditeurTerrain")->isVisible());
    QCOMPARE(SelectedNode(f.ListeScene), f.ListeScene->topLevelItem(0));
    QCOMPARE(Named<QLabel>(w, "TitreEditeurTerrain")->text(), QStringLiteral("VILLAGE - Le village"));
    QVERIFY(Named<QListWidget>(w, "ListeGroupeSurface")->count() > 0);
    QVERIFY(f.ArbreObjetDecors->topLevelItemCount() > 0);
    QVERIFY(f.Dialogs.AllUsed());
}

void HistoryTest::saveQuestionFollowsTheHistory()
{
    TFixture f;
    TFenetreScenario& w = f.Window;
    f.Document.PaintCell(*f.Scene, 0, 0, 0, TCellPaint::Eraser);
    Named<QAction>(w, "MenuSauver")->trigger();
    QVERIFY(QFileInfo::exists(Q(f.Dir.File("sample.sco.bak"))));
    QVERIFY(!f.Document.IsModified());
    // Undone after the save: the scenario differs from the file again.
    f.MenuAnnuler->trigger();
    QVERIFY(f.Document.IsModified());
    f.Dialogs.ConfirmAnswers = {TModalResult::Cancel};
    Named<QAction>(w, "MenuNouveau")->trigger();
    QCOMPARE(f.Dialogs.Questions, QStringList{QStringLiteral("Enregistrer les modifications ?")});
    // Redone, it is the file's state: no question, and New starts an empty history.
    f.MenuRetablir->trigger();
    Named<QAction>(w, "MenuNouveau")->trigger();
    QCOMPARE(f.Dialogs.Questions.size(), 1);
    QVERIFY(!f.MenuAnnuler->isEnabled() && !f.MenuRetablir->isEnabled());
    QVERIFY(f.Dialogs.AllUsed());
}

RPG_EDITOR_TEST_MAIN(HistoryTest)
#include "HistoryTest.moc"
