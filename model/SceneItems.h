#pragma once
// Working on many of a scene's items at once: the decors objects, actions
// and sound effects standing in a rectangle of steps (the rubber band) or in
// selected cells (copy and cut).

#include <cstddef>
#include <vector>

#include "SceneEdits.h"

class TAction;
class TBruitage;
class TCellSelection;
class TObjetDecors;
class TObjetScene;

// Items of one scene, by pointer; each list in the order of the scene's own.
struct TSceneItems {
    std::vector<TObjetDecors*> DecorsObjects;
    std::vector<TAction*> Actions;
    std::vector<TBruitage*> Bruitages;

    bool Empty() const { return DecorsObjects.empty() && Actions.empty() && Bruitages.empty(); }
    size_t Count() const { return DecorsObjects.size() + Actions.size() + Bruitages.size(); }
    bool operator==(const TSceneItems&) const = default;
};

// A rectangle of steps, edges included; empty when Right < Left.
using TStepRect = TCellRect;

// The items standing in Rect: decors objects and sound effects by their
// step, actions by their top-left step.
TSceneItems ItemsInSteps(const TObjetScene& Scene, const TStepRect& Rect);
// The items standing in a selected cell: the cell that holds the centre
// pixel of the item's step (of an action, its top-left step).
TSceneItems ItemsInCells(const TObjetScene& Scene, const TCellSelection& Selection);
