#include "map/Overview.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "map/MapMarks.h"
#include "map/MapView.h"
#include "TEditorApplication.h"
#include "TScaledRenderer.h"
#include "document/TScenarioDocument.h"
#include "UnitScene.h"

namespace {

QSize SceneSize(const TObjetScene& Scene)
{
    const TGridPoint size = Scene.Scenario->Grid().ScenePixels(Scene.Width, Scene.Height);
    return {size.X, size.Y};
}

TPixelBox United(const TPixelBox& A, const TPixelBox& B)
{
    if (A.Empty())
        return B;
    if (B.Empty())
        return A;
    return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
            std::max(A.Bottom, B.Bottom)};
}

} // namespace

TOverview::TOverview(TScenarioDocument& Document, TMapView& MapView, QWidget* Parent)
    : QWidget(Parent), FDocument(Document), FMapView(MapView)
{
    setObjectName(QStringLiteral("VueEnsembleCarte"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(80, 50);
    setCursor(Qt::PointingHandCursor);
    FRedrawTimer.setSingleShot(true);
    FRedrawTimer.setInterval(0);
    connect(&FRedrawTimer, &QTimer::timeout, this, [this] { RunGuarded([this] { RedrawPending(); }); });

    TScenarioDocument* d = &FDocument;
    auto restart = [this] {
        FFrames.Clear();
        FExtents.clear();
        Rebuild();
    };
    connect(d, &TScenarioDocument::CurrentSceneChanged, this, restart);
    connect(d, &TScenarioDocument::LibraryLoaded, this, restart);
    connect(d, &TScenarioDocument::SceneChanged, this, [this](TObjetScene* Scene, bool SizeChanged) {
        if (SizeChanged && Scene == FDocument.CurrentScene())
            Rebuild();
    });
    connect(d, &TScenarioDocument::CellsChanged, this, [this](TObjetScene* Scene, const QRect& Cells) {
        if (Scene != FDocument.CurrentScene() || Cells.isEmpty())
            return;
        const TGridGeometry grid = Scene->Scenario->Grid();
        const TGridPoint topLeft = grid.CellPixel({Cells.left(), Cells.top()});
        const TGridPoint end = grid.CellPixel({Cells.right() + 1, Cells.bottom() + 1});
        Invalidate({topLeft.X, topLeft.Y, end.X, end.Y});
    });
    connect(d, &TScenarioDocument::DecorsObjectsInserted, this,
            [this](TObjetScene* Scene, const TDecorsOrder& Objects) { ObjectsMoved(Scene, Objects, false); });
    connect(d, &TScenarioDocument::DecorsObjectsChanged, this,
            [this](TObjetScene* Scene, const TDecorsOrder& Objects) { ObjectsMoved(Scene, Objects, false); });
    connect(d, &TScenarioDocument::DecorsObjectsRemoved, this,
            [this](TObjetScene* Scene, const TDecorsOrder& Objects) { ObjectsMoved(Scene, Objects, true); });
    connect(&FMapView, &TMapView::ViewChanged, this, qOverload<>(&QWidget::update));
    connect(d, &TScenarioDocument::CellSelectionChanged, this, qOverload<>(&QWidget::update));
}

int TOverview::FittingFactor(const TObjetScene& Scene) const
{
    const QSize scene = SceneSize(Scene);
    const double ratio = devicePixelRatioF();
    const double scale = std::min(width() * ratio / scene.width(), height() * ratio / scene.height());
    // The largest reduction whose picture still covers the widget's pixels.
    const int factor = scale > 0 ? 1 << std::max(0, int(std::floor(std::log2(1 / scale)))) : MaxReduction;
    return std::clamp(factor, MinReduction, MaxReduction);
}

void TOverview::Rebuild()
{
    FRedrawTimer.stop();
    FPending = {};
    const TObjetScene* scene = FDocument.CurrentScene();
    if (!scene || !scene->DecorsLibrary || scene->Width == 0 || scene->Height == 0) {
        FFactor = 0;
        FPicture.SetSize(0, 0);
        FLastRedrawn = {};
        update();
        return;
    }
    FFactor = FittingFactor(*scene);
    const QSize size = SceneSize(*scene);
    FPicture.SetSize((size.width() + FFactor - 1) / FFactor, (size.height() + FFactor - 1) / FFactor);
    // The map view's last tick: the overview shows its frames and moves no animation on.
    RenderSceneScaled(*scene, FPicture, FFactor, 0, 0, FMapView.FMapBuffer.Tick, FFrames);
    FExtents.clear();
    for (const auto& obj : scene->DecorsObjects)
        FExtents[obj.get()] = DecorsObjectExtent(*obj);
    FLastRedrawn = {0, 0, FPicture.Width(), FPicture.Height()};
    update();
}

void TOverview::Invalidate(const TPixelBox& Box)
{
    if (Box.Empty() || FFactor == 0)
        return;
    FPending = United(FPending, Box);
    FRedrawTimer.start();
}

void TOverview::ObjectsMoved(TObjetScene* Scene, const TDecorsOrder& Objects, bool Removed)
{
    if (Scene != FDocument.CurrentScene())
        return;
    for (const TObjetDecors* obj : Objects) {
        // An object that left the scene is only looked up, never read.
        const auto old = FExtents.find(obj);
        if (old != FExtents.end()) {
            Invalidate(old->second);
            FExtents.erase(old);
        }
        if (!Removed) {
            const TPixelBox now = DecorsObjectExtent(*obj);
            FExtents[obj] = now;
            Invalidate(now);
        }
    }
}

void TOverview::RedrawPending()
{
    const TObjetScene* scene = FDocument.CurrentScene();
    if (FPending.Empty() || !scene || FFactor == 0)
        return;
    // A reduced pixel beyond the box's edges may show a sprite nearest it.
    const TPixelBox clip = TPixelBox{FPending.Left / FFactor - 1, FPending.Top / FFactor - 1,
                                     (FPending.Right + FFactor - 1) / FFactor + 1,
                                     (FPending.Bottom + FFactor - 1) / FFactor + 1}
                               .Intersected({0, 0, FPicture.Width(), FPicture.Height()});
    FPending = {};
    if (clip.Empty())
        return;
    FPicture.FillRect(clip.Left, clip.Top, clip.Right, clip.Bottom, 0);
    RenderSceneScaled(*scene, FPicture, FFactor, 0, 0, FMapView.FMapBuffer.Tick, FFrames, &clip);
    FLastRedrawn = clip;
    update();
}

QRect TOverview::PictureRect() const
{
    const TObjetScene* scene = FDocument.CurrentScene();
    if (!scene || FFactor == 0)
        return {};
    const QSize fitted = SceneSize(*scene).scaled(size(), Qt::KeepAspectRatio);
    // At the top of the dock, which is usually taller than the picture.
    return QRect(QPoint((width() - fitted.width()) / 2, 0), fitted);
}

QPoint TOverview::MapPointAt(QPoint Widget) const
{
    const TObjetScene* scene = FDocument.CurrentScene();
    const QRect r = PictureRect();
    if (!scene || r.isEmpty())
        return {};
    const QSize s = SceneSize(*scene);
    return {int(std::floor((Widget.x() - r.x() + 0.5) * s.width() / r.width())),
            int(std::floor((Widget.y() - r.y() + 0.5) * s.height() / r.height()))};
}

QPoint TOverview::WidgetPointOf(QPoint Map) const
{
    const TObjetScene* scene = FDocument.CurrentScene();
    const QRect r = PictureRect();
    if (!scene || r.isEmpty())
        return {};
    const QSize s = SceneSize(*scene);
    return QPoint(r.x() + int(std::lround(double(Map.x()) * r.width() / s.width())),
                  r.y() + int(std::lround(double(Map.y()) * r.height() / s.height())));
}

QRect TOverview::ViewRect() const
{
    const QRect r = PictureRect();
    if (r.isEmpty())
        return {};
    const QRect map = FMapView.VisibleMapRect();
    return QRect(WidgetPointOf(map.topLeft()), WidgetPointOf(map.bottomRight() + QPoint(1, 1)) - QPoint(1, 1))
        .intersected(r);
}

void TOverview::DrawCellSelection(QPainter& Canvas) const
{
    const TCellSelection& selection = FDocument.CellSelection();
    const TObjetScene* scene = FDocument.CurrentScene();
    if (!scene || selection.Empty())
        return;
    const TGridGeometry grid = scene->Scenario->Grid();
    const auto corner = [&](int Col, int Row) {
        const TGridPoint p = grid.CellPixel({Col, Row});
        return WidgetPointOf(QPoint(p.X, p.Y));
    };
    for (const TCellRect& c : selection.Rectangles())
        Canvas.fillRect(QRect(corner(c.Left, c.Top), corner(c.Right + 1, c.Bottom + 1) - QPoint(1, 1)),
                        SelectionTint);
    Canvas.setPen(QPen(Qt::white, 0));
    for (const TCellEdge& e : selection.Outline())
        Canvas.drawLine(corner(e.X1, e.Y1), corner(e.X2, e.Y2));
}

void TOverview::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    canvas.fillRect(rect(), palette().window());
    const QRect target = PictureRect();
    if (target.isEmpty() || FPicture.Width() == 0)
        return;
    const QImage image(FPicture.ScanLine(0), FPicture.Width(), FPicture.Height(), qsizetype(FPicture.RowBytes()),
                       QImage::Format_RGB16);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    canvas.drawImage(target, image);
    DrawCellSelection(canvas);
    // The map view's rectangle, white on a black outline.
    const QRect view = ViewRect();
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(QPen(Qt::black, 3));
    canvas.drawRect(view);
    canvas.setPen(QPen(Qt::white, 1));
    canvas.drawRect(view);
}

void TOverview::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    const TObjetScene* scene = FDocument.CurrentScene();
    if (scene && FFactor != 0 && FittingFactor(*scene) != FFactor)
        RunGuarded([this] { Rebuild(); });
}

void TOverview::CentreViewAt(QPoint Widget)
{
    if (PictureRect().isEmpty())
        return;
    FMapView.CenterOn(MapPointAt(Widget));
}

void TOverview::mousePressEvent(QMouseEvent* Event)
{
    if (Event->button() == Qt::LeftButton)
        RunGuarded([&] { CentreViewAt(Event->position().toPoint()); });
}

void TOverview::mouseMoveEvent(QMouseEvent* Event)
{
    if (Event->buttons() & Qt::LeftButton)
        RunGuarded([&] { CentreViewAt(Event->position().toPoint()); });
}
