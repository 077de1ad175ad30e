#include "DecorsGroupMove.h"

#include "UnitScene.h"

bool MoveDecorsGroup(TObjetScene& Scene, const std::vector<TObjetDecors*>& Group, int DCol, int DRow)
{
    if ((DCol == 0 && DRow == 0) || Group.empty() || !CanMoveBy(Group, DCol, DRow))
        return false;
    // Each object moves on its own, re-sorting as every move does: the drawing
    // order depends on the sequence of sorts, and files store that order.
    for (TObjetDecors* obj : Group)
        Scene.MoveDecorsObject(obj, obj->X + DCol, obj->Y + DRow);
    return true;
}

bool MoveDecorsObjects(TObjetScene& Scene, const std::vector<TObjetDecors*>& Objects, int DCol, int DRow)
{
    if ((DCol == 0 && DRow == 0) || Objects.empty() || !CanMoveBy(Objects, DCol, DRow))
        return false;
    for (TObjetDecors* obj : Objects) {
        obj->X = uint16_t(obj->X + DCol);
        obj->Y = uint16_t(obj->Y + DRow);
    }
    Scene.SortDecorsObjects();
    Scene.Modified = true;
    return true;
}
