#pragma once
// The map tool of the surface page's painting tools: with the left button
// the pencil paints the cell under the pointer and those a drag crosses
// with the chosen surface (or random surfaces) and orientation, the bucket
// repaints the area joined to the cell, and the pipette picks the cell's
// group, surface and orientation, then hands over to the pencil; the right
// button empties the cells it presses and drags over, whatever the tool.
// All of them paint only inside the cell selection when there is one.

#include "TerrainPainting.h"
#include "map/CellTool.h"

class TSurfaceTool : public TCellTool {
public:
    using TCellTool::TCellTool;

    // A press on the terrain cell under the pointer.
    void MousePressed(const TMapMouseEvent& Event) override;
    void MouseMoved(const TMapMouseEvent& Event) override;

private:
    // Takes the group, surface and orientation of a cell and the pencil;
    // false for a cell outside the scene or of a group the library lacks.
    bool PickCell(int Col, int Row);

    // What the pencil's stroke paints with, seeded at its press.
    TSurfaceBrush FBrush{0, 0, false, false};
};
