#pragma once
// Finding things by their texts: a key of code page 1252 text that ignores
// the case of letters and their accents, and the search of a whole scenario
// for the scenes, decors objects, actions and sound effects whose names hold
// a key.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ScenarioCheck.h"

class TObjetScenario;

// Text made comparable: letters in lower case without their accents (É and
// é give e, œ gives oe, ß gives ss); every other byte as it is.
std::string SearchKey(std::string_view Text);
// Appends the key of Text to Key, without allocating once Key has the room.
void AppendSearchKey(std::string_view Text, std::string& Key);
// Whether the key of Text holds Key, itself a key; every text holds the empty key.
bool HoldsKey(std::string_view Text, std::string_view Key);

// A scene or an item of one whose name holds the key searched for.
struct TSearchHit {
    int Scene = 0;
    // None for the scene itself.
    TFindingSubject Subject = TFindingSubject::None;
    // The item, valid while its scene holds it.
    const TObjetDecors* DecorsObject = nullptr;
    const TAction* Action = nullptr;
    const TBruitage* Bruitage = nullptr;
    // The item's step; the scene's start position for a scene.
    int X = 0;
    int Y = 0;
};

// The scenes whose code or caption holds Key, and the items whose names do:
// a decors object by its name in the object tree (its decors code, "-" and
// its own code), an action by its code or caption, a sound effect by its
// code or file name. Scene by scene, the
// scene first, then its objects, actions and sounds in their order. At most
// Limit hits are listed; Total, when given, receives how many there are.
std::vector<TSearchHit> SearchScenario(const TObjetScenario& Scenario, std::string_view Key, size_t Limit = SIZE_MAX,
                                       size_t* Total = nullptr);
