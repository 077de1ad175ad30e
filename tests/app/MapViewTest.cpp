// The map view: scroll arithmetic, position readout, markers and grid on a
// rendered scene, tool dispatch, drag plumbing and the animation timer.

#include <QAction>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "widgets/ListControls.h"
#include "map/MapView.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitDecors.h"
#include "UnitFenetreScenario.h"
#include "document/TScenarioDocument.h"
#include "panels/ScenePanel.h"
#include "UnitScene.h"

namespace {

QString Q(const std::string& Text)
{
    return QString::fromStdString(Text);
}

// A map tool that records the presses it receives (the terrain cell for the
// surface page, the map pixel for the others) and the moves of its drags.
class TRecordingTool : public TMapTool {
public:
    TRecordingTool(QStringList& Calls, const char* Name, bool Cells) : FCalls(Calls), FName(Name), FCells(Cells) {}

    void MousePressed(const TMapMouseEvent& Event) override
    {
        const QPoint at = FCells ? Event.Cell : Event.MapPixel;
        FCalls << QStringLiteral("%1 %2 %3 %4").arg(FName).arg(int(Event.Button)).arg(at.x()).arg(at.y());
        if (DragsOnPress)
            StartDrag();
    }
    void MouseMoved(const TMapMouseEvent& Event) override { Moves << Event.MapPixel; }
    // A drag in progress that no press of this tool started.
    void BeginDrag() { StartDrag(); }

    bool DragsOnPress = false;
    QList<QPoint> Moves;

private:
    QStringList& FCalls;
    QString FName;
    bool FCells;
};

// A window whose page tools record the presses they receive.
class TRecordingWindow : public TFenetreScenario {
public:
    TRecordingWindow()
    {
        FMapView->SetTool(TToolPage::Surface, &Surface);
        FMapView->SetTool(TToolPage::Decors, &Decors);
        FMapView->SetTool(TToolPage::Action, &Action);
        FMapView->SetTool(TToolPage::Bruitage, &Sound);
    }

    QStringList Calls;
    TRecordingTool Surface{Calls, "Surface", true};
    TRecordingTool Decors{Calls, "Decors", false};
    TRecordingTool Action{Calls, "Action", false};
    TRecordingTool Sound{Calls, "Sound", false};
};

// A shown window in a fresh folder with the sample library, its one scene
// (Width x Height cells, all painted with Herbe frame 0, which is green)
// current, holding a decors object, an action and a sound effect.
struct TFixture {
    TScratchDir Dir;
    TWorkingFolder Cwd{Q(Dir.Path().string())};
    TScriptedDialogs Dialogs;
    TRecordingWindow Window;
    TObjetScene* Scene = nullptr;

    explicit TFixture(int Width = 20, int Height = 20)
    {
        WriteSampleLibrary(Dir.File("lib.dec"));
        Scene = Window.FDocument->Scenario().AddScene("S", "scène");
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
        Window.FScenePanel->FillSceneItem(new QTreeWidgetItem(Window.ListeScene), Scene);

        // The map takes the width the overview would share with it.
        Window.VueEnsemble->hide();
        Window.resize(1000, 700);
        Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
        Window.ListeScene->setCurrentItem(Window.ListeScene->topLevelItem(0));
        Window.FScenePanel->ListeSceneClick();
        QCoreApplication::processEvents();
    }

    // The map as the user sees it now.
    QImage Shot()
    {
        return Window.Zone->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    void Scroll(int H, int V)
    {
        Window.ScrollHorizontal->setValue(H);
        Window.ScrollVertical->setValue(V);
        QCOMPARE(Window.FMapView->ScrollH(), H);
        QCOMPARE(Window.FMapView->ScrollV(), V);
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
    void scrollMaximum_data();
    void scrollMaximum();
    void scrollRangeReachesEveryPixel();
    void positionText_data();
    void positionText();
    void viewportConversions_data();
    void viewportConversions();
    void readoutAndDrag();
    void cellText_data();
    void cellText();
    void readoutFollowsTheView();
    void readoutEmptyWithoutMap();
    void toolDispatch_data();
    void toolDispatch();
    void terrainAndBackBuffer();
    void decorsMarkers();
    void actionMarkers();
    void soundMarkers();
    void grid();
    void resizeKeepsPositionInRange();
    void animation();
};

void MapViewTest::scrollMaximum_data()
{
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("cellSize");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("maximum");
    QTest::newRow("columns rounded up") << 80 << 142 << 24 << 600 << 474 - 25;
    QTest::newRow("rows") << 60 << 72 << 12 << 400 << 360 - 33;
    QTest::newRow("whole steps") << 12 << 142 << 24 << 240 << 71 - 10;
    QTest::newRow("scene smaller than the view") << 5 << 142 << 24 << 800 << 0;
    QTest::newRow("largest scene") << 200 << 142 << 24 << 24 << 1184 - 1;
}

void MapViewTest::scrollMaximum()
{
    QFETCH(int, cells);
    QFETCH(int, cellSize);
    QFETCH(int, step);
    QFETCH(int, view);
    QFETCH(int, maximum);
    QCOMPARE(ScrollMaximum(cells, cellSize, step, view), maximum);
}

void MapViewTest::scrollRangeReachesEveryPixel()
{
    // At the maximum the view shows the scene's last pixel; one step less does not.
    for (int cells = 2; cells <= 200; ++cells)
        for (int view : {30, 95, 300, 641, 1200}) {
            for (auto [cellSize, step] : {std::pair{142, 24}, std::pair{72, 12}}) {
                const int extent = cells * cellSize;
                const int max = ScrollMaximum(cells, cellSize, step, view);
                QVERIFY(max * step + view >= extent);
                if (max > 0)
                    QVERIFY((max - 1) * step + view < extent + step);
            }
        }
}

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
    QCOMPARE(PositionText(mx, my, 24, 12), text);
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
    TFenetreScenario& w = f.Window;
    f.Scroll(2, 0);
    QTest::mouseMove(w.Zone, QPoint(30, 17));
    QCOMPARE(w.StatusText->text(), QStringLiteral("X=3 Y=1  [78-17]"));

    // A drag receives map pixels until the next mouse-up.
    f.Scroll(2, 3);
    TRecordingTool& tool = f.Window.Surface;
    tool.DragsOnPress = true;
    QTest::mousePress(w.Zone, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(w.Zone, QPoint(40, 20));
    QTest::mouseMove(w.Zone, QPoint(-10, -30));
    QTest::mouseRelease(w.Zone, Qt::LeftButton, {}, QPoint(-10, -30));
    const QList<QPoint>& moves = tool.Moves;
    QCOMPARE(moves, (QList<QPoint>{{88, 56}, {38, 6}}));
    QVERIFY(!w.FMapView->Dragging());
    QTest::mouseMove(w.Zone, QPoint(50, 50));
    QCOMPARE(moves.size(), 2);
    QCOMPARE(w.StatusText->text(), QStringLiteral("X=4 Y=7  [98-86]"));

    // A mouse-up ends the drag whatever the button, even with no tool behind it.
    tool.DragsOnPress = false;
    tool.BeginDrag();
    QTest::mouseClick(w.Zone, Qt::MiddleButton, {}, QPoint(5, 5));
    QVERIFY(!w.FMapView->Dragging());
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
    QTest::mouseMove(w.Zone, QPoint(30, 17));
    QCOMPARE(w.StatusText->text(), QStringLiteral("X=1 Y=1  [30-17]"));
    QCOMPARE(w.StatusCellule->text(), QStringLiteral("Cellule 0-0 : Herbe, surface 0, sens d'origine"));

    // The pointer stays, the map moves under it: scrolled, painted.
    f.Scroll(6, 0);
    QCOMPARE(w.StatusText->text(), QStringLiteral("X=7 Y=1  [174-17]"));
    QCOMPARE(w.StatusCellule->text(), QStringLiteral("Cellule 1-0 : Herbe, surface 0, sens d'origine"));
    w.FDocument->PaintCell(*f.Scene, 1, 0, uint16_t(0x4000 | 0x0100 | 1), TCellPaint::Pencil);
    QCOMPARE(w.StatusCellule->text(), QStringLiteral("Cellule 1-0 : Sable, surface 0, miroir gauche-droite"));

    // The cell is told on the surface page only.
    w.Onglet->setCurrentIndex(int(TToolPage::Decors));
    QCOMPARE(w.StatusText->text(), QStringLiteral("X=7 Y=1  [174-17]"));
    QVERIFY(w.StatusCellule->text().isEmpty());
    w.Onglet->setCurrentIndex(int(TToolPage::Surface));
    QVERIFY(!w.StatusCellule->text().isEmpty());

    // A narrower window leaves the pointer beside the map: nothing to tell.
    QTest::mouseMove(w.Zone, QPoint(w.Zone->width() - 5, 40));
    QVERIFY(!w.StatusText->text().isEmpty());
    w.resize(w.width() - 60, w.height());
    QCoreApplication::processEvents();
    QVERIFY(!w.Zone->rect().contains(w.Zone->mapFromGlobal(QCursor::pos())));
    QVERIFY(w.StatusText->text().isEmpty());
    QVERIFY(w.StatusCellule->text().isEmpty());

    // The pointer leaving the map empties it too.
    QTest::mouseMove(w.Zone, QPoint(50, 50));
    QVERIFY(!w.StatusText->text().isEmpty());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w.Zone, &leave);
    QVERIFY(w.StatusText->text().isEmpty());
    QVERIFY(w.StatusCellule->text().isEmpty());
}

void MapViewTest::readoutEmptyWithoutMap()
{
    {
        // An Open refused for a file that is not a scenario.
        TFixture f;
        TFenetreScenario& w = f.Window;
        w.FDocument->SetClean();
        WriteFileBytes(f.Dir.File("texte.sco"), {'n', 'o', 'n'});
        QTest::mouseMove(w.Zone, QPoint(40, 40));
        QVERIFY(!w.StatusText->text().isEmpty() && !w.StatusCellule->text().isEmpty());
        f.Dialogs.FileAnswers = {Q(f.Dir.File("texte.sco"))};
        w.MenuCharger->trigger();
        QCOMPARE(f.Dialogs.Messages.size(), 1);
        QVERIFY(w.StatusText->text().isEmpty() && w.StatusCellule->text().isEmpty());
        QVERIFY(f.Dialogs.AllUsed());
    }
    TFixture f;
    TFenetreScenario& w = f.Window;
    // The only scene deleted.
    QTest::mouseMove(w.Zone, QPoint(40, 40));
    QVERIFY(!w.StatusText->text().isEmpty());
    f.Dialogs.ConfirmAnswers = {TModalResult::Yes};
    w.FScenePanel->ListeSceneKeyDown(Qt::Key_Delete, {});
    QVERIFY(!w.FDocument->CurrentScene());
    QVERIFY(w.StatusText->text().isEmpty() && w.StatusCellule->text().isEmpty());

    // The deletion undone, the map shows again under the pointer, and so
    // does the readout; New empties it.
    w.MenuAnnuler->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(w.StatusText->text(), QStringLiteral("X=1 Y=3  [40-40]"));
    w.MenuNouveau->trigger();
    QVERIFY(w.StatusText->text().isEmpty() && w.StatusCellule->text().isEmpty());
    QVERIFY(f.Dialogs.AllUsed());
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
    f.Window.Onglet->setCurrentIndex(page);
    f.Scroll(5, 7);
    QTest::mousePress(f.Window.Zone, Qt::MouseButton(button), {}, QPoint(150, 80));
    QTest::mouseRelease(f.Window.Zone, Qt::MouseButton(button), {}, QPoint(150, 80));
    QCOMPARE(f.Window.Calls, QStringList{call});
}

void MapViewTest::terrainAndBackBuffer()
{
    // A 2 x 2 scene in a larger view: terrain, then black right of and below it.
    TFixture f(2, 2);
    TFenetreScenario& w = f.Window;
    QCOMPARE(w.ScrollHorizontal->maximum(), 0);
    QCOMPARE(w.ScrollVertical->maximum(), 0);
    QCOMPARE(w.FMapView->FMapBuffer.Bitmap.Width(), w.Zone->width());
    QCOMPARE(w.FMapView->FMapBuffer.Bitmap.Height(), w.Zone->height());
    QVERIFY(w.Zone->width() > 2 * 142 && w.Zone->height() > 2 * 72);

    const QImage shot = f.Shot();
    QVERIFY(IsTerrain(shot.pixel(0, 0)));
    QVERIFY(IsTerrain(shot.pixel(283, 143)));
    QCOMPARE(shot.pixel(284, 10), qRgb(0, 0, 0));
    QCOMPARE(shot.pixel(10, 144), qRgb(0, 0, 0));
    QCOMPARE(shot.pixel(shot.width() - 1, shot.height() - 1), qRgb(0, 0, 0));
    // The screen shows the back buffer's own pixels.
    QCOMPARE(QColor(shot.pixel(5, 5)), QColor(QImage(w.FMapView->FMapBuffer.Bitmap.ScanLine(0), 1, 1,
                                                     QImage::Format_RGB16).pixel(0, 0)));
}

void MapViewTest::decorsMarkers()
{
    TFixture f;
    TFenetreScenario& w = f.Window;
    // The surface page shows no markers.
    QCOMPARE(CountRed(f.Shot()), 0);

    w.Onglet->setCurrentIndex(1);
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
    TFenetreScenario& w = f.Window;
    w.Onglet->setCurrentIndex(2);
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
    TFenetreScenario& w = f.Window;
    w.Onglet->setCurrentIndex(3);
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
    TFenetreScenario& w = f.Window;
    QImage shot = f.Shot();
    QCOMPARE(SilverInColumn(shot, 142), 0);

    w.MenuAfficherGrille->trigger();
    QVERIFY(w.MenuAfficherGrille->isChecked());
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
    w.Onglet->setCurrentIndex(2);
    shot = f.Shot();
    for (int x : {0, 24, 48, 240})
        QVERIFY(SilverInColumn(shot, x) > tall);
    QVERIFY(SilverInColumn(shot, 118) < crossings && SilverInColumn(shot, 12) < crossings);
    QVERIFY(SilverInRow(shot, 12) > shot.width() / 3);
    QVERIFY(SilverInRow(shot, 6) < crossings);

    w.MenuAfficherGrille->trigger();
    QCOMPARE(SilverInColumn(f.Shot(), 24), 0);
}

void MapViewTest::resizeKeepsPositionInRange()
{
    TFixture f(12, 12);
    TFenetreScenario& w = f.Window;
    const int zoneWidth = w.Zone->width();
    QCOMPARE(w.ScrollHorizontal->maximum(), ScrollMaximum(12, 142, 24, zoneWidth));
    f.Scroll(w.ScrollHorizontal->maximum(), w.ScrollVertical->maximum());
    const int oldMax = w.ScrollHorizontal->maximum();

    w.resize(1400, 900);
    QCoreApplication::processEvents();
    QVERIFY(w.Zone->width() > zoneWidth);
    QVERIFY(w.ScrollHorizontal->maximum() < oldMax);
    QCOMPARE(w.FMapView->ScrollH(), w.ScrollHorizontal->maximum());
    QCOMPARE(w.FMapView->FMapBuffer.Bitmap.Width(), w.Zone->width());
    // At the maximum the last column of cells is in view.
    QVERIFY(w.FMapView->ScrollH() * 24 + w.Zone->width() >= 12 * 142);
}

void MapViewTest::animation()
{
    TFixture f;
    TFenetreScenario& w = f.Window;
    QVERIFY(!w.Timer->isActive());
    QCOMPARE(w.Timer->interval(), 70);
    w.IconeAnimation->trigger();
    QVERIFY(w.IconeAnimation->isChecked());
    QVERIFY(w.Timer->isActive());

    // Every repaint of the current scene moves the render tick on.
    const int32_t tick = w.FMapView->FMapBuffer.Tick;
    f.Shot();
    f.Shot();
    QCOMPARE(w.FMapView->FMapBuffer.Tick, tick + 2);
    QTRY_VERIFY_WITH_TIMEOUT(w.FMapView->FMapBuffer.Tick > tick + 3, 2000);

    w.IconeAnimation->trigger();
    QVERIFY(!w.Timer->isActive());
}

RPG_EDITOR_TEST_MAIN(MapViewTest)
#include "MapViewTest.moc"
