#pragma once
// What the tools of the surface page share: they work on terrain cells,
// show the cell selection over the map, hand over to another tool of the
// page when its letter is pressed over the map (S Sélection, M Crayon,
// B Peindre, I Pipette, R Rectangle), tell the status bar what they do, and
// the painting ones empty the cells that a right drag crosses.

#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>

#include "map/TMapTool.h"

class TCellSelection;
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
    // A seed for the random mode of a command.
    static uint64_t NewSeed();
    // A stroke from the cell Cell: Paint is called for it, then for every
    // cell the pointer crosses while the drag goes on (StrokeTo).
    void StartStroke(QPoint Cell, std::function<void(QPoint)> Paint);
    void StrokeTo(QPoint Cell);
    // A drag that is not a stroke starts.
    void StopStroke() { FStroke = nullptr; }
    bool Stroking() const { return Dragging() && FStroke != nullptr; }
    // The right button's stroke, emptying cells.
    void StartErasing(QPoint Cell);
    // Tells the status bar, when cells are selected and none of Cells is,
    // that the paint leaves them as they are.
    void WarnOutsideSelection(const TCellSelection& Cells) const;
    void WarnOutsideSelection(QPoint Cell) const;

    TScenarioDocument& FDocument;
    TSurfaceChoice& FChoice;

private:
    TStatusWord FStatus;
    std::function<void(QPoint)> FStroke;
    QPoint FStrokeAt;
};

// "1 cellule", "12 cellules", "40 000 cellules".
QString CellCountText(size_t Count);
