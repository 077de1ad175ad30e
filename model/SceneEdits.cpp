#include "SceneEdits.h"

#include <algorithm>
#include <unordered_map>

#include "TObjetScene.h"

TDecorsOrder DecorsOrder(const TObjetScene& Scene)
{
    TDecorsOrder order;
    order.reserve(Scene.DecorsObjects.size());
    for (const auto& obj : Scene.DecorsObjects)
        order.push_back(obj.get());
    return order;
}

bool RestoreDecorsOrder(TObjetScene& Scene, const TDecorsOrder& Order)
{
    auto& list = Scene.DecorsObjects;
    if (Order.size() != list.size())
        return false;
    std::unordered_map<const TObjetDecors*, size_t> position;
    position.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        position.emplace(list[i].get(), i);
    // Every object of the order must be one of the scene's, once.
    std::vector<bool> taken(list.size(), false);
    for (const TObjetDecors* obj : Order) {
        const auto it = position.find(obj);
        if (it == position.end() || taken[it->second])
            return false;
        taken[it->second] = true;
    }
    std::vector<std::unique_ptr<TObjetDecors>> ordered;
    ordered.reserve(list.size());
    for (const TObjetDecors* obj : Order)
        ordered.push_back(std::move(list[position[obj]]));
    list = std::move(ordered);
    return true;
}

void TCellPatch::Record(uint32_t Index, uint16_t Before, uint16_t After)
{
    // A stroke comes back to its recent cells: look from the end.
    for (size_t i = FIndices.size(); i-- > 0;) {
        if (FIndices[i] == Index) {
            FAfter[i] = After;
            return;
        }
    }
    FIndices.push_back(Index);
    FBefore.push_back(Before);
    FAfter.push_back(After);
}

void TCellPatch::RecordNew(uint32_t Index, uint16_t Before, uint16_t After)
{
    FIndices.push_back(Index);
    FBefore.push_back(Before);
    FAfter.push_back(After);
}

void TCellPatch::Append(const TCellPatch& Later)
{
    // A few cells (a pencil's step) are looked for from the end; more (the
    // stamps of a drag) through an index of the recorded cells.
    if (Later.FIndices.size() <= 8 || FIndices.size() <= 8) {
        for (size_t i = 0; i < Later.FIndices.size(); ++i)
            Record(Later.FIndices[i], Later.FBefore[i], Later.FAfter[i]);
        return;
    }
    TCellPositions where;
    Append(Later, where);
}

void TCellPatch::Append(const TCellPatch& Later, TCellPositions& Where)
{
    // Room for the highest cell of either patch, each cell at its position.
    const auto fit = [&Where](const std::vector<uint32_t>& Indices) {
        const auto highest = std::max_element(Indices.begin(), Indices.end());
        if (highest != Indices.end() && *highest >= Where.At.size())
            Where.At.resize(size_t(*highest) + 1, 0);
    };
    if (Where.Of != this || Where.Count != FIndices.size()) {
        std::fill(Where.At.begin(), Where.At.end(), 0);
        fit(FIndices);
        for (size_t i = 0; i < FIndices.size(); ++i)
            Where.At[FIndices[i]] = uint32_t(i + 1);
    }
    fit(Later.FIndices);
    for (size_t i = 0; i < Later.FIndices.size(); ++i) {
        uint32_t& at = Where.At[Later.FIndices[i]];
        if (at != 0) {
            FAfter[at - 1] = Later.FAfter[i];
        } else {
            RecordNew(Later.FIndices[i], Later.FBefore[i], Later.FAfter[i]);
            at = uint32_t(FIndices.size());
        }
    }
    Where.Of = this;
    Where.Count = FIndices.size();
}

TCellPatch TCellPatch::Between(const std::vector<uint16_t>& Before, const std::vector<uint16_t>& After)
{
    TCellPatch patch;
    const size_t count = std::min(Before.size(), After.size());
    for (size_t i = 0; i < count; ++i) {
        if (Before[i] != After[i]) {
            patch.FIndices.push_back(uint32_t(i));
            patch.FBefore.push_back(Before[i]);
            patch.FAfter.push_back(After[i]);
        }
    }
    return patch;
}

void TCellPatch::Write(TObjetScene& Scene, const std::vector<uint16_t>& Words) const
{
    uint16_t* cells = Scene.Cells.data();
    const size_t size = Scene.Cells.size();
    for (size_t i = 0; i < FIndices.size(); ++i)
        if (FIndices[i] < size)
            cells[FIndices[i]] = Words[i];
}

void TCellPatch::Apply(TObjetScene& Scene) const
{
    Write(Scene, FAfter);
}

void TCellPatch::Revert(TObjetScene& Scene) const
{
    Write(Scene, FBefore);
}

TCellRect TCellPatch::Bounds(int Width) const
{
    TCellRect rect;
    if (FIndices.empty() || Width <= 0)
        return rect;
    rect = {int(FIndices[0] % uint32_t(Width)), int(FIndices[0] / uint32_t(Width)), 0, 0};
    rect.Right = rect.Left;
    rect.Bottom = rect.Top;
    for (const uint32_t index : FIndices) {
        const int col = int(index % uint32_t(Width));
        const int row = int(index / uint32_t(Width));
        rect.Left = std::min(rect.Left, col);
        rect.Right = std::max(rect.Right, col);
        rect.Top = std::min(rect.Top, row);
        rect.Bottom = std::max(rect.Bottom, row);
    }
    return rect;
}

size_t TCellPatch::Bytes() const
{
    return sizeof(*this) + FIndices.capacity() * sizeof(uint32_t) +
           (FBefore.capacity() + FAfter.capacity()) * sizeof(uint16_t);
}

TSceneProperties PropertiesOf(const TObjetScene& Scene)
{
    return {Scene.Code,   Scene.Caption, Scene.MusicFile,      Scene.AmbianceFile,
            Scene.StartX, Scene.StartY,  Scene.StartDirection, Scene.ActiveAtStart};
}

void SetProperties(TObjetScene& Scene, const TSceneProperties& Properties)
{
    Scene.Code = Properties.Code;
    Scene.Caption = Properties.Caption;
    Scene.MusicFile = Properties.MusicFile;
    Scene.AmbianceFile = Properties.AmbianceFile;
    Scene.StartX = Properties.StartX;
    Scene.StartY = Properties.StartY;
    Scene.StartDirection = Properties.StartDirection;
    Scene.ActiveAtStart = Properties.ActiveAtStart;
}

TSceneGrid GridOf(const TObjetScene& Scene)
{
    return {Scene.Width, Scene.Height, Scene.Cells};
}

void RestoreGrid(TObjetScene& Scene, const TSceneGrid& Grid)
{
    Scene.Width = Grid.Width;
    Scene.Height = Grid.Height;
    Scene.Cells = Grid.Cells;
}
