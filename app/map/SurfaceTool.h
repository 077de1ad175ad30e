#pragma once
// The map tool of the surface page: with the left button the pencil paints
// the cell under the pointer with the chosen surface and orientation, the
// bucket repaints the area joined to it, and the pipette picks the cell's
// group, surface and orientation, then hands over to the pencil; the right
// button empties the cell whatever the tool.

#include "map/CellTool.h"

class TSurfaceTool : public TCellTool {
public:
    using TCellTool::TCellTool;

    // A press on the terrain cell under the pointer.
    void MousePressed(const TMapMouseEvent& Event) override;

private:
    // Takes the group, surface and orientation of a cell and the pencil;
    // false for a cell outside the scene or of a group the library lacks.
    bool PickCell(int Col, int Row);
};
