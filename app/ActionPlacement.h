#pragma once
// The map tool of the action page: the right button draws a new zone from the
// pressed step, the left button grabs a zone to move it, or by its
// bottom-right corner to resize it. The zone pressed is selected in ListeAction,
// and the drag acts on the selected row.

#include <cstdint>
#include <functional>

#include "TZone.h"

class QObject;
class TListView;
class TObjetScene;

class TActionPlacement {
public:
    // Scene is the window's current scene (read at each call); MouseMoveHandler
    // the window's drag in progress; DragOffsetX and DragOffsetY the grip step
    // inside the zone being moved; ZonePaint repaints the map.
    TActionPlacement(TObjetScene* const& Scene, TListView* ListeAction, TMouseMoveEvent& MouseMoveHandler,
                     int32_t& DragOffsetX, int32_t& DragOffsetY, std::function<void()> ZonePaint);

    // Pixels from a zone's right and bottom edges that grab its resize corner.
    static constexpr int ResizeCorner = 14;

    // A press on the map pixel (X, Y).
    void ActionMouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    // The zone moves so that its grip step stays under the pointer.
    void ActionDragMove(QObject* Sender, TShiftState Shift, int X, int Y);
    // The zone's bottom-right step follows the pointer, never above or left
    // of its top-left step.
    void ActionDragResize(QObject* Sender, TShiftState Shift, int X, int Y);

private:
    TObjetScene* const& FScene;
    TListView* FListeAction;
    TMouseMoveEvent& FMouseMoveHandler;
    int32_t& FDragOffsetX;
    int32_t& FDragOffsetY;
    std::function<void()> FZonePaint;
};
