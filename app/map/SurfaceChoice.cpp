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

TSurfaceBrush TSurfaceChoice::Brush(uint64_t Seed) const
{
    if (!FRandom || FRandomSurfaces.empty())
        return TSurfaceBrush(FSurfaceGroup, FSurface, FLeftToRight, FTopToBottom);
    std::vector<TGroupSurface> choices;
    for (int surface : FRandomSurfaces)
        choices.push_back({FSurfaceGroup, surface});
    return TSurfaceBrush(std::move(choices), FLeftToRight, FTopToBottom, Seed);
}

void TSurfaceChoice::SetRandom(bool Random)
{
    if (Random == FRandom)
        return;
    FRandom = Random;
    emit ModesChanged();
}

void TSurfaceChoice::SetRandomSurfaces(std::vector<int> Surfaces)
{
    FRandomSurfaces = std::move(Surfaces);
}

void TSurfaceChoice::SetSameTexture(bool SameTexture)
{
    if (SameTexture == FSameTexture)
        return;
    FSameTexture = SameTexture;
    emit ModesChanged();
}
