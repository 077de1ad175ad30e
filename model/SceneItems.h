#pragma once
// Working on many of a scene's items at once: the decors objects, actions
// and sound effects standing in a rectangle of steps (the rubber band) or in
// selected cells (copy and cut), moved or mirrored together, and the records
// of items moved, put into a scene or taken out of it (paste, cut, delete).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "SceneEdits.h"

class TAction;
class TBruitage;
class TCellSelection;
class TObjetDecors;
class TObjetScene;

// Items of one scene, by pointer. The lookups below give each list in the
// order of the scene's own.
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

// The given items that the scene holds, each once, each list in the order
// of the scene's own: a selection made in any order, without the items that
// left the scene since.
TSceneItems ItemsInScene(const TObjetScene& Scene, const TSceneItems& Items);

// The items standing in Rect: decors objects and sound effects by their
// step, actions by their top-left step.
TSceneItems ItemsInSteps(const TObjetScene& Scene, const TStepRect& Rect);
// The items standing in a selected cell: the cell that holds the centre
// pixel of the item's step (of an action, its top-left step).
TSceneItems ItemsInCells(const TObjetScene& Scene, const TCellSelection& Selection);

// Moves every item by (DCol, DRow) steps, the decors objects as one piece
// (MoveDecorsObjects: one sort of the drawing order), or none when one
// would leave the grid (CanMoveBy). False when nothing moved.
bool MoveSceneItems(TObjetScene& Scene, const TSceneItems& Items, int DCol, int DRow);
// Turns each object's mirror flag over; as for one object, the drawing
// order is left as it is.
void MirrorDecorsObjects(const std::vector<TObjetDecors*>& Objects);

// Where items stand, with the scene's drawing order when there are decors
// objects among them: what a move records before and after it.
class TItemPlaces {
public:
    static TItemPlaces Of(const TObjetScene& Scene, const TSceneItems& Items);
    // Puts every item back on its step, and the objects in their order.
    void Restore(TObjetScene& Scene) const;
    // The items whose places these are, each kind in the order of their
    // addresses.
    const TSceneItems& Items() const { return FItems; }
    bool operator==(const TItemPlaces&) const = default;
    // Memory the record holds, in bytes.
    size_t Bytes() const;

private:
    struct TStep {
        uint16_t X, Y;
        bool operator==(const TStep&) const = default;
    };
    TSceneItems FItems;
    std::vector<TStep> FDecorsObjects, FActions, FBruitages;
    TDecorsOrder FOrder;
};

// Items that an edit puts into a scene or takes out of it, held while they
// are out, so that the edit is undone and done again exactly: each item
// back at its index, the decors objects in the drawing order they had. The
// items keep their identity throughout, so pointers to them stay valid.
class TItemsPresence {
public:
    TItemsPresence() = default;
    // The given items that are in the scene, to take out (a deletion, a cut).
    static TItemsPresence Leaving(const TObjetScene& Scene, const TSceneItems& Items);
    // New items, to put in at the end of the scene's lists (a paste). The
    // first Apply sorts the decors objects into drawing order once; later
    // ones put back the order it gave.
    static TItemsPresence Arriving(std::vector<std::unique_ptr<TObjetDecors>> DecorsObjects,
                                   std::vector<std::unique_ptr<TAction>> Actions,
                                   std::vector<std::unique_ptr<TBruitage>> Bruitages);

    // Carries the edit out: puts the arriving items in, or takes the leaving
    // ones out; Revert undoes it. Each does nothing when done already. The
    // decors objects put in are linked to the scene's library.
    void Apply(TObjetScene& Scene);
    void Revert(TObjetScene& Scene);

    bool Empty() const { return FItems.Empty(); }
    // The items, in the scene or held.
    const TSceneItems& Items() const { return FItems; }
    // Memory the record holds, in bytes.
    size_t Bytes() const;

private:
    template <class T>
    struct THeld {
        std::vector<std::unique_ptr<T>> Items;
        // Their indices in the list that holds them, ascending.
        std::vector<size_t> Indices;
    };
    void PutIn(TObjetScene& Scene);
    void TakeOut(TObjetScene& Scene);

    TSceneItems FItems;
    bool FArriving = false;
    bool FInScene = false;
    THeld<TObjetDecors> FDecorsObjects;
    THeld<TAction> FActions;
    THeld<TBruitage> FBruitages;
    // Of arriving objects: the scene's drawing order without them, and with
    // them once sorted (empty before the first Apply).
    TDecorsOrder FOrderWithout;
    TDecorsOrder FOrderWith;
};
