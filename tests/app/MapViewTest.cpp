// The map view: scroll arithmetic, position readout, markers and grid on a
// rendered scene, tool dispatch, drag plumbing and the animation timer.

#include <QAction>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitDecors.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"
#include "map/MapView.h"
#include "panels/MapPage.h"
#include "panels/ScenePanel.h"
#include "panels/ToolPages.h"
#include "widgets/ListControls.h"
#include "widgets/TElidedLabel.h"
#include "widgets/TZone.h"

namespace {

QString Q(const std::string& Text)
{
    return QString::fromStdString(Text);
}

// A map tool that records the presses it receives (the terrain cell for a
// tool that works on cells, the map pixel for the others) and the moves of
// its drags; it stands in for the tool of a page.
class TRecordingTool : public TMapTool {
public:
    void MousePressed(const TMapMouseEvent& Event) override
    {
        const QPoint at = Cells ? Event.Cell : Event.MapPixel;
        Calls << QStringLiteral("%1 %2 %3 %4").arg(Name).arg(int(Event.Button)).arg(at.x()).arg(at.y());
        if (DragsOnPress)
            StartDrag();
    }
    void MouseMoved(const TMapMouseEvent& Event) override { Moves << Event.MapPixel; }
    // A drag in progress that no press of this tool started.
    void BeginDrag() { StartDrag(); }

    QString Name;
    bool Cells = true;
    bool DragsOnPress = false;
    QStringList Calls;
    QList<QPoint> Moves;
};

// A shown window in a fresh folder with the sample library, its one scene
// (Width x Height cells, all painted with Herbe frame 0, which is green)
// current, holding a decors object, an action and a sound effect.
struct TFixture {
    TScratchDir Dir;
    TWorkingFolder Cwd{Q(Dir.Path().string())};
    TScriptedDialogs Dialogs;
    // Made before the window and gone after it, as the page tools are.
    TRecordingTool Recorder;
    TFenetreScenario Window;
    // The window's parts the tests use, found by name.
    QAction* IconeAnimation = Named<QAction>(Window, "IconeAnimation");
    TListView* ListeScene = Named<TListView>(Window, "ListeScene");
    QAction* MenuAfficherGrille = Named<QAction>(Window, "MenuAfficherGrille");
    QTabWidget* Onglet = Named<QTabWidget>(Window, "Onglet");
    QScrollBar* ScrollHorizontal = Named<QScrollBar>(Window, "ScrollHorizontal");
    QScrollBar* ScrollVertical = Named<QScrollBar>(Window, "ScrollVertical");
    QLabel* StatusCellule = Named<QLabel>(Window, "StatusCellule");
    QLabel* StatusText = Named<QLabel>(Window, "StatusText");
    QTimer* Timer = Named<QTimer>(Window, "Timer");
    TZone* Zone = Named<TZone>(Window, "Zone");
    TMapView& MapView = Only<TMapView>(Window);
    TScenePanel& ScenePanel = Only<TScenePanel>(Window);
    TObjetScene* Scene = nullptr;

    explicit TFixture(int Width = 20, int Height = 20)
    {
        WriteSampleLibrary(Dir.File("lib.dec"));
        Scene = Window.Document().Scenario().AddScene("S", "scène");
        Scene->SetSize(uint16_t(Width), uint16_t(Height));
        Scene->DecorsFile = "lib.dec";
        for (int r = 0; r < Height; ++r)
            for (int c = 0; c < Width; ++c)
                Scene->SetCell(c, r, 0, 1, true, true);
        auto* obj = new TObjetDecors(Scene);
        obj->X = 3;
        obj->Y = 4;
        obj->DecorsCode = "Arbre";
        Scene->DecorsObjects.emplace_back(obj);
        TAction* action = Scene->AddAction();
        action->X = 6;
        action->Y = 2;
        action->Width = 3;
        action->Height = 2;
        action->Code = "A1";
        TBruitage* sound = Scene->AddBruitage();
        sound->X = 10;
        sound->Y = 14;
        sound->Radius = 1;
        sound->Thickness = 1;
        ScenePanel.FillSceneItem(new QTreeWidgetItem(ListeScene), Scene);

        // The map takes the width the overview would share with it.
        Named<QDockWidget>(Window, "VueEnsemble")->hide();
        Window.resize(1000, 700);
        Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
        ListeScene->setCurrentItem(ListeScene->topLevelItem(0));
        ScenePanel.ListeSceneClick();
        QCoreApplication::processEvents();
    }

    // The map as the user sees it now.
    QImage Shot() { return Zone->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    void Scroll(int H, int V)
    {
        ScrollHorizontal->setValue(H);
        ScrollVertical->setValue(V);
        QCOMPARE(MapView.ScrollH(), H);
        QCOMPARE(MapView.ScrollV(), V);
    }
};

bool IsRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}
bool IsGreenHandle(QRgb c)
{
    return qRed(c) < 40 && qGreen(c) > 100 && qGreen(c) < 160 && qBlue(c) < 40;
}
bool IsTerrain(QRgb c)
{
    return qRed(c) < 40 && qGreen(c) > 200 && qBlue(c) < 40;
}
bool IsSilver(QRgb c)
{
    return qRed(c) == 192 && qGreen(c) == 192 && qBlue(c) == 192;
}

int SilverInColumn(const QImage& Image, int X)
{
    int count = 0;
    for (int y = 0; y < Image.height(); ++y)
        count += IsSilver(Image.pixel(X, y));
    return count;
}

int SilverInRow(const QImage& Image, int Y)
{
    int count = 0;
    for (int x = 0; x < Image.width(); ++x)
        count += IsSilver(Image.pixel(x, Y));
    return count;
}

int CountRed(const QImage& Image)
{
    int count = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            count += IsRed(Image.pixel(x, y));
    return count;
}

} // namespace

class MapViewTest : public QObject {
    Q_OBJECT

private slots:
    void positionText_data();
    void positionText();
    void viewportConversions_data();
    void viewportConversions();
    void readoutAndDrag();
    void cellText_data();
    void cellText();
    void readoutFollowsTheView();
    void readoutEmptyWithoutMap();
    void readoutEmptyBeyondTheScene();
    void gesturesToldOverTheMap();
    void toolDispatch_data();
    void toolDispatch();
    void terrainAndBackBuffer();
    void decorsMarkers();
    void actionMarkers();
    void soundMarkers();
    void grid();
    void hiddenKindsAreNeitherDrawnNorHit_data();
    void hiddenKindsAreNeitherDrawnNorHit();
    void resizeKeepsPositionInRange();
    void animation();
};

void MapViewTest::positionText_data()
{
    QTest::addColumn<int>("mx");
    QTest::addColumn<int>("my");
    QTest::addColumn<QString>("text");
    QTest::newRow("top left") << 0 << 0 << "X=0 Y=0  [0-0]";
    QTest::newRow("example") << 78 << 17 << "X=3 Y=1  [78-17]";
    QTest::newRow("last pixel of a step") << 47 << 23 << "X=1 Y=1  [47-23]";
    QTest::newRow("left of the view, truncated toward zero") << -5 << -13 << "X=0 Y=-1  [-5--13]";
}

void MapViewTest::positionText()
{
    QFETCH(int, mx);
    QFETCH(int, my);
    QFETCH(QString, text);
    QCOMPARE(PositionText(TGridGeometry(), QPoint(mx, my)), text);
}

void MapViewTest::viewportConversions_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPoint>("scroll");
    QTest::addColumn<QPoint>("widget");
    QTest::addColumn<QPoint>("map");
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<QPoint>("cell");
    QTest::newRow("unscrolled top-left") << 1.0 << QPoint(0, 0) << QPoint(0, 0) << QPoint(0, 0) << QPoint(0, 0)
                                         << QPoint(0, 0);
    QTest::newRow("scrolled") << 1.0 << QPoint(2, 3) << QPoint(30, 17) << QPoint(78, 53) << QPoint(3, 4)
                              << QPoint(0, 0);
    QTest::newRow("cell boundary") << 1.0 << QPoint(5, 6) << QPoint(22, 0) << QPoint(142, 72) << QPoint(5, 6)
                                   << QPoint(1, 1);
    // Left of a scene at its left edge: steps and cells truncate toward zero.
    QTest::newRow("outside, negative") << 1.0 << QPoint(0, 0) << QPoint(-30, -5) << QPoint(-30, -5)
                                       << QPoint(-1, 0) << QPoint(0, 0);
    QTest::newRow("200 %") << 2.0 << QPoint(1, 1) << QPoint(50, 25) << QPoint(49, 24) << QPoint(2, 2)
                           << QPoint(0, 0);
    QTest::newRow("50 %") << 0.5 << QPoint(0, 0) << QPoint(100, 50) << QPoint(200, 100) << QPoint(8, 8)
                          << QPoint(1, 1);
}

void MapViewTest::viewportConversions()
{
    QFETCH(double, zoom);
    QFETCH(QPoint, scroll);
    QFETCH(QPoint, widget);
    QFETCH(QPoint, map);
    QFETCH(QPoint, step);
    QFETCH(QPoint, cell);
    TMapViewport viewport;
    viewport.SetScroll(scroll.x(), scroll.y());
    viewport.SetZoom(zoom);
    QCOMPARE(viewport.WidgetToMap(widget), map);
    QCOMPARE(viewport.MapToStep(map), step);
    QCOMPARE(viewport.MapToCell(map), cell);
    // Back to the widget: the pixel, or the one that shows its map pixel's corner.
    const QPoint back = viewport.MapToWidget(map);
    QVERIFY(std::abs(back.x() - widget.x()) < zoom && std::abs(back.y() - widget.y()) < zoom);
    QCOMPARE(viewport.RenderOrigin(), viewport.MapToWidget(QPoint(0, 0)));
    QCOMPARE(viewport.StepToWidget(scroll), QPoint(0, 0));
    // The zoom stays within 12.5 % and 400 %.
    viewport.SetZoom(10);
    QCOMPARE(viewport.Zoom(), 4.0);
    viewport.SetZoom(0.01);
    QCOMPARE(viewport.Zoom(), 0.125);
}

void MapViewTest::readoutAndDrag()
{
    TFixture f;
    f.Scroll(2, 0);
    QTest::mouseMove(f.Zone, QPoint(30, 17));
    QCOMPARE(f.StatusText->text(), QStringLiteral("X=3 Y=1  [78-17]"));

    // A drag receives map pixels until the next mouse-up.
    f.Scroll(2, 3);
    TRecordingTool& tool = f.Recorder;
    f.MapView.SetTool(&tool);
    tool.DragsOnPress = true;
    QTest::mousePress(f.Zone, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(f.Zone, QPoint(40, 20));
    QTest::mouseMove(f.Zone, QPoint(-10, -30));
    QTest::mouseRelease(f.Zone, Qt::LeftButton, {}, QPoint(-10, -30));
    const QList<QPoint>& moves = tool.Moves;
    QCOMPARE(moves, (QList<QPoint>{{88, 56}, {38, 6}}));
    QVERIFY(!f.MapView.Dragging());
    QTest::mouseMove(f.Zone, QPoint(50, 50));
    QCOMPARE(moves.size(), 2);
    QCOMPARE(f.StatusText->text(), QStringLiteral("X=4 Y=7  [98-86]"));

    // A mouse-up ends the drag whatever the button, even with no tool behind it.
    tool.DragsOnPress = false;
    tool.BeginDrag();
    QTest::mouseClick(f.Zone, Qt::MiddleButton, {}, QPoint(5, 5));
    QVERIFY(!f.MapView.Dragging());
}

void MapViewTest::cellText_data()
{
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<int>("texture");
    QTest::addColumn<int>("tile");
    QTest::addColumn<bool>("leftToRight");
    QTest::addColumn<bool>("topToBottom");
    QTest::addColumn<QString>("text");
    // Surfaces are numbered as the page's list shows them, from 0.
    QTest::newRow("as stored") << QPoint(0, 0) << 0 << 1 << true << true
                               << "Cellule 0-0 : Herbe, surface 0, sens d'origine";
    QTest::newRow("mirrored") << QPoint(2, 1) << 1 << 1 << false << true
                              << "Cellule 2-1 : Sable, surface 0, miroir gauche-droite";
    QTest::newRow("half turn") << QPoint(19, 3) << 0 << 3 << false << false
                               << "Cellule 19-3 : Herbe, surface 2, demi-tour";
    QTest::newRow("upside down") << QPoint(4, 19) << 0 << 2 << true << false
                                 << "Cellule 4-19 : Herbe, surface 1, miroir haut-bas";
    QTest::newRow("empty") << QPoint(5, 5) << 0 << 0 << false << false << "Cellule 5-5 : vide";
    QTest::newRow("texture not in the library")
        << QPoint(1, 1) << 7 << 4 << true << true
        << "Cellule 1-1 : texture n° 7 absente de la bibliothèque, surface 3, sens d'origine";
    QTest::newRow("outside the grid") << QPoint(20, 0) << -1 << 0 << true << true << "";
}

void MapViewTest::cellText()
{
    QFETCH(QPoint, cell);
    QFETCH(int, texture);
    QFETCH(int, tile);
    QFETCH(bool, leftToRight);
    QFETCH(bool, topToBottom);
    QFETCH(QString, text);
    TFixture f;
    if (texture >= 0)
        QVERIFY(f.Scene->SetCell(cell.x(), cell.y(), texture, tile, leftToRight, topToBottom));
    QCOMPARE(CellText(*f.Scene, cell), text);
}

void MapViewTest::readoutFollowsTheView()
{
    TFixture f;
    TFenetreScenario& w = f.Window;
    QTest::mouseMove(f.Zone, QPoint(30, 17));
    QCOMPARE(f.StatusText->text(), QStringLiteral("X=1 Y=1  [30-17]"));
    QCOMPARE(f.StatusCellule->text(), QStringLiteral("Cellule 0-0 : Herbe, surface 0, sens d'origine"));

    // The pointer stays, the map moves under it: scrolled, painted.
    f.Scroll(6, 0);
    QCOMPARE(f.StatusText->text(), QStringLiteral("X=7 Y=1  [174-17]"));
    QCOMPARE(f.StatusCellule->text(), QStringLiteral("Cellule 1-0 : Herbe, surface 0, sens d'origine"));
    w.Document().PaintCell(*f.Scene, 1, 0, uint16_t(0x4000 | 0x0100 | 1), TCellPaint::Pencil);
    QCOMPARE(f.StatusCellule->text(), QStringLiteral("Cellule 1-0 : Sable, surface 0, miroir gauche-droite"));

    // The cell is told on the surface page only.
    f.Onglet->setCurrentIndex(int(TToolPage::Decors));
    QCOMPARE(f.StatusText->text(), QStringLiteral("X=7 Y=1  [174-17]"));
    QVERIFY(f.StatusCellule->text().isEmpty());
    f.Onglet->setCurrentIndex(int(TToolPage::Surface));
    QVERIFY(!f.StatusCellule->text().isEmpty());

    // A narrower window leaves the pointer beside the map: nothing to tell.
    QTest::mouseMove(f.Zone, QPoint(f.Zone->width() - 5, 40));
    QVERIFY(!f.StatusText->text().isEmpty());
    w.resize(w.width() - 60, w.height());
    QCoreApplication::processEvents();
    QVERIFY(!f.Zone->rect().contains(f.Zone->mapFromGlobal(QCursor::pos())));
    QVERIFY(f.StatusText->text().isEmpty());
    QVERIFY(f.StatusCellule->text().isEmpty());

    // The pointer leaving the map empties it too.
    QTest::mouseMove(f.Zone, QPoint(50, 50));
    QVERIFY(!f.StatusText->text().isEmpty());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(f.Zone, &leave);
    QVERIFY(f.StatusText->text().isEmpty());
    QVERIFY(f.StatusCellule->text().isEmpty());
}

void MapViewTest::readoutEmptyWithoutMap()
{
    {
        // An Open refused for a file that is not a scenario leaves the map,
        // and its readout, as they were.
        TFixture f;
        TFenetreScenario& w = f.Window;
        w.Document().SetClean();
        WriteFileBytes(f.Dir.File("texte.sco"), {'n', 'o', 'n'});
        QTest::mouseMove(f.Zone, QPoint(40, 40));
        const QString readout = f.StatusText->text();
        QVERIFY(!readout.isEmpty() && !f.StatusCellule->text().isEmpty());
        f.Dialogs.FileAnswers = {Q(f.Dir.File("texte.sco"))};
        Named<QAction>(w, "MenuCharger")->trigger();
        QCOMPARE(f.Dialogs.Messages.size(), 1);
        QCOMPARE(w.Document().CurrentScene(), f.Scene);
        QCOMPARE(f.StatusText->text(), readout);
        QVERIFY(f.Dialogs.AllUsed());
    }
    TFixture f;
    TFenetreScenario& w = f.Window;
    // The only scene deleted.
    QTest::mouseMove(f.Zone, QPoint(40, 40));
    QVERIFY(!f.StatusText->text().isEmpty());
    f.Dialogs.ConfirmAnswers = {TModalResult::Yes};
    QTest::keyClick(f.ListeScene, Qt::Key_Delete);
    QVERIFY(!w.Document().CurrentScene());
    QVERIFY(f.StatusText->text().isEmpty() && f.StatusCellule->text().isEmpty());

    // The deletion undone, the map shows again under the pointer, and so
    // does the readout; New empties it.
    Named<QAction>(w, "MenuAnnuler")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(f.StatusText->text(), QStringLiteral("X=1 Y=3  [40-40]"));
    Named<QAction>(w, "MenuNouveau")->trigger();
    QVERIFY(f.StatusText->text().isEmpty() && f.StatusCellule->text().isEmpty());
    QVERIFY(f.Dialogs.AllUsed());
}

void MapViewTest::readoutEmptyBeyondTheScene()
{
    // A scene of 3 x 3 cells, 426 x 216 map pixels, smaller than the view
    // at every zoom up to 100 %.
    TFixture f(3, 3);
    int zooms = 0;
    for (double zoom : {0.125, 0.25, 0.5, 1.0}) {
        f.MapView.SetZoom(zoom);
        QCoreApplication::processEvents();
        const QPoint end = f.MapView.Viewport().MapToWidget(QPoint(426, 216));
        if (!f.Zone->rect().contains(end))
            continue;
        ++zooms;
        QTest::mouseMove(f.Zone, end - QPoint(1, 1));
        // The scene's last step, whose last map pixel the widget pixel covers.
        QVERIFY2(f.StatusText->text().startsWith(QStringLiteral("X=17 Y=17 ")), qPrintable(ZoomText(zoom)));
        for (const QPoint beyond : {end + QPoint(3, -5), end + QPoint(-5, 3), end + QPoint(3, 3)}) {
            QTest::mouseMove(f.Zone, beyond);
            QVERIFY2(f.StatusText->text().isEmpty(), qPrintable(ZoomText(zoom) + f.StatusText->text()));
            QVERIFY(f.StatusCellule->text().isEmpty());
        }
    }
    QCOMPARE(zooms, 4);
}

void MapViewTest::gesturesToldOverTheMap()
{
    TFixture f;
    auto* hint = Named<TElidedLabel>(f.Window, "StatusAide");
    const struct {
        TToolPage Page;
        const char* List;
        QStringList Told;
    } pages[] = {
        {TToolPage::Surface, nullptr, {"clic droit : vider les cases", "S sélection"}},
        {TToolPage::Decors, "ArbreObjetDecors",
         {"clic droit glissé : déplacer le groupe", "double-clic : miroir", "F2 : renommer"}},
        {TToolPage::Action, "ListeAction", {"Clic droit glissé : tracer une zone", "coin vert", "Ctrl+clic"}},
        {TToolPage::Sound, "ArbreBruitage", {"Clic droit : ajouter un bruitage"}},
    };
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(f.Zone, &enter);
    for (const auto& page : pages) {
        // In the status bar while the pointer is over the map, following the
        // page shown, and in the page's tab.
        f.Onglet->setCurrentIndex(int(page.Page));
        for (const QString& told : page.Told) {
            QVERIFY2(hint->FullText().contains(told), qPrintable(hint->FullText()));
            QVERIFY(f.Onglet->tabToolTip(int(page.Page)).contains(told));
        }
        QVERIFY(hint->FullText().contains(QStringLiteral("Ctrl+molette : zoom")));
        // The list's own gestures in its tooltip.
        if (page.List)
            QVERIFY(Named<QWidget>(f.Window, page.List)->toolTip().contains(QStringLiteral("Double-clic")));
    }
    // Shown as far as it fits, whole in its tooltip; gone with the pointer.
    QVERIFY(hint->width() < hint->fontMetrics().horizontalAdvance(hint->FullText()));
    QVERIFY(hint->text().endsWith(QChar(0x2026)));
    QCOMPARE(hint->toolTip(), hint->FullText());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(f.Zone, &leave);
    QVERIFY(hint->FullText().isEmpty() && hint->text().isEmpty());
}

void MapViewTest::toolDispatch_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("call");
    // Pressed at (150, 80) with the view at H = 5, V = 7: map pixel (270, 164).
    QTest::newRow("surface: terrain cell") << 0 << int(Qt::LeftButton) << "Surface 1 1 2";
    QTest::newRow("surface: right button") << 0 << int(Qt::RightButton) << "Surface 2 1 2";
    QTest::newRow("decors") << 1 << int(Qt::LeftButton) << "Decors 1 270 164";
    QTest::newRow("actions") << 2 << int(Qt::RightButton) << "Action 2 270 164";
    QTest::newRow("sounds") << 3 << int(Qt::LeftButton) << "Sound 1 270 164";
}

void MapViewTest::toolDispatch()
{
    QFETCH(int, page);
    QFETCH(int, button);
    QFETCH(QString, call);
    TFixture f;
    f.Onglet->setCurrentIndex(page);
    // The page shown gives the map its tool; the recorder stands in for it,
    // in the terms that tool works in.
    TMapTool* pageTool = Named<TToolPages>(f.Window, "Onglet")->CurrentPage()->Tool();
    QCOMPARE(f.MapView.Tool(), pageTool);
    f.Recorder.Name = call.section(QLatin1Char(' '), 0, 0);
    f.Recorder.Cells = pageTool->WorksOnCells();
    f.MapView.SetTool(&f.Recorder);
    f.Scroll(5, 7);
    QTest::mousePress(f.Zone, Qt::MouseButton(button), {}, QPoint(150, 80));
    QTest::mouseRelease(f.Zone, Qt::MouseButton(button), {}, QPoint(150, 80));
    QCOMPARE(f.Recorder.Calls, QStringList{call});
}

void MapViewTest::terrainAndBackBuffer()
{
    // A 2 x 2 scene in a larger view: terrain, then black right of and below it.
    TFixture f(2, 2);
    QCOMPARE(f.ScrollHorizontal->maximum(), 0);
    QCOMPARE(f.ScrollVertical->maximum(), 0);
    QCOMPARE(f.MapView.FMapBuffer.Bitmap.Width(), f.Zone->width());
    QCOMPARE(f.MapView.FMapBuffer.Bitmap.Height(), f.Zone->height());
    QVERIFY(f.Zone->width() > 2 * 142 && f.Zone->height() > 2 * 72);

    const QImage shot = f.Shot();
    QVERIFY(IsTerrain(shot.pixel(0, 0)));
    QVERIFY(IsTerrain(shot.pixel(283, 143)));
    QCOMPARE(shot.pixel(284, 10), qRgb(0, 0, 0));
    QCOMPARE(shot.pixel(10, 144), qRgb(0, 0, 0));
    QCOMPARE(shot.pixel(shot.width() - 1, shot.height() - 1), qRgb(0, 0, 0));
    // The screen shows the back buffer's own pixels.
    QCOMPARE(QColor(shot.pixel(5, 5)),
             QColor(QImage(f.MapView.FMapBuffer.Bitmap.ScanLine(0), 1, 1, QImage::Format_RGB16).pixel(0, 0)));
}

void MapViewTest::decorsMarkers()
{
    TFixture f;
    // The surface page shows no markers.
    QCOMPARE(CountRed(f.Shot()), 0);

    f.Onglet->setCurrentIndex(1);
    for (int h : {0, 1}) {
        f.Scroll(h, 1);
        const QImage shot = f.Shot();
        const int sx = (3 - h) * 24;
        const int sy = (4 - 1) * 12;
        // A hollow box 2 pixels wide over (sx, sy) - (sx + 22, sy + 10), right and bottom excluded.
        for (QPoint p : {QPoint(sx, sy), QPoint(sx + 1, sy + 1), QPoint(sx + 21, sy + 9), QPoint(sx + 20, sy + 5)})
            QVERIFY2(IsRed(shot.pixel(p)), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        for (QPoint p : {QPoint(sx + 22, sy + 5), QPoint(sx + 5, sy + 10), QPoint(sx + 2, sy + 2), QPoint(sx - 1, sy)})
            QVERIFY2(IsTerrain(shot.pixel(p)), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    }
}

void MapViewTest::actionMarkers()
{
    TFixture f;
    f.Onglet->setCurrentIndex(2);
    f.Scroll(1, 0);
    const QImage shot = f.Shot();
    const int sx = (6 - 1) * 24;
    const int sy = 2 * 12;
    const int right = sx + 3 * 24;
    const int bottom = sy + 2 * 12;
    QVERIFY(IsRed(shot.pixel(sx, sy)));
    QVERIFY(IsRed(shot.pixel(sx + 1, bottom - 3)));
    QVERIFY(IsRed(shot.pixel(right - 3, sy + 1)));
    QVERIFY(IsTerrain(shot.pixel(sx + 30, sy + 18)));
    // The green resize handle fills the zone's bottom-right corner.
    QVERIFY(IsGreenHandle(shot.pixel(right - 1, bottom - 1)));
    QVERIFY(IsGreenHandle(shot.pixel(right - 10, bottom - 10)));
    QVERIFY(IsTerrain(shot.pixel(right, bottom)));
    // The code is written inside, from (sx + 2, sy + 2).
    bool codeShown = false;
    for (int y = sy + 3; y < sy + 18; ++y)
        for (int x = sx + 3; x < sx + 30; ++x)
            codeShown |= !IsTerrain(shot.pixel(x, y));
    QVERIFY(codeShown);
}

void MapViewTest::soundMarkers()
{
    TFixture f;
    f.Onglet->setCurrentIndex(3);
    const QImage shot = f.Shot();
    const int sx = 10 * 24;
    const int sy = 14 * 12;
    // The sound's step is filled red.
    for (QPoint p : {QPoint(sx, sy), QPoint(sx + 23, sy + 11), QPoint(sx + 12, sy + 6)})
        QVERIFY(IsRed(shot.pixel(p)));
    QVERIFY(IsTerrain(shot.pixel(sx - 3, sy + 6)));
    // The outer ring (radius 1 + fade 1) crosses the centre row 48 pixels out.
    const int cx = sx + 12;
    const int cy = sy + 6;
    bool ringLeft = false;
    for (int x = cx - 50; x <= cx - 46; ++x)
        ringLeft |= IsRed(shot.pixel(x, cy));
    QVERIFY(ringLeft);
    QVERIFY(IsTerrain(shot.pixel(cx - 55, cy)));
    // The hatched radius shows the map between its lines.
    int hatch = 0, map = 0;
    for (int x = cx - 22; x < cx - 13; ++x)
        for (int y = cy - 3; y <= cy + 3; ++y)
            (IsRed(shot.pixel(x, y)) ? hatch : map) += 1;
    QVERIFY(hatch > 0 && map > 0);
}

void MapViewTest::grid()
{
    TFixture f;
    QImage shot = f.Shot();
    QCOMPARE(SilverInColumn(shot, 142), 0);

    f.MenuAfficherGrille->trigger();
    QVERIFY(f.MenuAfficherGrille->isChecked());
    // Cell grid on the surface page, moving with the scroll: at H = 1 the
    // lines stand at x = -24 and x = 118.
    f.Scroll(1, 1);
    shot = f.Shot();
    const int tall = shot.height() / 3;
    QVERIFY(SilverInColumn(shot, 118) > tall);
    QVERIFY(SilverInColumn(shot, 118 + 142) > tall);
    // Off the lines only the crossing lines leave a few dots.
    const int crossings = 60;
    for (int x : {117, 119, 142})
        QVERIFY(SilverInColumn(shot, x) < crossings);
    QVERIFY(SilverInRow(shot, 72 - 12) > shot.width() / 3);
    QVERIFY(SilverInRow(shot, 72) < crossings);

    // Step grid on the other pages, on step boundaries whatever the scroll.
    f.Onglet->setCurrentIndex(2);
    shot = f.Shot();
    for (int x : {0, 24, 48, 240})
        QVERIFY(SilverInColumn(shot, x) > tall);
    QVERIFY(SilverInColumn(shot, 118) < crossings && SilverInColumn(shot, 12) < crossings);
    QVERIFY(SilverInRow(shot, 12) > shot.width() / 3);
    QVERIFY(SilverInRow(shot, 6) < crossings);

    f.MenuAfficherGrille->trigger();
    QCOMPARE(SilverInColumn(f.Shot(), 24), 0);
}

void MapViewTest::hiddenKindsAreNeitherDrawnNorHit_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QPoint>("onItem");
    QTest::addColumn<QString>("message");
    QTest::newRow("decors objects") << int(TToolPage::Decors) << "MenuAfficherObjetsDecors" << QPoint(3 * 24 + 5, 53)
                                    << "Les objets de décors sont masqués (menu Affichage).";
    QTest::newRow("action zones") << int(TToolPage::Action) << "MenuAfficherZonesAction" << QPoint(6 * 24 + 5, 29)
                                  << "Les zones d'action sont masquées (menu Affichage).";
    QTest::newRow("sounds") << int(TToolPage::Sound) << "MenuAfficherBruitages" << QPoint(10 * 24 + 5, 173)
                            << "Les bruitages sont masqués (menu Affichage).";
}

void MapViewTest::hiddenKindsAreNeitherDrawnNorHit()
{
    QFETCH(int, page);
    QFETCH(QString, item);
    QFETCH(QPoint, onItem);
    QFETCH(QString, message);
    ClearUserSettings();
    {
        TFixture f;
        TScenarioDocument& d = f.Window.Document();
        f.Onglet->setCurrentIndex(page);
        QAction* shown = Named<QAction>(f.Window, item);
        QVERIFY(shown->isCheckable() && shown->isChecked());
        auto allTerrain = [&f] {
            const QImage shot = f.Shot();
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (!IsTerrain(shot.pixel(x, y)))
                        return false;
            return true;
        };
        // The decors pictures go with their objects; the markers of a page with their kind.
        if (page != int(TToolPage::Decors))
            Named<QAction>(f.Window, "MenuAfficherObjetsDecors")->trigger();
        QVERIFY(!allTerrain());
        shown->trigger();
        QVERIFY(!shown->isChecked());
        QVERIFY(allTerrain());

        // Nothing is grabbed, placed or moved, and the status bar says why.
        const auto items = [&f] {
            return QList<size_t>{f.Scene->DecorsObjects.size(), f.Scene->Actions.size(), f.Scene->Bruitages.size()};
        };
        const QList<size_t> before = items();
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            QTest::mouseClick(f.Zone, button, {}, onItem + QPoint(200, 200));
            QTest::mouseClick(f.Zone, button, {}, onItem);
        }
        QCOMPARE(items(), before);
        QVERIFY(!d.Selection().DecorsObject() && !d.Selection().Action() && !d.Selection().Sound());
        QCOMPARE(Named<QStatusBar>(f.Window, "StatusBar")->currentMessage(), message);
        QVERIFY(!d.CanUndo());
        QVERIFY(!f.MapView.ZoneDragOver(Named<QTreeWidget>(f.Window, "ArbreDecors"), onItem.x(), onItem.y()));
        // Selected in its list, it does not move with the arrows over the map either.
        d.SelectDecorsObject(f.Scene->GetDecorsObject(0));
        d.SelectAction(f.Scene->GetAction(0));
        d.SelectSound(f.Scene->GetBruitage(0));
        QVERIFY(!f.MapView.ZoneKeyDown(Qt::Key_Right, {}));
        QVERIFY(!d.CanUndo());
        QVERIFY(f.Dialogs.AllUsed());
    }
    // The user finds the map as it was left, and the kind back on the map with its tick.
    {
        TFixture f;
        f.Onglet->setCurrentIndex(page);
        QAction* shown = Named<QAction>(f.Window, item);
        QVERIFY(!shown->isChecked());
        shown->trigger();
        QTest::mouseClick(f.Zone, Qt::LeftButton, {}, onItem);
        const TDocumentSelection& selection = f.Window.Document().Selection();
        QVERIFY(selection.DecorsObject() || selection.Action() || selection.Sound());
    }
    ClearUserSettings();
}

void MapViewTest::resizeKeepsPositionInRange()
{
    TFixture f(12, 12);
    TFenetreScenario& w = f.Window;
    const int zoneWidth = f.Zone->width();
    QCOMPARE(f.ScrollHorizontal->maximum(), TGridGeometry().ScrollMaximumH(12, zoneWidth));
    f.Scroll(f.ScrollHorizontal->maximum(), f.ScrollVertical->maximum());
    const int oldMax = f.ScrollHorizontal->maximum();

    w.resize(1400, 900);
    QCoreApplication::processEvents();
    QVERIFY(f.Zone->width() > zoneWidth);
    QVERIFY(f.ScrollHorizontal->maximum() < oldMax);
    QCOMPARE(f.MapView.ScrollH(), f.ScrollHorizontal->maximum());
    QCOMPARE(f.MapView.FMapBuffer.Bitmap.Width(), f.Zone->width());
    // At the maximum the last column of cells is in view.
    QVERIFY(f.MapView.ScrollH() * 24 + f.Zone->width() >= 12 * 142);
}

void MapViewTest::animation()
{
    TFixture f;
    QVERIFY(!f.Timer->isActive());
    QCOMPARE(f.Timer->interval(), 70);
    f.IconeAnimation->trigger();
    QVERIFY(f.IconeAnimation->isChecked());
    QVERIFY(f.Timer->isActive());

    // Every repaint of the current scene moves the render tick on.
    const int32_t tick = f.MapView.FMapBuffer.Tick;
    f.Shot();
    f.Shot();
    QCOMPARE(f.MapView.FMapBuffer.Tick, tick + 2);
    QTRY_VERIFY_WITH_TIMEOUT(f.MapView.FMapBuffer.Tick > tick + 3, 2000);

    f.IconeAnimation->trigger();
    QVERIFY(!f.Timer->isActive());
}

RPG_EDITOR_TEST_MAIN(MapViewTest)
#include "MapViewTest.moc"
