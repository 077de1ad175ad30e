#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "TCellSelection.h"

namespace {

// The plain form of a selection: one flag a cell.
struct TFlagGrid {
    int Width, Height;
    std::vector<bool> Flags;

    TFlagGrid(int W, int H) : Width(W), Height(H), Flags(size_t(W * H), false) {}
    bool At(int C, int R) const { return C >= 0 && R >= 0 && C < Width && R < Height && Flags[size_t(C + R * Width)]; }
    void Set(const TCellRect& Rect, bool Value)
    {
        for (int r = std::max(Rect.Top, 0); r <= std::min(Rect.Bottom, Height - 1); ++r)
            for (int c = std::max(Rect.Left, 0); c <= std::min(Rect.Right, Width - 1); ++c)
                Flags[size_t(c + r * Width)] = Value;
    }
    // Unit edges between a selected and an unselected cell, joined while they run on.
    std::vector<TCellEdge> Outline() const
    {
        std::vector<TCellEdge> edges;
        for (int y = 0; y <= Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (At(x, y - 1) != At(x, y)) {
                    if (!edges.empty() && edges.back().Y1 == y && edges.back().Y2 == y && edges.back().X2 == x)
                        ++edges.back().X2;
                    else
                        edges.push_back({x, y, x + 1, y});
                }
        for (int x = 0; x <= Width; ++x)
            for (int y = 0; y < Height; ++y)
                if (At(x - 1, y) != At(x, y)) {
                    if (!edges.empty() && edges.back().X1 == x && edges.back().X2 == x && edges.back().Y2 == y)
                        ++edges.back().Y2;
                    else
                        edges.push_back({x, y, x, y + 1});
                }
        return edges;
    }
};

} // namespace

// Random additions and removals, some reaching past the grid, against one
// flag a cell: every question the selection answers is checked each time.
TEST(CellSelection, AgreesWithOneFlagACell)
{
    std::mt19937 rng(5);
    for (int round = 0; round < 40; ++round) {
        const int width = 1 + int(rng() % 12), height = 1 + int(rng() % 9);
        TCellSelection selection(width, height);
        TFlagGrid flags(width, height);
        for (int step = 0; step < 12; ++step) {
            const int l = int(rng() % 16) - 2, t = int(rng() % 12) - 2;
            const TCellRect rect{l, t, l + int(rng() % 6), t + int(rng() % 5)};
            const bool add = rng() % 3 != 0;
            if (add)
                selection.Add(rect);
            else
                selection.Remove(rect);
            flags.Set(rect, add);

            size_t count = 0;
            TCellRect bounds;
            for (int r = 0; r < height; ++r)
                for (int c = 0; c < width; ++c) {
                    ASSERT_EQ(selection.Contains(c, r), flags.At(c, r)) << c << ", " << r;
                    if (!flags.At(c, r))
                        continue;
                    ++count;
                    bounds = bounds.Empty() ? TCellRect{c, r, c, r}
                                            : TCellRect{std::min(bounds.Left, c), bounds.Top,
                                                        std::max(bounds.Right, c), r};
                }
            EXPECT_FALSE(selection.Contains(-1, 0) || selection.Contains(width, 0) || selection.Contains(0, height));
            EXPECT_EQ(selection.CellCount(), count);
            EXPECT_EQ(selection.Empty(), count == 0);
            ASSERT_EQ(selection.Bounds(), bounds);

            const std::vector<uint8_t> mask = selection.Mask();
            if (!bounds.Empty()) {
                const int w = bounds.Right - bounds.Left + 1;
                ASSERT_EQ(mask.size(), size_t(w * (bounds.Bottom - bounds.Top + 1)));
                for (size_t i = 0; i < mask.size(); ++i)
                    EXPECT_EQ(mask[i] != 0, flags.At(bounds.Left + int(i) % w, bounds.Top + int(i) / w));
            }
            EXPECT_EQ(selection.IsRectangle(), !bounds.Empty() && std::all_of(mask.begin(), mask.end(), [](uint8_t m) { return m != 0; }));

            // The rectangles cover every selected cell once and nothing else.
            std::vector<int> cover(size_t(width * height), 0);
            for (const TCellRect& r : selection.Rectangles())
                for (int y = r.Top; y <= r.Bottom; ++y)
                    for (int x = r.Left; x <= r.Right; ++x)
                        ++cover[size_t(x + y * width)];
            for (int i = 0; i < width * height; ++i)
                EXPECT_EQ(cover[size_t(i)], flags.At(i % width, i / width) ? 1 : 0);

            EXPECT_EQ(selection.Outline(), flags.Outline());
        }
    }
}

TEST(CellSelection, ShapesAndTheirOutlines)
{
    TCellSelection selection(6, 5);
    selection.Add({1, 1, 3, 2});
    selection.Add({4, 1, 4, 2}); // touching: one run a row
    EXPECT_EQ(selection.RowRuns(1), (std::vector<TCellRun>{{1, 4}}));
    EXPECT_TRUE(selection.IsRectangle());
    EXPECT_EQ(selection.Rectangles(), (std::vector<TCellRect>{{1, 1, 4, 2}}));
    EXPECT_EQ(selection.Outline(), (std::vector<TCellEdge>{{1, 1, 5, 1}, {1, 3, 5, 3}, {1, 1, 1, 3}, {5, 1, 5, 3}}));

    // An L: the corner cut out of the bottom right.
    selection.Remove({3, 2, 9, 9});
    EXPECT_FALSE(selection.IsRectangle());
    EXPECT_EQ(selection.Bounds(), (TCellRect{1, 1, 4, 2}));
    EXPECT_EQ(selection.Mask(), (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(selection.Rectangles(), (std::vector<TCellRect>{{1, 1, 4, 1}, {1, 2, 2, 2}}));
    EXPECT_EQ(selection.Outline(), (std::vector<TCellEdge>{{1, 1, 5, 1}, {3, 2, 5, 2}, {1, 3, 3, 3}, {1, 1, 1, 3},
                                                           {3, 2, 3, 3}, {5, 1, 5, 2}}));

    // The grid made smaller keeps the cells it still has; larger, no more.
    TCellSelection smaller = selection;
    smaller.Resize(4, 2);
    EXPECT_EQ(smaller.Rectangles(), (std::vector<TCellRect>{{1, 1, 3, 1}}));
    smaller.Resize(9, 9);
    EXPECT_EQ(smaller.CellCount(), 3u);
    EXPECT_FALSE(smaller.Contains(4, 1));

    selection.Clear();
    EXPECT_TRUE(selection.Empty());
    EXPECT_TRUE(selection.Bounds().Empty());
    EXPECT_TRUE(selection.Mask().empty());
    EXPECT_TRUE(selection.Outline().empty());
    EXPECT_FALSE(selection.IsRectangle());
    // Rectangles wholly outside the grid, or turned inside out, select nothing.
    selection.Add({6, 0, 8, 2});
    selection.Add({-3, -3, -1, 4});
    selection.Add({3, 3, 2, 4});
    EXPECT_TRUE(selection.Empty());
}

// The largest grid a file may declare: memory follows its rows, and a whole
// grid is one run a row.
TEST(CellSelection, WholeLargestGrid)
{
    TCellSelection selection(65535, 65535);
    selection.SelectAll();
    EXPECT_EQ(selection.CellCount(), size_t(65535) * 65535);
    EXPECT_TRUE(selection.IsRectangle());
    EXPECT_TRUE(selection.Contains(65534, 65534));
    EXPECT_EQ(selection.Bounds(), (TCellRect{0, 0, 65534, 65534}));
    EXPECT_EQ(selection.Outline().size(), 4u);
    selection.Remove({1, 1, 65533, 65533});
    EXPECT_EQ(selection.CellCount(), size_t(65535) * 4 - 4);
    EXPECT_EQ(selection.Outline().size(), 8u);
    EXPECT_FALSE(TCellSelection().Contains(0, 0));
}
