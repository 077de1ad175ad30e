#include "MapView.h"

#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "Cp1252.h"
#include "TBitmap.h"
#include "TEditorApplication.h"
#include "TScenarioDocument.h"
#include "TTexture.h"
#include "UnitDecors.h"
#include "UnitScene.h"

namespace {

const QColor MarkerRed(Qt::red);
const QColor HandleGreen(0, 128, 0);
const QColor GridSilver(192, 192, 192);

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

// The ellipse inscribed in [X1, X2) x [Y1, Y2).
void Ellipse(QPainter& Canvas, int X1, int Y1, int X2, int Y2)
{
    Canvas.drawEllipse(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
}

void DrawDecorsMarkers(QPainter& Canvas, const TObjetScene& Scene, const TMapViewport& Viewport)
{
    const int w = Viewport.ToWidget(22);
    const int h = Viewport.ToWidget(10);
    for (const auto& obj : Scene.DecorsObjects) {
        const QPoint s = Viewport.StepToWidget(QPoint(obj->X, obj->Y));
        FrameRect(Canvas, s.x(), s.y(), s.x() + w, s.y() + h, 2, MarkerRed);
    }
}

void DrawActionMarkers(QPainter& Canvas, const TObjetScene& Scene, const TMapViewport& Viewport)
{
    Canvas.setPen(MarkerRed);
    for (const auto& action : Scene.Actions) {
        const QPoint s = Viewport.StepToWidget(QPoint(action->X, action->Y));
        const QPoint end = Viewport.StepToWidget(QPoint(action->X + action->Width, action->Y + action->Height));
        FrameRect(Canvas, s.x(), s.y(), end.x() - 2, end.y() - 2, 2, MarkerRed);
        // The resize handle in the zone's bottom-right corner.
        FrameRect(Canvas, end.x() - 10, end.y() - 10, end.x(), end.y(), 1, HandleGreen);
        Canvas.drawText(QRect(s.x() + 2, s.y() + 2, 10000, 10000), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                        FromCp1252(action->Code));
    }
}

void DrawSoundMarkers(QPainter& Canvas, const TObjetScene& Scene, const TMapViewport& Viewport)
{
    const int stepX = Viewport.ToWidget(Viewport.StepX());
    const int stepY = Viewport.ToWidget(Viewport.StepY());
    for (const auto& sound : Scene.Bruitages) {
        const QPoint s = Viewport.StepToWidget(QPoint(sound->X, sound->Y));
        Canvas.fillRect(s.x(), s.y(), stepX, stepY, MarkerRed);
        const int cx = s.x() + stepX / 2;
        const int cy = s.y() + stepY / 2;
        const int r = sound->Radius;
        const int outer = sound->Radius + sound->Thickness;
        // The hatched radius, then the outer ring of the fade.
        Canvas.setPen(QPen(MarkerRed, 1));
        Canvas.setBrush(QBrush(MarkerRed, Qt::DiagCrossPattern));
        Ellipse(Canvas, cx - r * stepX, cy - r * stepY, cx + r * stepX, cy + r * stepY);
        Canvas.setPen(QPen(MarkerRed, 2));
        Canvas.setBrush(Qt::NoBrush);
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

void DrawMarkers(QPainter& Canvas, const TObjetScene& Scene, TToolPage Page, const TMapViewport& Viewport)
{
    Canvas.save();
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    switch (Page) {
    case TToolPage::Decors:
        DrawDecorsMarkers(Canvas, Scene, Viewport);
        break;
    case TToolPage::Action:
        DrawActionMarkers(Canvas, Scene, Viewport);
        break;
    case TToolPage::Bruitage:
        DrawSoundMarkers(Canvas, Scene, Viewport);
        break;
    case TToolPage::Surface:
        break;
    }
    Canvas.restore();
}

void DrawGrid(QPainter& Canvas, TToolPage Page, const TMapViewport& Viewport, int Width, int Height)
{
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
    FZone->update(QRect(topLeft, end - QPoint(1, 1)));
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

void TMapView::ZonePaint(QPainter& Canvas)
{
    const TObjetScene* scene = FDocument.CurrentScene();
    if (!scene)
        return;
    const QPoint origin = FViewport.RenderOrigin();
    FMapBuffer.Render(*scene, origin.x(), origin.y());
    const TBitmap& buffer = FMapBuffer.Bitmap;
    if (buffer.Width() < FZone->width() || buffer.Height() < FZone->height())
        Canvas.fillRect(FZone->rect(), Qt::black);
    DrawBackBuffer(Canvas, buffer);
    DrawMarkers(Canvas, *scene, FPage, FViewport);
    if (FGridVisible)
        DrawGrid(Canvas, FPage, FViewport, FZone->width(), FZone->height());
}

void TMapView::PanelZoneResize()
{
    const TObjetScene* scene = FDocument.CurrentScene();
    if (!scene)
        return;
    const int width = FZone->width();
    const int height = FZone->height();
    FMapBuffer.SetSize(std::clamp(width, 0, 0xFFFF), std::clamp(height, 0, 0xFFFF));
    // The bars bring a position beyond the new maximum back to it, which repaints.
    FScrollHorizontal->setMaximum(FViewport.MaximumH(scene->Width, width));
    FScrollVertical->setMaximum(FViewport.MaximumV(scene->Height, height));
    UpdateReadout();
}

void TMapView::ScrollHorizontalChange()
{
    FViewport.SetScroll(FScrollHorizontal->value(), FScrollVertical->value());
    ZonePaint();
    UpdateReadout();
}

void TMapView::CenterOn(QPoint Map)
{
    const QPoint middle = FViewport.WidgetToMap(QPoint(FZone->width() / 2, FZone->height() / 2)) -
                          FViewport.StepToMap(QPoint(FViewport.ScrollH(), FViewport.ScrollV()));
    const QPoint corner = FViewport.MapToStep(Map - middle);
    // The bars keep the position within their range; each change repaints.
    FScrollHorizontal->setValue(std::max(0, corner.x()));
    FScrollVertical->setValue(std::max(0, corner.y()));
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
    TMapTool* tool = ActiveTool();
    if (FDocument.CurrentScene() && tool && tool->Dragging())
        tool->MouseMoved(event);
}

void TMapView::ZoneMouseDown(QObject*, Qt::MouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!FDocument.CurrentScene())
        return;
    if (TMapTool* tool = ActiveTool()) {
        // A press starts a gesture: the moves of its drag make one command.
        FDocument.BeginGesture();
        tool->MousePressed(EventAt(X, Y, Button, Shift));
    }
    ZonePaint();
}

void TMapView::ZoneMouseUp(QObject*, Qt::MouseButton Button, TShiftState Shift, int X, int Y)
{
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
