#include "TCellSelection.h"

#include <algorithm>

namespace {

// The part of Rect inside a grid of Width x Height cells.
TCellRect Clipped(const TCellRect& Rect, int Width, int Height)
{
    return {std::max(Rect.Left, 0), std::max(Rect.Top, 0), std::min(Rect.Right, Width - 1),
            std::min(Rect.Bottom, Height - 1)};
}

} // namespace

TCellSelection::TCellSelection(int Width, int Height)
    : FWidth(std::max(Width, 0)), FHeight(std::max(Height, 0)), FRows(size_t(FHeight))
{
}

void TCellSelection::Add(const TCellRect& Rect)
{
    const TCellRect r = Clipped(Rect, FWidth, FHeight);
    if (r.Empty())
        return;
    for (int row = r.Top; row <= r.Bottom; ++row) {
        std::vector<TCellRun>& runs = FRows[size_t(row)];
        // The runs that overlap the new one or touch it become one.
        auto first = std::lower_bound(runs.begin(), runs.end(), r.Left,
                                      [](const TCellRun& Run, int Left) { return Run.Right < Left - 1; });
        TCellRun joined{r.Left, r.Right};
        auto last = first;
        for (; last != runs.end() && last->Left <= r.Right + 1; ++last) {
            joined.Left = std::min(joined.Left, last->Left);
            joined.Right = std::max(joined.Right, last->Right);
        }
        first = runs.erase(first, last);
        runs.insert(first, joined);
    }
}

void TCellSelection::Remove(const TCellRect& Rect)
{
    const TCellRect r = Clipped(Rect, FWidth, FHeight);
    if (r.Empty())
        return;
    std::vector<TCellRun> kept;
    for (int row = r.Top; row <= r.Bottom; ++row) {
        std::vector<TCellRun>& runs = FRows[size_t(row)];
        kept.clear();
        for (const TCellRun& run : runs) {
            if (run.Right < r.Left || run.Left > r.Right) {
                kept.push_back(run);
                continue;
            }
            if (run.Left < r.Left)
                kept.push_back({run.Left, r.Left - 1});
            if (run.Right > r.Right)
                kept.push_back({r.Right + 1, run.Right});
        }
        runs.assign(kept.begin(), kept.end());
    }
}

void TCellSelection::SelectAll()
{
    for (std::vector<TCellRun>& runs : FRows)
        runs.assign(1, TCellRun{0, FWidth - 1});
    if (FWidth == 0)
        Clear();
}

void TCellSelection::Clear()
{
    for (std::vector<TCellRun>& runs : FRows)
        runs.clear();
}

void TCellSelection::Resize(int Width, int Height)
{
    FWidth = std::max(Width, 0);
    FHeight = std::max(Height, 0);
    FRows.resize(size_t(FHeight));
    for (std::vector<TCellRun>& runs : FRows) {
        while (!runs.empty() && runs.back().Left >= FWidth)
            runs.pop_back();
        if (!runs.empty())
            runs.back().Right = std::min(runs.back().Right, FWidth - 1);
    }
}

bool TCellSelection::Contains(int Col, int Row) const
{
    if (Row < 0 || Row >= FHeight)
        return false;
    const std::vector<TCellRun>& runs = FRows[size_t(Row)];
    auto it = std::lower_bound(runs.begin(), runs.end(), Col,
                               [](const TCellRun& Run, int Col) { return Run.Right < Col; });
    return it != runs.end() && it->Left <= Col;
}

bool TCellSelection::Empty() const
{
    return std::all_of(FRows.begin(), FRows.end(), [](const auto& Runs) { return Runs.empty(); });
}

size_t TCellSelection::CellCount() const
{
    size_t count = 0;
    for (const std::vector<TCellRun>& runs : FRows)
        for (const TCellRun& run : runs)
            count += size_t(run.Right - run.Left + 1);
    return count;
}

TCellRect TCellSelection::Bounds() const
{
    TCellRect bounds;
    for (int row = 0; row < FHeight; ++row) {
        const std::vector<TCellRun>& runs = FRows[size_t(row)];
        if (runs.empty())
            continue;
        if (bounds.Empty()) {
            bounds = {runs.front().Left, row, runs.back().Right, row};
            continue;
        }
        bounds.Left = std::min(bounds.Left, runs.front().Left);
        bounds.Right = std::max(bounds.Right, runs.back().Right);
        bounds.Bottom = row;
    }
    return bounds;
}

bool TCellSelection::IsRectangle() const
{
    const TCellRect bounds = Bounds();
    if (bounds.Empty())
        return false;
    for (int row = bounds.Top; row <= bounds.Bottom; ++row) {
        const std::vector<TCellRun>& runs = FRows[size_t(row)];
        if (runs.size() != 1 || runs[0] != TCellRun{bounds.Left, bounds.Right})
            return false;
    }
    return true;
}

std::vector<uint8_t> TCellSelection::Mask() const
{
    const TCellRect bounds = Bounds();
    if (bounds.Empty())
        return {};
    const size_t width = size_t(bounds.Right - bounds.Left + 1);
    std::vector<uint8_t> mask(width * size_t(bounds.Bottom - bounds.Top + 1), 0);
    for (int row = bounds.Top; row <= bounds.Bottom; ++row) {
        uint8_t* line = mask.data() + size_t(row - bounds.Top) * width;
        for (const TCellRun& run : FRows[size_t(row)])
            std::fill(line + (run.Left - bounds.Left), line + (run.Right - bounds.Left + 1), uint8_t(1));
    }
    return mask;
}

const std::vector<TCellRun>& TCellSelection::RowRuns(int Row) const
{
    static const std::vector<TCellRun> none;
    return Row >= 0 && Row < FHeight ? FRows[size_t(Row)] : none;
}

std::vector<TCellRect> TCellSelection::Rectangles() const
{
    std::vector<TCellRect> rects;
    int row = 0;
    while (row < FHeight) {
        const std::vector<TCellRun>& runs = FRows[size_t(row)];
        int last = row;
        while (last + 1 < FHeight && FRows[size_t(last + 1)] == runs)
            ++last;
        for (const TCellRun& run : runs)
            rects.push_back({run.Left, row, run.Right, last});
        row = last + 1;
    }
    return rects;
}

std::vector<TCellEdge> TCellSelection::Outline() const
{
    std::vector<TCellEdge> edges;
    static const std::vector<TCellRun> none;

    // Along each line between two rows, an edge runs where exactly one of the
    // two rows is selected: a sweep over the ends of both rows' runs.
    struct TEnd {
        int X;
        int Delta;
    };
    std::vector<TEnd> ends;
    for (int y = 0; y <= FHeight; ++y) {
        const std::vector<TCellRun>& above = y > 0 ? FRows[size_t(y - 1)] : none;
        const std::vector<TCellRun>& below = y < FHeight ? FRows[size_t(y)] : none;
        if (above == below)
            continue;
        ends.clear();
        for (const auto* runs : {&above, &below}) {
            for (const TCellRun& run : *runs) {
                ends.push_back({run.Left, 1});
                ends.push_back({run.Right + 1, -1});
            }
        }
        std::sort(ends.begin(), ends.end(), [](const TEnd& A, const TEnd& B) { return A.X < B.X; });
        int depth = 0;
        int start = 0;
        for (size_t i = 0; i < ends.size();) {
            const int x = ends[i].X;
            const int before = depth;
            for (; i < ends.size() && ends[i].X == x; ++i)
                depth += ends[i].Delta;
            if (before != 1 && depth == 1)
                start = x;
            else if (before == 1 && depth != 1)
                edges.push_back({start, y, x, y});
        }
    }

    // Each run has an edge at both ends; an edge goes on down while the rows
    // below have one at the same place.
    std::vector<TCellEdge> vertical;
    std::vector<TCellEdge> open, next;
    for (int y = 0; y <= FHeight; ++y) {
        const std::vector<TCellRun>& runs = y < FHeight ? FRows[size_t(y)] : none;
        next.clear();
        size_t o = 0;
        auto meet = [&](int X) {
            for (; o < open.size() && open[o].X1 < X; ++o)
                vertical.push_back(open[o]);
            if (o < open.size() && open[o].X1 == X) {
                open[o].Y2 = y + 1;
                next.push_back(open[o++]);
            } else {
                next.push_back({X, y, X, y + 1});
            }
        };
        for (const TCellRun& run : runs) {
            meet(run.Left);
            meet(run.Right + 1);
        }
        for (; o < open.size(); ++o)
            vertical.push_back(open[o]);
        open.swap(next);
    }
    std::sort(vertical.begin(), vertical.end(), [](const TCellEdge& A, const TCellEdge& B) {
        return A.X1 != B.X1 ? A.X1 < B.X1 : A.Y1 < B.Y1;
    });
    edges.insert(edges.end(), vertical.begin(), vertical.end());
    return edges;
}
