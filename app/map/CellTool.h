#pragma once
// What the tools of the surface page share: they work on terrain cells,
// show the cell selection over the map, hand over to another tool of the
// page when its letter is pressed over the map (S Sélection, M Crayon,
// B Peindre, I Pipette, R Rectangle), and tell the status bar what they do.

#include <QString>
#include <functional>

#include "map/TMapTool.h"

class TScenarioDocument;
class TSurfaceChoice;

// A word for the status bar.
using TStatusWord = std::function<void(const QString& Text)>;

class TCellTool : public TMapTool {
public:
    TCellTool(TScenarioDocument& Document, TSurfaceChoice& Choice, TStatusWord Status);

    bool WorksOnCells() const override { return true; }
    bool KeyPressed(int Key, Qt::KeyboardModifiers Modifiers) override;
    // The cell selection of the current scene.
    void DrawOverlay(QPainter& Canvas, const TMapViewport& Viewport, const TObjetScene& Scene) const override;

protected:
    void Tell(const QString& Text) const;

    TScenarioDocument& FDocument;
    TSurfaceChoice& FChoice;

private:
    TStatusWord FStatus;
};

// "1 cellule", "12 cellules", "40 000 cellules".
QString CellCountText(size_t Count);
