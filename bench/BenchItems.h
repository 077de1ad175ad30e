#pragma once
// Scenes full of items for the region editing benchmarks.

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "UnitScene.h"

// Objects decors objects on random steps of [Left, Left + Columns) x
// [Top, Top + Rows), their decors codes from CodeOf(a draw below 6), and
// Others actions and sounds anywhere on a 200 x 200 scene, every item coded
// "Objet-N", "Action-N", "Son-N".
inline void AddBenchItems(TObjetScene& Scene, std::mt19937& Rng, const std::function<std::string(int)>& CodeOf,
                          int Objects, int Others, int Left, int Top, int Columns, int Rows)
{
    for (int i = 0; i < Objects; ++i) {
        auto o = std::make_unique<TObjetDecors>(&Scene);
        o->DecorsCode = CodeOf(int(Rng() % 6));
        o->Code = "Objet-" + std::to_string(i + 1);
        o->X = uint16_t(Left + int(Rng() % unsigned(Columns)));
        o->Y = uint16_t(Top + int(Rng() % unsigned(Rows)));
        Scene.DecorsObjects.push_back(std::move(o));
    }
    for (int i = 0; i < Others; ++i) {
        TAction* action = Scene.AddAction();
        action->Code = "Action-" + std::to_string(i + 1);
        action->X = uint16_t(Rng() % 1183);
        action->Y = uint16_t(Rng() % 1200);
        TBruitage* sound = Scene.AddBruitage();
        sound->Code = "Son-" + std::to_string(i + 1);
        sound->X = uint16_t(Rng() % 1183);
        sound->Y = uint16_t(Rng() % 1200);
    }
}

// Count of the scene's objects, spread evenly over its list.
inline std::vector<TObjetDecors*> EveryNthObject(const TObjetScene& Scene, int Count)
{
    std::vector<TObjetDecors*> objects;
    for (int i = 0; i < Count; ++i)
        objects.push_back(Scene.GetDecorsObject(i * Scene.DecorsObjectCount() / Count));
    return objects;
}
