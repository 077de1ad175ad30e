#include "DecorsGroupMove.h"

#include "UnitScene.h"

bool MoveDecorsGroup(TObjetScene& Scene, const std::vector<TObjetDecors*>& Group, int DCol, int DRow)
{
    if ((DCol == 0 && DRow == 0) || Group.empty())
        return false;
    for (const TObjetDecors* obj : Group)
        if (obj->X + DCol < 0 || obj->Y + DRow < 0)
            return false;
    // Each object moves on its own, re-sorting as every move does: the drawing
    // order depends on the sequence of sorts, and files store that order.
    for (TObjetDecors* obj : Group)
        Scene.MoveDecorsObject(obj, obj->X + DCol, obj->Y + DRow);
    return true;
}
