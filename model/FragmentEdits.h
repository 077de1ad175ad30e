#pragma once
// Scene fragments taken from a scene and put into one: copy, cut, paste and
// the stamp brush with its flips. An edit is planned from the scene as it
// stands, without changing it, and returned as what undo needs: the cell
// words it changes and the items it puts in or takes out.

#include <string>
#include <vector>

#include "SceneFragment.h"
#include "SceneItems.h"

class TCellSelection;
class TObjetScene;

// The names that the scene's cell words' texture indexes refer to: its
// library's textures in library order, or the names stored with the scene
// when no library is loaded.
std::vector<std::string> SceneTextureNames(const TObjetScene& Scene);

// The selected cells of the scene (a selection of its grid): the words of
// their bounding rectangle, with a Mask when they do not fill it, and
// copies of the items standing in them (ItemsInCells).
TSceneFragment CopyFragment(const TObjetScene& Scene, const TCellSelection& Selection);
// Copies of the given items of the scene, without cells.
TSceneFragment CopyItems(const TObjetScene& Scene, const TSceneItems& Items);
