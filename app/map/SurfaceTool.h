#pragma once
// The map tool of the surface page: with the left button the pencil paints
// the cell under the pointer with the chosen surface and orientation, the
// bucket repaints the area joined to it, and the pipette picks the cell's
// group, surface and orientation, then hands over to the pencil; the right
// button empties the cell whatever the tool.

#include "map/TMapTool.h"

class TScenarioDocument;
class TSurfaceChoice;

class TSurfaceTool : public TMapTool {
public:
    TSurfaceTool(TScenarioDocument& Document, TSurfaceChoice& Choice);

    // A press on the terrain cell under the pointer.
    void MousePressed(const TMapMouseEvent& Event) override;
    bool WorksOnCells() const override { return true; }

private:
    // Takes the group, surface and orientation of a cell and the pencil;
    // false for a cell outside the scene or of a group the library lacks.
    bool PickCell(int Col, int Row);

    TScenarioDocument& FDocument;
    TSurfaceChoice& FChoice;
};
