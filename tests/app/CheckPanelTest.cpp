// "Vérifier le scénario": the menu item and F7 show the dock of findings; a
// double click on one makes its scene current, opens the page of what it is
// about, scrolls the map to it and selects it; the list follows the edits.

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>

#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "map/MapView.h"
#include "panels/CheckPanel.h"
#include "panels/ScenePanel.h"
#include "panels/ToolPages.h"
#include "widgets/ListControls.h"
#include "widgets/TZone.h"

namespace {

QString Q(const std::string& Text)
{
    return QString::fromStdString(Text);
}

template <class T>
T* WithCode(const std::vector<std::unique_ptr<T>>& List, const std::string& Code)
{
    for (const auto& item : List)
        if (item->Code == Code)
            return item.get();
    return nullptr;
}

// The sample opened in a shown window, its village current.
struct TFixture {
    TScratchDir Dir;
    TWorkingFolder Cwd{Q(Dir.Path().string())};
    TScriptedDialogs Dialogs;
    TFenetreScenario Window;
    // The window's parts the tests use, found by name.
    QDockWidget* DockVerification = Named<QDockWidget>(Window, "DockVerification");
    QAction* MenuVerifierScenario = Named<QAction>(Window, "MenuVerifierScenario");
    TScenarioDocument& Document = Window.Document();
    QTreeWidget* List = Named<TListView>(Window, "ListeVerification");

    TFixture()
    {
        OpenSampleInWindow(Window, Dir.Path().string());
    }
    TObjetScene& Village() { return *Document.Scenario().Scenes[0]; }
    TObjetScene& Beach() { return *Document.Scenario().Scenes[1]; }

    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < List->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = List->topLevelItem(i);
            rows << QStringList{row->text(0), row->text(1), row->text(2), row->text(3)}.join(QStringLiteral(" | "));
        }
        return rows;
    }
    // A double click on the row, as the user gives it.
    void DoubleClick(int Row)
    {
        QTreeWidgetItem* item = List->topLevelItem(Row);
        const QPoint at = List->visualItemRect(item).center();
        QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(List->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // Whether the map shows the middle of the step (or of the cell).
    bool Shows(QPoint Step, bool Cell = false)
    {
        const TMapViewport& viewport = Only<TMapView>(Window).Viewport();
        const QPoint map = Cell ? viewport.CellToMap(Step) + QPoint(71, 36) : viewport.StepToMap(Step) + QPoint(12, 6);
        return Named<TZone>(Window, "Zone")->rect().contains(viewport.MapToWidget(map));
    }
};

} // namespace

class CheckPanelTest : public QObject {
    Q_OBJECT

private slots:
    void menuItemAndF7ShowTheCleanSample();
    void doubleClickGoesToEachFinding();
    void listFollowsEditsUndoAndOpen();
};

void CheckPanelTest::menuItemAndF7ShowTheCleanSample()
{
    TFixture f;
    QVERIFY(Named<QMenu>(f.Window, "Edition1")->actions().contains(f.MenuVerifierScenario));
    QCOMPARE(f.MenuVerifierScenario->text(), QStringLiteral("Vérifier le scénario"));
    QCOMPARE(f.MenuVerifierScenario->shortcut(), QKeySequence(Qt::Key_F7));
    QVERIFY(!f.DockVerification->isVisible());

    QTest::keyClick(Named<TZone>(f.Window, "Zone"), Qt::Key_F7);
    QVERIFY(f.DockVerification->isVisible());
    QCOMPARE(f.Rows(), QStringList{QStringLiteral(" |  |  | Aucun problème trouvé.")});
    QCOMPARE(f.DockVerification->windowTitle(), QStringLiteral("Vérification du scénario : aucun problème"));
    // The row that says so leads nowhere.
    f.DoubleClick(0);
    QCOMPARE(f.Document.CurrentScene(), &f.Village());
    QVERIFY(f.Dialogs.AllUsed());
}

void CheckPanelTest::doubleClickGoesToEachFinding()
{
    TFixture f;
    // Mistakes on the beach, far to its right and bottom, planted while it
    // is current; then back to the village.
    f.Document.SetCurrentScene(&f.Beach());
    TObjetDecors* pine = WithCode(f.Beach().DecorsObjects, "Pin-5");
    TAction* bath = WithCode(f.Beach().Actions, "BAIGNADE");
    TBruitage* gull = WithCode(f.Beach().Bruitages, "MOUETTE");
    QVERIFY(pine && bath && gull);
    QVERIFY(f.Document.RenameDecorsObject(*pine, "FANTOME", "Pin-5"));
    f.Document.EditAction(*bath, bath->Code, bath->Caption, "Baigneur", bath->Directions);
    TBruitage silent = *gull;
    silent.Radius = 0;
    QVERIFY(f.Document.EditSound(*gull, silent));
    QVERIFY(f.Document.PaintCell(f.Beach(), 9, 7, uint16_t(0xC000 | 40 << 8 | 1), TCellPaint::Pencil));
    f.Document.SetCurrentScene(&f.Village());
    QCoreApplication::processEvents();

    f.MenuVerifierScenario->trigger();
    QCOMPARE(f.Rows(),
             (QStringList{
                 QStringLiteral("Erreur | PLAGE | case 9, 7 | La case nomme la texture n° 40, la bibliothèque n'en "
                                "a que 4"),
                 QStringLiteral("Erreur | PLAGE | pas 58, 20 | L'objet « Pin-5 » montre le décor « FANTOME », "
                                "absent de la bibliothèque « sample.dec »"),
                 QStringLiteral("Erreur | PLAGE | pas 0, 30 | L'action « BAIGNADE » concerne l'objet « Baigneur », "
                                "absent de la scène"),
                 QStringLiteral("Erreur | PLAGE | pas 20, 40 | Le bruitage « MOUETTE » a un rayon nul"),
             }));
    QCOMPARE(f.DockVerification->windowTitle(), QStringLiteral("Vérification du scénario : 4 erreurs"));

    const struct {
        TToolPage Page;
        QPoint At;
        bool Cell;
        const void* Selected;
        bool Far; // out of view from the top-left corner
    } cases[] = {
        {TToolPage::Surface, {9, 7}, true, nullptr, true},
        {TToolPage::Decors, {58, 20}, false, pine, true},
        {TToolPage::Action, {0, 30}, false, bath, false},
        {TToolPage::Sound, {20, 40}, false, gull, false},
    };
    for (int row = 0; row < 4; ++row) {
        const auto& c = cases[row];
        f.Document.SetCurrentScene(&f.Village());
        Named<QScrollBar>(f.Window, "ScrollHorizontal")->setValue(0);
        Named<QScrollBar>(f.Window, "ScrollVertical")->setValue(0);
        QCoreApplication::processEvents();
        if (c.Far) {
            f.Document.SetCurrentScene(&f.Beach());
            QVERIFY(!f.Shows(c.At, c.Cell));
            f.Document.SetCurrentScene(&f.Village());
        }
        f.DoubleClick(row);
        QCOMPARE(f.Document.CurrentScene(), &f.Beach());
        QCOMPARE(Named<QTabWidget>(f.Window, "Onglet")->currentIndex(), int(c.Page));
        QVERIFY2(f.Shows(c.At, c.Cell), qPrintable(QStringLiteral("row %1 scrolled to %2, %3")
                                                       .arg(row)
                                                       .arg(Named<QScrollBar>(f.Window, "ScrollHorizontal")->value())
                                                       .arg(Named<QScrollBar>(f.Window, "ScrollVertical")->value())));
        const TDocumentSelection& s = f.Document.Selection();
        QCOMPARE(static_cast<const void*>(s.DecorsObject()), c.Page == TToolPage::Decors ? c.Selected : nullptr);
        QCOMPARE(static_cast<const void*>(s.Action()), c.Page == TToolPage::Action ? c.Selected : nullptr);
        QCOMPARE(static_cast<const void*>(s.Sound()), c.Page == TToolPage::Sound ? c.Selected : nullptr);
    }
    QVERIFY(f.Dialogs.AllUsed());
}

void CheckPanelTest::listFollowsEditsUndoAndOpen()
{
    TFixture f;
    f.MenuVerifierScenario->trigger();
    QCOMPARE(f.List->topLevelItemCount(), 1);

    // An edit lists its mistake once the event loop turns; undo takes it away.
    TBruitage* water = WithCode(f.Village().Bruitages, "EAU");
    TBruitage values = *water;
    values.FileName = "absent.wav";
    QVERIFY(f.Document.EditSound(*water, values));
    QTRY_COMPARE(f.Rows(), (QStringList{QStringLiteral(
                               "Erreur | VILLAGE | pas 41, 36 | Le fichier son « absent.wav » du bruitage « EAU » "
                               "est introuvable (ni dans le dossier courant, ni à côté du scénario)")}));
    Named<QAction>(f.Window, "MenuAnnuler")->trigger();
    QTRY_COMPARE(f.Rows(), QStringList{QStringLiteral(" |  |  | Aucun problème trouvé.")});
    Named<QAction>(f.Window, "MenuRetablir")->trigger();
    QTRY_VERIFY(f.List->topLevelItem(0)->text(3).contains(QStringLiteral("absent.wav")));
    QCOMPARE(f.List->topLevelItemCount(), 1);

    // A closed dock is not kept up to date; shown again it is.
    f.DockVerification->close();
    Named<QAction>(f.Window, "MenuAnnuler")->trigger();
    QCoreApplication::processEvents();
    QVERIFY(f.List->topLevelItem(0)->text(3).contains(QStringLiteral("absent.wav")));
    f.MenuVerifierScenario->trigger();
    QCOMPARE(f.List->topLevelItemCount(), 1);
    QCOMPARE(f.List->topLevelItem(0)->text(3), QStringLiteral("Aucun problème trouvé."));

    // New drops the findings of the scenario it frees, at once.
    QVERIFY(f.Document.EditSound(*water, values));
    QTRY_VERIFY(f.List->topLevelItem(0)->text(3).contains(QStringLiteral("absent.wav")));
    f.Dialogs.ConfirmAnswers.push_back(TModalResult::No);
    Named<QAction>(f.Window, "MenuNouveau")->trigger();
    QVERIFY(Only<TCheckPanel>(f.Window).Findings().empty());
    QTRY_COMPARE(f.Rows(), QStringList{QStringLiteral(" |  |  | Aucun problème trouvé.")});
    QVERIFY(f.Dialogs.AllUsed());
}

RPG_EDITOR_TEST_MAIN(CheckPanelTest)
#include "CheckPanelTest.moc"
