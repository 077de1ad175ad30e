// The cell tools of the surface page through the window: selecting cells
// with the mouse and the keys, shown on the map and in the overview.

#include <QAction>
#include <QDockWidget>
#include <QListWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "map/MapView.h"
#include "map/Overview.h"
#include "panels/SurfacePage.h"
#include "panels/ToolPages.h"
#include "widgets/TZone.h"

namespace {

// A shown window in a fresh folder with the sample library, its one 12 x 10
// scene of empty cells current on the surface page; nothing is modified.
struct TFixture {
    TScratchDir Dir;
    TWorkingFolder Cwd{QString::fromStdString(Dir.Path().string())};
    TScriptedDialogs Dialogs;
    TFenetreScenario Window;
    TScenarioDocument& Document = Window.Document();
    TZone* Zone = Named<TZone>(Window, "Zone");
    TObjetScene* Scene = nullptr;

    TFixture()
    {
        WriteSampleLibrary(Dir.File("lib.dec"));
        Scene = Document.Scenario().AddScene("S", "");
        Scene->SetSize(12, 10);
        Scene->DecorsFile = "lib.dec";
        ShowSceneOnPage(Window, Scene, TToolPage::Surface);
        Window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Window));
    }

    // A key on the map, which has the focus.
    void Key(int Key, Qt::KeyboardModifiers Shift = {})
    {
        Zone->setFocus();
        QTest::keyClick(Zone, Qt::Key(Key), Shift);
    }

    const TCellSelection& Selection() const { return Document.CellSelection(); }

    // The middle of cell (Col, Row) on the unscrolled map at 100 %.
    static QPoint CellPoint(int Col, int Row) { return {Col * 142 + 71, Row * 72 + 36}; }
    // A left drag from one cell to another with the keys Keys held.
    void Drag(QPoint From, QPoint To, Qt::KeyboardModifiers Keys = {})
    {
        QTest::mousePress(Zone, Qt::LeftButton, Keys, CellPoint(From.x(), From.y()));
        QTest::mouseMove(Zone, CellPoint(To.x(), To.y()));
        QTest::mouseRelease(Zone, Qt::LeftButton, Keys, CellPoint(To.x(), To.y()));
    }
    QToolButton* Button(const char* Name) { return Named<QToolButton>(Window, Name); }
    TMapTool* MapTool() { return Only<TMapView>(Window).Tool(); }
};

TCellSelection Cells(int Width, int Height, std::initializer_list<TCellRect> Rects)
{
    TCellSelection selection(Width, Height);
    for (const TCellRect& r : Rects)
        selection.Add(r);
    return selection;
}

} // namespace

class CellToolsTest : public QObject {
    Q_OBJECT

private slots:
    void selectAllAndDeselect();
    void selectionDrag_data();
    void selectionDrag();
    void escapePutsTheSelectionBack();
    void lettersPickTheTools();
    void selectionShowsOnTheMapAndTheOverview();
};

void CellToolsTest::selectAllAndDeselect()
{
    TFixture f;
    f.Key(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.Selection().CellCount(), size_t(12 * 10));
    f.Key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(f.Selection().Empty());
    Named<QAction>(f.Window, "MenuToutSelectionner")->trigger();
    QCOMPARE(f.Selection().CellCount(), size_t(12 * 10));
    f.Key(Qt::Key_Escape);
    // The page's lists leave the keys to the menu.
    auto* list = Named<QListWidget>(f.Window, "ListeSurface");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.Selection().CellCount(), size_t(12 * 10));
    // Escape over the map with nothing in hand clears it; none of it is an edit.
    f.Key(Qt::Key_Escape);
    QVERIFY(f.Selection().Empty());
    QVERIFY(!f.Document.CanUndo() && !f.Document.IsModified());
}

void CellToolsTest::selectionDrag_data()
{
    QTest::addColumn<int>("keys");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<TCellSelection>("expected");
    // From a selection of the 2 x 2 cells at the top-left corner.
    QTest::newRow("replaces") << int(Qt::NoModifier) << QPoint(4, 3) << QPoint(2, 2)
                              << Cells(12, 10, {{2, 2, 4, 3}});
    QTest::newRow("Shift adds") << int(Qt::ShiftModifier) << QPoint(2, 2) << QPoint(4, 3)
                                << Cells(12, 10, {{0, 0, 1, 1}, {2, 2, 4, 3}});
    QTest::newRow("Ctrl removes") << int(Qt::ControlModifier) << QPoint(1, 1) << QPoint(4, 3)
                                  << Cells(12, 10, {{0, 0, 1, 0}, {0, 1, 0, 1}});
    QTest::newRow("a click selects its cell") << int(Qt::NoModifier) << QPoint(3, 1) << QPoint(3, 1)
                                              << Cells(12, 10, {{3, 1, 3, 1}});
    QTest::newRow("past the edge") << int(Qt::NoModifier) << QPoint(10, 8) << QPoint(14, 12)
                                   << Cells(12, 10, {{10, 8, 11, 9}});
}

void CellToolsTest::selectionDrag()
{
    QFETCH(int, keys);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(TCellSelection, expected);
    TFixture f;
    // The whole map in view, to drag past its edge.
    Only<TMapView>(f.Window).SetZoom(0.5);
    const auto cell = [](QPoint C) { return QPoint(C.x() * 71 + 35, C.y() * 36 + 18); };
    f.Key(Qt::Key_S);
    QVERIFY(f.Button("IconeSelection")->isChecked());
    f.Document.SetCellSelection(Cells(12, 10, {{0, 0, 1, 1}}));
    QTest::mousePress(f.Zone, Qt::LeftButton, Qt::KeyboardModifiers(keys), cell(from));
    QTest::mouseMove(f.Zone, cell(to));
    // The status bar tells the rectangle dragged while the drag goes on.
    const QRect dragged = QRect(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                                QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())))
                              .intersected(QRect(0, 0, 12, 10));
    QVERIFY2(f.Window.statusBar()->currentMessage().contains(
                 QStringLiteral("%1 x %2").arg(dragged.width()).arg(dragged.height())),
             qPrintable(f.Window.statusBar()->currentMessage()));
    QTest::mouseRelease(f.Zone, Qt::LeftButton, Qt::KeyboardModifiers(keys), cell(to));
    QVERIFY(f.Selection() == expected);
    QVERIFY(!f.Document.CanUndo());
}

void CellToolsTest::escapePutsTheSelectionBack()
{
    TFixture f;
    f.Key(Qt::Key_S);
    const TCellSelection before = Cells(12, 10, {{0, 0, 1, 1}});
    f.Document.SetCellSelection(before);
    QTest::mousePress(f.Zone, Qt::LeftButton, {}, f.CellPoint(2, 2));
    QTest::mouseMove(f.Zone, f.CellPoint(3, 3));
    QCOMPARE(f.Selection().CellCount(), size_t(4));
    QTest::keyClick(f.Zone, Qt::Key_Escape);
    QVERIFY(f.Selection() == before);
    QTest::mouseRelease(f.Zone, Qt::LeftButton, {}, f.CellPoint(3, 3));
    QVERIFY(f.Selection() == before);
}

void CellToolsTest::lettersPickTheTools()
{
    TFixture f;
    TSurfacePage& page = Only<TSurfacePage>(f.Window);
    const struct {
        int Key;
        const char* Button;
    } keys[] = {{Qt::Key_S, "IconeSelection"}, {Qt::Key_B, "IconePeindre"}, {Qt::Key_I, "IconePipette"},
                {Qt::Key_M, "IconeCrayon"}};
    for (const auto& k : keys) {
        f.Key(k.Key);
        QVERIFY2(f.Button(k.Button)->isChecked(), k.Button);
        // The map works with the page's tool of the moment.
        QCOMPARE(f.MapTool(), page.Tool());
    }
    f.Key(Qt::Key_S);
    // With Ctrl, or on another page, a letter picks nothing.
    f.Key(Qt::Key_M, Qt::ControlModifier);
    QVERIFY(f.Button("IconeSelection")->isChecked());
    Named<QTabWidget>(f.Window, "Onglet")->setCurrentIndex(int(TToolPage::Decors));
    f.Key(Qt::Key_M);
    QVERIFY(f.Button("IconeSelection")->isChecked());
    QCOMPARE(f.MapTool(), Only<TToolPages>(f.Window).Page(TToolPage::Decors)->Tool());
    // Back on the surface page, its tool takes the map again.
    Named<QTabWidget>(f.Window, "Onglet")->setCurrentIndex(int(TToolPage::Surface));
    QCOMPARE(f.MapTool(), page.Tool());
}

void CellToolsTest::selectionShowsOnTheMapAndTheOverview()
{
    TFixture f;
    QDockWidget* dock = Named<QDockWidget>(f.Window, "VueEnsemble");
    dock->show();
    f.Window.resize(1600, 900);
    TOverview& overview = Only<TOverview>(f.Window);
    QCoreApplication::processEvents();
    const QImage mapBefore = f.Zone->grab().toImage();
    const QImage overviewBefore = overview.grab().toImage();
    f.Document.SetCellSelection(Cells(12, 10, {{1, 1, 3, 2}}));
    QCoreApplication::processEvents();
    const QImage map = f.Zone->grab().toImage();
    const QImage shown = overview.grab().toImage();
    // Tinted inside, outlined along the edge, as it was outside.
    const QPoint inside = f.CellPoint(2, 1);
    QVERIFY(map.pixel(inside) != mapBefore.pixel(inside));
    // The cells are empty, black: white shows only where the dashed edge runs.
    const auto edgeShows = [](const QImage& Image, QPoint From) {
        for (int i = 0; i < 8; ++i)
            if (Image.pixel(From + QPoint(i, 0)) == qRgb(255, 255, 255))
                return true;
        return false;
    };
    QVERIFY(edgeShows(map, QPoint(142 + 20, 72)));
    QVERIFY(!edgeShows(mapBefore, QPoint(142 + 20, 72)));
    const QPoint outside = f.CellPoint(6, 4);
    QCOMPARE(map.pixel(outside), mapBefore.pixel(outside));
    const QPoint small = overview.WidgetPointOf(QPoint(2 * 142 + 71, 72 + 36));
    QVERIFY(shown.pixel(small) != overviewBefore.pixel(small));
    const QPoint away = overview.WidgetPointOf(QPoint(9 * 142 + 71, 8 * 72 + 36));
    QCOMPARE(shown.pixel(away), overviewBefore.pixel(away));
    // At 25 % the outline still shows, one pixel wide.
    Only<TMapView>(f.Window).SetZoom(0.25);
    QCoreApplication::processEvents();
    const QImage zoomed = f.Zone->grab().toImage();
    QVERIFY(edgeShows(zoomed, Only<TMapView>(f.Window).Viewport().MapToWidget(QPoint(142, 72)) + QPoint(2, 0)));
}

RPG_EDITOR_TEST_MAIN(CellToolsTest)
#include "CellToolsTest.moc"
