#include "map/MapView.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <bit>
#include <cmath>

#include "Cp1252.h"
#include "TBitmap.h"
#include "TEditorApplication.h"
#include "TScaledRenderer.h"
#include "TTexture.h"
#include "UnitDecors.h"
#include "UnitScene.h"
#include "document/TScenarioDocument.h"

namespace {

const QColor GridSilver(192, 192, 192);

// Why a press on the map of a hidden kind's page does nothing.
QString HiddenLayerText(TMapLayer Layer)
{
    switch (Layer) {
    case TMapLayer::DecorsObjects:
        return QStringLiteral("Les objets de décors sont masqués (menu Affichage).");
    case TMapLayer::Actions:
        return QStringLiteral("Les zones d'action sont masquées (menu Affichage).");
    case TMapLayer::Sounds:
        return QStringLiteral("Les bruitages sont masqués (menu Affichage).");
    case TMapLayer::None:
        break;
    }
    return QString();
}

} // namespace

QString PositionText(const TGridGeometry& Grid, QPoint Map)
{
    const TGridPoint step = Grid.PixelToStep({Map.x(), Map.y()});
    return QStringLiteral("X=%1 Y=%2  [%3-%4]").arg(step.X).arg(step.Y).arg(Map.x()).arg(Map.y());
}

QString CellText(const TObjetScene& Scene, QPoint Cell)
{
    int texture = 0;
    int tile = 0;
    bool leftToRight = false;
    bool topToBottom = false;
    Scene.GetCell(Cell.x(), Cell.y(), texture, tile, leftToRight, topToBottom);
    if (tile < 0)
        return QString();
    const QString cell = QStringLiteral("Cellule %1-%2 : ").arg(Cell.x()).arg(Cell.y());
    if (tile == 0)
        return cell + QStringLiteral("vide");
    const TTexture* surface = Scene.DecorsLibrary ? Scene.DecorsLibrary->TextureByIndex(texture) : nullptr;
    const QString group = surface ? FromCp1252(surface->FName)
                                  : QStringLiteral("texture n° %1 absente de la bibliothèque").arg(texture);
    // The orientations as the four buttons of the surface page show them.
    const QString orientation = leftToRight ? (topToBottom ? QStringLiteral("sens d'origine")
                                                           : QStringLiteral("miroir haut-bas"))
                                            : (topToBottom ? QStringLiteral("miroir gauche-droite")
                                                           : QStringLiteral("demi-tour"));
    return cell + QStringLiteral("%1, surface %2, %3").arg(group).arg(tile - 1).arg(orientation);
}

void DrawBackBuffer(QPainter& Canvas, const TBitmap& BackBuffer)
{
    if (BackBuffer.Width() <= 0 || BackBuffer.Height() <= 0 || BackBuffer.BottomUp())
        return;
    const QImage image(BackBuffer.ScanLine(0), BackBuffer.Width(), BackBuffer.Height(),
                       qsizetype(BackBuffer.RowBytes()), QImage::Format_RGB16);
    Canvas.drawImage(0, 0, image);
}

QString ZoomText(double Zoom)
{
    QString percent = QString::number(Zoom * 100, 'g', 4);
    percent.replace(QLatin1Char('.'), QLatin1Char(','));
    return QStringLiteral("Zoom : %1 %").arg(percent);
}

void DrawGrid(QPainter& Canvas, bool Cells, const TMapViewport& Viewport, int Width, int Height)
{
    // Lines closer than this would cover the map.
    constexpr int MinSpacing = 4;
    Canvas.save();
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(GridSilver, 0, Qt::CustomDashLine);
    pen.setDashPattern({1, 1});
    Canvas.setPen(pen);
    Canvas.setBrush(Qt::NoBrush);
    // Cells follow the scroll position; the view always stands on whole steps,
    // so step lines fall on the same place whatever the scroll.
    const QPoint unit =
        Cells ? QPoint(Viewport.CellWidth(), Viewport.CellHeight()) : QPoint(Viewport.StepX(), Viewport.StepY());
    // The cell or step at the view's top-left corner, and the widget pixel of
    // the corner of the one I columns and J rows further on.
    const QPoint topLeft = Viewport.WidgetToMap(QPoint(0, 0));
    const QPoint first = Cells ? Viewport.MapToCell(topLeft) : Viewport.MapToStep(topLeft);
    auto corner = [&](int I, int J) {
        const QPoint at = first + QPoint(I, J);
        return Viewport.MapToWidget(Cells ? Viewport.CellToMap(at) : Viewport.StepToMap(at));
    };
    const QPoint size(Viewport.ToWidget(unit.x()), Viewport.ToWidget(unit.y()));
    if (size.x() < MinSpacing || size.y() < MinSpacing) {
        Canvas.restore();
        return;
    }
    for (int i = 0; i <= Width / size.x() + 1; ++i) {
        const int x = corner(i, 0).x();
        Canvas.drawLine(x, 0, x, Height - 1);
    }
    for (int j = 0; j <= Height / size.y() + 1; ++j) {
        const int y = corner(0, j).y();
        Canvas.drawLine(0, y, Width - 1, y);
    }
    Canvas.restore();
}

// --- TMapView

TMapView::TMapView(TScenarioDocument& Document, TZone* Zone, QScrollBar* ScrollHorizontal, QScrollBar* ScrollVertical,
                   QLabel* StatusText)
    : QObject(Zone), FDocument(Document), FZone(Zone), FScrollHorizontal(ScrollHorizontal),
      FScrollVertical(ScrollVertical), FStatusText(StatusText),
      FViewport(Document.Scenario().Grid())
{
    FZone->OnPaint = [this](QPainter& Canvas) { ZonePaint(Canvas); };
    FZone->OnResize = [this] { PanelZoneResize(); };
    FZone->OnKeyDown = [this](int Key, Qt::KeyboardModifiers Shift) { return ZoneKeyDown(Key, Shift); };
    FZone->OnEnter = [this] { emit PointerEntered(); };
    FZone->OnLeave = [this] {
        if (Dragging())
            return;
        emit PointerLeft();
        ClearReadout();
        if (FTool)
            FTool->MouseLeft();
    };
    FZone->OnMouseDown = [this](QObject* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y) {
        ZoneMouseDown(Sender, Button, Shift, X, Y);
    };
    FZone->OnMouseMove = [this](QObject* Sender, TShiftState Shift, int X, int Y) {
        ZoneMouseMove(Sender, Shift, X, Y);
    };
    FZone->OnMouseUp = [this](QObject* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y) {
        ZoneMouseUp(Sender, Button, Shift, X, Y);
    };
    FZone->OnDragOver = [this](QObject* Source, int X, int Y) { return ZoneDragOver(Source, X, Y); };
    FZone->OnDragDrop = [this](QObject* Source, int X, int Y) { ZoneDragDrop(Source, X, Y); };
    FZone->OnWheel = [this](QPoint At, QPoint Angle, QPoint Pixels, Qt::KeyboardModifiers Keys) {
        ZoneWheel(At, Angle, Pixels, Keys);
    };
    for (QScrollBar* bar : {FScrollHorizontal, FScrollVertical})
        connect(bar, &QScrollBar::valueChanged, this, [this] { RunGuarded([this] { ScrollHorizontalChange(); }); });

    TScenarioDocument* d = &FDocument;
    connect(d, &TScenarioDocument::CurrentSceneChanged, this, &TMapView::SceneShown);
    connect(d, &TScenarioDocument::CellsChanged, this, &TMapView::CellsChanged);
    connect(d, &TScenarioDocument::ScenarioReset, this, &TMapView::UpdateReadout);
    connect(d, &TScenarioDocument::SceneChanged, this, [this](TObjetScene* Scene, bool SizeChanged) {
        if (Scene != FDocument.CurrentScene() || !SizeChanged)
            return;
        // A new size leaves no pixel of the old map outside the new one.
        FMapBuffer.Bitmap.Fill(0xFFFF);
        PanelZoneResize();
        ZonePaint();
    });
    // The reduced frames belong to the library they were made from.
    connect(d, &TScenarioDocument::LibraryLoaded, this, [this] { FReducedFrames.Clear(); });
    auto content = [this](TObjetScene* Scene) { SceneContentChanged(Scene); };
    connect(d, &TScenarioDocument::LibraryLoaded, this, content);
    connect(d, &TScenarioDocument::LibraryLoaded, this, &TMapView::UpdateReadout);
    connect(d, &TScenarioDocument::DecorsObjectsInserted, this, content);
    connect(d, &TScenarioDocument::DecorsObjectsRemoved, this, content);
    connect(d, &TScenarioDocument::DecorsObjectsChanged, this, content);
    connect(d, &TScenarioDocument::ActionInserted, this, content);
    connect(d, &TScenarioDocument::ActionRemoved, this, content);
    connect(d, &TScenarioDocument::ActionChanged, this, content);
    connect(d, &TScenarioDocument::SoundInserted, this, content);
    connect(d, &TScenarioDocument::SoundRemoved, this, content);
    connect(d, &TScenarioDocument::SoundChanged, this, content);
    // The selection shows on the map.
    connect(d, &TScenarioDocument::SelectionChanged, this, [this] { ZonePaint(); });
    connect(d, &TScenarioDocument::CellSelectionChanged, this, [this] { ZonePaint(); });
}

void TMapView::SetTool(TMapTool* Tool)
{
    if (Tool == FTool)
        return;
    if (FTool) {
        FTool->Deactivate();
        FTool->SetRepaint(nullptr);
    }
    FTool = Tool;
    if (FTool) {
        FTool->SetRepaint([this] { ZonePaint(); });
        FTool->Activate();
    }
    ZonePaint();
    UpdateReadout();
}

void TMapView::SetGridVisible(bool Visible)
{
    FGridVisible = Visible;
    ZonePaint();
}

void TMapView::SetLayerVisible(TMapLayer Layer, bool Visible)
{
    if (Layer == TMapLayer::None || LayerVisible(Layer) == Visible)
        return;
    // What the tool holds goes out of reach with what it shows.
    if (!Visible && FTool && FTool->Layer() == Layer)
        EndDrag();
    FLayersVisible[size_t(Layer)] = Visible;
    ZonePaint();
}

bool TMapView::Dragging() const
{
    return FTool && FTool->Dragging();
}

void TMapView::EndDrag()
{
    if (FTool)
        FTool->EndDrag();
    FPanning = false;
    FDocument.EndGesture();
}

void TMapView::SetZoom(double Zoom, QPoint Anchor)
{
    const QPointF map = FViewport.WidgetToMapF(QPointF(Anchor));
    const double old = FViewport.Zoom();
    FViewport.SetZoom(Zoom);
    if (FViewport.Zoom() == old)
        return;
    FScrollRest = QPointF();
    UpdateScrollRanges();
    const QPoint scroll = FViewport.ScrollShowing(map, QPointF(Anchor));
    SetScroll(scroll.x(), scroll.y());
    PanelZoneResize();
    ZonePaint();
    emit ViewChanged();
}

void TMapView::SetZoom(double Zoom)
{
    SetZoom(Zoom, FZone->rect().center());
}

void TMapView::ZoomIn()
{
    SetZoom(TMapViewport::ZoomedIn(Zoom()));
}

void TMapView::ZoomOut()
{
    SetZoom(TMapViewport::ZoomedOut(Zoom()));
}

void TMapView::ActualSize()
{
    SetZoom(1.0);
}

void TMapView::CenterOn(QPoint Map)
{
    const QPoint scroll = FViewport.ScrollShowing(QPointF(Map), QPointF(FZone->rect().center()));
    SetScroll(scroll.x(), scroll.y());
}

QRect TMapView::VisibleMapRect() const
{
    const QPoint topLeft = FViewport.WidgetToMap(QPoint(0, 0));
    const QPoint end = FViewport.WidgetToMap(QPoint(FZone->width(), FZone->height()));
    return QRect(topLeft, end - QPoint(1, 1));
}

bool TMapView::SetScroll(int H, int V)
{
    const int h = std::clamp(H, 0, FScrollHorizontal->maximum());
    const int v = std::clamp(V, 0, FScrollVertical->maximum());
    if (h == FScrollHorizontal->value() && v == FScrollVertical->value())
        return false;
    // One repaint for both bars.
    {
        const QSignalBlocker blockH(FScrollHorizontal), blockV(FScrollVertical);
        FScrollHorizontal->setValue(h);
        FScrollVertical->setValue(v);
    }
    ScrollHorizontalChange();
    return true;
}

void TMapView::ScrollBy(QPointF Widget)
{
    FScrollRest += Widget;
    const QPointF step = FViewport.StepInWidget();
    const int dh = int(FScrollRest.x() / step.x()), dv = int(FScrollRest.y() / step.y());
    FScrollRest -= QPointF(dh * step.x(), dv * step.y());
    const int h = FViewport.ScrollH() + dh, v = FViewport.ScrollV() + dv;
    // Travel past an end of the range is not kept for the way back.
    if (h < 0 || h > FScrollHorizontal->maximum())
        FScrollRest.setX(0);
    if (v < 0 || v > FScrollVertical->maximum())
        FScrollRest.setY(0);
    SetScroll(h, v);
}

void TMapView::ZoneWheel(QPoint At, QPoint AngleDelta, QPoint PixelDelta, Qt::KeyboardModifiers Keys)
{
    if (!FDocument.CurrentScene())
        return;
    if (Keys & Qt::ControlModifier) {
        // One level a notch, about the point under the pointer.
        FZoomTurn += AngleDelta.y() != 0 ? AngleDelta.y() : AngleDelta.x();
        while (FZoomTurn >= 120 || FZoomTurn <= -120) {
            const bool in = FZoomTurn > 0;
            FZoomTurn += in ? -120 : 120;
            SetZoom(in ? TMapViewport::ZoomedIn(Zoom()) : TMapViewport::ZoomedOut(Zoom()), At);
        }
        return;
    }
    // Turning the wheel away moves the view up (or left): the map follows the finger.
    QPointF travel = !PixelDelta.isNull() ? QPointF(PixelDelta)
                                          : QPointF(AngleDelta) * (double(WheelNotchPixels) / 120);
    travel = -travel;
    if (Keys & Qt::ShiftModifier)
        travel = QPointF(travel.y() != 0 ? travel.y() : travel.x(), 0);
    ScrollBy(travel);
}

void TMapView::CancelDrag()
{
    if (!Dragging())
        return;
    FTool->EndDrag();
    FPanning = false;
    FTool->DragCancelled();
    FDocument.CancelGesture();
}

bool TMapView::ZoneKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    if (!FDocument.CurrentScene())
        return false;
    const QPoint step = ArrowStep(Key, Shift);
    const bool arrowOrDelete = !step.isNull() || Key == Qt::Key_Delete;
    if (Dragging()) {
        if (Key == Qt::Key_Escape)
            CancelDrag();
        // Nothing else changes the selection under a drag.
        return Key == Qt::Key_Escape || arrowOrDelete;
    }
    TMapTool* tool = FTool;
    if (!step.isNull() && Shows(tool)) {
        // Each press is an edit of its own.
        FDocument.BeginGesture();
        const QPoint last = FViewport.MapToStep(
            FViewport.CellToMap(QPoint(FDocument.CurrentScene()->Width, FDocument.CurrentScene()->Height)) -
            QPoint(1, 1));
        return tool->Nudge(step, last);
    }
    if (Key == Qt::Key_Delete)
        return tool && tool->DeleteSelected();
    if (Key == Qt::Key_Escape && Shift == Qt::NoModifier) {
        if (!tool || !tool->Cancel())
            emit ClearSelectionWanted();
        return true;
    }
    return tool && tool->KeyPressed(Key, Shift);
}

void TMapView::RouteKeysFrom(QWidget* Widget)
{
    Widget->installEventFilter(this);
}

bool TMapView::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() != QEvent::KeyPress || Watched == FZone)
        return QObject::eventFilter(Watched, Event);
    const bool overMap = FZone->isVisible() && FZone->rect().contains(FZone->mapFromGlobal(QCursor::pos()));
    if (!overMap && !Dragging())
        return false;
    const auto* key = static_cast<QKeyEvent*>(Event);
    bool used = false;
    RunGuarded([&] { used = ZoneKeyDown(key->key(), key->modifiers()); });
    return used;
}

void TMapView::SceneShown(TObjetScene* Scene)
{
    EndDrag();
    FReducedFrames.Clear();
    if (Scene) {
        FMapBuffer.Bitmap.Fill(0xFFFF);
        FScrollHorizontal->setValue(0);
        FScrollVertical->setValue(0);
        PanelZoneResize();
        ZonePaint();
    }
    UpdateReadout();
}

void TMapView::CellsChanged(TObjetScene* Scene, const QRect& Cells)
{
    if (Scene != FDocument.CurrentScene() || Cells.isEmpty())
        return;
    const QPoint topLeft = FViewport.MapToWidget(FViewport.CellToMap(Cells.topLeft()));
    const QPoint end = FViewport.MapToWidget(FViewport.CellToMap(Cells.bottomRight() + QPoint(1, 1)));
    // Zoomed out a cell's edge pixel may show its neighbour.
    FZone->update(QRect(topLeft, end - QPoint(1, 1)).adjusted(-1, -1, 1, 1));
    // The cell under the pointer may be one of them.
    if (FTool && FTool->WorksOnCells())
        UpdateReadout();
}

void TMapView::SceneContentChanged(TObjetScene* Scene)
{
    if (Scene == FDocument.CurrentScene())
        ZonePaint();
}

void TMapView::ZonePaint()
{
    if (FDocument.CurrentScene())
        FZone->update();
}

TMapView::TRenderPlan TMapView::RenderPlan() const
{
    TRenderPlan plan;
    plan.DevicePixelRatio = std::max(1.0, FZone->devicePixelRatioF());
    const double device = FViewport.Zoom() * plan.DevicePixelRatio;
    // Rendered at the largest scale not above the device's, full size at most.
    plan.Reduction = ReductionForScale(device);
    plan.Magnify = device * plan.Reduction;
    const int width = int(std::ceil(FZone->width() * plan.DevicePixelRatio));
    const int height = int(std::ceil(FZone->height() * plan.DevicePixelRatio));
    const bool whole = plan.Magnify == std::floor(plan.Magnify);
    plan.Buffer = QSize(int(std::ceil(width / plan.Magnify)) + (whole ? 0 : 1),
                        int(std::ceil(height / plan.Magnify)) + (whole ? 0 : 1));
    // The view's top-left widget pixel, counted from the scene's corner, in rendered pixels.
    const QPoint corner = FViewport.MapToWidget(QPoint(0, 0));
    const double perWidget = plan.DevicePixelRatio / plan.Magnify;
    plan.Offset = QPoint(int(std::floor(-corner.x() * perWidget)), int(std::floor(-corner.y() * perWidget)));
    return plan;
}

void TMapView::ZonePaint(QPainter& Canvas)
{
    const TObjetScene* scene = FDocument.CurrentScene();
    if (!scene)
        return;
    const TRenderPlan plan = RenderPlan();
    FMapBuffer.SetSize(std::clamp(plan.Buffer.width(), 0, 0xFFFF), std::clamp(plan.Buffer.height(), 0, 0xFFFF));
    TBitmap& buffer = FMapBuffer.Bitmap;
    const TSceneLayers layers =
        LayerVisible(TMapLayer::DecorsObjects) ? TSceneLayers::All : TSceneLayers::TerrainOnly;
    if (plan.Reduction == 1) {
        FMapBuffer.Render(*scene, -plan.Offset.x(), -plan.Offset.y(), layers);
    } else if (scene->DecorsLibrary) {
        ++FMapBuffer.Tick;
        RenderSceneScaled(*scene, buffer, plan.Reduction, -plan.Offset.x(), -plan.Offset.y(), FMapBuffer.Tick,
                          FReducedFrames, nullptr, layers);
    }
    const double shown = plan.Magnify / plan.DevicePixelRatio;
    if (buffer.Width() * shown < FZone->width() || buffer.Height() * shown < FZone->height())
        Canvas.fillRect(FZone->rect(), Qt::black);
    if (plan.Magnify == 1 && plan.DevicePixelRatio == 1) {
        DrawBackBuffer(Canvas, buffer);
    } else if (buffer.Width() > 0 && buffer.Height() > 0 && !buffer.BottomUp()) {
        // Magnified pixel for pixel, never smoothed.
        const QImage image(buffer.ScanLine(0), buffer.Width(), buffer.Height(), qsizetype(buffer.RowBytes()),
                           QImage::Format_RGB16);
        Canvas.save();
        Canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
        Canvas.drawImage(QRectF(0, 0, buffer.Width() * shown, buffer.Height() * shown), image);
        Canvas.restore();
    }
    if (Shows(FTool)) {
        Canvas.save();
        Canvas.setRenderHint(QPainter::Antialiasing, false);
        FTool->DrawOverlay(Canvas, FViewport, *scene);
        Canvas.restore();
    }
    if (FGridVisible)
        DrawGrid(Canvas, FTool && FTool->WorksOnCells(), FViewport, FZone->width(), FZone->height());
}

void TMapView::UpdateScrollRanges()
{
    const TObjetScene* scene = FDocument.CurrentScene();
    if (!scene)
        return;
    // The bars bring a position beyond the new maximum back to it, which repaints.
    FScrollHorizontal->setMaximum(FViewport.MaximumH(scene->Width, FZone->width()));
    FScrollVertical->setMaximum(FViewport.MaximumV(scene->Height, FZone->height()));
    // A page of the bar is a view's width or height.
    FScrollHorizontal->setPageStep(std::max(4, FViewport.StepsAcross(FZone->width())));
    FScrollVertical->setPageStep(std::max(4, FViewport.StepsDown(FZone->height())));
}

void TMapView::PanelZoneResize()
{
    if (!FDocument.CurrentScene())
        return;
    const TRenderPlan plan = RenderPlan();
    FMapBuffer.SetSize(std::clamp(plan.Buffer.width(), 0, 0xFFFF), std::clamp(plan.Buffer.height(), 0, 0xFFFF));
    UpdateScrollRanges();
    UpdateReadout();
    emit ViewChanged();
}

void TMapView::ScrollHorizontalChange()
{
    FViewport.SetScroll(FScrollHorizontal->value(), FScrollVertical->value());
    ZonePaint();
    emit ViewChanged();
    UpdateReadout();
}

TMapMouseEvent TMapView::EventAt(int X, int Y, Qt::MouseButton Button, TShiftState Shift) const
{
    TMapMouseEvent event;
    event.MapPixel = FViewport.WidgetToMap(QPoint(X, Y));
    event.Step = FViewport.MapToStep(event.MapPixel);
    event.Cell = FViewport.MapToCell(event.MapPixel);
    event.Button = Button;
    event.Buttons = Shift.Buttons;
    event.Modifiers = Shift.Keys;
    return event;
}

bool TMapView::PointerEvent(TMapMouseEvent& Event) const
{
    const QPoint pointer = FZone->mapFromGlobal(QCursor::pos());
    if (!FDocument.CurrentScene() || !FZone->isVisible() || !FZone->rect().contains(pointer))
        return false;
    Event = EventAt(pointer.x(), pointer.y(), Qt::NoButton, {QGuiApplication::keyboardModifiers(),
                                                             QGuiApplication::mouseButtons()});
    return true;
}

void TMapView::ShowReadout(int X, int Y)
{
    const TObjetScene* scene = FDocument.CurrentScene();
    if (!scene) {
        ClearReadout();
        return;
    }
    const QPoint map = FViewport.WidgetToMap(QPoint(X, Y));
    // Beyond the scene (the black area of a view larger than the map, or a
    // drag gone past its edge) there is nothing to tell.
    const TGridPoint size = FViewport.Grid().ScenePixels(scene->Width, scene->Height);
    if (map.x() < 0 || map.y() < 0 || map.x() >= size.X || map.y() >= size.Y) {
        ClearReadout();
        return;
    }
    FStatusText->setText(PositionText(FViewport.Grid(), map));
    if (FCellText)
        FCellText->setText(FTool && FTool->WorksOnCells() ? CellText(*scene, FViewport.MapToCell(map)) : QString());
}

void TMapView::ClearReadout()
{
    FStatusText->clear();
    if (FCellText)
        FCellText->clear();
}

void TMapView::UpdateReadout()
{
    const QPoint pointer = FZone->mapFromGlobal(QCursor::pos());
    if (FDocument.CurrentScene() && FZone->isVisible() && FZone->rect().contains(pointer))
        ShowReadout(pointer.x(), pointer.y());
    else
        ClearReadout();
}

void TMapView::ZoneMouseMove(QObject*, TShiftState Shift, int X, int Y)
{
    const TMapMouseEvent event = EventAt(X, Y, Qt::NoButton, Shift);
    ShowReadout(X, Y);
    if (FPanning) {
        // The map follows the pointer by whole steps.
        const QPoint moved = QPoint(X, Y) - FPanStart;
        const QPointF step = FViewport.StepInWidget();
        SetScroll(FPanScroll.x() - int(std::lround(moved.x() / step.x())),
                  FPanScroll.y() - int(std::lround(moved.y() / step.y())));
        return;
    }
    if (!FDocument.CurrentScene() || !Shows(FTool))
        return;
    if (FTool->Dragging())
        FTool->MouseMoved(event);
    else
        FTool->MouseHovered(event);
}

void TMapView::ZoneMouseDown(QObject*, Qt::MouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!FDocument.CurrentScene())
        return;
    TMapTool* tool = FTool;
    if (tool && !Shows(tool)) {
        if (Button != Qt::MiddleButton)
            emit StatusMessage(HiddenLayerText(tool->Layer()));
        tool = nullptr;
    }
    if (tool) {
        // A press starts a gesture: the moves of its drag make one command,
        // recorded when the drag ends.
        FDocument.BeginDragGesture();
        tool->MousePressed(EventAt(X, Y, Button, Shift));
        if (!tool->Dragging())
            FDocument.EndGesture();
    }
    // The middle button pans the map whatever the page, unless the tool drags.
    if (Button == Qt::MiddleButton && !(tool && tool->Dragging())) {
        FPanning = true;
        FPanStart = QPoint(X, Y);
        FPanScroll = QPoint(FViewport.ScrollH(), FViewport.ScrollV());
    }
    ZonePaint();
}

void TMapView::ZoneMouseUp(QObject*, Qt::MouseButton Button, TShiftState Shift, int X, int Y)
{
    FPanning = false;
    if (TMapTool* tool = Shows(FTool) ? FTool : nullptr) {
        tool->MouseReleased(EventAt(X, Y, Button, Shift));
        tool->EndDrag();
    }
    FDocument.EndGesture();
}

bool TMapView::ZoneDragOver(QObject* Source, int, int)
{
    return FDocument.CurrentScene() && Shows(FDropTool) && FDropTool->AcceptsDrop(Source);
}

void TMapView::ZoneDragDrop(QObject* Source, int X, int Y)
{
    if (!FDocument.CurrentScene() || !Shows(FDropTool))
        return;
    FDocument.BeginGesture();
    FDropTool->Dropped(Source, FViewport.WidgetToStep(QPoint(X, Y)));
    ZonePaint();
}
