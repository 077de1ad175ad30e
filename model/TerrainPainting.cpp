#include "TerrainPainting.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "TCellSelection.h"
#include "TObjetScene.h"

namespace {

// Bits 0-13 of a cell word: tile number and texture index.
constexpr uint16_t SurfaceBits = 0x3FFF;
constexpr uint16_t OrientationBits = 0xC000;
constexpr uint16_t TileBits = 0x00FF;
constexpr uint16_t TextureBits = 0x3F00;

uint16_t SurfaceWord(int Group, int Surface)
{
    return uint16_t(Group << 8 | Surface);
}

uint16_t OrientationWord(bool LeftToRight, bool TopToBottom)
{
    return uint16_t((LeftToRight ? 0x8000 : 0) | (TopToBottom ? 0x4000 : 0));
}

// The limit a plan keeps to: none for no selection or an empty one.
const TCellSelection* LimitOf(const TCellSelection* Limit)
{
    return Limit && !Limit->Empty() ? Limit : nullptr;
}

bool Allowed(const TCellSelection* Limit, int Col, int Row)
{
    return !Limit || Limit->Contains(Col, Row);
}

// Whether a cell of the bucket's area is like the clicked one.
bool Matches(uint16_t Word, uint16_t Clicked, TFillMatch Match)
{
    if (Match == TFillMatch::SameSurface)
        return (Word & SurfaceBits) == (Clicked & SurfaceBits);
    if ((Clicked & TileBits) == 0)
        return (Word & TileBits) == 0;
    return (Word & TileBits) != 0 && (Word & TextureBits) == (Clicked & TextureBits);
}

} // namespace

bool IsStorableSurface(int Group, int Surface)
{
    return Group >= 0 && Group <= 63 && Surface >= 1 && Surface <= 255;
}

int FillArea(TObjetScene& Scene, int Col, int Row, int Group, int Surface)
{
    const int width = Scene.Width;
    const int height = Scene.Height;
    if (!IsStorableSurface(Group, Surface) || Col < 0 || Row < 0 || Col >= width || Row >= height)
        return 0;

    // The 32-bit indexes below, the fastest, hold a grid of up to 2^31
    // cells; a larger one, which a file may declare, is filled by the plan.
    if (size_t(width) * size_t(height) > size_t(INT32_MAX)) {
        TSurfaceBrush brush(Group, Surface, true, true);
        const TCellPatch patch = PlanFill(Scene, Col, Row, brush, TFillMatch::SameSurface, nullptr);
        patch.Apply(Scene);
        return int(patch.CellCount());
    }

    uint16_t* cells = Scene.Cells.data();
    const uint16_t newValue = uint16_t(Group << 8 | Surface);
    const uint16_t oldValue = cells[size_t(Row) * width + Col] & SurfaceBits;
    if (oldValue == newValue)
        return 0;

    // A cell is repainted when it is found, so it no longer matches and is
    // pushed once; the work list, not the call stack, holds the pending cells.
    std::vector<int32_t> pending;
    pending.reserve(256);
    auto paint = [&](int32_t Index) {
        cells[Index] = uint16_t((cells[Index] & OrientationBits) | newValue);
        pending.push_back(Index);
    };
    paint(Row * width + Col);
    int painted = 1;
    while (!pending.empty()) {
        const int32_t index = pending.back();
        pending.pop_back();
        const int c = index % width;
        const int r = index / width;
        const int left = c > 0 ? c - 1 : c;
        const int right = c < width - 1 ? c + 1 : c;
        const int top = r > 0 ? r - 1 : r;
        const int bottom = r < height - 1 ? r + 1 : r;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                const int32_t neighbour = y * width + x;
                if ((cells[neighbour] & SurfaceBits) == oldValue) {
                    paint(neighbour);
                    ++painted;
                }
            }
        }
    }
    return painted;
}

uint64_t TPaintRandom::Next()
{
    uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t TPaintRandom::Below(uint64_t Bound)
{
    // 2^64 mod Bound numbers at the bottom would make some results one more
    // likely than the others.
    const uint64_t skip = (0 - Bound) % Bound;
    uint64_t x = Next();
    while (x < skip)
        x = Next();
    return x % Bound;
}

TSurfaceBrush::TSurfaceBrush(int Group, int Surface, bool LeftToRight, bool TopToBottom)
    : FSurfaces{SurfaceWord(Group, Surface)}, FOrientation(OrientationWord(LeftToRight, TopToBottom)),
      FValid(IsStorableSurface(Group, Surface))
{
}

TSurfaceBrush::TSurfaceBrush(std::vector<TGroupSurface> Choices, bool LeftToRight, bool TopToBottom, uint64_t Seed)
    : FOrientation(OrientationWord(LeftToRight, TopToBottom)), FRandom(true), FValid(!Choices.empty()), FSeed(Seed),
      FDraw(Seed)
{
    for (const TGroupSurface& c : Choices) {
        FValid = FValid && IsStorableSurface(c.Group, c.Surface);
        FSurfaces.push_back(SurfaceWord(c.Group, c.Surface));
    }
}

bool TSurfaceBrush::Valid() const
{
    return FValid;
}

uint16_t TSurfaceBrush::NextSurface()
{
    if (!FRandom || FSurfaces.size() < 2)
        return FSurfaces.empty() ? 0 : FSurfaces[0];
    return FSurfaces[size_t(FDraw.Below(FSurfaces.size()))];
}

std::vector<TCellPoint> CellsAlong(TCellPoint From, TCellPoint To)
{
    // Bresenham's line: one cell a step along the longer axis.
    std::vector<TCellPoint> cells;
    const int dx = std::abs(To.Col - From.Col), dy = std::abs(To.Row - From.Row);
    const int sx = To.Col > From.Col ? 1 : -1, sy = To.Row > From.Row ? 1 : -1;
    cells.reserve(size_t(std::max(dx, dy)));
    int error = dx - dy;
    TCellPoint at = From;
    while (!(at == To)) {
        const int twice = 2 * error;
        if (twice > -dy) {
            error -= dy;
            at.Col += sx;
        }
        if (twice < dx) {
            error += dx;
            at.Row += sy;
        }
        cells.push_back(at);
    }
    return cells;
}

TCellPatch PlanPencil(const TObjetScene& Scene, int Col, int Row, TSurfaceBrush& Brush, const TCellSelection* Limit)
{
    return PlanRectangle(Scene, {Col, Row, Col, Row}, Brush, Limit);
}

TCellPatch PlanRectangle(const TObjetScene& Scene, const TCellRect& Rect, TSurfaceBrush& Brush,
                         const TCellSelection* Limit)
{
    TCellPatch patch;
    if (!Brush.Valid())
        return patch;
    Limit = LimitOf(Limit);
    const int width = Scene.Width;
    for (int row = std::max(Rect.Top, 0); row <= std::min<int>(Rect.Bottom, Scene.Height - 1); ++row) {
        for (int col = std::max(Rect.Left, 0); col <= std::min(Rect.Right, width - 1); ++col) {
            if (!Allowed(Limit, col, row))
                continue;
            const size_t index = size_t(col) + size_t(row) * size_t(width);
            const uint16_t word = Brush.NextWord();
            if (Scene.Cells[index] != word)
                patch.RecordNew(uint32_t(index), Scene.Cells[index], word);
        }
    }
    return patch;
}

TCellPatch PlanFill(const TObjetScene& Scene, int Col, int Row, TSurfaceBrush& Brush, TFillMatch Match,
                    const TCellSelection* Limit)
{
    TCellPatch patch;
    const int width = Scene.Width;
    const int height = Scene.Height;
    Limit = LimitOf(Limit);
    if (!Brush.Valid() || Col < 0 || Row < 0 || Col >= width || Row >= height || !Allowed(Limit, Col, Row))
        return patch;
    const uint16_t* cells = Scene.Cells.data();
    const uint16_t clicked = cells[size_t(Row) * width + Col];

    // The area first, then its cells painted in row order, so that the
    // draws of the random mode do not depend on the order of the search.
    // Indexes of a grid of up to 65,535 x 65,535 cells fit 32 unsigned bits.
    std::vector<bool> inArea(size_t(width) * size_t(height), false);
    std::vector<uint32_t> pending{uint32_t(size_t(Row) * width + Col)};
    inArea[pending[0]] = true;
    TCellRect bounds{Col, Row, Col, Row};
    while (!pending.empty()) {
        const uint32_t index = pending.back();
        pending.pop_back();
        const int c = int(index % uint32_t(width));
        const int r = int(index / uint32_t(width));
        bounds = {std::min(bounds.Left, c), std::min(bounds.Top, r), std::max(bounds.Right, c),
                  std::max(bounds.Bottom, r)};
        for (int y = std::max(r - 1, 0); y <= std::min(r + 1, height - 1); ++y) {
            for (int x = std::max(c - 1, 0); x <= std::min(c + 1, width - 1); ++x) {
                const uint32_t neighbour = uint32_t(size_t(y) * width + x);
                if (!inArea[neighbour] && Matches(cells[neighbour], clicked, Match) && Allowed(Limit, x, y)) {
                    inArea[neighbour] = true;
                    pending.push_back(neighbour);
                }
            }
        }
    }
    for (int r = bounds.Top; r <= bounds.Bottom; ++r) {
        for (int c = bounds.Left; c <= bounds.Right; ++c) {
            const size_t index = size_t(r) * width + c;
            if (!inArea[index])
                continue;
            const uint16_t word = uint16_t((cells[index] & OrientationBits) | Brush.NextSurface());
            if (cells[index] != word)
                patch.RecordNew(uint32_t(index), cells[index], word);
        }
    }
    return patch;
}
