#pragma once
// The map tool of the decors page: library decors dropped from ArbreDecors
// become objects of the scene, and a press on the map grabs the object
// anchored on that step (left button) or the group selected in
// ArbreObjetDecors (right button) and drags it by whole steps.

#include <cstdint>
#include <functional>

#include "TZone.h"

class QObject;
class QTreeWidgetItem;
class TListeIcone;
class TObjetScene;
class TTreeView;

class TDecorsPlacement {
public:
    // Scene is the window's current scene (read at each call); MouseMoveHandler
    // the window's drag in progress; ZonePaint repaints the map.
    TDecorsPlacement(TObjetScene* const& Scene, TTreeView* ArbreObjetDecors, TTreeView* ArbreDecors,
                     const TListeIcone& Icons, TMouseMoveEvent& MouseMoveHandler, std::function<void()> ZonePaint);

    // Whether a drag from Source may be dropped on the map: a library decors
    // from ArbreDecors or a decors object from ArbreObjetDecors.
    bool ZoneDragOver(QObject* Source) const;
    // A drop on the step (Col, Row): a library decors is placed there (in the
    // group selected in ArbreObjetDecors, if any), an object is moved there.
    void ZoneDragDrop(QObject* Source, int Col, int Row);
    // A press on the map pixel (X, Y).
    void DecorsMouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    // The drag: the selected object jumps to the step under the pointer, the
    // selected group follows it step by step.
    void DecorsDragMove(QObject* Sender, TShiftState Shift, int X, int Y);

    struct TStep {
        int32_t Col = 0;
        int32_t Row = 0;
    };
    // The step under the pointer when the group was last grabbed or moved.
    TStep GroupDragAnchor;

private:
    // Moves every object of Group by the steps from GroupDragAnchor to (Col, Row).
    void MoveGroup(TObjetScene& Scene, const QTreeWidgetItem& Group, int Col, int Row);

    TObjetScene* const& FScene;
    TTreeView* FArbreObjetDecors;
    TTreeView* FArbreDecors;
    const TListeIcone& FIcons;
    TMouseMoveEvent& FMouseMoveHandler;
    std::function<void()> FZonePaint;
};
