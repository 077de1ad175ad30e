#pragma once
// The stamp brush: the pencil of the surface page with a fragment of cells
// in hand. A left click paints the fragment's own cells with its top-left
// cell at the cell clicked; a drag lays it again, edge to edge from there,
// wherever the pointer goes, the whole drag one command. Under the pointer
// the map shows what a click would paint. X mirrors the stamp left to
// right, Y top to bottom; Escape drops it, and the pencil paints one cell
// again. It paints inside the cell selection when there is one; the right
// button empties cells as the pencil's does.

#include <QPoint>
#include <set>
#include <utility>

#include "map/CellTool.h"

class TCellPictures;
class TCellSelection;
struct TSceneFragment;

class TStampTool : public TCellTool {
public:
    TStampTool(TScenarioDocument& Document, TSurfaceChoice& Choice, TStatusWord Status, TCellPictures& Pictures);

    void MousePressed(const TMapMouseEvent& Event) override;
    void MouseMoved(const TMapMouseEvent& Event) override;
    void MouseHovered(const TMapMouseEvent& Event) override;
    void MouseLeft() override;
    void Deactivate() override;
    bool KeyPressed(int Key, Qt::KeyboardModifiers Modifiers) override;
    bool Cancel() override;
    // The cell selection, and under the pointer what a click would paint.
    void DrawOverlay(QPainter& Canvas, const TMapViewport& Viewport, const TObjetScene& Scene) const override;

    // Where the stamp's top-left cell goes for the pointer on Cell: the cell
    // itself, or in a drag the place of the stamps laid edge to edge from
    // the cell pressed that holds it.
    QPoint PlaceFor(QPoint Cell) const;

private:
    void StampAt(QPoint Cell);

    TCellPictures& FPictures;
    // The cell under the pointer, while it is over the map.
    bool FHovering = false;
    QPoint FHover;
    // A left drag lays stamps (a right one empties cells): its first place
    // and the places it has painted.
    bool FStamping = false;
    QPoint FOrigin;
    std::set<std::pair<int, int>> FStamped;
};

// The cells of Stamp with its top-left cell at (Col, Row), as a selection of
// Scene's grid: the outline of what it covers.
TCellSelection StampShape(const TObjetScene& Scene, const TSceneFragment& Stamp, int Col, int Row);
