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

// An edit of a region of a scene: the cell words it changes and the items
// it puts in or takes out. Apply carries it out, Revert undoes it; the
// scene's saved bytes after both are those before.
struct TRegionEdit {
    TCellPatch Cells;
    TItemsPresence Items;

    void Apply(TObjetScene& Scene);
    void Revert(TObjetScene& Scene);
    bool Empty() const { return Cells.Empty() && Items.Empty(); }
    // Memory the record holds, in bytes.
    size_t Bytes() const { return Cells.Bytes() + Items.Bytes(); }
};

// For each of the 64 texture indexes a cell word holds, the index of the
// texture that the fragment's TextureNames give it the name of (SameCode) in
// the target (SceneTextureNames), or -1 when the target has none that a
// cell word can hold: how a paste and a stamp map cell words.
std::vector<int> TextureIndexMap(const TSceneFragment& Fragment, const TObjetScene& Target);
// A cell word of the fragment as the map gives it in the target: its
// texture index replaced, a cell of tile 0 as it is; -1 when the target
// lacks its texture.
int MappedCellWord(uint16_t Word, const std::vector<int>& Map);

// Where a paste puts a fragment: the cell its top-left cell goes to, and
// the steps its items move by.
struct TPastePlace {
    int Column = 0;
    int Row = 0;
    int DX = 0;
    int DY = 0;

    bool operator==(const TPastePlace&) const = default;
};
// At its own positions: "Coller sur place".
TPastePlace PlaceInPlace(const TSceneFragment& Fragment);
// Its top-left cell at (Col, Row), its items moved by the same offset in
// pixels rounded to the nearest whole steps (halves away from zero).
TPastePlace PlaceAtCell(const TSceneFragment& Fragment, int Col, int Row);
// Under the pointer at step (X, Y), as the floating preview of a paste
// follows it: a fragment with cells at the cell holding that step's centre
// (PlaceAtCell), one of items only with the top-left of its items (their
// smallest X and smallest Y) on that step.
TPastePlace PlaceUnder(const TSceneFragment& Fragment, int X, int Y);

struct TPastePlan {
    TRegionEdit Edit;
    // Cells and decors objects left out because the target's library lacks
    // their texture or their decors.
    int MissingCells = 0;
    int MissingObjects = 0;
};
// What pasting the fragment at Place does to the target, which it does not
// change. Each cell word's texture index becomes that of the texture of the
// same name (SameCode) in the target (SceneTextureNames); a cell of tile 0
// is empty and pasted as it is. A cell whose texture the target lacks, and
// a decors object whose decors its library lacks (every one when no library
// is loaded), is left out and counted; cells and items that fall outside
// the scene (items by the steps the scene check counts) are dropped and not
// counted. The items pasted get codes unique among the scene's items of
// their kind and among those pasted with them (TCodeNumbering), and an
// action's object code follows the object pasted with it when that object
// is renamed. A cell selection does not limit a paste.
TPastePlan PlanPaste(TObjetScene& Target, const TSceneFragment& Fragment, const TPastePlace& Place);
// What cutting the selected cells does: their words emptied (0), the items
// standing in them (ItemsInCells) taken out. The fragment to keep is
// CopyFragment's, taken before.
TRegionEdit PlanCut(const TObjetScene& Scene, const TCellSelection& Selection);

// The fragment mirrored left to right (X) or top to bottom (Y), as the stamp
// brush flips it: its cells and its mask in reverse order along that axis,
// each cell's orientation bit toggled (bit 15, LeftToRight, for X; bit 14,
// TopToBottom, for Y); a cell of tile 0 stays as it is. Its items stay as
// they are: a stamp paints cells only.
void FlipFragmentX(TSceneFragment& Fragment);
void FlipFragmentY(TSceneFragment& Fragment);
// The cells a stamp paints with its top-left cell at (Col, Row): only the
// fragment's own (its Mask's), mapped to the scene's textures as a paste
// maps them (those it lacks left out), inside the scene and, when Limit is
// given and not empty, inside it. No item is stamped. The patches of one
// drag's stamps merge with TCellPatch::Append.
TCellPatch PlanStamp(const TObjetScene& Scene, const TSceneFragment& Stamp, int Col, int Row,
                     const TCellSelection* Limit);
