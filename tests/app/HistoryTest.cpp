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

#include "widgets/ListControls.h"
#include "panels/ScenePanel.h"
#include "ScriptedDialogs.h"
#include "panels/SurfacePage.h"
#include "document/TScenarioDocument.h"
#include "TestFiles.h"
#include "panels/ToolPageLists.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"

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
    TScenarioDocument& Document = *Window.FDocument;
    TObjetScene* Scene = nullptr;

    TFixture()
    {
        OpenSampleInWindow(Window, Dir.Path().string());
        Scene = Document.CurrentScene();
    }

    QString UndoText() const { return Window.MenuAnnuler->text(); }
    QString RedoText() const { return Window.MenuRetablir->text(); }
    // The map as shown around a point, away from the animated decors.
    QImage Shot(QPoint At)
    {
        Window.Zone->repaint();
        return Window.Zone->grab(QRect(At - QPoint(20, 10), QSize(40, 20))).toImage().convertToFormat(
            QImage::Format_RGB32);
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
    QCOMPARE(window.Edition1->actions().at(0), window.MenuAnnuler);
    QCOMPARE(window.Edition1->actions().at(1), window.MenuRetablir);
    QCOMPARE(window.MenuAnnuler->objectName(), QStringLiteral("MenuAnnuler"));
    QCOMPARE(window.MenuAnnuler->shortcuts(), (QList<QKeySequence>{Qt::CTRL | Qt::Key_Z}));
    QCOMPARE(window.MenuRetablir->shortcuts(),
             (QList<QKeySequence>{Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}));
    for (QAction* action : {window.MenuAnnuler, window.MenuRetablir, window.IconeAnnuler, window.IconeRetablir})
        QVERIFY(!action->isEnabled());
    QCOMPARE(window.MenuAnnuler->text(), QStringLiteral("Annuler"));
    QCOMPARE(window.IconeRetablir->text(), QStringLiteral("Rétablir"));
    QVERIFY(window.BarreIcone->actions().contains(window.IconeAnnuler));
    QVERIFY(window.BarreIcone->widgetForAction(window.IconeRetablir));

    window.FDocument->SetScenarioProperties("Titre", "theme.mid");
    QCOMPARE(window.MenuAnnuler->text(), QStringLiteral("Annuler Propriétés du scénario"));
    QCOMPARE(window.IconeAnnuler->text(), window.MenuAnnuler->text());
    QVERIFY(window.IconeAnnuler->isEnabled() && !window.IconeRetablir->isEnabled());
    window.IconeAnnuler->trigger();
    QVERIFY(window.FDocument->Scenario().Title.empty());
    QCOMPARE(window.MenuRetablir->text(), QStringLiteral("Rétablir Propriétés du scénario"));
    QVERIFY(!window.MenuAnnuler->isEnabled());
}

void HistoryTest::bucketFillUndoneAndRedoneOnTheMap()
{
    TFixture f;
    TFenetreScenario& w = f.Window;
    const std::vector<uint16_t> before = f.Scene->Cells;
    const QPoint clicked(30, 500);
    const QImage shown = f.Shot(clicked);
    // The sand group, its first surface, the bucket, a click on the grass.
    w.ListeGroupeSurface->setCurrentRow(1);
    w.FSurfacePage->ListeGroupeSurfaceClick();
    w.ListeSurface->setCurrentRow(0);
    w.FSurfacePage->ListeSurfaceClick();
    QTest::mouseClick(w.IconePeindre, Qt::LeftButton);
    QTest::mouseClick(w.Zone, Qt::LeftButton, {}, clicked);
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
    TFenetreScenario& w = f.Window;
    w.Onglet->setCurrentIndex(1);
    TObjetDecors* obj = f.Scene->FindDecorsObjectAt(41, 36);
    QVERIFY(obj);
    const TDecorsOrder order = DecorsOrder(*f.Scene);
    QTest::mousePress(w.Zone, Qt::LeftButton, {}, QPoint(41 * 24 + 3, 36 * 12 + 3));
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(w.Zone, QPoint((41 - 2 * step) * 24 + 3, (36 + step) * 12 + 3));
    QTest::mouseRelease(w.Zone, Qt::LeftButton, {}, QPoint(31 * 24 + 3, 41 * 12 + 3));
    QCOMPARE(QPoint(obj->X, obj->Y), QPoint(31, 41));
    QCOMPARE(f.UndoText(), QStringLiteral("Annuler Déplacement d'un objet"));
    QCOMPARE(f.Document.History().count(), 1);

    w.MenuAnnuler->trigger();
    QCOMPARE(QPoint(obj->X, obj->Y), QPoint(41, 36));
    QVERIFY(DecorsOrder(*f.Scene) == order);
    QVERIFY(!f.Document.CanUndo());
    QVERIFY(!f.Document.IsModified());
}

void HistoryTest::listsFollowUndo()
{
    TFixture f;
    TFenetreScenario& w = f.Window;
    w.Onglet->setCurrentIndex(1);
    TObjetDecors* fountain = f.Scene->FindDecorsObjectAt(41, 36);
    w.ArbreObjetDecors->setCurrentItem(FindNodeByData(w.ArbreObjetDecors, fountain));
    QTest::keyClick(w.ArbreObjetDecors, Qt::Key_Delete);
    QVERIFY(!FindNodeByData(w.ArbreObjetDecors, fountain));
    // Nothing else is selected in its place, neither in the tree nor for the map.
    QVERIFY(!SelectedNode(w.ArbreObjetDecors));
    QVERIFY(!f.Document.Selection().DecorsObject && !f.Document.Selection().DecorsGroupSelected);
    QCOMPARE(f.UndoText(), QStringLiteral("Annuler Suppression d'un objet"));
    // Undone, the object's node is back under its group; redone, it goes again.
    w.MenuAnnuler->trigger();
    const QTreeWidgetItem* node = FindNodeByData(w.ArbreObjetDecors, fountain);
    QVERIFY(node && node->parent());
    QCOMPARE(node->parent()->text(0), QStringLiteral("Place"));
    QCOMPARE(node->text(0), QStringLiteral("FONTAINE-Fontaine-1"));
    w.MenuRetablir->trigger();
    QVERIFY(!FindNodeByData(w.ArbreObjetDecors, fountain));
    w.MenuAnnuler->trigger();

    // Actions: the deleted row comes back at its place, with its text.
    const int actions = w.ListeAction->topLevelItemCount();
    const QString second = w.ListeAction->topLevelItem(1)->text(0);
    w.ListeAction->setCurrentItem(w.ListeAction->topLevelItem(1));
    QTest::keyClick(w.ListeAction, Qt::Key_Delete);
    QCOMPARE(w.ListeAction->topLevelItemCount(), actions - 1);
    w.MenuAnnuler->trigger();
    QCOMPARE(w.ListeAction->topLevelItemCount(), actions);
    QCOMPARE(w.ListeAction->topLevelItem(1)->text(0), second);
    QCOMPARE(NodeObject<TAction>(w.ListeAction->topLevelItem(1)), f.Scene->GetAction(1));

    // Sounds: a sound moved on the map goes back, and its node stays.
    w.Onglet->setCurrentIndex(3);
    TBruitage* sound = f.Scene->GetBruitage(0);
    const QPoint at(sound->X, sound->Y);
    QTest::mousePress(w.Zone, Qt::LeftButton, {}, QPoint(at.x() * 24 + 2, at.y() * 12 + 2));
    QTest::mouseMove(w.Zone, QPoint(5 * 24, 5 * 12));
    QTest::mouseRelease(w.Zone, Qt::LeftButton, {}, QPoint(5 * 24, 5 * 12));
    QCOMPARE(QPoint(sound->X, sound->Y), QPoint(5, 5));
    QCOMPARE(f.UndoText(), QStringLiteral("Annuler Déplacement d'un bruitage"));
    w.MenuAnnuler->trigger();
    QCOMPARE(QPoint(sound->X, sound->Y), at);
    QVERIFY(FindNodeByData(w.ArbreBruitage, sound));

    // Deleted, the only sound of its group leaves nothing selected (not the
    // group); undone, it is back in its group.
    w.ArbreBruitage->setCurrentItem(FindNodeByData(w.ArbreBruitage, sound));
    QTest::keyClick(w.ArbreBruitage, Qt::Key_Delete);
    QVERIFY(!FindNodeByData(w.ArbreBruitage, sound));
    QVERIFY(w.ArbreBruitage->selectedItems().isEmpty());
    w.MenuAnnuler->trigger();
    const QTreeWidgetItem* soundNode = FindNodeByData(w.ArbreBruitage, sound);
    QVERIFY(soundNode && soundNode->parent());
    QCOMPARE(soundNode->parent()->text(0), QStringLiteral("Place"));
}

void HistoryTest::deletedSceneComesBack()
{
    TFixture f;
    TFenetreScenario& w = f.Window;
    f.Dialogs.ConfirmAnswers = {TModalResult::Yes};
    QTest::keyClick(w.ListeScene, Qt::Key_Delete);
    // The scene of the row taking its place is current.
    QCOMPARE(f.Document.CurrentScene(), f.Document.Scenario().GetScene(0));
    QVERIFY(f.Document.CurrentScene() != f.Scene);
    QCOMPARE(SelectedNode(w.ListeScene), w.ListeScene->topLevelItem(0));
    QCOMPARE(w.ListeScene->topLevelItemCount(), 1);

    w.MenuAnnuler->trigger();
    QCOMPARE(w.ListeScene->topLevelItemCount(), 2);
    QCOMPARE(w.ListeScene->topLevelItem(0)->text(0), QStringLiteral("VILLAGE"));
    QCOMPARE(f.Document.CurrentScene(), f.Scene);
    QVERIFY(w.PanelEditeurTerrain->isVisible());
    QCOMPARE(SelectedNode(w.ListeScene), w.ListeScene->topLevelItem(0));
    QCOMPARE(w.TitreEditeurTerrain->text(), QStringLiteral("VILLAGE - Le village"));
    QVERIFY(w.ListeGroupeSurface->count() > 0);
    QVERIFY(w.ArbreObjetDecors->topLevelItemCount() > 0);
    QVERIFY(f.Dialogs.AllUsed());
}

void HistoryTest::saveQuestionFollowsTheHistory()
{
    TFixture f;
    TFenetreScenario& w = f.Window;
    f.Document.PaintCell(*f.Scene, 0, 0, 0, TCellPaint::Eraser);
    w.MenuSauver->trigger();
    QVERIFY(QFileInfo::exists(Q(f.Dir.File("sample.sco.bak"))));
    QVERIFY(!f.Document.IsModified());
    // Undone after the save: the scenario differs from the file again.
    w.MenuAnnuler->trigger();
    QVERIFY(f.Document.IsModified());
    f.Dialogs.ConfirmAnswers = {TModalResult::Cancel};
    w.MenuNouveau->trigger();
    QCOMPARE(f.Dialogs.Questions, QStringList{QStringLiteral("Enregistrer les modifications ?")});
    // Redone, it is the file's state: no question, and New starts an empty history.
    w.MenuRetablir->trigger();
    w.MenuNouveau->trigger();
    QCOMPARE(f.Dialogs.Questions.size(), 1);
    QVERIFY(!w.MenuAnnuler->isEnabled() && !w.MenuRetablir->isEnabled());
    QVERIFY(f.Dialogs.AllUsed());
}

RPG_EDITOR_TEST_MAIN(HistoryTest)
#include "HistoryTest.moc"
