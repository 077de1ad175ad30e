#include "widgets/TZone.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "TEditorApplication.h"

namespace {

TShiftState ShiftOf(const QMouseEvent* Event)
{
    return {Event->modifiers(), Event->buttons()};
}

} // namespace

TZone::TZone(QWidget* Parent) : QWidget(Parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::ClickFocus);
}

void TZone::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    if (OnPaint)
        RunGuarded([&] { OnPaint(canvas); });
}

void TZone::mousePressEvent(QMouseEvent* Event)
{
    const QPoint at = Event->position().toPoint();
    if (OnMouseDown)
        RunGuarded([&] { OnMouseDown(this, Event->button(), ShiftOf(Event), at.x(), at.y()); });
}

void TZone::mouseMoveEvent(QMouseEvent* Event)
{
    const QPoint at = Event->position().toPoint();
    if (OnMouseMove)
        RunGuarded([&] { OnMouseMove(this, ShiftOf(Event), at.x(), at.y()); });
}

void TZone::mouseReleaseEvent(QMouseEvent* Event)
{
    const QPoint at = Event->position().toPoint();
    if (OnMouseUp)
        RunGuarded([&] { OnMouseUp(this, Event->button(), ShiftOf(Event), at.x(), at.y()); });
}

void TZone::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    if (OnResize)
        RunGuarded(OnResize);
}

void TZone::wheelEvent(QWheelEvent* Event)
{
    if (!OnWheel) {
        Event->ignore();
        return;
    }
    const QPoint at = Event->position().toPoint();
    RunGuarded([&] { OnWheel(at, Event->angleDelta(), Event->pixelDelta(), Event->modifiers()); });
    Event->accept();
}

void TZone::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    if (OnResize)
        RunGuarded(OnResize);
}

void TZone::enterEvent(QEnterEvent* Event)
{
    QWidget::enterEvent(Event);
    if (OnEnter)
        RunGuarded(OnEnter);
}

void TZone::leaveEvent(QEvent* Event)
{
    QWidget::leaveEvent(Event);
    if (OnLeave)
        RunGuarded(OnLeave);
}

void TZone::keyPressEvent(QKeyEvent* Event)
{
    bool used = false;
    if (OnKeyDown)
        RunGuarded([&] { used = OnKeyDown(Event->key(), Event->modifiers()); });
    if (!used)
        QWidget::keyPressEvent(Event);
}

void TZone::dragEnterEvent(QDragEnterEvent* Event)
{
    dragMoveEvent(Event);
}

void TZone::dragMoveEvent(QDragMoveEvent* Event)
{
    const QPoint at = Event->position().toPoint();
    bool accept = false;
    if (OnDragOver)
        RunGuarded([&] { accept = OnDragOver(Event->source(), at.x(), at.y()); });
    if (accept)
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TZone::dropEvent(QDropEvent* Event)
{
    const QPoint at = Event->position().toPoint();
    if (OnDragDrop)
        RunGuarded([&] { OnDragDrop(Event->source(), at.x(), at.y()); });
    Event->acceptProposedAction();
}
