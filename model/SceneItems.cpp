#include "SceneItems.h"

#include "TCellSelection.h"
#include "TObjetScene.h"

namespace {

// The grid's metrics, those of every scenario: cells of 142 x 72 pixels,
// steps of 24 x 12.
constexpr int CellWidth = 142, CellHeight = 72, StepX = 24, StepY = 12;

// Whether the cell holding the centre pixel of step (X, Y) is selected.
bool StandsIn(const TCellSelection& Selection, int X, int Y)
{
    return Selection.Contains((X * StepX + StepX / 2) / CellWidth, (Y * StepY + StepY / 2) / CellHeight);
}

bool StandsIn(const TStepRect& Rect, int X, int Y)
{
    return X >= Rect.Left && X <= Rect.Right && Y >= Rect.Top && Y <= Rect.Bottom;
}

// The items of the scene that stand in Where, each kind in list order.
template <class TWhere>
TSceneItems ItemsWhere(const TObjetScene& Scene, const TWhere& Where)
{
    TSceneItems items;
    for (const auto& obj : Scene.DecorsObjects)
        if (StandsIn(Where, obj->X, obj->Y))
            items.DecorsObjects.push_back(obj.get());
    for (const auto& action : Scene.Actions)
        if (StandsIn(Where, action->X, action->Y))
            items.Actions.push_back(action.get());
    for (const auto& sound : Scene.Bruitages)
        if (StandsIn(Where, sound->X, sound->Y))
            items.Bruitages.push_back(sound.get());
    return items;
}

} // namespace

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
