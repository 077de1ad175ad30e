#include "TerrainPainting.h"

#include <vector>

#include "TObjetScene.h"

namespace {

// Bits 0-13 of a cell word: tile number and texture index.
constexpr uint16_t SurfaceBits = 0x3FFF;
constexpr uint16_t OrientationBits = 0xC000;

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
