#pragma once
// A set of cells of a scene's grid: what the selection tool of the surface
// page selects, what copy and cut take and what limits the painting tools.
// Each row holds its selected cells as runs, so the memory follows the rows
// and the runs, never Width x Height, and a whole grid is one run a row.

#include <cstdint>
#include <vector>

#include "SceneEdits.h"

// Cells Left to Right of one row, edges included.
struct TCellRun {
    int Left = 0;
    int Right = 0;

    bool operator==(const TCellRun&) const = default;
};

// A stretch of a line between cell corners, for drawing a selection's
// outline: corner (C, R) is the top-left corner of cell (C, R). Horizontal
// when Y1 = Y2, vertical when X1 = X2.
struct TCellEdge {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;

    bool operator==(const TCellEdge&) const = default;
};

class TCellSelection {
public:
    TCellSelection() = default;
    // An empty selection of a grid of Width x Height cells.
    TCellSelection(int Width, int Height);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    // Adds or removes the cells of Rect that lie in the grid.
    void Add(const TCellRect& Rect);
    void Remove(const TCellRect& Rect);
    // Every cell of the grid.
    void SelectAll();
    void Clear();
    // The same cells of a grid of another size: those outside it are left out.
    void Resize(int Width, int Height);

    bool Contains(int Col, int Row) const;
    bool Empty() const;
    size_t CellCount() const;
    // The smallest rectangle holding every selected cell; empty when none is.
    TCellRect Bounds() const;
    // Whether the selected cells fill their bounding rectangle (false when empty).
    bool IsRectangle() const;
    // Bounds().Width x Bounds().Height values, row-major, 1 for a selected cell.
    std::vector<uint8_t> Mask() const;
    // The selected runs of a row, left to right, none touching another; none
    // outside the grid.
    const std::vector<TCellRun>& RowRuns(int Row) const;

    // Rectangles, none overlapping another, that together hold exactly the
    // selected cells: the runs of rows alike joined into one rectangle, top
    // to bottom, then left to right.
    std::vector<TCellRect> Rectangles() const;
    // The lines between selected and unselected cells (or the grid's edge),
    // each as long as it runs: horizontal ones top to bottom, then vertical
    // ones left to right.
    std::vector<TCellEdge> Outline() const;

    bool operator==(const TCellSelection&) const = default;

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<std::vector<TCellRun>> FRows;
};
