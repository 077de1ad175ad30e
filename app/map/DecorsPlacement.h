#pragma once
// The map tool of the decors page: library decors dropped from ArbreDecors
// become objects of the scene, and a press on the map grabs the object
// anchored on that step (left button) or the selected group (right button)
// and drags it by whole steps. What is grabbed is the document's selection.
// A left drag from a step where no object stands draws a rubber band that
// selects the objects in it; Ctrl+click adds or removes one object, and a
// press on one of several selected objects drags them all.

#include <QPoint>
#include <cstdint>
#include <functional>

#include "map/ItemSelection.h"

class QTreeWidget;
class TScenarioDocument;

class TDecorsPlacement : public TItemTool {
public:
    // ArbreDecors and ArbreObjetDecors are the drag sources a drop comes
    // from; FocusTree gives the object tree the focus, DeleteSelected deletes
    // what it has selected by its rules.
    TDecorsPlacement(TScenarioDocument& Document, const QTreeWidget* ArbreDecors, const QTreeWidget* ArbreObjetDecors,
                     std::function<void()> FocusTree, std::function<void()> DeleteSelected);

    // A library decors from ArbreDecors or a decors object from ArbreObjetDecors.
    bool AcceptsDrop(QObject* Source) const override;
    // A library decors is placed on the step (in the selected group, if any),
    // an object is moved there.
    void Dropped(QObject* Source, QPoint Step) override;
    void MousePressed(const TMapMouseEvent& Event) override;
    void MouseMoved(const TMapMouseEvent& Event) override { DecorsDragMove(Event); }
    // The drag: the selected object jumps to the step under the pointer, the
    // selected group, or the objects selected together, follow it step by
    // step; the rubber band reaches to it.
    void DecorsDragMove(const TMapMouseEvent& Event);
    // The selected objects, or the selected group, as one piece.
    bool Nudge(QPoint Delta, QPoint Last) override;
    bool DeleteSelected() override;
    // A box on each object's step (a red box filling its step but for one
    // pixel at 100 %, outlined in black at other zooms); the selected
    // objects, or the objects of the selected group, outlined in yellow with
    // the dashed box their picture covers; the rubber band.
    void DrawOverlay(QPainter& Canvas, const TMapViewport& Viewport, const TObjetScene& Scene) const override;
    TMapLayer Layer() const override { return TMapLayer::DecorsObjects; }


    struct TStep {
        int32_t Col = 0;
        int32_t Row = 0;
    };
    // The step under the pointer when the group was last grabbed or moved.
    TStep GroupDragAnchor;

private:
    TScenarioDocument& FDocument;
    const QTreeWidget* FArbreDecors;
    const QTreeWidget* FArbreObjetDecors;
    std::function<void()> FFocusTree;
    std::function<void()> FDeleteSelected;
};
