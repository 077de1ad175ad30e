#include <gtest/gtest.h>

#include <map>
#include <random>

#include "TCellSelection.h"
#include "TerrainPainting.h"
#include "UnitScene.h"

namespace {

constexpr uint16_t Word(int Group, int Surface, uint16_t Orientation = 0xC000)
{
    return uint16_t(Orientation | Group << 8 | Surface);
}

// A scene of Width x Height cells holding Cells, row by row.
struct TGrid {
    TObjetScenario Scenario;
    TObjetScene& Scene = *Scenario.AddScene("S", "");

    TGrid(int Width, int Height, const std::vector<uint16_t>& Cells = {})
    {
        Scene.SetSize(uint16_t(Width), uint16_t(Height));
        if (!Cells.empty())
            Scene.Cells = Cells;
    }
    // The grid as a patch leaves it.
    std::vector<uint16_t> After(const TCellPatch& Patch)
    {
        const std::vector<uint16_t> before = Scene.Cells;
        Patch.Apply(Scene);
        std::vector<uint16_t> after = Scene.Cells;
        Scene.Cells = before;
        return after;
    }
};

} // namespace

// With one surface in the same-surface mode the bucket's plan repaints what
// FillArea repaints, on grids of few values where areas meet at corners.
TEST(TerrainPainting, FillPlanOfOneSurfaceIsFillArea)
{
    std::mt19937 rng(9);
    for (int round = 0; round < 60; ++round) {
        const int width = 2 + int(rng() % 12), height = 2 + int(rng() % 9);
        TGrid grid(width, height);
        for (uint16_t& cell : grid.Scene.Cells)
            cell = rng() % 4 == 0 ? 0 : Word(int(rng() % 2), 1 + int(rng() % 2), uint16_t((rng() % 4) << 14));
        const int col = int(rng() % width), row = int(rng() % height);
        const int group = int(rng() % 2), surface = 1 + int(rng() % 2);
        TSurfaceBrush brush(group, surface, true, true);
        const std::vector<uint16_t> planned = grid.After(PlanFill(grid.Scene, col, row, brush, TFillMatch::SameSurface, nullptr));
        FillArea(grid.Scene, col, row, group, surface);
        EXPECT_EQ(planned, grid.Scene.Cells) << "round " << round;
    }
}

TEST(TerrainPainting, SameTextureFillSpreadsWhateverTheSurface)
{
    const uint16_t a1 = Word(1, 1), a2 = Word(1, 2, 0x4000), b1 = Word(2, 1), none = 0;
    // Texture 1 runs on through corners, across cells of texture 2; an
    // empty cell stops it too.
    TGrid grid(5, 3, {a1, a2, b1, b1, b1,
                      b1, a2, b1, a1, b1,
                      none, b1, a1, b1, a2});
    TSurfaceBrush brush(3, 7, true, true);
    const std::vector<uint16_t> filled = grid.After(PlanFill(grid.Scene, 0, 0, brush, TFillMatch::SameTexture, nullptr));
    const uint16_t n = Word(3, 7), nTop = Word(3, 7, 0x4000);
    EXPECT_EQ(filled, (std::vector<uint16_t>{n, nTop, b1, b1, b1,
                                             b1, nTop, b1, n, b1,
                                             none, b1, n, b1, nTop}));
    // From an empty cell: the empty cells joined to it.
    EXPECT_EQ(PlanFill(grid.Scene, 0, 2, brush, TFillMatch::SameTexture, nullptr).CellCount(), 1u);
    // The same-surface mode stops at the other surface of texture 1.
    EXPECT_EQ(PlanFill(grid.Scene, 0, 0, brush, TFillMatch::SameSurface, nullptr).CellCount(), 1u);
    // Surfaces a cell word cannot hold paint nothing.
    using TChoices = std::vector<TGroupSurface>;
    for (TSurfaceBrush bad : {TSurfaceBrush(64, 1, true, true), TSurfaceBrush(0, 0, true, true),
                              TSurfaceBrush(TChoices{{1, 1}, {1, 256}}, true, true, 1),
                              TSurfaceBrush(TChoices{}, true, true, 1)}) {
        EXPECT_TRUE(PlanFill(grid.Scene, 0, 0, bad, TFillMatch::SameTexture, nullptr).Empty());
        EXPECT_TRUE(PlanRectangle(grid.Scene, {0, 0, 4, 2}, bad, nullptr).Empty());
    }
}

// With a cell selection, every tool paints only inside it, and the bucket
// spreads only through selected cells.
TEST(TerrainPainting, SelectionLimitsEveryTool)
{
    TGrid grid(6, 4);
    TCellSelection selection(6, 4);
    selection.Add({0, 0, 1, 3});
    selection.Add({3, 0, 5, 3}); // column 2 left out: the two halves do not touch
    selection.Remove({4, 1, 4, 1});
    TSurfaceBrush brush(1, 5, true, true);
    // The indexes of the cells painted, all empty before.
    auto painted = [&](const TCellPatch& Patch) {
        const std::vector<uint16_t> after = grid.After(Patch);
        std::vector<int> cells;
        for (size_t i = 0; i < after.size(); ++i)
            if (after[i] != 0)
                cells.push_back(int(i));
        return cells;
    };
    EXPECT_EQ(painted(PlanRectangle(grid.Scene, {1, 1, 4, 2}, brush, &selection)), (std::vector<int>{7, 9, 13, 15, 16}));
    EXPECT_EQ(painted(PlanPencil(grid.Scene, 2, 1, brush, &selection)), std::vector<int>{});
    EXPECT_EQ(painted(PlanPencil(grid.Scene, 3, 1, brush, &selection)), std::vector<int>{9});
    EXPECT_EQ(painted(PlanFill(grid.Scene, 5, 0, brush, TFillMatch::SameSurface, &selection)),
              (std::vector<int>{3, 4, 5, 9, 11, 15, 16, 17, 21, 22, 23}));
    EXPECT_TRUE(PlanFill(grid.Scene, 2, 0, brush, TFillMatch::SameSurface, &selection).Empty());
    // Without a selection, or with an empty one, the whole area.
    EXPECT_EQ(PlanFill(grid.Scene, 5, 0, brush, TFillMatch::SameSurface, nullptr).CellCount(), 24u);
    const TCellSelection none(6, 4);
    EXPECT_EQ(PlanFill(grid.Scene, 5, 0, brush, TFillMatch::SameSurface, &none).CellCount(), 24u);
    // The rectangle is clipped to the scene.
    EXPECT_EQ(PlanRectangle(grid.Scene, {-3, 2, 9, 9}, brush, nullptr).CellCount(), 12u);
}

// The random mode: the same seed paints the same cells, each surface drawn
// about as often as the others, and the generator gives splitmix64's
// numbers whatever the platform.
TEST(TerrainPainting, RandomModeRepeatsForTheSameSeed)
{
    EXPECT_EQ(TPaintRandom(0).Next(), 0xE220A8397B1DCDAFull);
    const std::vector<TGroupSurface> choices{{0, 1}, {0, 2}, {3, 1}};
    TGrid grid(200, 200);
    auto fill = [&](uint64_t Seed, bool Rectangle) {
        TSurfaceBrush brush(choices, false, true, Seed);
        return grid.After(Rectangle ? PlanRectangle(grid.Scene, {0, 0, 199, 199}, brush, nullptr)
                                    : PlanFill(grid.Scene, 100, 100, brush, TFillMatch::SameSurface, nullptr));
    };
    for (bool rectangle : {true, false}) {
        const std::vector<uint16_t> first = fill(42, rectangle);
        EXPECT_EQ(fill(42, rectangle), first);
        EXPECT_NE(fill(43, rectangle), first);
        std::map<uint16_t, int> counts;
        for (uint16_t cell : first)
            ++counts[cell];
        // The rectangle gives its orientation, the bucket keeps the cells' (none).
        const uint16_t orientation = rectangle ? 0x4000 : 0;
        ASSERT_EQ(counts.size(), 3u);
        for (const TGroupSurface& c : choices) {
            const int count = counts[uint16_t(orientation | Word(c.Group, c.Surface, 0))];
            EXPECT_GT(count, 13000);
            EXPECT_LT(count, 13700);
        }
    }
    // A pencil stroke draws one surface a cell from one brush.
    TSurfaceBrush brush(choices, true, true, 7);
    std::vector<uint16_t> stroke;
    for (int col = 0; col < 12; ++col)
        stroke.push_back(grid.After(PlanPencil(grid.Scene, col, 0, brush, nullptr))[size_t(col)]);
    TSurfaceBrush again(choices, true, true, 7);
    for (int col = 0; col < 12; ++col)
        EXPECT_EQ(again.NextWord(), stroke[size_t(col)]);
}

// A drag's stroke between two pointer positions: every cell it crosses
// once, each touching the one before, the last the end and never the start.
TEST(TerrainPainting, CellsAlongAStroke)
{
    const struct {
        TCellPoint From, To;
        std::vector<TCellPoint> Cells;
    } cases[] = {
        {{3, 3}, {3, 3}, {}},
        {{1, 2}, {4, 2}, {{2, 2}, {3, 2}, {4, 2}}},
        {{4, 2}, {1, 2}, {{3, 2}, {2, 2}, {1, 2}}},
        {{0, 0}, {-2, -2}, {{-1, -1}, {-2, -2}}},
        {{0, 0}, {1, 3}, {{0, 1}, {1, 2}, {1, 3}}},
        {{5, 1}, {1, 3}, {{4, 1}, {3, 2}, {2, 2}, {1, 3}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CellsAlong(c.From, c.To), c.Cells) << c.From.Col << "," << c.From.Row << " to " << c.To.Col << ","
                                                      << c.To.Row;
    // Long strokes in every direction: no gap, no cell twice.
    std::mt19937 random(5);
    for (int i = 0; i < 200; ++i) {
        const TCellPoint from{int(random() % 60) - 30, int(random() % 60) - 30};
        const TCellPoint to{int(random() % 60) - 30, int(random() % 60) - 30};
        const std::vector<TCellPoint> cells = CellsAlong(from, to);
        ASSERT_EQ(cells.size(), size_t(std::max(std::abs(to.Col - from.Col), std::abs(to.Row - from.Row))));
        TCellPoint at = from;
        for (const TCellPoint& c : cells) {
            ASSERT_LE(std::abs(c.Col - at.Col), 1);
            ASSERT_LE(std::abs(c.Row - at.Row), 1);
            at = c;
        }
        if (!cells.empty()) {
            EXPECT_EQ(cells.back(), to);
        }
    }
}
