#include "map/SurfaceChoice.h"

uint16_t TSurfaceChoice::CellWord() const
{
    return uint16_t((FLeftToRight ? 0x8000 : 0) | (FTopToBottom ? 0x4000 : 0) | FSurfaceGroup << 8 | FSurface);
}

void TSurfaceChoice::SetTool(TTool Tool)
{
    if (Tool == FTool)
        return;
    FTool = Tool;
    emit ToolChanged();
}

void TSurfaceChoice::SetGroup(int Group)
{
    if (Group == FSurfaceGroup)
        return;
    FSurfaceGroup = Group;
    emit GroupChanged();
}

void TSurfaceChoice::ChooseSurface(int Surface)
{
    FSurface = Surface;
    emit SurfaceChosen();
}

void TSurfaceChoice::SetOrientation(bool LeftToRight, bool TopToBottom)
{
    if (LeftToRight == FLeftToRight && TopToBottom == FTopToBottom)
        return;
    FLeftToRight = LeftToRight;
    FTopToBottom = TopToBottom;
    emit OrientationChanged();
}
