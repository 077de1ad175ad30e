#include "map/MapView.h"

#include <QCursor>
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
#include "document/TScenarioDocument.h"
#include "TTexture.h"
#include "UnitDecors.h"
#include "UnitScene.h"

namespace {

const QColor MarkerRed(Qt::red);
const QColor HandleGreen(0, 128, 0);
const QColor GridSilver(192, 192, 192);
const QColor OutlineBlack(Qt::black);
const QColor HighlightYellow(255, 220, 0);

// The outline of the box [X1, X2) x [Y1, Y2), Thickness pixels wide, drawn
// inside the box.
void FrameRect(QPainter& Canvas, int X1, int Y1, int X2, int Y2, int Thickness, const QColor& Color)
{
    const int w = X2 - X1;
    const int h = Y2 - Y1;
    if (w <= 0 || h <= 0)
        return;
    const int t = std::min({Thickness, (w + 1) / 2, (h + 1) / 2});
    Canvas.fillRect(X1, Y1, w, t, Color);
    Canvas.fillRect(X1, Y2 - t, w, t, Color);
    Canvas.fillRect(X1, Y1, t, h, Color);
    Canvas.fillRect(X2 - t, Y1, t, h, Color);
}

// FrameRect with a line around it, so that it reads on any terrain: one
// black pixel, or two yellow ones for a selected item.
void OutlinedFrame(QPainter& Canvas, int X1, int Y1, int X2, int Y2, int Thickness, const QColor& Color, bool Selected)
{
    const int t = Selected ? 2 : 1;
    FrameRect(Canvas, X1 - t, Y1 - t, X2 + t, Y2 + t, t, Selected ? HighlightYellow : OutlineBlack);
    FrameRect(Canvas, X1, Y1, X2, Y2, Thickness, Color);
}

// The ellipse inscribed in [X1, X2) x [Y1, Y2).
void Ellipse(QPainter& Canvas, int X1, int Y1, int X2, int Y2)
{
    Canvas.drawEllipse(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
}

bool DecorsSelected(const TObjetDecors& Obj, const TDocumentSelection* Selection)
{
    return Selection && (Selection->DecorsObject == &Obj ||
                         (Selection->DecorsGroupSelected && !Selection->DecorsObject && Obj.Group == Selection->DecorsGroup));
}

void DrawDecorsMarkers(QPainter& Canvas, const TObjetScene& Scene, const TMapViewport& Viewport,
                       const TDocumentSelection* Selection)
{
    // Zoomed out the box keeps a size that can still be seen.
    const bool actualSize = Viewport.Zoom() == 1.0;
    const int w = std::max(Viewport.ToWidget(22), 4);
    const int h = std::max(Viewport.ToWidget(10), 3);
    for (const auto& obj : Scene.DecorsObjects) {
        const QPoint s = Viewport.StepToWidget(QPoint(obj->X, obj->Y));
        const bool selected = DecorsSelected(*obj, Selection);
        if (selected) {
            // The box the object's picture covers, dashed.
            const TPixelBox e = DecorsObjectExtent(*obj);
            if (!e.Empty()) {
                const QPoint a = Viewport.MapToWidget(QPoint(e.Left, e.Top));
                const QPoint b = Viewport.MapToWidget(QPoint(e.Right, e.Bottom));
                QPen pen(HighlightYellow, 0, Qt::DashLine);
                Canvas.setPen(QPen(OutlineBlack, 3));
                Canvas.setBrush(Qt::NoBrush);
                Canvas.drawRect(QRect(a, b - QPoint(1, 1)));
                Canvas.setPen(pen);
                Canvas.drawRect(QRect(a, b - QPoint(1, 1)));
            }
        }
        if (actualSize && !selected)
            FrameRect(Canvas, s.x(), s.y(), s.x() + w, s.y() + h, 2, MarkerRed);
        else
            OutlinedFrame(Canvas, s.x(), s.y(), s.x() + w, s.y() + h, 2, MarkerRed, selected);
    }
}

void DrawActionMarkers(QPainter& Canvas, const TObjetScene& Scene, const TMapViewport& Viewport,
                       const TDocumentSelection* Selection)
{
    for (const auto& action : Scene.Actions) {
        const QPoint s = Viewport.StepToWidget(QPoint(action->X, action->Y));
        const QPoint end = Viewport.StepToWidget(QPoint(action->X + action->Width, action->Y + action->Height));
        const bool selected = Selection && Selection->Action == action.get();
        OutlinedFrame(Canvas, s.x(), s.y(), end.x() - 2, end.y() - 2, 2, MarkerRed, selected);
        // The resize handle in the zone's bottom-right corner.
        const int handle = std::min({10, (end.x() - s.x()) / 2, (end.y() - s.y()) / 2});
        FrameRect(Canvas, end.x() - handle, end.y() - handle, end.x(), end.y(), 1, HandleGreen);
        // The code, shadowed in black.
        const QString code = FromCp1252(action->Code);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
        Canvas.setPen(OutlineBlack);
        Canvas.drawText(QRect(s.x() + 3, s.y() + 3, 10000, 10000), flags, code);
        Canvas.setPen(selected ? HighlightYellow : MarkerRed);
        Canvas.drawText(QRect(s.x() + 2, s.y() + 2, 10000, 10000), flags, code);
    }
}

void DrawSoundMarkers(QPainter& Canvas, const TObjetScene& Scene, const TMapViewport& Viewport,
                      const TDocumentSelection* Selection)
{
    const int stepX = Viewport.ToWidget(Viewport.StepX());
    const int stepY = Viewport.ToWidget(Viewport.StepY());
    for (const auto& sound : Scene.Bruitages) {
        const bool selected = Selection && Selection->Sound == sound.get();
        const QColor& outline = selected ? HighlightYellow : OutlineBlack;
        const QColor& color = MarkerRed;
        const QPoint s = Viewport.StepToWidget(QPoint(sound->X, sound->Y));
        const int w = std::max(stepX, 3), h = std::max(stepY, 3);
        const int t = selected ? 2 : 1;
        FrameRect(Canvas, s.x() - t, s.y() - t, s.x() + w + t, s.y() + h + t, t, outline);
        Canvas.fillRect(s.x(), s.y(), w, h, color);
        const int cx = s.x() + stepX / 2;
        const int cy = s.y() + stepY / 2;
        const int r = sound->Radius;
        const int outer = sound->Radius + sound->Thickness;
        // The hatched radius, then the outer ring of the fade over a black one.
        Canvas.setPen(QPen(color, 1));
        Canvas.setBrush(QBrush(color, Qt::DiagCrossPattern));
        Ellipse(Canvas, cx - r * stepX, cy - r * stepY, cx + r * stepX, cy + r * stepY);
        Canvas.setBrush(Qt::NoBrush);
        Canvas.setPen(QPen(outline, selected ? 6 : 4));
        Ellipse(Canvas, cx - outer * stepX, cy - outer * stepY, cx + outer * stepX, cy + outer * stepY);
        Canvas.setPen(QPen(color, 2));
        Ellipse(Canvas, cx - outer * stepX, cy - outer * stepY, cx + outer * stepX, cy + outer * stepY);
    }
}

} // namespace

int ScrollMaximum(int Cells, int CellSize, int StepSize, int ViewPixels)
{
    const int steps = (Cells * CellSize + StepSize - 1) / StepSize;
    return std::max(0, steps - ViewPixels / StepSize);
}

QString PositionText(int MapX, int MapY, int StepX, int StepY)
{
    return QStringLiteral("X=%1 Y=%2  [%3-%4]").arg(MapX / StepX).arg(MapY / StepY).arg(MapX).arg(MapY);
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

void DrawMarkers(QPainter& Canvas, const TObjetScene& Scene, TToolPage Page, const TMapViewport& Viewport,
                 const TDocumentSelection* Selection)
{
    Canvas.save();
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    switch (Page) {
    case TToolPage::Decors:
        DrawDecorsMarkers(Canvas, Scene, Viewport, Selection);
        break;
    case TToolPage::Action:
        DrawActionMarkers(Canvas, Scene, Viewport, Selection);
        break;
    case TToolPage::Bruitage:
        DrawSoundMarkers(Canvas, Scene, Viewport, Selection);
        break;
    case TToolPage::Surface:
        break;
    }
    Canvas.restore();
}

QString ZoomText(double Zoom)
{
    QString percent = QString::number(Zoom * 100, 'g', 4);
    percent.replace(QLatin1Char('.'), QLatin1Char(','));
    return QStringLiteral("Zoom : %1 %").arg(percent);
}

void DrawGrid(QPainter& Canvas, TToolPage Page, const TMapViewport& Viewport, int Width, int Height)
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
    const bool cells = Page == TToolPage::Surface;
    const QPoint unit = cells ? QPoint(Viewport.CellWidth(), Viewport.CellHeight())
                              : QPoint(Viewport.StepX(), Viewport.StepY());
    const QPoint topLeft = Viewport.WidgetToMap(QPoint(0, 0));
    const QPoint first(topLeft.x() / unit.x(), topLeft.y() / unit.y());
    const QPoint size(Viewport.ToWidget(unit.x()), Viewport.ToWidget(unit.y()));
    if (size.x() < MinSpacing || size.y() < MinSpacing) {
        Canvas.restore();
        return;
    }
    for (int i = 0; i <= Width / size.x() + 1; ++i) {
        const int x = Viewport.MapToWidget(QPoint((first.x() + i) * unit.x(), 0)).x();
        Canvas.drawLine(x, 0, x, Height - 1);
    }
    for (int j = 0; j <= Height / size.y() + 1; ++j) {
        const int y = Viewport.MapToWidget(QPoint(0, (first.y() + j) * unit.y())).y();
        Canvas.drawLine(0, y, Width - 1, y);
    }
    Canvas.restore();
}

// --- TMapView

TMapView::TMapView(TScenarioDocument& Document, TZone* Zone, QScrollBar* ScrollHorizontal, QScrollBar* ScrollVertical,
                   QLabel* StatusText)
    : QObject(Zone), FDocument(Document), FZone(Zone), FScrollHorizontal(ScrollHorizontal),
      FScrollVertical(ScrollVertical), FStatusText(StatusText),
      FViewport(Document.Scenario().StepX, Document.Scenario().StepY, Document.Scenario().CellWidth,
                Document.Scenario().CellHeight)
{
    FZone->OnPaint = [this](QPainter& Canvas) { ZonePaint(Canvas); };
    FZone->OnResize = [this] { PanelZoneResize(); };
    FZone->OnKeyDown = [this](int Key, Qt::KeyboardModifiers Shift) { return ZoneKeyDown(Key, Shift); };
    FZone->OnLeave = [this] {
        if (!Dragging())
            ClearReadout();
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
}

void TMapView::SetTool(TToolPage Page, TMapTool* Tool)
{
    TMapTool*& slot = FTools[size_t(Page)];
    if (slot && Page == FPage)
        slot->Deactivate();
    slot = Tool;
    if (slot && Page == FPage)
        slot->Activate();
}

void TMapView::SetPage(TToolPage Page)
{
    if (Page == FPage)
        return;
    if (TMapTool* tool = ActiveTool())
        tool->Deactivate();
    FPage = Page;
    if (TMapTool* tool = ActiveTool())
        tool->Activate();
    ZonePaint();
    UpdateReadout();
}

void TMapView::SetGridVisible(bool Visible)
{
    FGridVisible = Visible;
    ZonePaint();
}

bool TMapView::Dragging() const
{
    const TMapTool* tool = ActiveTool();
    return tool && tool->Dragging();
}

void TMapView::EndDrag()
{
    for (TMapTool* tool : FTools)
        if (tool)
            tool->EndDrag();
    FPanning = false;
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
    const double stepX = FViewport.StepX() * FViewport.Zoom(), stepY = FViewport.StepY() * FViewport.Zoom();
    const int dh = int(FScrollRest.x() / stepX), dv = int(FScrollRest.y() / stepY);
    FScrollRest -= QPointF(dh * stepX, dv * stepY);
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
    EndDrag();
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
    TMapTool* tool = ActiveTool();
    if (!step.isNull() && tool) {
        // Each press is an edit of its own.
        FDocument.BeginGesture();
        const QPoint last = FViewport.MapToStep(
            FViewport.CellToMap(QPoint(FDocument.CurrentScene()->Width, FDocument.CurrentScene()->Height)) -
            QPoint(1, 1));
        return tool->Nudge(step, last);
    }
    if (Key == Qt::Key_Delete && FPage != TToolPage::Surface && OnDeleteKey) {
        OnDeleteKey(FPage);
        return true;
    }
    return false;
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
    if (FPage == TToolPage::Surface)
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
    if (device < 1) {
        const int reduction = 1 << int(std::ceil(std::log2(1 / device) - 1e-9));
        plan.Reduction = std::clamp(reduction, MinReduction, MaxReduction);
    }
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
    if (plan.Reduction == 1) {
        FMapBuffer.Render(*scene, -plan.Offset.x(), -plan.Offset.y());
    } else if (scene->DecorsLibrary) {
        ++FMapBuffer.Tick;
        RenderSceneScaled(*scene, buffer, plan.Reduction, -plan.Offset.x(), -plan.Offset.y(), FMapBuffer.Tick,
                          FReducedFrames);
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
    DrawMarkers(Canvas, *scene, FPage, FViewport, &FDocument.Selection());
    if (FGridVisible)
        DrawGrid(Canvas, FPage, FViewport, FZone->width(), FZone->height());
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
    FScrollHorizontal->setPageStep(std::max(4, int(FZone->width() / FViewport.Zoom()) / FViewport.StepX()));
    FScrollVertical->setPageStep(std::max(4, int(FZone->height() / FViewport.Zoom()) / FViewport.StepY()));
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

void TMapView::ShowReadout(int X, int Y)
{
    const TObjetScene* scene = FDocument.CurrentScene();
    if (!scene) {
        ClearReadout();
        return;
    }
    const QPoint map = FViewport.WidgetToMap(QPoint(X, Y));
    FStatusText->setText(PositionText(map.x(), map.y(), FViewport.StepX(), FViewport.StepY()));
    if (FCellText)
        FCellText->setText(FPage == TToolPage::Surface ? CellText(*scene, FViewport.MapToCell(map)) : QString());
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
        SetScroll(FPanScroll.x() - int(std::lround(moved.x() / FViewport.Zoom() / FViewport.StepX())),
                  FPanScroll.y() - int(std::lround(moved.y() / FViewport.Zoom() / FViewport.StepY())));
        return;
    }
    TMapTool* tool = ActiveTool();
    if (FDocument.CurrentScene() && tool && tool->Dragging())
        tool->MouseMoved(event);
}

void TMapView::ZoneMouseDown(QObject*, Qt::MouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!FDocument.CurrentScene())
        return;
    TMapTool* tool = ActiveTool();
    if (tool) {
        // A press starts a gesture: the moves of its drag make one command.
        FDocument.BeginGesture();
        tool->MousePressed(EventAt(X, Y, Button, Shift));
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
    if (TMapTool* tool = ActiveTool()) {
        tool->MouseReleased(EventAt(X, Y, Button, Shift));
        tool->EndDrag();
    }
}

bool TMapView::ZoneDragOver(QObject* Source, int, int)
{
    return FDocument.CurrentScene() && FDropTool && FDropTool->AcceptsDrop(Source);
}

void TMapView::ZoneDragDrop(QObject* Source, int X, int Y)
{
    if (!FDocument.CurrentScene() || !FDropTool)
        return;
    FDocument.BeginGesture();
    FDropTool->Dropped(Source, FViewport.WidgetToStep(QPoint(X, Y)));
    ZonePaint();
}
