#include "SceneItems.h"

#include <algorithm>
#include <unordered_set>

#include "DecorsGroupMove.h"
#include "SceneCodes.h"
#include "TCellSelection.h"
#include "TGridGeometry.h"
#include "TObjetScenario.h"
#include "TObjetScene.h"
#include "UnitDecors.h"

namespace {

// Whether the cell holding the centre pixel of step (X, Y) is selected.
bool StandsIn(const TGridGeometry& Grid, const TCellSelection& Selection, int X, int Y)
{
    const TGridPoint cell = Grid.CellOfStep({X, Y});
    return Selection.Contains(cell.X, cell.Y);
}

bool StandsIn(const TGridGeometry&, const TStepRect& Rect, int X, int Y)
{
    return X >= Rect.Left && X <= Rect.Right && Y >= Rect.Top && Y <= Rect.Bottom;
}

// The items of the scene that stand in Where, each kind in list order.
template <class TWhere>
TSceneItems ItemsWhere(const TObjetScene& Scene, const TWhere& Where)
{
    const TGridGeometry grid = Scene.Scenario->Grid();
    TSceneItems items;
    for (const auto& obj : Scene.DecorsObjects)
        if (StandsIn(grid, Where, obj->X, obj->Y))
            items.DecorsObjects.push_back(obj.get());
    for (const auto& action : Scene.Actions)
        if (StandsIn(grid, Where, action->X, action->Y))
            items.Actions.push_back(action.get());
    for (const auto& sound : Scene.Bruitages)
        if (StandsIn(grid, Where, sound->X, sound->Y))
            items.Bruitages.push_back(sound.get());
    return items;
}

// The given items that List holds, in list order, each once.
template <class T>
std::vector<T*> InList(const std::vector<std::unique_ptr<T>>& List, const std::vector<T*>& Items)
{
    if (Items.empty())
        return {};
    const std::unordered_set<const T*> wanted(Items.begin(), Items.end());
    std::vector<T*> found;
    found.reserve(wanted.size());
    for (const auto& item : List)
        if (wanted.count(item.get()))
            found.push_back(item.get());
    return found;
}

// Moves the given items out of List into Held, in list order, with the
// indices they had.
template <class T, class THeld>
void TakeOutOf(std::vector<std::unique_ptr<T>>& List, const std::vector<T*>& Items, THeld& Held)
{
    Held.Indices.clear();
    Held.Items = TakeItemsOut(List, Items, &Held.Indices);
}

// Puts the held items into List, each at its index.
template <class T, class THeld>
void PutInto(std::vector<std::unique_ptr<T>>& List, THeld& Held)
{
    if (Held.Items.empty())
        return;
    std::vector<std::unique_ptr<T>> merged;
    merged.reserve(List.size() + Held.Items.size());
    size_t from = 0;
    for (size_t i = 0; i < Held.Items.size(); ++i) {
        while (merged.size() < Held.Indices[i] && from < List.size())
            merged.push_back(std::move(List[from++]));
        merged.push_back(std::move(Held.Items[i]));
    }
    while (from < List.size())
        merged.push_back(std::move(List[from++]));
    List = std::move(merged);
    Held.Items.clear();
}

// Indices at the end of a list of Count items, for Added more.
std::vector<size_t> EndIndices(size_t Count, size_t Added)
{
    std::vector<size_t> indices(Added);
    for (size_t i = 0; i < Added; ++i)
        indices[i] = Count + i;
    return indices;
}

// Links the objects to the decors of the scene's library with their code,
// through an index of its codes when they are many.
void LinkToLibrary(const TObjetScene& Scene, const std::vector<std::unique_ptr<TObjetDecors>>& Objects)
{
    const TDecorsContainer* library = Scene.DecorsLibrary.get();
    if (!library || Objects.size() < 16) {
        for (const auto& obj : Objects)
            obj->Decors = library ? library->FindDecors(obj->DecorsCode) : nullptr;
        return;
    }
    // The first decors of each code, as FindDecors finds it.
    TCodeMap<TDecors*> byCode;
    byCode.reserve(library->FDecors.size());
    for (const auto& decors : library->FDecors)
        byCode.emplace(decors->FCode, decors.get());
    for (const auto& obj : Objects) {
        const auto it = byCode.find(obj->DecorsCode);
        obj->Decors = it == byCode.end() ? nullptr : it->second;
    }
}

template <class T>
size_t HeldBytes(const std::vector<std::unique_ptr<T>>& Items, const std::vector<size_t>& Indices)
{
    return Items.capacity() * sizeof(std::unique_ptr<T>) + Items.size() * sizeof(T) +
           Indices.capacity() * sizeof(size_t);
}

size_t TextBytes(const std::string& Text)
{
    return Text.capacity() > 15 ? Text.capacity() + 1 : 0;
}

} // namespace

TSceneItems ItemsInScene(const TObjetScene& Scene, const TSceneItems& Items)
{
    return {InList(Scene.DecorsObjects, Items.DecorsObjects), InList(Scene.Actions, Items.Actions),
            InList(Scene.Bruitages, Items.Bruitages)};
}

TSceneItems ItemsInSteps(const TObjetScene& Scene, const TStepRect& Rect)
{
    if (Rect.Empty())
        return {};
    return ItemsWhere(Scene, Rect);
}

TSceneItems ItemsInCells(const TObjetScene& Scene, const TCellSelection& Selection)
{
    if (Selection.Empty())
        return {};
    return ItemsWhere(Scene, Selection);
}

bool MoveSceneItems(TObjetScene& Scene, const TSceneItems& Items, int DCol, int DRow)
{
    if ((DCol == 0 && DRow == 0) || Items.Empty() || !CanMoveBy(Items.DecorsObjects, DCol, DRow) ||
        !CanMoveBy(Items.Actions, DCol, DRow) || !CanMoveBy(Items.Bruitages, DCol, DRow))
        return false;
    auto move = [&](const auto& List) {
        for (auto* item : List) {
            item->X = uint16_t(item->X + DCol);
            item->Y = uint16_t(item->Y + DRow);
        }
    };
    move(Items.Actions);
    move(Items.Bruitages);
    MoveDecorsObjects(Scene, Items.DecorsObjects, DCol, DRow);
    return true;
}

void MirrorDecorsObjects(const std::vector<TObjetDecors*>& Objects)
{
    for (TObjetDecors* obj : Objects)
        obj->Reversed = !obj->Reversed;
}

namespace {

template <class T, class TStep>
std::vector<TStep> StepsOf(const std::vector<T*>& Items)
{
    std::vector<TStep> steps;
    steps.reserve(Items.size());
    for (const T* item : Items)
        steps.push_back({item->X, item->Y});
    return steps;
}

template <class T, class TStep>
void PutOnSteps(const std::vector<T*>& Items, const std::vector<TStep>& Steps)
{
    for (size_t i = 0; i < Items.size(); ++i) {
        Items[i]->X = Steps[i].X;
        Items[i]->Y = Steps[i].Y;
    }
}

} // namespace

TItemPlaces TItemPlaces::Of(const TObjetScene& Scene, const TSceneItems& Items)
{
    // The items in one order whatever the drawing order, which a move may
    // change: the records of the steps of one drag compare item by item.
    TItemPlaces places;
    places.FItems = Items;
    auto byAddress = [](auto& List) { std::sort(List.begin(), List.end(), std::less<>()); };
    byAddress(places.FItems.DecorsObjects);
    byAddress(places.FItems.Actions);
    byAddress(places.FItems.Bruitages);
    places.FDecorsObjects = StepsOf<TObjetDecors, TStep>(places.FItems.DecorsObjects);
    places.FActions = StepsOf<TAction, TStep>(places.FItems.Actions);
    places.FBruitages = StepsOf<TBruitage, TStep>(places.FItems.Bruitages);
    if (!Items.DecorsObjects.empty())
        places.FOrder = DecorsOrder(Scene);
    return places;
}

void TItemPlaces::Restore(TObjetScene& Scene) const
{
    PutOnSteps(FItems.DecorsObjects, FDecorsObjects);
    PutOnSteps(FItems.Actions, FActions);
    PutOnSteps(FItems.Bruitages, FBruitages);
    if (!FItems.DecorsObjects.empty())
        RestoreDecorsOrder(Scene, FOrder);
}

size_t TItemPlaces::Bytes() const
{
    return sizeof(*this) + (FItems.DecorsObjects.capacity() + FItems.Actions.capacity() +
                            FItems.Bruitages.capacity() + FOrder.capacity()) * sizeof(void*) +
           (FDecorsObjects.capacity() + FActions.capacity() + FBruitages.capacity()) * sizeof(TStep);
}

TItemsPresence TItemsPresence::Leaving(const TObjetScene& Scene, const TSceneItems& Items)
{
    TItemsPresence presence;
    presence.FInScene = true;
    presence.FItems = ItemsInScene(Scene, Items);
    return presence;
}

TItemsPresence TItemsPresence::Arriving(std::vector<std::unique_ptr<TObjetDecors>> DecorsObjects,
                                        std::vector<std::unique_ptr<TAction>> Actions,
                                        std::vector<std::unique_ptr<TBruitage>> Bruitages)
{
    TItemsPresence presence;
    presence.FArriving = true;
    for (const auto& obj : DecorsObjects)
        presence.FItems.DecorsObjects.push_back(obj.get());
    for (const auto& action : Actions)
        presence.FItems.Actions.push_back(action.get());
    for (const auto& sound : Bruitages)
        presence.FItems.Bruitages.push_back(sound.get());
    presence.FDecorsObjects.Items = std::move(DecorsObjects);
    presence.FActions.Items = std::move(Actions);
    presence.FBruitages.Items = std::move(Bruitages);
    return presence;
}

void TItemsPresence::Apply(TObjetScene& Scene)
{
    if (FArriving)
        PutIn(Scene);
    else
        TakeOut(Scene);
}

void TItemsPresence::Revert(TObjetScene& Scene)
{
    if (FArriving)
        TakeOut(Scene);
    else
        PutIn(Scene);
}

void TItemsPresence::PutIn(TObjetScene& Scene)
{
    if (FInScene)
        return;
    FInScene = true;
    LinkToLibrary(Scene, FDecorsObjects.Items);
    if (FArriving) {
        FActions.Indices = EndIndices(Scene.Actions.size(), FActions.Items.size());
        FBruitages.Indices = EndIndices(Scene.Bruitages.size(), FBruitages.Items.size());
        FDecorsObjects.Indices = EndIndices(Scene.DecorsObjects.size(), FDecorsObjects.Items.size());
    }
    PutInto(Scene.Actions, FActions);
    PutInto(Scene.Bruitages, FBruitages);
    const bool sortNow = FArriving && !FDecorsObjects.Items.empty() && FOrderWith.empty();
    if (sortNow)
        FOrderWithout = DecorsOrder(Scene);
    PutInto(Scene.DecorsObjects, FDecorsObjects);
    if (!FArriving || FItems.DecorsObjects.empty())
        return;
    if (sortNow) {
        Scene.SortDecorsObjects();
        FOrderWith = DecorsOrder(Scene);
    } else {
        RestoreDecorsOrder(Scene, FOrderWith);
    }
}

void TItemsPresence::TakeOut(TObjetScene& Scene)
{
    if (!FInScene)
        return;
    FInScene = false;
    TakeOutOf(Scene.Actions, FItems.Actions, FActions);
    TakeOutOf(Scene.Bruitages, FItems.Bruitages, FBruitages);
    TakeOutOf(Scene.DecorsObjects, FItems.DecorsObjects, FDecorsObjects);
    if (FArriving && !FItems.DecorsObjects.empty())
        RestoreDecorsOrder(Scene, FOrderWithout);
}

size_t TItemsPresence::Bytes() const
{
    size_t bytes = sizeof(*this) + (FItems.DecorsObjects.capacity() + FItems.Actions.capacity() +
                                    FItems.Bruitages.capacity()) * sizeof(void*) +
                   HeldBytes(FDecorsObjects.Items, FDecorsObjects.Indices) +
                   HeldBytes(FActions.Items, FActions.Indices) + HeldBytes(FBruitages.Items, FBruitages.Indices) +
                   (FOrderWithout.capacity() + FOrderWith.capacity()) * sizeof(TObjetDecors*);
    for (const auto& obj : FDecorsObjects.Items)
        bytes += TextBytes(obj->Code) + TextBytes(obj->Group) + TextBytes(obj->DecorsCode);
    for (const auto& action : FActions.Items)
        bytes += TextBytes(action->Code) + TextBytes(action->Caption) + TextBytes(action->ObjectCode);
    for (const auto& sound : FBruitages.Items)
        bytes += TextBytes(sound->Code) + TextBytes(sound->FileName) + TextBytes(sound->Group);
    return bytes;
}
