#pragma once
// What an edit records so that undoing it restores a scene exactly: an
// element taken out of one of the scene's lists and put back at its index,
// the drawing order as the list of objects it was, the cell words a paint
// changed, and the scene's properties and grid as they stood.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class TObjetDecors;
class TObjetScene;

// The index of Item in an owning list, or -1.
template <class T>
int IndexOfItem(const std::vector<std::unique_ptr<T>>& List, const T* Item)
{
    for (size_t i = 0; i < List.size(); ++i)
        if (List[i].get() == Item)
            return int(i);
    return -1;
}

// Takes the element at Index out of List without freeing it.
template <class T>
std::unique_ptr<T> TakeItemAt(std::vector<std::unique_ptr<T>>& List, size_t Index)
{
    std::unique_ptr<T> item = std::move(List.at(Index));
    List.erase(List.begin() + long(Index));
    return item;
}

// Takes the elements of List that are among Items out of it without freeing
// them, in list order, in one pass however many they are; Indices, when
// given, receives the index each had. Items not in List are passed over.
template <class T>
std::vector<std::unique_ptr<T>> TakeItemsOut(std::vector<std::unique_ptr<T>>& List, const std::vector<T*>& Items,
                                             std::vector<size_t>* Indices = nullptr)
{
    std::vector<std::unique_ptr<T>> taken;
    if (Items.empty())
        return taken;
    const std::unordered_set<const T*> leaving(Items.begin(), Items.end());
    size_t kept = 0;
    for (size_t i = 0; i < List.size(); ++i) {
        if (leaving.count(List[i].get())) {
            if (Indices)
                Indices->push_back(i);
            taken.push_back(std::move(List[i]));
        } else if (kept++ != i) {
            List[kept - 1] = std::move(List[i]);
        }
    }
    List.resize(kept);
    return taken;
}

// Puts Item back so that it stands at Index (at the end when Index is past it).
template <class T>
T* InsertItemAt(std::vector<std::unique_ptr<T>>& List, size_t Index, std::unique_ptr<T> Item)
{
    T* item = Item.get();
    List.insert(List.begin() + long(std::min(Index, List.size())), std::move(Item));
    return item;
}

// The scene's decors objects in drawing order.
using TDecorsOrder = std::vector<TObjetDecors*>;
TDecorsOrder DecorsOrder(const TObjetScene& Scene);
// Puts the scene's objects in Order. False, changing nothing, when Order does
// not hold exactly the objects of the scene.
bool RestoreDecorsOrder(TObjetScene& Scene, const TDecorsOrder& Order);

// A rectangle of cells, edges included; empty when Right < Left.
struct TCellRect {
    int Left = 0;
    int Top = 0;
    int Right = -1;
    int Bottom = -1;

    bool Empty() const { return Right < Left || Bottom < Top; }
    bool operator==(const TCellRect&) const = default;
};

class TCellPatch;

// Where each cell of a patch is recorded in it: At[Index] is one more than
// its position, 0 for a cell not recorded, for the first Count cells of the
// patch Of. As long as the grid's cells (4 bytes each).
struct TCellPositions {
    std::vector<uint32_t> At;
    const TCellPatch* Of = nullptr;
    size_t Count = 0;

    size_t Bytes() const { return At.capacity() * sizeof(uint32_t); }
};

// The cell words that a paint changed: each cell's word before the first
// change and after the last one, to put back or to write again.
class TCellPatch {
public:
    // Records that the cell at Index (Col + Row x Width) went from Before to
    // After; a cell recorded before keeps its first Before.
    void Record(uint32_t Index, uint16_t Before, uint16_t After);
    // Records a cell the patch does not hold yet, without looking for it:
    // for a paint that visits each of its cells once.
    void RecordNew(uint32_t Index, uint16_t Before, uint16_t After);
    // Adds the changes of a later paint: a cell both changed keeps its word
    // from before this one.
    void Append(const TCellPatch& Later);
    // The same through Where, the positions of this patch's cells, kept by
    // a patch that many paints are appended to (the steps of a drag) so that
    // each one costs what it adds; made again when they are another patch's
    // or this one has cells they lack.
    void Append(const TCellPatch& Later, TCellPositions& Where);
    // The cells whose words differ between two grids of the same size.
    static TCellPatch Between(const std::vector<uint16_t>& Before, const std::vector<uint16_t>& After);

    // Writes the words after the change into the scene's grid, or those before it.
    void Apply(TObjetScene& Scene) const;
    void Revert(TObjetScene& Scene) const;

    bool Empty() const { return FIndices.empty(); }
    size_t CellCount() const { return FIndices.size(); }
    // The cells recorded (Col + Row x Width) in the order first recorded,
    // and the word each holds after the change: what a preview shows.
    const std::vector<uint32_t>& Indices() const { return FIndices; }
    const std::vector<uint16_t>& WordsAfter() const { return FAfter; }
    // The smallest rectangle holding the recorded cells of a grid Width cells wide.
    TCellRect Bounds(int Width) const;
    // Memory the record holds, in bytes.
    size_t Bytes() const;

private:
    void Write(TObjetScene& Scene, const std::vector<uint16_t>& Words) const;

    std::vector<uint32_t> FIndices;
    std::vector<uint16_t> FBefore;
    std::vector<uint16_t> FAfter;
};

// The fields of a scene that its dialog edits, all but its size.
struct TSceneProperties {
    std::string Code;
    std::string Caption;
    std::string MusicFile;
    std::string AmbianceFile;
    uint16_t StartX = 1;
    uint16_t StartY = 1;
    uint16_t StartDirection = 0;
    bool ActiveAtStart = false;

    bool operator==(const TSceneProperties&) const = default;
};
TSceneProperties PropertiesOf(const TObjetScene& Scene);
void SetProperties(TObjetScene& Scene, const TSceneProperties& Properties);

// A scene's grid as it stands: size and cell words.
struct TSceneGrid {
    uint16_t Width = 0;
    uint16_t Height = 0;
    std::vector<uint16_t> Cells;
};
TSceneGrid GridOf(const TObjetScene& Scene);
// Gives the scene back exactly this grid, whatever its size.
void RestoreGrid(TObjetScene& Scene, const TSceneGrid& Grid);
