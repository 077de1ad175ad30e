// Seeing the whole scene: the viewport at every zoom, the tools zoomed out
// and in, the zoom commands, wheel and panning, the overview, the picture
// export, the selection on the map, files dropped on the window, and the map
// on a screen of two device pixels a pixel.

#include <QAction>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>
#include <QUrl>
#include <QWheelEvent>

#include <filesystem>
#include <optional>

#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "UnitDecors.h"
#include "UnitFenetreScenario.h"
#include "UnitScene.h"
#include "dialogs/ExportImage.h"
#include "document/TScenarioDocument.h"
#include "map/MapView.h"
#include "map/Overview.h"
#include "panels/ScenePanel.h"
#include "panels/SurfacePage.h"
#include "panels/ToolPages.h"
#include "widgets/ListControls.h"
#include "widgets/TZone.h"

namespace {

QString Q(const std::string& Text)
{
    return QString::fromStdString(Text);
}

const double Zooms[] = {0.125, 0.25, 0.5, 1.0, 2.0, 4.0};

// A shown window in a fresh folder with the sample library, its one scene
// (Width x Height cells of Herbe, whose first two frames are two flat colours,
// in diagonal stripes; Sable has a third) current, holding a decors object,
// an action and a sound. The overview is hidden, so that the map is wide.
struct TFixture {
    TScratchDir Dir;
    TWorkingFolder Cwd{Q(Dir.Path().string())};
    TScriptedDialogs Dialogs;
    TFenetreScenario Window;
    // The window's parts the tests use, found by name.
    TTreeView* ArbreDecors = Named<TTreeView>(Window, "ArbreDecors");
    QAction* MenuExporterImage = Named<QAction>(Window, "MenuExporterImage");
    QAction* MenuTailleReelle = Named<QAction>(Window, "MenuTailleReelle");
    QAction* MenuVueEnsemble = Named<QAction>(Window, "MenuVueEnsemble");
    QAction* MenuZoomArriere = Named<QAction>(Window, "MenuZoomArriere");
    QAction* MenuZoomAvant = Named<QAction>(Window, "MenuZoomAvant");
    QTabWidget* Onglet = Named<QTabWidget>(Window, "Onglet");
    QScrollBar* ScrollHorizontal = Named<QScrollBar>(Window, "ScrollHorizontal");
    QScrollBar* ScrollVertical = Named<QScrollBar>(Window, "ScrollVertical");
    QLabel* StatusZoom = Named<QLabel>(Window, "StatusZoom");
    QDockWidget* VueEnsemble = Named<QDockWidget>(Window, "VueEnsemble");
    TZone* Zone = Named<TZone>(Window, "Zone");
    TMapView& Map = Only<TMapView>(Window);
    TObjetScene* Scene = nullptr;

    explicit TFixture(int Width = 30, int Height = 30)
    {
        WriteSampleLibrary(Dir.File("lib.dec"));
        Scene = Window.Document().Scenario().AddScene("S", "scène");
        Scene->SetSize(uint16_t(Width), uint16_t(Height));
        Scene->DecorsFile = "lib.dec";
        for (int r = 0; r < Height; ++r)
            for (int c = 0; c < Width; ++c)
                Scene->SetCell(c, r, 0, 1 + (c + r) % 2, true, true);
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
        TBruitage* sound = Scene->AddBruitage();
        sound->X = 10;
        sound->Y = 14;
        VueEnsemble->hide();
        ShowSceneOnPage(Window, Scene, TToolPage::Surface);
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
    }

    QImage Shot() { return Zone->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The widget pixel inside the step, a little off its top-left corner.
    QPoint InStep(int X, int Y) const
    {
        return Map.Viewport().StepToWidget(QPoint(X, Y)) + QPoint(1, 1);
    }
    void Press(Qt::MouseButton Button, QPoint At) { QTest::mousePress(Zone, Button, {}, At); }
    void Move(QPoint At) { QTest::mouseMove(Zone, At); }
    void Release(Qt::MouseButton Button, QPoint At) { QTest::mouseRelease(Zone, Button, {}, At); }
    void Wheel(QPoint At, QPoint Angle, Qt::KeyboardModifiers Keys)
    {
        QWheelEvent event(QPointF(At), QPointF(Zone->mapToGlobal(At)), QPoint(), Angle, Qt::NoButton, Keys,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Zone, &event);
    }
    QPoint Scroll() const { return {Map.ScrollH(), Map.ScrollV()}; }
};

bool IsYellow(QRgb c)
{
    return (c & 0xFFFFFF) == 0xFFDC00;
}

bool IsMarkerRed(QRgb c)
{
    return (c & 0xFFFFFF) == 0xFF0000;
}

int Count(const QImage& Image, bool (*Test)(QRgb))
{
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            n += Test(Image.pixel(x, y));
    return n;
}

// How many files Folder holds: a temporary file left behind counts.
int RegularFiles(const std::filesystem::path& Folder)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder))
        files += entry.is_regular_file();
    return files;
}

} // namespace

class ZoomTest : public QObject {
    Q_OBJECT

private slots:
    void viewportRoundTrips();
    void toolsZoomed_data();
    void toolsZoomed();
    void clickHitsTheCellShown_data();
    void clickHitsTheCellShown();
    void zoomCommands();
    void wheelAndPanning();
    void overview();
    void exportEqualsRender();
    void failedExportLeavesTheFile();
    void cancelledExportLeavesTheFile();
    void selectionShown();
    void droppedScenarioOpens();
    void highDensity();
};

void ZoomTest::viewportRoundTrips()
{
    // The largest scene in an 800 x 600 view, at its two ends and between,
    // worked out by hand. The scene is 28,400 x 14,400 pixels, 1,184 x 1,200
    // steps; the highest scroll leaves the whole steps of 800 / zoom x 600 /
    // zoom map pixels on screen. The view's corner shows the scroll
    // position's step while a step is whole widget pixels; at 12.5 % a step
    // is 3 x 1.5 pixels, and the corner pixel of an odd row of steps starts
    // in the lower half of the row above.
    struct TCase {
        double Zoom;
        QPoint Max;
        QPoint Corner[4]; // the step at the corner for each scroll below
    };
    const TCase cases[] = {
        {0.125, {918, 800}, {{0, 0}, {1, 0}, {7, 2}, {918, 800}}},
        {0.25, {1051, 1000}, {{0, 0}, {1, 1}, {7, 3}, {1051, 1000}}},
        {0.5, {1118, 1100}, {{0, 0}, {1, 1}, {7, 3}, {1118, 1100}}},
        {1.0, {1151, 1150}, {{0, 0}, {1, 1}, {7, 3}, {1151, 1150}}},
        {2.0, {1168, 1175}, {{0, 0}, {1, 1}, {7, 3}, {1168, 1175}}},
        {4.0, {1176, 1188}, {{0, 0}, {1, 1}, {7, 3}, {1176, 1188}}},
    };
    const int view[2] = {800, 600};
    for (const TCase& c : cases) {
        const double zoom = c.Zoom;
        TMapViewport vp;
        vp.SetZoom(zoom);
        QCOMPARE(vp.Zoom(), zoom);
        QCOMPARE(QPoint(vp.MaximumH(200, view[0]), vp.MaximumV(200, view[1])), c.Max);
        const QPoint scrolls[4] = {QPoint(0, 0), QPoint(1, 1), QPoint(7, 3), c.Max};
        for (int i = 0; i < 4; ++i) {
            const QPoint scroll = scrolls[i];
            vp.SetScroll(scroll.x(), scroll.y());
            const QString where = QStringLiteral("zoom %1 scroll %2,%3").arg(zoom).arg(scroll.x()).arg(scroll.y());
            // Every widget pixel at the view's edges shows a map pixel that comes back to it.
            for (QPoint w : {QPoint(0, 0), QPoint(view[0] - 1, view[1] - 1), QPoint(view[0] - 1, 0), QPoint(13, 7)}) {
                const QPoint m = vp.WidgetToMap(w);
                const QPoint back = vp.MapToWidget(m);
                QVERIFY2(back.x() <= w.x() && w.x() < back.x() + std::max(1.0, zoom), qPrintable(where));
                QVERIFY2(back.y() <= w.y() && w.y() < back.y() + std::max(1.0, zoom), qPrintable(where));
            }
            // The view's corner, and the pixel where the scroll position's step begins.
            QCOMPARE(vp.WidgetToStep(QPoint(0, 0)), c.Corner[i]);
            QCOMPARE(vp.StepToWidget(scroll), QPoint(0, 0));
            // Steps and cells at the scene's edges come back through the
            // widget: the pixel before the next step's corner lies in the step
            // (and the step's corner pixel too, while a step is whole pixels).
            for (QPoint step : {QPoint(0, 0), QPoint(1183, 1199), scroll, scroll + QPoint(5, 9)}) {
                const QPoint last = vp.StepToWidget(step + QPoint(1, 1)) - QPoint(1, 1);
                QCOMPARE(vp.MapToStep(vp.WidgetToMap(last)), step);
                if (std::fmod(12 * zoom, 1) == 0)
                    QCOMPARE(vp.MapToStep(vp.WidgetToMap(vp.StepToWidget(step))), step);
            }
            for (QPoint cell : {QPoint(0, 0), QPoint(199, 199), QPoint(37, 120)}) {
                const QPoint w = vp.MapToWidget(vp.CellToMap(cell));
                if (zoom >= 1)
                    QCOMPARE(vp.MapToCell(vp.WidgetToMap(w)), cell);
                // The last map pixel of the cell is in it at every zoom.
                const QPoint last = vp.MapToWidget(vp.CellToMap(cell + QPoint(1, 1)) - QPoint(1, 1));
                QCOMPARE(vp.MapToCell(vp.WidgetToMap(last)), cell);
            }
            // A map point stays under the widget point it is shown at, as nearly as whole steps allow.
            const QPointF map(12345.5, 6789.25), at(321, 123);
            const QPoint s = vp.ScrollShowing(map, at);
            TMapViewport moved = vp;
            moved.SetScroll(s.x(), s.y());
            const QPointF shown = moved.WidgetToMapF(at);
            QVERIFY(std::abs(shown.x() - map.x()) <= 12 + 1 / zoom && std::abs(shown.y() - map.y()) <= 6 + 1 / zoom);
        }
    }
    QCOMPARE(TMapViewport::ZoomedIn(4.0), 4.0);
    QCOMPARE(TMapViewport::ZoomedOut(0.125), 0.125);
    QCOMPARE(TMapViewport::ZoomedIn(0.5), 1.0);
    TMapViewport between;
    between.SetZoom(0.3);
    QCOMPARE(between.Zoom(), 0.25);
}

void ZoomTest::toolsZoomed_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("25 %") << 0.25;
    QTest::newRow("400 %") << 4.0;
}

void ZoomTest::toolsZoomed()
{
    QFETCH(double, zoom);
    TFixture f;
    TFenetreScenario& w = f.Window;
    f.Map.SetZoom(zoom);
    // Scrolled, so that the view's corner is not the scene's.
    f.ScrollHorizontal->setValue(2);
    f.ScrollVertical->setValue(2);
    QCOMPARE(f.Map.Zoom(), zoom);

    // Decors: the object grabbed on its step follows the pointer step by step.
    f.Onglet->setCurrentIndex(1);
    TObjetDecors* obj = f.Scene->GetDecorsObject(0);
    f.Press(Qt::LeftButton, f.InStep(3, 4));
    f.Move(f.InStep(5, 7));
    f.Release(Qt::LeftButton, f.InStep(5, 7));
    QCOMPARE(QPoint(obj->X, obj->Y), QPoint(5, 7));
    // A library decors dropped on a step stands there.
    f.ArbreDecors->setCurrentItem(f.ArbreDecors->topLevelItem(0));
    for (int i = 0; i < f.ArbreDecors->topLevelItemCount() && !NodeObject<TDecors>(SelectedNode(f.ArbreDecors)); ++i)
        f.ArbreDecors->setCurrentItem(f.ArbreDecors->topLevelItem(i)->child(0));
    const QPoint drop = f.InStep(4, 6);
    f.Map.ZoneDragDrop(f.ArbreDecors, drop.x(), drop.y());
    QCOMPARE(f.Scene->DecorsObjectCount(), 2);
    QVERIFY(f.Scene->FindDecorsObjectAt(4, 6));

    // Actions: a right-button drag draws a zone from the pressed step.
    f.Onglet->setCurrentIndex(2);
    f.Press(Qt::RightButton, f.InStep(9, 6));
    f.Move(f.InStep(11, 7));
    f.Release(Qt::RightButton, f.InStep(11, 7));
    QCOMPARE(f.Scene->ActionCount(), 2);
    const TAction* zone = f.Scene->GetAction(1);
    QCOMPARE(QRect(zone->X, zone->Y, zone->Width, zone->Height), QRect(9, 6, 3, 2));

    // Sounds: the sound grabbed on its step is dragged to another.
    f.Onglet->setCurrentIndex(3);
    const TBruitage* sound = f.Scene->GetBruitage(0);
    f.Press(Qt::LeftButton, f.InStep(10, 14));
    f.Move(f.InStep(4, 9));
    f.Release(Qt::LeftButton, f.InStep(4, 9));
    QCOMPARE(QPoint(sound->X, sound->Y), QPoint(4, 9));

    // The readout names the step and the map pixel under the pointer.
    const QPoint at = f.InStep(6, 8) + QPoint(0, 0);
    f.Move(at);
    const QPoint map = f.Map.Viewport().WidgetToMap(at);
    QCOMPARE(Named<QLabel>(w, "StatusText")->text(), PositionText(TGridGeometry(), map));
    QVERIFY(Named<QLabel>(w, "StatusText")->text().startsWith(QStringLiteral("X=6 Y=8 ")));
}

void ZoomTest::clickHitsTheCellShown_data()
{
    QTest::addColumn<double>("zoom");
    for (double zoom : Zooms)
        QTest::newRow(qPrintable(ZoomText(zoom))) << zoom;
}

void ZoomTest::clickHitsTheCellShown()
{
    // The pencil paints Sable over the cell whose picture is under the pixel
    // clicked, pixels next to a cell's edge included.
    QFETCH(double, zoom);
    TFixture f;
    TFenetreScenario& w = f.Window;
    f.Map.SetZoom(zoom);
    f.ScrollHorizontal->setValue(3);
    f.ScrollVertical->setValue(5);
    Only<TSurfacePage>(w).Choice().SetGroup(1);
    Only<TSurfacePage>(w).Choice().ChooseSurface(1);
    const TMapViewport& vp = f.Map.Viewport();
    // The first pixels of a cell, and the last ones of the cell before it.
    const QPoint corner = vp.MapToWidget(vp.CellToMap(QPoint(1, 1)));
    for (QPoint at : {corner, corner - QPoint(1, 1), corner + QPoint(2, 1)}) {
        const QString where = QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
        const QColor before = f.Shot().pixelColor(at);
        f.Press(Qt::LeftButton, at);
        f.Release(Qt::LeftButton, at);
        QVERIFY2(before != f.Shot().pixelColor(at), qPrintable(where));
        int group = -1, surface = -1;
        bool lr = false, tb = false;
        const QPoint cell = vp.MapToCell(vp.WidgetToMap(at));
        f.Scene->GetCell(cell.x(), cell.y(), group, surface, lr, tb);
        QVERIFY2(group == 1, qPrintable(where));
        w.Document().Undo();
    }
}

void ZoomTest::zoomCommands()
{
    TFixture f;
    QCOMPARE(f.StatusZoom->text(), QStringLiteral("Zoom : 100 %"));
    QCOMPARE(f.MenuZoomAvant->text(), QStringLiteral("Zoom avant"));
    QCOMPARE(f.MenuZoomArriere->text(), QStringLiteral("Zoom arrière"));
    QCOMPARE(f.MenuTailleReelle->text(), QStringLiteral("Taille réelle"));
    QVERIFY(f.MenuZoomAvant->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Plus)));
    QCOMPARE(f.MenuZoomArriere->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    QCOMPARE(f.MenuTailleReelle->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));

    for (int i = 0; i < 4; ++i)
        f.MenuZoomArriere->trigger();
    QCOMPARE(f.Map.Zoom(), 0.125);
    QCOMPARE(f.StatusZoom->text(), QStringLiteral("Zoom : 12,5 %"));
    // Zoomed out, the scroll range shrinks to the scene's extent on screen:
    // the 30 x 30 cells are 4,260 x 2,160 pixels, 178 x 180 steps, less the
    // whole steps of the 8 map pixels a widget pixel shows.
    const QPoint shown(f.Zone->width() * 8 / 24, f.Zone->height() * 8 / 12);
    QVERIFY(shown.x() < 178);
    QCOMPARE(f.ScrollHorizontal->maximum(), 178 - shown.x());
    QCOMPARE(f.ScrollVertical->maximum(), std::max(0, 180 - shown.y()));
    f.MenuTailleReelle->trigger();
    QCOMPARE(f.Map.Zoom(), 1.0);
    for (int i = 0; i < 3; ++i)
        f.MenuZoomAvant->trigger();
    QCOMPARE(f.Map.Zoom(), 4.0);
    QCOMPARE(f.StatusZoom->text(), QStringLiteral("Zoom : 400 %"));
    // Zoomed in, the picture is the full-size one magnified: each map pixel a
    // 4 x 4 square of the back buffer's own colour.
    const QImage shot = f.Shot();
    QCOMPARE(f.Map.FMapBuffer.Bitmap.Width(), (f.Zone->width() + 3) / 4);
    const QImage buffer(f.Map.FMapBuffer.Bitmap.ScanLine(0), f.Map.FMapBuffer.Bitmap.Width(),
                        f.Map.FMapBuffer.Bitmap.Height(), qsizetype(f.Map.FMapBuffer.Bitmap.RowBytes()),
                        QImage::Format_RGB16);
    for (QPoint p : {QPoint(0, 0), QPoint(35, 17), QPoint(50, 60)})
        for (int dy = 0; dy < 4; ++dy)
            for (int dx = 0; dx < 4; ++dx)
                QCOMPARE(shot.pixel(p * 4 + QPoint(dx, dy)), buffer.pixel(p) | 0xFF000000u);
}

void ZoomTest::wheelAndPanning()
{
    TFixture f(60, 60);
    // A notch scrolls down a fixed distance on screen, Shift across.
    f.Wheel(QPoint(50, 50), QPoint(0, -120), Qt::NoModifier);
    QCOMPARE(f.Scroll(), QPoint(0, TMapView::WheelNotchPixels / 12));
    f.Wheel(QPoint(50, 50), QPoint(0, -120), Qt::ShiftModifier);
    QCOMPARE(f.Scroll(), QPoint(TMapView::WheelNotchPixels / 24, TMapView::WheelNotchPixels / 12));
    // Half notches add up to whole steps.
    f.Wheel(QPoint(50, 50), QPoint(0, -60), Qt::ShiftModifier);
    f.Wheel(QPoint(50, 50), QPoint(0, -60), Qt::ShiftModifier);
    QCOMPARE(f.Scroll().x(), 2 * TMapView::WheelNotchPixels / 24);
    // Never past the range's ends.
    for (int i = 0; i < 200; ++i)
        f.Wheel(QPoint(50, 50), QPoint(0, 120), Qt::NoModifier);
    QCOMPARE(f.Scroll().y(), 0);
    for (int i = 0; i < 500; ++i)
        f.Wheel(QPoint(50, 50), QPoint(0, -120), Qt::ShiftModifier);
    QCOMPARE(f.Scroll().x(), f.ScrollHorizontal->maximum());

    // Ctrl+wheel zooms about the pointer: the map point under it stays put,
    // to half a step, at each level.
    f.ScrollHorizontal->setValue(40);
    f.ScrollVertical->setValue(80);
    const QPoint at(200, 150);
    for (auto [turn, zoom] : {std::pair{-120, 0.5}, std::pair{120, 1.0}, std::pair{120, 2.0}, std::pair{120, 4.0}}) {
        const QPointF before = f.Map.Viewport().WidgetToMapF(at);
        f.Wheel(at, QPoint(0, turn), Qt::ControlModifier);
        QCOMPARE(f.Map.Zoom(), zoom);
        const QPointF after = f.Map.Viewport().WidgetToMapF(at);
        QVERIFY(std::abs(after.x() - before.x()) <= 12 && std::abs(after.y() - before.y()) <= 6);
    }
    f.Wheel(at, QPoint(0, -240), Qt::ControlModifier);
    QCOMPARE(f.Map.Zoom(), 1.0);

    // A middle-button drag pans: the map follows the pointer, by whole steps.
    f.Onglet->setCurrentIndex(1);
    const QPoint start = f.Scroll();
    f.Press(Qt::MiddleButton, QPoint(300, 300));
    f.Move(QPoint(300 - 96, 300 - 48));
    QCOMPARE(f.Scroll(), start + QPoint(4, 4));
    f.Move(QPoint(300 + 48, 300 + 24));
    QCOMPARE(f.Scroll(), start - QPoint(2, 2));
    f.Release(Qt::MiddleButton, QPoint(300 + 48, 300 + 24));
    f.Move(QPoint(10, 10));
    QCOMPARE(f.Scroll(), start - QPoint(2, 2));
    QCOMPARE(f.Scene->GetDecorsObject(0)->X, 3);
}

void ZoomTest::overview()
{
    TFixture f(40, 40);
    TFenetreScenario& w = f.Window;
    f.VueEnsemble->show();
    QCoreApplication::processEvents();
    QVERIFY(f.VueEnsemble->isVisible());
    QCOMPARE(f.VueEnsemble->windowTitle(), QStringLiteral("Vue d'ensemble"));
    QVERIFY(Named<QMenu>(w, "Affichage1")->actions().contains(f.MenuVueEnsemble));
    TOverview& o = Only<TOverview>(w);
    QVERIFY(o.Factor() >= 2);
    // The whole scene in the widget.
    QCOMPARE(o.Picture().Width(), (40 * 142 + o.Factor() - 1) / o.Factor());
    const QRect picture = o.PictureRect();
    QVERIFY(o.rect().contains(picture));
    QVERIFY(picture.width() == o.width() || picture.height() == o.height());

    // A click centres the map view on the point under it.
    const QPoint click = picture.topLeft() + QPoint(picture.width() * 3 / 4, picture.height() / 2);
    QTest::mouseClick(&o, Qt::LeftButton, {}, click);
    const QPoint target = o.MapPointAt(click);
    const QRect shown = f.Map.VisibleMapRect();
    QVERIFY(std::abs(shown.center().x() - target.x()) <= 24 && std::abs(shown.center().y() - target.y()) <= 12);
    // Its rectangle follows the view.
    const QRect view = o.ViewRect();
    QVERIFY(view.contains(click));
    QVERIFY(view.width() < picture.width());
    QTest::mousePress(&o, Qt::LeftButton, {}, picture.topLeft() + QPoint(2, 2));
    QTest::mouseMove(&o, picture.topLeft() + QPoint(picture.width() / 4, picture.height() / 4));
    QTest::mouseRelease(&o, Qt::LeftButton, {}, picture.topLeft() + QPoint(picture.width() / 4, picture.height() / 4));
    QVERIFY(o.ViewRect().center().x() < view.center().x());

    // An edit redraws only the part it changed, once events have run.
    const TBitmap old = o.Picture();
    w.Document().PaintCell(*f.Scene, 20, 30, 0x0000 | 1 << 8 | 1 | 3 << 14, TCellPaint::Pencil);
    QCoreApplication::processEvents();
    const TPixelBox redrawn = o.LastRedrawn();
    const int F = o.Factor();
    QVERIFY(redrawn.Right - redrawn.Left <= 142 / F + 4 && redrawn.Bottom - redrawn.Top <= 72 / F + 4);
    QVERIFY(redrawn.Left <= 20 * 142 / F && redrawn.Right >= 21 * 142 / F);
    int changed = 0;
    for (int y = 0; y < old.Height(); ++y)
        for (int x = 0; x < old.Width(); ++x)
            if (old.Pixel(x, y) != o.Picture().Pixel(x, y)) {
                ++changed;
                QVERIFY(x >= redrawn.Left && x < redrawn.Right && y >= redrawn.Top && y < redrawn.Bottom);
            }
    QVERIFY(changed > 0);
    // And its undo puts the picture back as it was.
    w.Document().Undo();
    QCoreApplication::processEvents();
    QVERIFY(std::equal(old.Bits(), old.Bits() + old.ByteSize(), o.Picture().Bits()));

    // Hidden and shown again from Affichage.
    f.MenuVueEnsemble->trigger();
    QVERIFY(!f.VueEnsemble->isVisible());
    f.MenuVueEnsemble->trigger();
    QVERIFY(f.VueEnsemble->isVisible());
}

void ZoomTest::exportEqualsRender()
{
    // The village of the bundled sample, with its sprites, exported whole and
    // as the view shows it.
    TScratchDir dir;
    TWorkingFolder cwd(Q(dir.Path().string()));
    CopySample(dir.Path().string());
    TScriptedDialogs dialogs;
    TFenetreScenario w;
    w.OpenScenario(Q(dir.File("sample.sco")));
    ShowSceneOnPage(w, w.Document().Scenario().GetScene(0), TToolPage::Decors);
    TMapView& map = Only<TMapView>(w);
    map.SetZoom(0.25);
    for (int i = 0; i < 3; ++i)
        map.ZonePaint(), Named<TZone>(w, "Zone")->grab();
    QVERIFY(Named<QAction>(w, "MenuExporterImage")->isEnabled());
    QCOMPARE(Named<QAction>(w, "MenuExporterImage")->text(), QStringLiteral("Exporter l'image..."));
    QVERIFY(Named<QMenu>(w, "MenuFichier")->actions().contains(Named<QAction>(w, "MenuExporterImage")));

    dialogs.DialogAnswers.push_back([](QDialog& d) {
        static_cast<TFenetreExportImage&>(d).SceneEntiere->setChecked(true);
        return TModalResult::Ok;
    });
    dialogs.FileAnswers.push_back(Q(dir.File("village.png")));
    Named<QAction>(w, "MenuExporterImage")->trigger();
    QVERIFY(dialogs.AllUsed());
    QCOMPARE(dialogs.FileDialogs.back().Filter, QStringLiteral("Image PNG|*.png"));

    const TToolRun run =
        RunTool({"render", "sample.sco", "--scene", "0", "--size", "whole", "-o", "tool.png"}, dir.Path().string());
    QCOMPARE(run.ExitCode, 0);
    const QImage exported(Q(dir.File("village.png"))), tool(Q(dir.File("tool.png")));
    QCOMPARE(exported.size(),
             QSize(w.Document().CurrentScene()->Width * 142, w.Document().CurrentScene()->Height * 72));
    QCOMPARE(exported.convertToFormat(QImage::Format_RGB32), tool.convertToFormat(QImage::Format_RGB32));
    // The map view animates on as before.
    const int32_t tick = map.FMapBuffer.Tick;
    Named<TZone>(w, "Zone")->grab();
    QCOMPARE(map.FMapBuffer.Tick, tick + 1);

    // The view as shown, zoomed out and in: the pixels of the map view at
    // the same moment of the animation, markers included (an object's two
    // steps from the corner).
    const TObjetDecors* obj = w.Document().CurrentScene()->GetDecorsObject(0);
    for (double zoom : {0.25, 2.0}) {
        map.SetZoom(zoom);
        Named<QScrollBar>(w, "ScrollHorizontal")->setValue(obj->X - 2);
        Named<QScrollBar>(w, "ScrollVertical")->setValue(obj->Y - 2);
        dialogs.DialogAnswers.push_back([](QDialog& d) {
            static_cast<TFenetreExportImage&>(d).VueAffichee->setChecked(true);
            return TModalResult::Ok;
        });
        const QString file = Q(dir.File(ZoomText(zoom).toStdString() + ".png"));
        dialogs.FileAnswers.push_back(file);
        const int32_t before = map.FMapBuffer.Tick;
        Named<QAction>(w, "MenuExporterImage")->trigger();
        map.FMapBuffer.Tick = before;
        const QImage shown = Named<TZone>(w, "Zone")->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage view = QImage(file).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(view.size(), Named<TZone>(w, "Zone")->size());
        QCOMPARE(view, shown);
        QVERIFY(Count(view, IsMarkerRed) > 20);
    }
    QVERIFY(dialogs.AllUsed());

    // Every pixel of the view goes out, whatever its format and whatever its
    // rows' padding (an odd width leaves bytes at the end of 8-bit RGB rows).
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB16}) {
        QImage pattern(37, 11, format);
        for (int y = 0; y < pattern.height(); ++y)
            for (int x = 0; x < pattern.width(); ++x)
                pattern.setPixel(x, y, qRgb(x * 7, y * 23, (x + y) * 5));
        ExportViewPicture(pattern, Q(dir.File("pattern.png")));
        QCOMPARE(QImage(Q(dir.File("pattern.png"))).convertToFormat(QImage::Format_RGB32),
                 pattern.convertToFormat(QImage::Format_RGB32));
    }
}

void ZoomTest::failedExportLeavesTheFile()
{
    TFixture f(6, 6);
    WriteFileBytes(f.Dir.File("not-a-folder"), {1, 2, 3});
    WriteFileBytes(f.Dir.File("kept.png"), {4, 5, 6});
    // Cancelled at the choice or at the file dialog: nothing written.
    f.Dialogs.DialogAnswers.push_back([](QDialog&) { return TModalResult::Cancel; });
    f.MenuExporterImage->trigger();
    f.Dialogs.DialogAnswers.push_back([](QDialog&) { return TModalResult::Ok; });
    f.Dialogs.FileAnswers.push_back(std::nullopt);
    f.MenuExporterImage->trigger();
    // A file that cannot be written is reported as a failed save is, the
    // whole scene and the view alike: a name under a file, and a picture
    // already there when the disk fills up as the new one is written.
    QStringList targets;
    for (bool whole : {true, false}) {
        for (const char* name : {"not-a-folder/x.png", "kept.png"}) {
            f.Dialogs.DialogAnswers.push_back([whole](QDialog& d) {
                (whole ? static_cast<TFenetreExportImage&>(d).SceneEntiere
                       : static_cast<TFenetreExportImage&>(d).VueAffichee)
                    ->setChecked(true);
                return TModalResult::Ok;
            });
            targets << Q(f.Dir.File(name));
            f.Dialogs.FileAnswers.push_back(targets.back());
            std::optional<TFileSizeLimit> full;
            if (targets.back().endsWith("kept.png"))
                full.emplace(100);
            f.MenuExporterImage->trigger();
        }
    }
    QCOMPARE(f.Dialogs.Errors.size(), targets.size());
    for (int i = 0; i < targets.size(); ++i)
        QVERIFY2(f.Dialogs.Errors[i].startsWith(QStringLiteral("Impossible d'enregistrer le fichier \"%1\" : ").arg(targets[i])),
                 qPrintable(f.Dialogs.Errors[i]));
    QVERIFY(f.Dialogs.AllUsed());
    QCOMPARE(ReadFileBytes(f.Dir.File("kept.png")), (std::vector<uint8_t>{4, 5, 6}));
    // Only the files the test made are in the folder.
    QCOMPARE(RegularFiles(f.Dir.Path()), 3);
}

void ZoomTest::cancelledExportLeavesTheFile()
{
    // An export that takes more than half a second shows its progress box;
    // its "Annuler" stops the export, and the picture the name held stays.
    // The bands are made slow, as on a slow disk, by a pause at
    // each one until the box shows.
    TFixture f(60, 60);
    WriteFileBytes(f.Dir.File("kept.png"), {4, 5, 6});
    f.Dialogs.DialogAnswers.push_back([](QDialog& d) {
        static_cast<TFenetreExportImage&>(d).SceneEntiere->setChecked(true);
        return TModalResult::Ok;
    });
    f.Dialogs.FileAnswers.push_back(Q(f.Dir.File("kept.png")));
    bool shown = false;
    QString label, button;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = f.Window.findChild<QProgressDialog*>(QStringLiteral("ProgressionExport"));
        if (!box || !box->isVisible()) {
            QThread::msleep(30);
            return;
        }
        user.stop();
        shown = true;
        label = box->labelText();
        auto* cancel = box->findChild<QPushButton*>();
        button = cancel ? cancel->text() : QString();
        if (cancel)
            QTest::mouseClick(cancel, Qt::LeftButton);
    });
    user.start(10);
    f.MenuExporterImage->trigger();
    QVERIFY(shown);
    QCOMPARE(label, QStringLiteral("Exportation de l'image..."));
    QCOMPARE(button, QStringLiteral("Annuler"));
    QVERIFY(!f.Window.findChild<QProgressDialog*>());
    QVERIFY(f.Dialogs.Errors.isEmpty());
    QVERIFY(f.Dialogs.AllUsed());
    QCOMPARE(ReadFileBytes(f.Dir.File("kept.png")), (std::vector<uint8_t>{4, 5, 6}));
    QCOMPARE(RegularFiles(f.Dir.Path()), 2);
}

void ZoomTest::selectionShown()
{
    TFixture f;
    TFenetreScenario& w = f.Window;
    struct TCase {
        TToolPage Page;
        std::function<void()> Select;
    };
    TScenarioDocument& d = w.Document();
    const TCase cases[] = {
        {TToolPage::Decors, [&] { d.SelectDecorsObject(f.Scene->GetDecorsObject(0)); }},
        {TToolPage::Decors, [&] { d.SelectDecorsGroup(f.Scene->GetDecorsObject(0)->Group); }},
        {TToolPage::Action, [&] { d.SelectAction(f.Scene->GetAction(0)); }},
        {TToolPage::Sound, [&] { d.SelectSound(f.Scene->GetBruitage(0)); }},
    };
    for (double zoom : {1.0, 0.25}) {
        f.Map.SetZoom(zoom);
        for (const TCase& c : cases) {
            f.Onglet->setCurrentIndex(int(c.Page));
            d.ClearDecorsSelection();
            d.SelectAction(nullptr);
            d.SelectSound(nullptr);
            QCOMPARE(Count(f.Shot(), IsYellow), 0);
            c.Select();
            QVERIFY(Count(f.Shot(), IsYellow) > 8);
        }
    }
}

void ZoomTest::droppedScenarioOpens()
{
    TScratchDir dir;
    TWorkingFolder cwd(Q(dir.Path().string()));
    CopySample(dir.Path().string());
    TScriptedDialogs dialogs;
    TFenetreScenario w;
    w.show();
    w.Document().AddScene(TSceneProperties{}, 5, 5);
    QVERIFY(w.Document().IsModified());
    auto drop = [&](const QString& File) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(File)});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &enter);
        const bool accepted = enter.isAccepted();
        QDropEvent dropped(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        if (accepted)
            QCoreApplication::sendEvent(&w, &dropped);
        QCoreApplication::processEvents();
        return accepted;
    };
    // Other files are not taken.
    WriteFileBytes(dir.File("notes.txt"), {1});
    QVERIFY(!drop(Q(dir.File("notes.txt"))));
    // The save question first: Cancel keeps the work.
    dialogs.ConfirmAnswers.push_back(TModalResult::Cancel);
    QVERIFY(drop(Q(dir.File("sample.sco"))));
    QCOMPARE(dialogs.Questions, QStringList{QStringLiteral("Enregistrer les modifications ?")});
    QVERIFY(w.Document().FileName().isEmpty());
    QCOMPARE(w.Document().Scenario().SceneCount(), 1);
    // No: the dropped file opens as Ouvrir opens it.
    dialogs.ConfirmAnswers.push_back(TModalResult::No);
    QVERIFY(drop(Q(dir.File("sample.sco"))));
    QCOMPARE(QFileInfo(w.Document().FileName()).fileName(), QStringLiteral("sample.sco"));
    QVERIFY(w.Document().Scenario().SceneCount() >= 2);
    QCOMPARE(w.windowTitle(), QStringLiteral("Editeur V0.7 [sample.sco]"));
    QVERIFY(!w.Document().IsModified());
    QVERIFY(dialogs.AllUsed());
}

void ZoomTest::highDensity()
{
    // Run with QT_SCALE_FACTOR=2 (a test of its own in CTest).
    TFixture f;
    if (f.Zone->devicePixelRatioF() != 2)
        QSKIP("needs a device pixel ratio of 2");
    const TBitmap& buffer = f.Map.FMapBuffer.Bitmap;
    const QImage bufferImage(buffer.ScanLine(0), buffer.Width(), buffer.Height(), qsizetype(buffer.RowBytes()),
                             QImage::Format_RGB16);
    // At 100 %, each map pixel is a sharp 2 x 2 square of device pixels.
    QCOMPARE(buffer.Width(), f.Zone->width());
    QImage shot = f.Zone->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), f.Zone->size() * 2);
    for (QPoint p : {QPoint(0, 0), QPoint(141, 71), QPoint(142, 72), QPoint(200, 100)})
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                QCOMPARE(shot.pixel(p * 2 + QPoint(dx, dy)), bufferImage.pixel(p) | 0xFF000000u);
    // At 50 %, the screen's pixels are the map's: the full-size render, one for one.
    f.Map.SetZoom(0.5);
    shot = f.Zone->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(buffer.Width(), f.Zone->width() * 2);
    const QImage full(buffer.ScanLine(0), buffer.Width(), buffer.Height(), qsizetype(buffer.RowBytes()),
                      QImage::Format_RGB16);
    QCOMPARE(shot.pixel(283, 143), full.pixel(283, 143) | 0xFF000000u);
    QCOMPARE(shot.pixel(284, 144), full.pixel(284, 144) | 0xFF000000u);
    QVERIFY(shot.pixel(283, 143) != shot.pixel(284, 143));
}

RPG_EDITOR_TEST_MAIN(ZoomTest)
#include "ZoomTest.moc"
