#pragma once
// A tool of the map view: it receives the mouse already in map terms (the
// map pixel, its step and its terrain cell, converted once by the view's
// viewport) and edits the document. A press may start a drag; the view then
// hands the tool every move until the next mouse-up, whatever the button.

#include <QPoint>
#include <Qt>

class QObject;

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

    // Whether a drag from Source may be dropped on the map, and the drop on a step.
    virtual bool AcceptsDrop(QObject*) const { return false; }
    virtual void Dropped(QObject*, QPoint) {}

    bool Dragging() const { return FDragging; }
    // Ends the drag in progress; every mouse-up does.
    void EndDrag() { FDragging = false; }

protected:
    void StartDrag() { FDragging = true; }

private:
    bool FDragging = false;
};
