// The scene list: adding, editing, deleting and selecting scenes, and
// attaching a decors library.

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>

#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitDecors.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "dialogs/UnitFenetreEditionScene.h"
#include "document/TScenarioDocument.h"
#include "map/MapView.h"
#include "panels/ScenePanel.h"
#include "panels/SurfacePage.h"
#include "widgets/ListControls.h"
#include "widgets/TLabeledEdit.h"
#include "widgets/TUpDown.h"

namespace {

QString Q(const std::string& Text)
{
    return QString::fromStdString(Text);
}

TFenetreEditionScene& SceneDialog(QDialog& Dialog)
{
    return static_cast<TFenetreEditionScene&>(Dialog);
}

// What the scene dialog showed when it opened.
struct TShown {
    QString Code, Libelle, Musique, Ambiance, X, Y, Direction;
    bool Active = false;
    int Width = 0, Height = 0;
};

TShown ShownBy(TFenetreEditionScene& d)
{
    return {d.Code->text(),      d.Libelle->text(),   d.Musique->text(),      d.Ambiance->text(),
            d.PositionX->text(), d.PositionY->text(), d.Direction->text(),    d.ActiveDefaut->isChecked(),
            d.LargeurScene->Position(), d.HauteurScene->Position()};
}

QStringList RowTexts(const QTreeWidgetItem* Row)
{
    QStringList texts;
    for (int i = 0; i < Row->columnCount(); ++i)
        texts << Row->text(i);
    return texts;
}

// A double click on the selected row, through the events a user makes.
void DoubleClickSelectedRow(TFenetreScenario& Window)
{
    TListView* list = Named<TListView>(Window, "ListeScene");
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    QVERIFY(!selected.isEmpty());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(selected.front()).center());
}

void ClickRow(TFenetreScenario& Window, int Index)
{
    TListView* list = Named<TListView>(Window, "ListeScene");
    list->setCurrentItem(list->topLevelItem(Index));
    Only<TScenePanel>(Window).ListeSceneClick();
}

// A window in a fresh working folder holding the sample library "lib.dec".
struct TFixture {
    TScratchDir Dir;
    TWorkingFolder Cwd{Q(Dir.Path().string())};
    TScriptedDialogs Dialogs;
    std::unique_ptr<TFenetreScenario> Window;
    // The window's parts the tests use, found by name.
    TTreeView* ArbreDecors = nullptr;
    TTreeView* ArbreObjetDecors = nullptr;
    QPushButton* BoutonAjouterScene = nullptr;
    QPushButton* BoutonConnecterDecors = nullptr;
    TListView* ListeAction = nullptr;
    QListWidget* ListeGroupeSurface = nullptr;
    TListView* ListeScene = nullptr;
    QTabWidget* Onglet = nullptr;
    QWidget* PanelEditeurTerrain = nullptr;
    QLabel* TitreEditeurTerrain = nullptr;
    TScenePanel* ScenePanel = nullptr;
    TSurfacePage* SurfacePage = nullptr;

    TFixture()
    {
        WriteSampleLibrary(Dir.File("lib.dec"));
        Window = std::make_unique<TFenetreScenario>();
        ArbreDecors = Named<TTreeView>(*Window, "ArbreDecors");
        ArbreObjetDecors = Named<TTreeView>(*Window, "ArbreObjetDecors");
        BoutonAjouterScene = Named<QPushButton>(*Window, "BoutonAjouterScene");
        BoutonConnecterDecors = Named<QPushButton>(*Window, "BoutonConnecterDecors");
        ListeAction = Named<TListView>(*Window, "ListeAction");
        ListeGroupeSurface = Named<QListWidget>(*Window, "ListeGroupeSurface");
        ListeScene = Named<TListView>(*Window, "ListeScene");
        Onglet = Named<QTabWidget>(*Window, "Onglet");
        PanelEditeurTerrain = Named<QWidget>(*Window, "PanelEditeurTerrain");
        TitreEditeurTerrain = Named<QLabel>(*Window, "TitreEditeurTerrain");
        ScenePanel = &Only<TScenePanel>(*Window);
        SurfacePage = &Only<TSurfacePage>(*Window);
        Window->resize(900, 700);
        Window->show();
    }

    // Adds a scene through the dialog with the given code and label.
    TObjetScene* AddScene(const QString& Code, const QString& Label)
    {
        Dialogs.DialogAnswers.push_back([=](QDialog& Dialog) {
            SceneDialog(Dialog).Code->setText(Code);
            SceneDialog(Dialog).Libelle->setText(Label);
            return TModalResult::Ok;
        });
        BoutonAjouterScene->click();
        return Window->Document().CurrentScene();
    }
};

} // namespace

class SceneListTest : public QObject {
    Q_OBJECT

private slots:
    void addSceneWithUntouchedDialog();
    void addSceneTakesEveryControl();
    void addSceneCancelledOrWithBadNumber();
    void editPresetsAndTakesBack();
    void editNumbers_data();
    void editNumbers();
    void badNumbersKeepTheDialogOpenUntilFixed();
    void editLabelAndSize();
    void deleteCurrentScene();
    void deletingMakesTheNextRowCurrent();
    void selectingLoadsLibraryAndFillsPages();
    void selectingTheCurrentSceneReloadsNothing();
    void attachLibrary();
    void attachLibraryWithoutCurrentScene();
};

void SceneListTest::addSceneWithUntouchedDialog()
{
    TFixture f;
    TFenetreScenario& w = *f.Window;
    // The dialog still holds what an edit left in it.
    f.AddScene(QStringLiteral("A"), QStringLiteral("a"));
    f.Dialogs.DialogAnswers = {[](QDialog& Dialog) {
        auto& d = SceneDialog(Dialog);
        d.Musique->setText("m");
        d.Ambiance->setText("b");
        d.ActiveDefaut->setChecked(true);
        d.PositionX->setText("7");
        d.Direction->setText("3");
        return TModalResult::Ok;
    }};
    DoubleClickSelectedRow(w);

    TShown shown;
    f.Dialogs.DialogAnswers = {[&](QDialog& Dialog) {
        shown = ShownBy(SceneDialog(Dialog));
        return TModalResult::Ok;
    }};
    f.BoutonAjouterScene->click();

    QCOMPARE(shown.Code, QStringLiteral("?"));
    QVERIFY(shown.Libelle.isEmpty() && shown.Musique.isEmpty() && shown.Ambiance.isEmpty());
    QCOMPARE(shown.X, QStringLiteral("1"));
    QCOMPARE(shown.Y, QStringLiteral("1"));
    QCOMPARE(shown.Direction, QStringLiteral("0"));
    QVERIFY(!shown.Active);
    QCOMPARE(shown.Width, 80);
    QCOMPARE(shown.Height, 60);

    QCOMPARE(w.Document().Scenario().SceneCount(), 2);
    TObjetScene* scene = w.Document().Scenario().GetScene(1);
    QCOMPARE(w.Document().CurrentScene(), scene);
    QCOMPARE(scene->Code, std::string("?"));
    QVERIFY(scene->Caption.empty() && scene->MusicFile.empty() && scene->AmbianceFile.empty());
    QCOMPARE(int(scene->Width), 80);
    QCOMPARE(int(scene->Height), 60);
    QCOMPARE(int(scene->StartX), 1);
    QCOMPARE(int(scene->StartDirection), 0);
    QVERIFY(!scene->ActiveAtStart);
    QCOMPARE(RowTexts(f.ListeScene->topLevelItem(1)), (QStringList{"?", "", "", "1-1"}));
    QVERIFY(f.ListeScene->topLevelItem(1)->isSelected());
    QVERIFY(f.PanelEditeurTerrain->isVisible());
    QCOMPARE(f.TitreEditeurTerrain->text(), QStringLiteral("? - "));
    QVERIFY(f.BoutonConnecterDecors->isEnabled());
    QVERIFY(w.Document().Scenario().IsModified());
    QVERIFY(f.Dialogs.AllUsed());
}

void SceneListTest::addSceneTakesEveryControl()
{
    TFixture f;
    f.Dialogs.DialogAnswers = {[](QDialog& Dialog) {
        auto& d = SceneDialog(Dialog);
        d.Code->setText("GROTTE");
        d.Libelle->setText("La grotte é");
        d.Musique->setText("grotte.mid");
        d.Ambiance->setText("eau.wav");
        d.ActiveDefaut->setChecked(true);
        d.PositionX->setText("12");
        d.PositionY->setText("34");
        d.Direction->setText("2");
        d.LargeurScene->Click(-5); // 75
        d.HauteurScene->SetPosition(7);
        return TModalResult::Ok;
    }};
    f.BoutonAjouterScene->click();
    TObjetScene* scene = f.Window->Document().CurrentScene();
    QVERIFY(scene);
    QCOMPARE(scene->Caption, std::string("La grotte \xE9"));
    QCOMPARE(scene->MusicFile, std::string("grotte.mid"));
    QCOMPARE(scene->AmbianceFile, std::string("eau.wav"));
    QVERIFY(scene->ActiveAtStart);
    QCOMPARE(int(scene->StartX), 12);
    QCOMPARE(int(scene->StartY), 34);
    QCOMPARE(int(scene->StartDirection), 2);
    QCOMPARE(int(scene->Width), 75);
    QCOMPARE(int(scene->Height), 7);
    QCOMPARE(RowTexts(f.ListeScene->topLevelItem(0)), (QStringList{"GROTTE", "La grotte é", "", "12-34"}));
}

void SceneListTest::addSceneCancelledOrWithBadNumber()
{
    TFixture f;
    // The bad number keeps the dialog open, until the user cancels it.
    f.Dialogs.DialogAnswers = {[](QDialog&) { return TModalResult::Cancel; },
                               [](QDialog& Dialog) {
                                   SceneDialog(Dialog).Direction->setText("nord");
                                   return TModalResult::Ok;
                               },
                               [](QDialog&) { return TModalResult::Cancel; }};
    f.BoutonAjouterScene->click();
    f.BoutonAjouterScene->click();
    QCOMPARE(f.Dialogs.Errors.size(), 1);
    QVERIFY(f.Dialogs.Errors.at(0).contains(QStringLiteral("nord")));
    QCOMPARE(f.Window->Document().Scenario().SceneCount(), 0);
    QCOMPARE(f.ListeScene->topLevelItemCount(), 0);
    QVERIFY(!f.Window->Document().Scenario().IsModified());
    QVERIFY(f.Dialogs.AllUsed());
}

void SceneListTest::editPresetsAndTakesBack()
{
    TFixture f;
    TObjetScene* scene = f.AddScene(QStringLiteral("A"), QStringLiteral("a"));
    scene->MusicFile = "m.mid";
    scene->AmbianceFile = "v.wav";
    scene->StartX = 65535;
    scene->StartY = 3;
    scene->StartDirection = 4;
    scene->ActiveAtStart = true;
    scene->SetSize(20, 30);
    f.Window->Document().Scenario().Modified = false;
    scene->Modified = false;

    TShown shown;
    f.Dialogs.DialogAnswers = {[&](QDialog& Dialog) {
        shown = ShownBy(SceneDialog(Dialog));
        return TModalResult::Cancel;
    }};
    DoubleClickSelectedRow(*f.Window);
    QCOMPARE(shown.Code, QStringLiteral("A"));
    QCOMPARE(shown.Libelle, QStringLiteral("a"));
    QCOMPARE(shown.Musique, QStringLiteral("m.mid"));
    QCOMPARE(shown.Ambiance, QStringLiteral("v.wav"));
    QCOMPARE(shown.X, QStringLiteral("65535"));
    QCOMPARE(shown.Y, QStringLiteral("3"));
    QCOMPARE(shown.Direction, QStringLiteral("4"));
    QVERIFY(shown.Active);
    QCOMPARE(shown.Width, 20);
    QCOMPARE(shown.Height, 30);
    // Cancel changes nothing.
    QVERIFY(!f.Window->Document().Scenario().IsModified());

    f.Dialogs.DialogAnswers = {[](QDialog& Dialog) {
        auto& d = SceneDialog(Dialog);
        d.Code->setText("B");
        d.Musique->setText("n.mid");
        d.Ambiance->clear();
        d.ActiveDefaut->setChecked(false);
        return TModalResult::Ok;
    }};
    DoubleClickSelectedRow(*f.Window);
    QCOMPARE(scene->Code, std::string("B"));
    QCOMPARE(scene->MusicFile, std::string("n.mid"));
    QVERIFY(scene->AmbianceFile.empty());
    QVERIFY(!scene->ActiveAtStart);
    QVERIFY(f.Window->Document().Scenario().Modified);
    QCOMPARE(f.ListeScene->topLevelItem(0)->text(0), QStringLiteral("B"));
    QCOMPARE(f.TitreEditeurTerrain->text(), QStringLiteral("B - a"));
}

void SceneListTest::editNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stored"); // -1: refused
    QTest::newRow("-1 wraps") << "-1" << 65535;
    QTest::newRow("low 16 bits") << "70000" << 4464;
    QTest::newRow("65536") << "65536" << 0;
    QTest::newRow("spaces around") << " 12 " << 12;
    QTest::newRow("plus sign") << "+8" << 8;
    QTest::newRow("letters") << "abc" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("fraction") << "1.5" << -1;
    QTest::newRow("beyond 32 bits") << "4294967296" << -1;
}

void SceneListTest::editNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, stored);
    TFixture f;
    TObjetScene* scene = f.AddScene(QStringLiteral("A"), QStringLiteral("avant"));
    f.Window->Document().Scenario().Modified = false;
    scene->Modified = false;

    f.Dialogs.DialogAnswers = {[&](QDialog& Dialog) {
        auto& d = SceneDialog(Dialog);
        d.Code->setText("NOUVEAU");
        d.Libelle->setText("après");
        d.PositionX->setText("5");
        d.PositionY->setText(text);
        d.LargeurScene->SetPosition(50);
        return TModalResult::Ok;
    }};
    // A bad number leaves the dialog open with what was typed; then it is cancelled.
    TShown kept;
    if (stored < 0)
        f.Dialogs.DialogAnswers.push_back([&](QDialog& Dialog) {
            kept = ShownBy(SceneDialog(Dialog));
            return TModalResult::Cancel;
        });
    DoubleClickSelectedRow(*f.Window);
    if (stored >= 0) {
        QVERIFY(f.Dialogs.Errors.isEmpty());
        QCOMPARE(int(scene->StartY), stored);
        QCOMPARE(scene->Code, std::string("NOUVEAU"));
        QCOMPARE(int(scene->Width), 50);
        QCOMPARE(f.ListeScene->topLevelItem(0)->text(3), QStringLiteral("5-%1").arg(stored));
    } else {
        // A bad number is reported and leaves the scene and its row as they were.
        QCOMPARE(f.Dialogs.Errors.size(), 1);
        QCOMPARE(scene->Code, std::string("A"));
        QCOMPARE(scene->Caption, std::string("avant"));
        QCOMPARE(int(scene->StartX), 1);
        QCOMPARE(int(scene->Width), 80);
        QVERIFY(!f.Window->Document().Scenario().IsModified());
        QCOMPARE(RowTexts(f.ListeScene->topLevelItem(0)), (QStringList{"A", "avant", "", "1-1"}));
        QCOMPARE(kept.Code, QStringLiteral("NOUVEAU"));
        QCOMPARE(kept.Libelle, QStringLiteral("après"));
        QCOMPARE(kept.X, QStringLiteral("5"));
        QCOMPARE(kept.Y, text);
        QCOMPARE(kept.Width, 50);
    }
    QVERIFY(f.Dialogs.AllUsed());
}

void SceneListTest::badNumbersKeepTheDialogOpenUntilFixed()
{
    TFixture f;
    TObjetScene* scene = f.AddScene(QStringLiteral("A"), QStringLiteral("avant"));
    const int steps = f.Window->Document().History().count();
    // Each Valider stops at the first bad field: it is selected, the box over
    // the dialog names it, nothing is applied and every typed value stays.
    QStringList selected;
    TShown kept;
    std::string codeWhileOpen;
    f.Dialogs.DialogAnswers = {
        [](QDialog& Dialog) {
            auto& d = SceneDialog(Dialog);
            d.Code->setText("NOUVEAU");
            d.Musique->setText("m.mid");
            d.PositionX->setText("7");
            d.PositionY->setText("abc");
            d.Direction->setText("");
            d.ActiveDefaut->setChecked(true);
            d.HauteurScene->SetPosition(40);
            return TModalResult::Ok;
        },
        [&](QDialog& Dialog) {
            auto& d = SceneDialog(Dialog);
            selected << d.focusWidget()->objectName() + "=" + d.PositionY->selectedText();
            kept = ShownBy(d);
            codeWhileOpen = scene->Code;
            d.PositionY->setText("9");
            return TModalResult::Ok;
        },
        [&](QDialog& Dialog) {
            auto& d = SceneDialog(Dialog);
            selected << d.focusWidget()->objectName() + "=" + d.PositionY->text();
            d.Direction->setText(" 3 ");
            return TModalResult::Ok;
        }};
    DoubleClickSelectedRow(*f.Window);
    QCOMPARE(selected, (QStringList{"PositionY=abc", "Direction=9"}));
    QCOMPARE(codeWhileOpen, std::string("A"));
    QCOMPARE(kept.Code, QStringLiteral("NOUVEAU"));
    QCOMPARE(kept.Musique, QStringLiteral("m.mid"));
    QCOMPARE(kept.X, QStringLiteral("7"));
    QVERIFY(kept.Active);
    QCOMPARE(kept.Height, 40);
    QCOMPARE(f.Dialogs.Errors.size(), 2);
    QVERIFY(f.Dialogs.Errors.at(0).startsWith(QStringLiteral("Position Y : 'abc'")));
    QVERIFY(f.Dialogs.Errors.at(1).startsWith(QStringLiteral("Direction :")));
    QCOMPARE(scene->Code, std::string("NOUVEAU"));
    QCOMPARE(scene->MusicFile, std::string("m.mid"));
    QVERIFY(scene->ActiveAtStart);
    QCOMPARE(int(scene->StartX), 7);
    QCOMPARE(int(scene->StartY), 9);
    QCOMPARE(int(scene->StartDirection), 3);
    QCOMPARE(int(scene->Height), 40);
    // One edit, one step of the history.
    QCOMPARE(f.Window->Document().History().count(), steps + 1);
    QVERIFY(f.Dialogs.AllUsed());
}

void SceneListTest::editLabelAndSize()
{
    TFixture f;
    TObjetScene* scene = f.AddScene(QStringLiteral("A"), QStringLiteral("a"));
    for (int c = 0; c < 80; ++c)
        scene->SetCell(c, c % 60, 0, c + 1, true, true);
    const std::vector<uint16_t> cells = scene->Cells;

    f.Dialogs.DialogAnswers = {[](QDialog& Dialog) {
        SceneDialog(Dialog).Libelle->setText("Nouveau libellé");
        return TModalResult::Ok;
    }};
    DoubleClickSelectedRow(*f.Window);
    QCOMPARE(f.ListeScene->topLevelItem(0)->text(1), QStringLiteral("Nouveau libellé"));
    QCOMPARE(f.TitreEditeurTerrain->text(), QStringLiteral("A - Nouveau libellé"));
    QVERIFY(scene->Cells == cells);

    f.Dialogs.DialogAnswers = {[](QDialog& Dialog) {
        SceneDialog(Dialog).LargeurScene->SetPosition(60);
        return TModalResult::Ok;
    }};
    DoubleClickSelectedRow(*f.Window);
    QCOMPARE(int(scene->Width), 60);
    for (int c = 0; c < 80; ++c) {
        int texture = 0, tile = 0;
        bool lr = false, tb = false;
        scene->GetCell(c, c % 60, texture, tile, lr, tb);
        QCOMPARE(tile, c < 60 ? c + 1 : -1);
    }

    // A size from a file beyond what the buttons show survives an edit of the label only.
    scene->SetSize(300, 3);
    TShown shown;
    f.Dialogs.DialogAnswers = {[&](QDialog& Dialog) {
        shown = ShownBy(SceneDialog(Dialog));
        SceneDialog(Dialog).Libelle->setText("encore");
        return TModalResult::Ok;
    }};
    DoubleClickSelectedRow(*f.Window);
    QCOMPARE(shown.Width, 200);
    QCOMPARE(shown.Height, 5);
    QCOMPARE(int(scene->Width), 300);
    QCOMPARE(int(scene->Height), 3);
    QCOMPARE(scene->Caption, std::string("encore"));
    QVERIFY(f.Dialogs.AllUsed());
}

void SceneListTest::deleteCurrentScene()
{
    TFixture f;
    TFenetreScenario& w = *f.Window;
    f.AddScene(QStringLiteral("A"), QStringLiteral("première"));
    f.AddScene(QStringLiteral("B"), QStringLiteral("Le \"donjon\""));
    f.Onglet->setCurrentIndex(2);
    w.Document().Scenario().Modified = false;
    for (auto& scene : w.Document().Scenario().Scenes)
        scene->Modified = false;

    // Only the Delete key acts.
    QTest::keyClick(f.ListeScene, Qt::Key_Backspace);
    f.Dialogs.ConfirmAnswers = {TModalResult::No};
    QTest::keyClick(f.ListeScene, Qt::Key_Delete);
    QCOMPARE(f.Dialogs.Questions,
             QStringList{QStringLiteral("Confimez vous la suppression de la scéne \"Le \"donjon\"\" ?")});
    QCOMPARE(w.Document().Scenario().SceneCount(), 2);

    f.Dialogs.ConfirmAnswers = {TModalResult::Yes};
    QTest::keyClick(f.ListeScene, Qt::Key_Delete);
    QCOMPARE(w.Document().Scenario().SceneCount(), 1);
    QCOMPARE(f.ListeScene->topLevelItemCount(), 1);
    QCOMPARE(f.ListeScene->topLevelItem(0)->text(0), QStringLiteral("A"));
    // The last row deleted, the row before it takes its place: its scene is
    // current and shown, on the page that was open.
    TObjetScene* first = w.Document().Scenario().GetScene(0);
    QCOMPARE(w.Document().CurrentScene(), first);
    QCOMPARE(SelectedNode(f.ListeScene), f.ListeScene->topLevelItem(0));
    QVERIFY(f.PanelEditeurTerrain->isVisible());
    QCOMPARE(f.TitreEditeurTerrain->text(), QStringLiteral("A - première"));
    QCOMPARE(f.Onglet->currentIndex(), 2);
    QVERIFY(w.Document().Scenario().IsModified());

    // The only scene deleted: none is current, no row selected, the map hidden.
    f.Dialogs.ConfirmAnswers = {TModalResult::Yes};
    QTest::keyClick(f.ListeScene, Qt::Key_Delete);
    QCOMPARE(w.Document().Scenario().SceneCount(), 0);
    QCOMPARE(f.ListeScene->topLevelItemCount(), 0);
    QVERIFY(!SelectedNode(f.ListeScene));
    QVERIFY(!w.Document().CurrentScene());
    QVERIFY(f.PanelEditeurTerrain->isHidden());
    QCOMPARE(f.Onglet->currentIndex(), 0);
    QCOMPARE((*f.SurfacePage).Choice().Surface(), 0);
    QCOMPARE((*f.SurfacePage).Choice().Group(), -1);
    QVERIFY(!Only<TMapView>(w).Dragging());
    QCOMPARE(f.ArbreObjetDecors->topLevelItemCount() + f.ListeAction->topLevelItemCount(), 0);
    QVERIFY(w.Document().Scenario().IsModified());

    // Delete with no current scene asks nothing; undone, the deletion gives
    // the scene back current, and a click on its row keeps it so.
    QTest::keyClick(f.ListeScene, Qt::Key_Delete);
    Named<QAction>(w, "MenuAnnuler")->trigger();
    QCOMPARE(w.Document().CurrentScene(), first);
    ClickRow(w, 0);
    QCOMPARE(w.Document().CurrentScene(), w.Document().Scenario().GetScene(0));
    QVERIFY(f.PanelEditeurTerrain->isVisible());
    QVERIFY(f.Dialogs.AllUsed());
}

void SceneListTest::deletingMakesTheNextRowCurrent()
{
    TFixture f;
    TFenetreScenario& w = *f.Window;
    f.AddScene(QStringLiteral("A"), QStringLiteral("a"));
    TObjetScene* b = f.AddScene(QStringLiteral("B"), QStringLiteral("b"));
    TObjetScene* c = f.AddScene(QStringLiteral("C"), QStringLiteral("c"));
    auto* action = c->AddAction();
    action->Code = "PORTE";
    ClickRow(w, 1);
    f.Onglet->setCurrentIndex(2);

    f.Dialogs.ConfirmAnswers = {TModalResult::Yes};
    QTest::keyClick(f.ListeScene, Qt::Key_Delete);
    // The row of C takes the place of B's: C is current, its row selected,
    // its map and its lists shown.
    QCOMPARE(w.Document().CurrentScene(), c);
    QCOMPARE(SelectedNode(f.ListeScene), f.ListeScene->topLevelItem(1));
    QCOMPARE(f.ListeScene->topLevelItem(1)->text(0), QStringLiteral("C"));
    QCOMPARE(f.TitreEditeurTerrain->text(), QStringLiteral("C - c"));
    QVERIFY(f.PanelEditeurTerrain->isVisible());
    QCOMPARE(f.Onglet->currentIndex(), 2);
    QCOMPARE(f.ListeAction->topLevelItemCount(), 1);
    QCOMPARE(f.ListeAction->topLevelItem(0)->text(0), QStringLiteral("PORTE"));

    // Undo gives B back, current on its row; redo takes C again.
    Named<QAction>(w, "MenuAnnuler")->trigger();
    QCOMPARE(w.Document().CurrentScene(), b);
    QCOMPARE(SelectedNode(f.ListeScene), f.ListeScene->topLevelItem(1));
    QCOMPARE(f.ListeAction->topLevelItemCount(), 0);
    Named<QAction>(w, "MenuRetablir")->trigger();
    QCOMPARE(w.Document().CurrentScene(), c);
    QCOMPARE(SelectedNode(f.ListeScene), f.ListeScene->topLevelItem(1));
    QVERIFY(f.Dialogs.AllUsed());
}

void SceneListTest::selectingLoadsLibraryAndFillsPages()
{
    TFixture f;
    TFenetreScenario& w = *f.Window;
    TObjetScene* scene = f.AddScene(QStringLiteral("A"), QStringLiteral("a"));
    TObjetScene* other = f.AddScene(QStringLiteral("B"), QStringLiteral("b"));
    scene->DecorsFile = "lib.dec";
    auto* obj = new TObjetDecors(scene);
    obj->DecorsCode = "sapin";
    obj->X = 3;
    obj->Y = 4;
    scene->DecorsObjects.emplace_back(obj);
    scene->AddAction()->Caption = "porte";
    scene->AddBruitage()->FileName = "vent.wav";
    Named<QScrollBar>(w, "ScrollHorizontal")->setValue(5);

    QTest::mouseClick(f.ListeScene->viewport(), Qt::LeftButton, {},
                      f.ListeScene->visualItemRect(f.ListeScene->topLevelItem(0)).center());
    QCOMPARE(w.Document().CurrentScene(), scene);
    QVERIFY(!other->DecorsLibrary);
    QVERIFY(scene->DecorsLibrary);
    QCOMPARE(f.ListeGroupeSurface->count(), 2);
    QCOMPARE(f.ListeGroupeSurface->item(0)->text(), QStringLiteral("Herbe"));
    QCOMPARE(f.ListeGroupeSurface->item(1)->text(), QStringLiteral("Sable"));
    QCOMPARE((*f.SurfacePage).Choice().Group(), -1);
    QCOMPARE((*f.SurfacePage).Choice().Surface(), -1);
    QCOMPARE(f.ArbreDecors->topLevelItemCount(), 3);
    QCOMPARE(f.ArbreDecors->topLevelItem(0)->text(0), QStringLiteral("Foret"));
    QCOMPARE(f.ArbreDecors->topLevelItem(0)->childCount(), 2);
    QCOMPARE(f.ArbreObjetDecors->topLevelItemCount(), 1);
    QCOMPARE(f.ArbreObjetDecors->topLevelItem(0)->text(0), QStringLiteral("sapin"));
    QVERIFY(obj->Decors && obj->Decors->FCode == "Sapin");
    QCOMPARE(f.ListeAction->topLevelItemCount(), 1);
    QCOMPARE(f.ListeAction->topLevelItem(0)->text(1), QStringLiteral("porte"));
    QCOMPARE(Named<TTreeView>(w, "ArbreBruitage")->topLevelItem(0)->text(0), QStringLiteral("vent.wav"));
    QCOMPARE(Named<QScrollBar>(w, "ScrollHorizontal")->value(), 0);
    QCOMPARE(f.TitreEditeurTerrain->text(), QStringLiteral("A - a"));
    QVERIFY(Named<QFrame>(w, "PanelTexture")->isHidden());
}

void SceneListTest::selectingTheCurrentSceneReloadsNothing()
{
    TFixture f;
    TFenetreScenario& w = *f.Window;
    TObjetScene* a = f.AddScene(QStringLiteral("A"), QStringLiteral("a"));
    f.AddScene(QStringLiteral("B"), QStringLiteral("b"));
    a->DecorsFile = "lib.dec";
    ClickRow(w, 0);
    const TDecorsContainer* library = a->DecorsLibrary.get();
    (*f.SurfacePage).Choice().SetGroup(1);
    ClickRow(w, 0);
    QCOMPARE(a->DecorsLibrary.get(), library);
    QCOMPARE((*f.SurfacePage).Choice().Group(), 1);

    // A click on empty space selects nothing and changes nothing.
    f.ListeScene->clearSelection();
    (*f.ScenePanel).ListeSceneClick();
    QCOMPARE(w.Document().CurrentScene(), a);
    QVERIFY(!f.BoutonConnecterDecors->isEnabled());
}

void SceneListTest::attachLibrary()
{
    TFixture f;
    TFenetreScenario& w = *f.Window;
    TObjetScene* scene = f.AddScene(QStringLiteral("A"), QStringLiteral("a"));
    auto* kept = new TObjetDecors(scene);
    kept->DecorsCode = "PUITS";
    auto* lost = new TObjetDecors(scene);
    lost->DecorsCode = "Fontaine";
    scene->DecorsObjects.emplace_back(kept);
    scene->DecorsObjects.emplace_back(lost);
    w.Document().Scenario().Modified = false;
    scene->Modified = false;

    // Chosen in another folder: only the name is kept, and found in the working folder.
    f.Dialogs.FileAnswers = {std::nullopt, QStringLiteral("/ailleurs/bibliotheque/lib.dec")};
    f.BoutonConnecterDecors->click();
    QVERIFY(scene->DecorsFile.empty());
    f.BoutonConnecterDecors->click();
    QCOMPARE(f.Dialogs.FileDialogs.at(1).Filter, QStringLiteral("Fichier décors|*.dec"));
    QCOMPARE(f.Dialogs.FileDialogs.at(1).Title, QStringLiteral("Ouvrir un fichier scénario"));
    QCOMPARE(scene->DecorsFile, std::string("lib.dec"));
    QCOMPARE(f.ListeScene->topLevelItem(0)->text(2), QStringLiteral("lib.dec"));
    QCOMPARE(f.ListeGroupeSurface->count(), 2);
    QCOMPARE(f.ArbreDecors->topLevelItemCount(), 3);
    QVERIFY(kept->Decors);
    QVERIFY(!lost->Decors);
    QVERIFY(w.Document().Scenario().IsModified());

    // A file missing from the working folder leaves an empty library.
    f.Dialogs.FileAnswers = {QStringLiteral("C:\\jeux\\absent.dec")};
    f.BoutonConnecterDecors->click();
    QCOMPARE(scene->DecorsFile, std::string("absent.dec"));
    QCOMPARE(f.ListeGroupeSurface->count(), 0);
    QCOMPARE(f.ArbreDecors->topLevelItemCount(), 0);
    QVERIFY(!kept->Decors);
    QVERIFY(f.Dialogs.AllUsed());
}

void SceneListTest::attachLibraryWithoutCurrentScene()
{
    TFixture f;
    TFenetreScenario& w = *f.Window;
    // A scene listed as an opened file lists it, none current.
    (*f.ScenePanel).FillSceneItem(new QTreeWidgetItem(f.ListeScene), w.Document().Scenario().AddScene("A", "a"));
    // A row selected without a click: the name is recorded, nothing is loaded.
    f.ListeScene->setCurrentItem(f.ListeScene->topLevelItem(0));
    f.Dialogs.FileAnswers = {Q(f.Dir.File("lib.dec"))};
    f.BoutonConnecterDecors->click();
    QCOMPARE(w.Document().Scenario().GetScene(0)->DecorsFile, std::string("lib.dec"));
    QVERIFY(!w.Document().Scenario().GetScene(0)->DecorsLibrary);
    QVERIFY(!w.Document().CurrentScene());
    QVERIFY(f.Dialogs.AllUsed());
}

RPG_EDITOR_TEST_MAIN(SceneListTest)
#include "SceneListTest.moc"
