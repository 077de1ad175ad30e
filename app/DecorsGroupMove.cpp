#include "DecorsGroupMove.h"

#include "UnitScene.h"

bool MoveDecorsGroup(TObjetScene& Scene, const std::vector<TObjetDecors*>& Group, int DCol, int DRow)
{
    if ((DCol == 0 && DRow == 0) || Group.empty())
        return false;
    for (const TObjetDecors* obj : Group)
        if (obj->X + DCol < 0 || obj->Y + DRow < 0)
            return false;
    // One sort for the group: sorting after each object would cost as much
    // again for every object of the group.
    for (TObjetDecors* obj : Group) {
        obj->X = uint16_t(obj->X + DCol);
        obj->Y = uint16_t(obj->Y + DRow);
    }
    Scene.SortDecorsObjects();
    Scene.Modified = true;
    return true;
}
