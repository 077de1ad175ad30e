#include "map/SurfaceChoice.h"

#include "FragmentEdits.h"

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

void TSurfaceChoice::SetStamp(const TSceneFragment& Fragment)
{
    // A fragment from outside may hold fewer cells than its rectangle says.
    const size_t count = size_t(Fragment.Width) * size_t(Fragment.Height);
    if (!Fragment.HasCells() || Fragment.Cells.size() != count || (!Fragment.Mask.empty() && Fragment.Mask.size() != count))
        return;
    // A stamp paints cells only.
    TSceneFragment cells = Fragment;
    cells.DecorsObjects.clear();
    cells.Actions.clear();
    cells.Bruitages.clear();
    FStamp = std::move(cells);
    FStampFlippedX = FStampFlippedY = false;
    emit StampChanged();
}

void TSurfaceChoice::DropStamp()
{
    if (!FStamp)
        return;
    FStamp.reset();
    emit StampChanged();
}

void TSurfaceChoice::FlipStamp(bool X)
{
    if (!FStamp)
        return;
    if (X) {
        FlipFragmentX(*FStamp);
        FStampFlippedX = !FStampFlippedX;
    } else {
        FlipFragmentY(*FStamp);
        FStampFlippedY = !FStampFlippedY;
    }
    emit StampChanged();
}
