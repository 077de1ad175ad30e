// The cell and step grids of a scene: conversions at the edges of steps and
// cells, on both sides of the scene's corner, and the scroll range.

#include <gtest/gtest.h>

#include <utility>

#include "TGridGeometry.h"
#include "TObjetScenario.h"

namespace {

constexpr TGridGeometry Grid;

TEST(GridGeometry, PixelsToStepsAndCellsTruncateTowardZero)
{
    struct TCase {
        TGridPoint Pixel, Step, Cell;
    };
    const TCase cases[] = {
        {{0, 0}, {0, 0}, {0, 0}},
        {{23, 11}, {0, 0}, {0, 0}},          // last pixel of the first step
        {{24, 12}, {1, 1}, {0, 0}},          // first pixel of the next one
        {{141, 71}, {5, 5}, {0, 0}},         // last pixel of the first cell
        {{142, 72}, {5, 6}, {1, 1}},         // first pixel of the next cell, inside step 5 across
        {{78, 17}, {3, 1}, {0, 0}},
        {{-1, -1}, {0, 0}, {0, 0}},          // left of and above the scene: toward zero, not down
        {{-23, -11}, {0, 0}, {0, 0}},
        {{-24, -12}, {-1, -1}, {0, 0}},
        {{-141, -71}, {-5, -5}, {0, 0}},
        {{-142, -72}, {-5, -6}, {-1, -1}},
        {{28399, 14399}, {1183, 1199}, {199, 199}}, // last pixel of the largest scene
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel " << c.Pixel.X << "," << c.Pixel.Y);
        EXPECT_EQ(Grid.PixelToStep(c.Pixel), c.Step);
        EXPECT_EQ(Grid.PixelToCell(c.Pixel), c.Cell);
    }
}

TEST(GridGeometry, StepsAndCellsToPixels)
{
    EXPECT_EQ(Grid.StepPixel({3, 1}), (TGridPoint{72, 12}));
    EXPECT_EQ(Grid.CellPixel({2, 3}), (TGridPoint{284, 216}));
    EXPECT_EQ(Grid.StepPixel({-1, -2}), (TGridPoint{-24, -24}));
    // An object on step (X, Y) is anchored at (X x 24 + 12, Y x 12 + 6).
    EXPECT_EQ(Grid.StepCentre({0, 0}), (TGridPoint{12, 6}));
    EXPECT_EQ(Grid.StepCentre({5, 7}), (TGridPoint{132, 90}));
    EXPECT_EQ(Grid.CellCentre({1, 2}), (TGridPoint{213, 180}));
    EXPECT_EQ(Grid.ScenePixels(200, 200), (TGridPoint{28400, 14400}));
    EXPECT_EQ(Grid.ScenePixels(0, 3), (TGridPoint{0, 216}));
    // Every step and cell maps back to itself from its first and last pixel.
    for (int i = -30; i <= 30; ++i) {
        const TGridPoint step = Grid.StepPixel({i, i});
        const TGridPoint cell = Grid.CellPixel({i, i});
        // Toward zero, the pixels of steps left of 0 are counted in the next step toward 0.
        const int below = i < 0 ? 1 : 0;
        EXPECT_EQ(Grid.PixelToStep(step), (TGridPoint{i, i})) << i;
        EXPECT_EQ(Grid.PixelToStep({step.X + 23, step.Y + 11}), (TGridPoint{i + below, i + below})) << i;
        EXPECT_EQ(Grid.PixelToCell(cell), (TGridPoint{i, i})) << i;
        EXPECT_EQ(Grid.PixelToCell({cell.X + 141, cell.Y + 71}), (TGridPoint{i + below, i + below})) << i;
    }
}

TEST(GridGeometry, TheCellThatHoldsAStepIsTheCellOfItsCentre)
{
    struct TCase {
        TGridPoint Step, Cell;
    };
    const TCase cases[] = {
        {{0, 0}, {0, 0}},
        {{5, 5}, {0, 0}},   // centre (132, 66): the last step wholly in cell 0
        {{6, 6}, {1, 1}},   // centre (156, 78)
        // Steps 5 across straddles the cells' edge (120 .. 143): its centre, 132, is in cell 0.
        {{5, 0}, {0, 0}},
        {{11, 11}, {1, 1}}, // centre (276, 138): the last pixel column of cell 1 is 283
        {{12, 12}, {2, 2}},
        // The last step column of the largest scene covers its last 8 pixel
        // columns and 16 beyond: its centre, 28404, lies past the last cell.
        {{1183, 1199}, {200, 199}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Grid.CellOfStep(c.Step), c.Cell) << c.Step.X << "," << c.Step.Y;
}

TEST(GridGeometry, StepsCoveringCellsCountThePartlyCoveredLastOne)
{
    const std::pair<int, int> columns[] = {{0, 0}, {1, 6}, {2, 12}, {12, 71}, {80, 474}, {200, 1184}};
    for (auto [cells, steps] : columns)
        EXPECT_EQ(Grid.StepColumns(cells), steps) << cells;
    // 72 is 6 steps of 12: rows cover cells exactly.
    for (int cells : {0, 1, 60, 200})
        EXPECT_EQ(Grid.StepRows(cells), cells * 6) << cells;
}

TEST(GridGeometry, ScrollMaximum)
{
    struct TCase {
        const char* Name;
        bool Across;
        int Cells, View, Maximum;
    };
    const TCase cases[] = {
        {"columns rounded up", true, 80, 600, 474 - 25},
        {"rows", false, 60, 400, 360 - 33},
        {"whole steps", true, 12, 240, 71 - 10},
        {"scene smaller than the view", true, 5, 800, 0},
        {"largest scene", true, 200, 24, 1184 - 1},
        {"no scene", false, 0, 100, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.Across ? Grid.ScrollMaximumH(c.Cells, c.View) : Grid.ScrollMaximumV(c.Cells, c.View), c.Maximum)
            << c.Name;
}

TEST(GridGeometry, ScrollRangeReachesEveryPixel)
{
    // At the maximum the view shows the scene's last pixel; one step less does not.
    for (int cells = 2; cells <= 200; ++cells)
        for (int view : {30, 95, 300, 641, 1200}) {
            const int across = Grid.ScrollMaximumH(cells, view), down = Grid.ScrollMaximumV(cells, view);
            const TGridPoint extent = Grid.ScenePixels(cells, cells);
            EXPECT_GE(across * 24 + view, extent.X);
            EXPECT_GE(down * 12 + view, extent.Y);
            if (across > 0) {
                EXPECT_LT((across - 1) * 24 + view, extent.X + 24);
            }
            if (down > 0) {
                EXPECT_LT((down - 1) * 12 + view, extent.Y + 12);
            }
        }
}

TEST(GridGeometry, TheScenarioGridHasTheScenarioMetrics)
{
    const TObjetScenario scenario;
    const TGridGeometry grid = scenario.Grid();
    EXPECT_EQ(grid.CellWidth(), 142);
    EXPECT_EQ(grid.CellHeight(), 72);
    EXPECT_EQ(grid.StepX(), 24);
    EXPECT_EQ(grid.StepY(), 12);
    // Other metrics are honoured, not assumed.
    const TGridGeometry odd(100, 50, 30, 20);
    EXPECT_EQ(odd.PixelToStep({59, 39}), (TGridPoint{1, 1}));
    EXPECT_EQ(odd.CellOfStep({3, 2}), (TGridPoint{1, 1}));
    EXPECT_EQ(odd.StepColumns(3), 10);
}

} // namespace
