#pragma once
// A tool of the map view: it receives the mouse already in map terms (the
// map pixel, its step and its terrain cell, converted once by the view's
// viewport) and edits the document. A press may start a drag; the view then
// hands the tool every move until the next mouse-up, whatever the button.
// The tool draws its own marks over the map, and deletes what it has
// selected when Delete is pressed over the map.

#include <QPoint>
#include <QRect>
#include <Qt>
#include <algorithm>
#include <functional>

class QObject;
class QPainter;
class TMapViewport;
class TObjetScene;

// The kinds of item the map shows over the terrain, which the view may hide.
enum class TMapLayer { None, DecorsObjects, Actions, Sounds };

struct TMapMouseEvent {
    // The map pixel under the pointer; outside the scene, even negative, while a drag leaves the view.
    QPoint MapPixel;
    QPoint Step;
    QPoint Cell;
    // The button pressed or released; none for a move.
    Qt::MouseButton Button = Qt::NoButton;
    Qt::MouseButtons Buttons;
    Qt::KeyboardModifiers Modifiers;
};

class TMapTool {
public:
    virtual ~TMapTool() = default;

    // The tool's page became the active page, or stopped being it.
    virtual void Activate() {}
    virtual void Deactivate() { EndDrag(); }
    virtual void MousePressed(const TMapMouseEvent& Event) = 0;
    // A move while a drag is in progress.
    virtual void MouseMoved(const TMapMouseEvent&) {}
    virtual void MouseReleased(const TMapMouseEvent&) {}
    // A move with no drag in progress, and the pointer leaving the map: for
    // a tool that shows under the pointer what a click would do.
    virtual void MouseHovered(const TMapMouseEvent&) {}
    virtual void MouseLeft() {}
    // The drag in progress was cancelled (Escape): the tool puts back what
    // it changed outside the history; the view takes back its commands.
    virtual void DragCancelled() {}

    // A key over the map that the view does not use itself, such as a
    // letter that picks a tool; true when it was used.
    virtual bool KeyPressed(int, Qt::KeyboardModifiers) { return false; }
    // Escape over the map with no drag in progress: drops what the tool
    // holds in hand (a stamp). False when it holds nothing; Escape then
    // clears the page's selection.
    virtual bool Cancel() { return false; }

    // An arrow key over the map: moves what the page has selected by Delta
    // steps, kept within the map whose last step is Last (NudgeWithin).
    // False when the page has nothing selected to move.
    virtual bool Nudge(QPoint, QPoint) { return false; }

    // Delete over the map: deletes what the tool has selected, as Delete in
    // its page's list does. False when Delete does nothing here.
    virtual bool DeleteSelected() { return false; }

    // Whether a drag from Source may be dropped on the map, and the drop on a step.
    virtual bool AcceptsDrop(QObject*) const { return false; }
    virtual void Dropped(QObject*, QPoint) {}

    // Draws the tool's marks over the map of Scene, where Viewport shows it:
    // the items the tool places, what it has selected standing out. Canvas
    // draws without antialiasing, and is restored afterwards.
    virtual void DrawOverlay(QPainter&, const TMapViewport&, const TObjetScene&) const {}
    // Whether the tool works on terrain cells: the grid then shows cells and
    // the readout tells the cell under the pointer; otherwise steps.
    virtual bool WorksOnCells() const { return false; }
    // The kind of item the tool places and grabs: while the view hides it,
    // the tool draws nothing and takes no press, drop or arrow key.
    virtual TMapLayer Layer() const { return TMapLayer::None; }

    bool Dragging() const { return FDragging; }
    // Ends the drag in progress; every mouse-up does.
    void EndDrag() { FDragging = false; }
    // How the tool has the map repainted when its marks change without an
    // edit (a preview that follows the pointer); the view sets it.
    void SetRepaint(std::function<void()> Repaint) { FRepaint = std::move(Repaint); }

protected:
    void StartDrag() { FDragging = true; }
    void Repaint() const
    {
        if (FRepaint)
            FRepaint();
    }

private:
    bool FDragging = false;
    std::function<void()> FRepaint;
};

// The steps an arrow key moves a selected item by: one, ten with Shift;
// (0, 0) for any other key or with Ctrl or Alt held.
inline QPoint ArrowStep(int Key, Qt::KeyboardModifiers Modifiers)
{
    if (Modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const int n = Modifiers & Qt::ShiftModifier ? 10 : 1;
    switch (Key) {
    case Qt::Key_Left:
        return {-n, 0};
    case Qt::Key_Right:
        return {n, 0};
    case Qt::Key_Up:
        return {0, -n};
    case Qt::Key_Down:
        return {0, n};
    default:
        return {};
    }
}

// The part of a move by Delta that keeps items covering the steps Span on
// the map, from step 0 to the last step Last; items already beyond Last go
// no further out.
inline QPoint NudgeWithin(const QRect& Span, QPoint Delta, QPoint Last)
{
    const auto along = [](int First, int End, int D, int LastStep) {
        return std::clamp(D, -First, std::max(LastStep - End, 0));
    };
    return {along(Span.left(), Span.right(), Delta.x(), Last.x()), along(Span.top(), Span.bottom(), Delta.y(), Last.y())};
}
