#pragma once
// The map's paint box: it paints through OnPaint and hands its mouse, resize
// and drag-and-drop events to the window's handlers, with positions in its
// own pixels. While a button is held it keeps the mouse, so moves outside it
// still arrive (possibly with negative positions).

#include <QWidget>
#include <functional>

class QPainter;

// The keys and mouse buttons held during a mouse event.
struct TShiftState {
    Qt::KeyboardModifiers Keys;
    Qt::MouseButtons Buttons;
};

using TMouseEvent = std::function<void(QObject* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)>;

class TZone : public QWidget {
public:
    explicit TZone(QWidget* Parent);

    std::function<void(QPainter& Canvas)> OnPaint;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    // The paint box changed size, or showed.
    std::function<void()> OnResize;
    // The wheel over the map at (X, Y): its turn in eighths of a degree and,
    // from a touchpad, in pixels (null when the device gives none).
    std::function<void(QPoint At, QPoint AngleDelta, QPoint PixelDelta, Qt::KeyboardModifiers Keys)> OnWheel;
    // The pointer came over the paint box, and left it.
    std::function<void()> OnEnter;
    std::function<void()> OnLeave;
    // A key pressed while the paint box has the focus; true when it was used.
    std::function<bool(int Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
    // Whether a drag from Source may be dropped at (X, Y).
    std::function<bool(QObject* Source, int X, int Y)> OnDragOver;
    std::function<void(QObject* Source, int X, int Y)> OnDragDrop;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
};
