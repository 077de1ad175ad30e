// The cell tools of the surface page through the window: selecting cells
// with the mouse and the keys, shown on the map and in the overview.

#include <QAction>
#include <algorithm>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "SampleWindow.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "SceneFragment.h"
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
struct TFixture : TSceneWindow {
    TZone* Zone = Named<TZone>(Window, "Zone");

    TFixture() : TSceneWindow(12, 10)
    {
        ShowSceneOnPage(Window, Scene, TToolPage::Surface);
        // The map wide enough for 7 x 4 cells at 100 %.
        Named<QDockWidget>(Window, "VueEnsemble")->hide();
        Window.resize(1700, 800);
        Window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Window));
        QCoreApplication::processEvents();
        QVERIFY(Zone->width() >= 7 * 142 && Zone->height() >= 4 * 72);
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
    // A click on item Row of the list named Name, with Keys held.
    void ClickItem(const char* Name, int Row, Qt::KeyboardModifiers Keys = {})
    {
        auto* list = Named<QListWidget>(Window, Name);
        QListWidgetItem* item = list->item(Row);
        QVERIFY(item);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Keys, list->visualItemRect(item).center());
    }
    // The surfaces Rows (from 0) of the texture Group chosen in the lists, the first one clicked.
    void ChooseSurfaces(int Group, std::initializer_list<int> Rows)
    {
        ClickItem("ListeGroupeSurface", Group);
        Qt::KeyboardModifiers keys;
        for (int row : Rows) {
            ClickItem("ListeSurface", row, keys);
            keys = Qt::ControlModifier;
        }
    }
    uint16_t Word(int Col, int Row) const { return Scene->CellWord(Col, Row); }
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
    void keysFromTheListsOverTheMap();
    void selectionShowsOnTheMapAndTheOverview();
    void rectangleShowsThenPaints();
    void randomModeRepeatsOnRedo();
    void pencilAndEraserStrokes();
    void paintStaysInTheSelection_data();
    void paintStaysInTheSelection();
    void stampLaysARoadAlongADrag();
    void stampFlips_data();
    void stampFlips();
    void stampPaintsItsOwnShapeInsideTheSelection();
    void stampShowsUnderThePointer();
    void escapeAndSurfacesDropTheStamp();
    void stampFromAnotherLibrary();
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

void CellToolsTest::keysFromTheListsOverTheMap()
{
    TFixture f;
    f.ChooseSurfaces(0, {1});
    auto* list = Named<QListWidget>(f.Window, "ListeSurface");
    QVERIFY(list->hasFocus());
    // The pointer over the map: the letters pick tools, Escape clears the selection.
    QTest::mouseMove(f.Zone, f.CellPoint(2, 2));
    QTest::keyClick(list, Qt::Key_R);
    QVERIFY(f.Button("IconeRectangle")->isChecked());
    f.Document.SetCellSelection(Cells(12, 10, {{0, 0, 1, 1}}));
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(f.Selection().Empty());
    // Away from the map the list keeps them: M looks for an item.
    QTest::mouseMove(list->viewport(), QPoint(5, 5));
    QTest::keyClick(list, Qt::Key_M);
    QVERIFY(f.Button("IconeRectangle")->isChecked());
}

void CellToolsTest::selectionShowsOnTheMapAndTheOverview()
{
    TFixture f;
    QDockWidget* dock = Named<QDockWidget>(f.Window, "VueEnsemble");
    dock->show();
    f.Window.resize(1800, 900);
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

void CellToolsTest::rectangleShowsThenPaints()
{
    TFixture f;
    f.ChooseSurfaces(1, {0});
    f.Key(Qt::Key_R);
    QVERIFY(f.Button("IconeRectangle")->isChecked());
    const QImage before = f.Zone->grab().toImage();
    QTest::mousePress(f.Zone, Qt::LeftButton, {}, f.CellPoint(3, 2));
    QTest::mouseMove(f.Zone, f.CellPoint(1, 1));
    // While it drags, the map shows what it will paint and the scene is as it was.
    QVERIFY(f.Zone->grab().toImage().pixel(f.CellPoint(2, 1)) != before.pixel(f.CellPoint(2, 1)));
    QCOMPARE(f.Zone->grab().toImage().pixel(f.CellPoint(4, 1)), before.pixel(f.CellPoint(4, 1)));
    QCOMPARE(f.Word(2, 1), uint16_t(0));
    QVERIFY(f.Window.statusBar()->currentMessage().contains(QStringLiteral("3 x 2")));
    QTest::mouseRelease(f.Zone, Qt::LeftButton, {}, f.CellPoint(1, 1));
    const uint16_t sand = 0xC000 | 1 << 8 | 1;
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 12; ++col)
            QCOMPARE(f.Word(col, row), col >= 1 && col <= 3 && row >= 1 && row <= 2 ? sand : uint16_t(0));
    QCOMPARE(f.Document.History().count(), 1);
    QCOMPARE(f.Document.UndoText(), QStringLiteral("Rectangle"));
    // Escape drops a rectangle being dragged.
    QTest::mousePress(f.Zone, Qt::LeftButton, {}, f.CellPoint(5, 5));
    QTest::mouseMove(f.Zone, f.CellPoint(6, 6));
    QTest::keyClick(f.Zone, Qt::Key_Escape);
    QTest::mouseRelease(f.Zone, Qt::LeftButton, {}, f.CellPoint(6, 6));
    QCOMPARE(f.Word(6, 6), uint16_t(0));
    QCOMPARE(f.Document.History().count(), 1);
}

void CellToolsTest::randomModeRepeatsOnRedo()
{
    TFixture f;
    f.ChooseSurfaces(0, {0, 2});
    QTest::mouseClick(f.Button("IconeAleatoire"), Qt::LeftButton);
    f.Key(Qt::Key_R);
    f.Drag({0, 0}, {11, 9});
    std::vector<uint16_t> painted = f.Scene->Cells;
    // Each cell one of the two surfaces chosen, both used, none other.
    const uint16_t first = 0xC000 | 1, third = 0xC000 | 3;
    QVERIFY(std::all_of(painted.begin(), painted.end(), [&](uint16_t W) { return W == first || W == third; }));
    QVERIFY(std::count(painted.begin(), painted.end(), first) > 20);
    QVERIFY(std::count(painted.begin(), painted.end(), third) > 20);
    f.Document.Undo();
    QVERIFY(std::all_of(f.Scene->Cells.begin(), f.Scene->Cells.end(), [](uint16_t W) { return W == 0; }));
    f.Document.Redo();
    QVERIFY(f.Scene->Cells == painted);
    // Another command draws other cells; the bucket and the pencil draw too.
    f.Drag({0, 0}, {11, 9});
    QVERIFY(f.Scene->Cells != painted);
    // The bucket on the empty scene, which keeps the cells' orientation (none).
    f.Document.Undo();
    f.Document.Undo();
    f.Key(Qt::Key_B);
    f.Drag({0, 0}, {0, 0});
    QVERIFY(std::all_of(f.Scene->Cells.begin(), f.Scene->Cells.end(), [](uint16_t W) { return W == 1 || W == 3; }));
    QVERIFY(std::count(f.Scene->Cells.begin(), f.Scene->Cells.end(), uint16_t(1)) > 20);
    QVERIFY(std::count(f.Scene->Cells.begin(), f.Scene->Cells.end(), uint16_t(3)) > 20);
    // A pencil stroke draws for each cell it crosses, the same on redo.
    f.Document.Undo();
    f.Key(Qt::Key_M);
    f.Drag({0, 0}, {11, 0});
    painted = f.Scene->Cells;
    for (int col = 0; col < 12; ++col)
        QVERIFY(f.Word(col, 0) == first || f.Word(col, 0) == third);
    f.Document.Undo();
    f.Document.Redo();
    QVERIFY(f.Scene->Cells == painted);
    // Off, the surface clicked last alone.
    QTest::mouseClick(f.Button("IconeAleatoire"), Qt::LeftButton);
    f.ChooseSurfaces(0, {0, 2, 1});
    f.Key(Qt::Key_M);
    for (int col = 0; col < 12; ++col)
        f.Drag({col, 5}, {col, 5});
    for (int col = 0; col < 12; ++col)
        QCOMPARE(f.Word(col, 5), uint16_t(0xC000 | 2));
}

void CellToolsTest::pencilAndEraserStrokes()
{
    TFixture f;
    f.ChooseSurfaces(0, {1});
    // The pointer jumps: every cell between is painted, one step of the history.
    QTest::mousePress(f.Zone, Qt::LeftButton, {}, f.CellPoint(0, 0));
    QTest::mouseMove(f.Zone, f.CellPoint(3, 0));
    QTest::mouseMove(f.Zone, f.CellPoint(3, 2));
    QTest::mouseRelease(f.Zone, Qt::LeftButton, {}, f.CellPoint(3, 2));
    const uint16_t grass = 0xC000 | 2;
    for (QPoint c : {QPoint(0, 0), QPoint(1, 0), QPoint(2, 0), QPoint(3, 0), QPoint(3, 1), QPoint(3, 2)})
        QCOMPARE(f.Word(c.x(), c.y()), grass);
    QCOMPARE(f.Word(0, 1), uint16_t(0));
    QCOMPARE(f.Document.History().count(), 1);
    QCOMPARE(f.Document.UndoText(), QStringLiteral("Peinture"));
    // The right button's drag empties what it crosses, whatever the tool.
    f.Key(Qt::Key_R);
    QTest::mousePress(f.Zone, Qt::RightButton, {}, f.CellPoint(1, 0));
    QTest::mouseMove(f.Zone, f.CellPoint(3, 0));
    QTest::mouseRelease(f.Zone, Qt::RightButton, {}, f.CellPoint(3, 0));
    QCOMPARE(f.Word(0, 0), grass);
    for (int col = 1; col <= 3; ++col)
        QCOMPARE(f.Word(col, 0), uint16_t(0));
    QCOMPARE(f.Document.History().count(), 2);
    QCOMPARE(f.Document.UndoText(), QStringLiteral("Effacement"));
}

void CellToolsTest::paintStaysInTheSelection_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("sameTexture");
    QTest::newRow("pencil") << int(Qt::Key_M) << false;
    QTest::newRow("rectangle") << int(Qt::Key_R) << false;
    QTest::newRow("bucket") << int(Qt::Key_B) << false;
    QTest::newRow("bucket, same texture") << int(Qt::Key_B) << true;
}

void CellToolsTest::paintStaysInTheSelection()
{
    QFETCH(int, key);
    QFETCH(bool, sameTexture);
    TFixture f;
    // The top two rows of surfaces 1 and 2 of Herbe, alternating, in an
    // empty scene: the same-texture fill spreads over both, the other not.
    for (int col = 0; col < 12; ++col)
        for (int row = 0; row < 2; ++row)
            f.Scene->Cells[size_t(col + row * 12)] = uint16_t(0xC000 | (1 + (col + row) % 2));
    // An L: the left column and the bottom row.
    f.Document.SetCellSelection(Cells(12, 10, {{0, 0, 0, 9}, {0, 9, 11, 9}}));
    f.ChooseSurfaces(1, {0});
    f.Key(key);
    if (sameTexture)
        QTest::mouseClick(f.Button("IconeMemeTexture"), Qt::LeftButton);
    QCOMPARE(f.Button("IconeMemeTexture")->isChecked(), sameTexture);
    const std::vector<uint16_t> before = f.Scene->Cells;
    // The pencil down the fourth column, the rectangle over the scene, the
    // bucket on the top-left cell.
    if (key == Qt::Key_M)
        f.Drag({3, 0}, {3, 9});
    else if (key == Qt::Key_R)
        f.Drag({0, 0}, {11, 9});
    else
        f.Drag({0, 0}, {0, 0});
    const uint16_t sand = 0xC000 | 1 << 8 | 1;
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 12; ++col) {
            const size_t i = size_t(col + row * 12);
            const bool selected = col == 0 || row == 9;
            bool painted = selected;
            if (key == Qt::Key_M)
                painted = col == 3 && row == 9;
            if (key == Qt::Key_B)
                painted = selected && (sameTexture ? row < 2 : row == 0);
            const uint16_t expected = painted ? uint16_t((key == Qt::Key_B ? before[i] & 0xC000 : 0xC000) | (sand & 0x3FFF))
                                              : before[i];
            QVERIFY2(f.Scene->Cells[i] == expected, qPrintable(QStringLiteral("cell %1-%2").arg(col).arg(row)));
        }
    f.Document.Undo();
    QVERIFY(f.Scene->Cells == before);
}

namespace {

// Herbe's three surfaces as stored, and Sable's mirrored.
const uint16_t H1 = 0xC001, H2 = 0xC002, H3 = 0xC003, S1 = 0x4101;

// The 3 x 1 strip H1 H2 H3 at (0, 0), taken in hand through "Utiliser comme tampon".
void TakeStrip(TFixture& F)
{
    F.Scene->Cells[0] = H1;
    F.Scene->Cells[1] = H2;
    F.Scene->Cells[2] = H3;
    F.Document.SetCellSelection(Cells(12, 10, {{0, 0, 2, 0}}));
    Named<QAction>(F.Window, "MenuUtiliserTampon")->trigger();
}

} // namespace

void CellToolsTest::stampLaysARoadAlongADrag()
{
    TFixture f;
    QVERIFY(!Named<QAction>(f.Window, "MenuUtiliserTampon")->isEnabled());
    // From the menu on another page: the surface page comes forward with its pencil.
    Named<QTabWidget>(f.Window, "Onglet")->setCurrentIndex(int(TToolPage::Decors));
    f.Key(Qt::Key_S);
    TakeStrip(f);
    QCOMPARE(Named<QTabWidget>(f.Window, "Onglet")->currentIndex(), int(TToolPage::Surface));
    QVERIFY(f.Button("IconeCrayon")->isChecked());
    QVERIFY(Named<QLabel>(f.Window, "StatusEnMain")->text().startsWith(QStringLiteral("Tampon du crayon : 3 x 1")));
    // The selection goes, or the stamp could paint only on itself.
    QVERIFY(f.Selection().Empty());
    const std::vector<uint16_t> before = f.Scene->Cells;
    // Along the row, laid edge to edge from the press, as far as the pointer went.
    QTest::mousePress(f.Zone, Qt::LeftButton, {}, f.CellPoint(1, 3));
    for (int col = 2; col <= 7; ++col)
        QTest::mouseMove(f.Zone, f.CellPoint(col, 3));
    QTest::mouseRelease(f.Zone, Qt::LeftButton, {}, f.CellPoint(7, 3));
    const uint16_t road[] = {0, H1, H2, H3, H1, H2, H3, H1, H2, H3, 0, 0};
    for (int col = 0; col < 12; ++col)
        QCOMPARE(f.Word(col, 3), road[col]);
    QCOMPARE(f.Word(1, 2), uint16_t(0));
    QCOMPARE(f.Document.History().count(), 1);
    QCOMPARE(f.Document.UndoText(), QStringLiteral("Tampon"));
    f.Document.Undo();
    QVERIFY(f.Scene->Cells == before);
    // Escape in the middle of a drag takes its stamps back, and the road
    // taken back can still be redone.
    QTest::mousePress(f.Zone, Qt::LeftButton, {}, f.CellPoint(0, 6));
    QTest::mouseMove(f.Zone, f.CellPoint(5, 6));
    QCOMPARE(f.Word(4, 6), H2);
    QTest::keyClick(f.Zone, Qt::Key_Escape);
    QTest::mouseRelease(f.Zone, Qt::LeftButton, {}, f.CellPoint(5, 6));
    QVERIFY(f.Scene->Cells == before);
    QCOMPARE(f.Document.RedoText(), QStringLiteral("Tampon"));
    QVERIFY(Named<QLabel>(f.Window, "StatusEnMain")->text().startsWith(QStringLiteral("Tampon du crayon")));
    // Down a column, one strip a row.
    f.Drag({4, 5}, {4, 8});
    for (int row = 5; row <= 8; ++row)
        QCOMPARE(f.Word(5, row), H2);
    QCOMPARE(f.Word(5, 9), uint16_t(0));
}

void CellToolsTest::stampFlips_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<std::vector<uint16_t>>("painted");
    QTest::addColumn<QString>("hand");
    // The strip H1 H2 S1 at its press and the cell after.
    QTest::newRow("as taken") << QString() << std::vector<uint16_t>{H1, H2, S1} << QString();
    QTest::newRow("X") << QStringLiteral("X") << std::vector<uint16_t>{0xC101, 0x4002, 0x4001}
                       << QStringLiteral(", miroir gauche-droite");
    QTest::newRow("Y") << QStringLiteral("Y") << std::vector<uint16_t>{0x8001, 0x8002, 0x0101}
                       << QStringLiteral(", miroir haut-bas");
    QTest::newRow("X and Y") << QStringLiteral("XY") << std::vector<uint16_t>{0x8101, 0x0002, 0x0001}
                             << QStringLiteral(", demi-tour");
    QTest::newRow("X twice") << QStringLiteral("XX") << std::vector<uint16_t>{H1, H2, S1} << QString();
}

void CellToolsTest::stampFlips()
{
    QFETCH(QString, keys);
    QFETCH(std::vector<uint16_t>, painted);
    QFETCH(QString, hand);
    TFixture f;
    f.Scene->Cells[0] = H1;
    f.Scene->Cells[1] = H2;
    f.Scene->Cells[2] = S1;
    f.Document.SetCellSelection(Cells(12, 10, {{0, 0, 2, 0}}));
    Named<QAction>(f.Window, "MenuUtiliserTampon")->trigger();
    for (QChar key : keys)
        f.Key(key == QLatin1Char('X') ? Qt::Key_X : Qt::Key_Y);
    QCOMPARE(Named<QLabel>(f.Window, "StatusEnMain")->text(),
             QStringLiteral("Tampon du crayon : 3 x 1%1 (X, Y : miroir ; Échap : crayon d'une cellule)").arg(hand));
    f.Drag({2, 4}, {2, 4});
    for (int i = 0; i < 3; ++i)
        QCOMPARE(f.Word(2 + i, 4), painted[size_t(i)]);
    QCOMPARE(f.Word(5, 4), uint16_t(0));
}

void CellToolsTest::stampPaintsItsOwnShapeInsideTheSelection()
{
    TFixture f;
    // An L of three cells in its 2 x 2 rectangle.
    f.Scene->Cells[0] = H1;
    f.Scene->Cells[12] = H2;
    f.Scene->Cells[13] = H3;
    f.Scene->Cells[1] = H3;
    f.Document.SetCellSelection(Cells(12, 10, {{0, 0, 0, 1}, {1, 1, 1, 1}}));
    Only<TSurfacePage>(f.Window).UseSelectionAsStamp();
    // Painted over a block of H1, inside a selection that leaves out its last row.
    for (int col = 4; col < 8; ++col)
        for (int row = 4; row < 8; ++row)
            f.Scene->Cells[size_t(col + row * 12)] = S1;
    f.Document.SetCellSelection(Cells(12, 10, {{0, 0, 11, 4}}));
    f.Drag({4, 4}, {4, 4});
    QCOMPARE(f.Word(4, 4), H1);
    QCOMPARE(f.Word(5, 4), S1);
    QCOMPARE(f.Word(4, 5), S1);
    QCOMPARE(f.Word(5, 5), S1);
    QCOMPARE(f.Document.History().count(), 1);
    // Wholly outside the selection, it paints nothing and the status bar says why.
    f.Drag({4, 6}, {4, 6});
    QCOMPARE(f.Document.History().count(), 1);
    QVERIFY(f.Window.statusBar()->currentMessage().startsWith(QStringLiteral("Hors de la sélection")));
}

void CellToolsTest::stampShowsUnderThePointer()
{
    TFixture f;
    TakeStrip(f);
    QTest::mouseMove(f.Zone, f.CellPoint(3, 3));
    QCoreApplication::processEvents();
    const QImage shown = f.Zone->grab().toImage();
    // The three cells to come at the pointer, drawn over the empty map; nothing painted.
    QVERIFY(shown.pixel(f.CellPoint(3, 3)) != qRgb(0, 0, 0));
    QVERIFY(shown.pixel(f.CellPoint(5, 3)) != qRgb(0, 0, 0));
    QCOMPARE(shown.pixel(f.CellPoint(6, 3)), qRgb(0, 0, 0));
    QCOMPARE(f.Word(3, 3), uint16_t(0));
    QVERIFY(!f.Document.CanUndo());
    // Away from the map, nothing shows.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(f.Zone, &leave);
    QCOMPARE(f.Zone->grab().toImage().pixel(f.CellPoint(3, 3)), qRgb(0, 0, 0));
}

void CellToolsTest::escapeAndSurfacesDropTheStamp()
{
    TFixture f;
    TSurfacePage& page = Only<TSurfacePage>(f.Window);
    f.ChooseSurfaces(0, {1});
    TakeStrip(f);
    TMapTool* stamp = f.MapTool();
    f.Document.SetCellSelection(Cells(12, 10, {{0, 0, 11, 9}}));
    // Escape drops the stamp, a second one the selection.
    f.Key(Qt::Key_Escape);
    QVERIFY(Named<QLabel>(f.Window, "StatusEnMain")->text().isEmpty());
    QVERIFY(f.MapTool() != stamp && f.MapTool() == page.Tool());
    QVERIFY(!f.Selection().Empty());
    f.Key(Qt::Key_Escape);
    QVERIFY(f.Selection().Empty());
    f.Drag({6, 6}, {6, 6});
    QCOMPARE(f.Word(6, 6), H2);
    QCOMPARE(f.Word(7, 6), uint16_t(0));
    // Choosing a surface, or picking one, drops it too.
    f.Document.SetCellSelection(Cells(12, 10, {{0, 0, 2, 0}}));
    page.UseSelectionAsStamp();
    QCOMPARE(f.MapTool(), stamp);
    f.ClickItem("ListeSurface", 2);
    QVERIFY(f.MapTool() != stamp);
    page.UseSelectionAsStamp();
    f.Key(Qt::Key_I);
    f.Drag({0, 0}, {0, 0});
    QVERIFY(f.Button("IconeCrayon")->isChecked() && f.MapTool() != stamp);
    QCOMPARE(page.Choice().Surface(), 1);
}

void CellToolsTest::stampFromAnotherLibrary()
{
    TFixture f;
    // As the clipboard hands it: textures by name, one the library lacks.
    TSceneFragment fragment;
    fragment.TextureNames = {"Roche", "sable", "Herbe"};
    fragment.Width = 3;
    fragment.Height = 1;
    fragment.Cells = {0xC001, 0xC101, 0xC203};
    Only<TSurfacePage>(f.Window).UseAsStamp(fragment);
    f.Drag({1, 1}, {1, 1});
    QCOMPARE(f.Word(1, 1), uint16_t(0));
    QCOMPARE(f.Word(2, 1), uint16_t(0xC101));
    QCOMPARE(f.Word(3, 1), uint16_t(0xC003));
    // A fragment holding fewer cells than it says is not taken.
    TSceneFragment torn = fragment;
    torn.Cells.pop_back();
    Only<TSurfacePage>(f.Window).UseAsStamp(torn);
    f.Key(Qt::Key_Escape);
    QVERIFY(Named<QLabel>(f.Window, "StatusEnMain")->text().isEmpty());
    Only<TSurfacePage>(f.Window).UseAsStamp(torn);
    QVERIFY(Named<QLabel>(f.Window, "StatusEnMain")->text().isEmpty());
}

RPG_EDITOR_TEST_MAIN(CellToolsTest)
#include "CellToolsTest.moc"
