#pragma once
// Moving many decors objects at once: a group as the map's group drag moves
// it, and any set of them as one piece (a selection); the editor drags both
// with these, and the benchmarks time them.

#include <vector>

class TObjetDecors;
class TObjetScene;

// Whether every position can move by (DCol, DRow) and stay on a step a
// position holds: none left of the grid or above it, none past 65,535.
template <class TItems>
bool CanMoveBy(const TItems& Items, int DCol, int DRow)
{
    for (const auto* item : Items) {
        const int x = item->X + DCol, y = item->Y + DRow;
        if (x < 0 || y < 0 || x > 65535 || y > 65535)
            return false;
    }
    return true;
}

// Moves every object of Group by (DCol, DRow) steps with MoveDecorsObject,
// each re-sorting the drawing order, or none of them when one would leave
// the grid (CanMoveBy). False when nothing moved.
bool MoveDecorsGroup(TObjetScene& Scene, const std::vector<TObjetDecors*>& Group, int DCol, int DRow);
// Moves every object of Objects (each once) by (DCol, DRow) steps, then
// sorts the drawing order once and sets the scene's Modified; none moves
// when one would leave the grid (CanMoveBy). False when nothing moved.
bool MoveDecorsObjects(TObjetScene& Scene, const std::vector<TObjetDecors*>& Objects, int DCol, int DRow);
