#pragma once
// Scenarios and scene fragments as JSON text, both ways, in one place so that
// the shapes cannot drift apart: the document rpg-tool dump prints and build
// reads, the lines of dump --lines, and the scene fragment the clipboard
// carries. The text is UTF-8; the model's strings are code page 1252, and a
// character that the code page cannot hold is refused on the way in.
//
// Reading goes through TJsonValue (JsonValue.h), so the parse itself is done
// outside the core. Every value that cannot be taken as it stands is refused
// with the JSON Pointer (RFC 6901) of the value at fault: a wrong type (1 for
// true, a fraction for an integer), a number outside what its field stores,
// a list of the wrong length, a key that the shape does not have or that
// appears twice. Nothing is ever taken silently in its place.

#include <string>
#include <string_view>
#include <vector>

#include "JsonValue.h"
#include "SceneFragment.h"

class TObjetScenario;

// The scenario as one JSON object (dump's document), without a final newline:
//   {"Title": s, "MainMusic": s, "Scenes": [{"Code": s, ..., "Cells": [n...],
//    "DecorsObjects": [...], "Actions": [...], "Bruitages": [...]}...]}
std::string ScenarioToJson(const TObjetScenario& Scenario);

// The same content as one {"path": P, "value": V} object a line (each line
// ending with a newline), in the document's order: each key of the scenario
// and of each scene other than its lists, a row of cells a line
// (/Scenes/S/Cells/row/R), and each texture name, decors object, action and
// sound effect on a line of its own. An empty list has no line.
std::string ScenarioToJsonLines(const TObjetScenario& Scenario);

// Reads a document of ScenarioToJson's shape into Scenario, which is new and
// empty. Every key is optional: a missing one keeps the value a new model
// object has. A grid is 0 x 0 or at least 2 x 2 cells (the sizes a scenario
// file keeps) and Cells holds exactly Width x Height words. Returns every
// refusal found; when there is one, Scenario holds a partial read and is not
// to be saved.
std::vector<TJsonRefusal> ScenarioFromJson(const TJsonValue& Root, TObjetScenario& Scenario);

// The fragment as one JSON object:
//   {"Format": "rpg-scene-fragment", "Version": 1, "DecorsFile": s,
//    "TextureNames": [s...], "Column": n, "Row": n, "Width": n, "Height": n,
//    "Cells": [n...], "Mask": [n...], "DecorsObjects": [...], "Actions": [...],
//    "Bruitages": [...]}
// with the objects, actions and sound effects of dump's shapes; Cells only
// when the fragment has cells, Mask only when it has one.
std::string SceneFragmentToJson(const TSceneFragment& Fragment);

// Reads a fragment of that shape into Fragment (reset first). Format and
// Version are required ("rpg-scene-fragment" and 1); every other key is
// optional. Column, Row, Width and Height are 0 to 65535; Cells holds Width x
// Height words (none for an empty rectangle) and Mask, when given, as many
// values of 0 or 1. Returns every refusal found; when there is one, Fragment
// is not to be used.
std::vector<TJsonRefusal> SceneFragmentFromJson(const TJsonValue& Root, TSceneFragment& Fragment);

// A key as one reference token of a JSON Pointer: '~' written "~0", '/' "~1".
std::string JsonPointerToken(std::string_view Key);
