#pragma once
// Moving a group of decors objects as one piece: the editor drags groups
// with it, and the benchmarks time it.

#include <vector>

class TObjetDecors;
class TObjetScene;

// Moves every object of Group by (DCol, DRow) steps with MoveDecorsObject, or
// none of them when one would leave the grid on the left or the top. False
// when nothing moved.
bool MoveDecorsGroup(TObjetScene& Scene, const std::vector<TObjetDecors*>& Group, int DCol, int DRow);
