#pragma once
// The map tool of the action page: the right button draws a new zone from the
// pressed step, the left button grabs a zone to move it, or by its
// bottom-right corner to resize it. The zone pressed becomes the selected
// action, and the drag acts on the selected action. A left drag from where
// no zone is draws a rubber band that selects the zones whose top-left step
// is in it; Ctrl+click adds or removes one zone, and a press inside one of
// several selected zones drags them all.

#include <cstdint>
#include <functional>

#include "map/ItemSelection.h"

class TMapViewport;
class TScenarioDocument;

class TActionPlacement : public TItemTool {
public:
    // DeleteSelected deletes the action the page's list has selected.
    TActionPlacement(TScenarioDocument& Document, const TMapViewport& Viewport, std::function<void()> DeleteSelected);

    // Pixels from a zone's right and bottom edges that grab its resize corner.
    static constexpr int ResizeCorner = 14;

    void MousePressed(const TMapMouseEvent& Event) override;
    void MouseMoved(const TMapMouseEvent& Event) override;
    // The zone moves so that its grip step stays under the pointer.
    void ActionDragMove(const TMapMouseEvent& Event);
    // The zone's bottom-right step follows the pointer, never above or left
    // of its top-left step.
    void ActionDragResize(const TMapMouseEvent& Event);
    // The selected zones, kept whole within the map.
    bool Nudge(QPoint Delta, QPoint Last) override;
    bool DeleteSelected() override;
    // Each zone framed in red, outlined in black (in yellow when selected),
    // with its green resize handle and its code in its top-left corner; the
    // rubber band.
    void DrawOverlay(QPainter& Canvas, const TMapViewport& Viewport, const TObjetScene& Scene) const override;
    TMapLayer Layer() const override { return TMapLayer::Actions; }


    // While a zone is moved: the step grabbed less the zone's top-left step.
    int32_t FDragOffsetX = 0;
    int32_t FDragOffsetY = 0;

private:
    TScenarioDocument& FDocument;
    const TMapViewport& FViewport;
    std::function<void()> FDeleteSelected;
    bool FResizing = false;
};
