#pragma once
// The two grids of a scene's pixel plane, both anchored at the scene's
// top-left pixel: terrain cells (142 x 72 pixels) and position-grid steps
// (24 x 12 pixels), on which decors objects, actions and sound effects stand.
// Every conversion between pixels, steps and cells is made here. All of it is
// integer, and divisions truncate toward zero: pixels -1 to -23 lie on step
// column 0, as pixels 0 to 23 do.

// A pixel, a step or a cell of the scene, by column (X) and row (Y).
struct TGridPoint {
    int X = 0;
    int Y = 0;

    constexpr bool operator==(const TGridPoint&) const = default;
};

class TGridGeometry {
public:
    // The metrics of every scenario.
    constexpr TGridGeometry() = default;
    constexpr TGridGeometry(int CellWidth, int CellHeight, int StepX, int StepY)
        : FCellWidth(CellWidth), FCellHeight(CellHeight), FStepX(StepX), FStepY(StepY)
    {
    }

    // The four metrics, in pixels.
    constexpr int CellWidth() const { return FCellWidth; }
    constexpr int CellHeight() const { return FCellHeight; }
    constexpr int StepX() const { return FStepX; }
    constexpr int StepY() const { return FStepY; }

    // The size in pixels of a scene of Columns x Rows cells.
    constexpr TGridPoint ScenePixels(int Columns, int Rows) const { return {Columns * FCellWidth, Rows * FCellHeight}; }
    // The top-left pixel of a step, and of a cell.
    constexpr TGridPoint StepPixel(TGridPoint Step) const { return {Step.X * FStepX, Step.Y * FStepY}; }
    constexpr TGridPoint CellPixel(TGridPoint Cell) const { return {Cell.X * FCellWidth, Cell.Y * FCellHeight}; }
    // The pixel at the centre of a step, where the decors of an object standing on it is anchored.
    constexpr TGridPoint StepCentre(TGridPoint Step) const
    {
        return {Step.X * FStepX + FStepX / 2, Step.Y * FStepY + FStepY / 2};
    }
    // The pixel at the centre of a cell.
    constexpr TGridPoint CellCentre(TGridPoint Cell) const
    {
        return {Cell.X * FCellWidth + FCellWidth / 2, Cell.Y * FCellHeight + FCellHeight / 2};
    }
    // The step a pixel lies on, truncated toward zero.
    constexpr TGridPoint PixelToStep(TGridPoint Pixel) const { return {Pixel.X / FStepX, Pixel.Y / FStepY}; }
    // The cell a pixel lies in, truncated toward zero.
    constexpr TGridPoint PixelToCell(TGridPoint Pixel) const { return {Pixel.X / FCellWidth, Pixel.Y / FCellHeight}; }
    // The cell that holds a step: the cell of the step's centre pixel.
    constexpr TGridPoint CellOfStep(TGridPoint Step) const { return PixelToCell(StepCentre(Step)); }
    // How many columns, and rows, of steps it takes to cover Cells cells: a
    // step that covers part of the last cell counts.
    constexpr int StepColumns(int Cells) const { return (Cells * FCellWidth + FStepX - 1) / FStepX; }
    constexpr int StepRows(int Cells) const { return (Cells * FCellHeight + FStepY - 1) / FStepY; }
    // The highest scroll position, in steps, that still shows the last pixels
    // of a scene Cells cells wide (or high) through a view of ViewPixels map
    // pixels; 0 when the whole scene fits.
    constexpr int ScrollMaximumH(int Cells, int ViewPixels) const
    {
        return ScrollMaximum(StepColumns(Cells), ViewPixels / FStepX);
    }
    constexpr int ScrollMaximumV(int Cells, int ViewPixels) const
    {
        return ScrollMaximum(StepRows(Cells), ViewPixels / FStepY);
    }

private:
    static constexpr int ScrollMaximum(int SceneSteps, int ViewSteps)
    {
        return SceneSteps > ViewSteps ? SceneSteps - ViewSteps : 0;
    }

    int FCellWidth = 142;
    int FCellHeight = 72;
    int FStepX = 24;
    int FStepY = 12;
};
