#include "map/SurfaceTool.h"

#include "map/SurfaceChoice.h"
#include "document/TScenarioDocument.h"
#include "UnitDecors.h"
#include "UnitScene.h"

bool TSurfaceTool::PickCell(int Col, int Row)
{
    const TObjetScene& scene = *FDocument.CurrentScene();
    int group = -1;
    int surface = -1;
    bool leftToRight = false;
    bool topToBottom = false;
    scene.GetCell(Col, Row, group, surface, leftToRight, topToBottom);
    const TTexture* texture = group >= 0 && scene.DecorsLibrary ? scene.DecorsLibrary->TextureByIndex(group) : nullptr;
    if (!texture)
        return false;
    // The pencil paints what was picked, not the stamp in hand.
    FChoice.DropStamp();
    FChoice.SetGroup(group);
    // A surface the group does not have leaves none chosen.
    FChoice.SetOrientation(true, true);
    FChoice.ChooseSurface(surface >= 1 && surface <= texture->FFrameCount ? surface : 0);
    FChoice.SetOrientation(leftToRight, topToBottom);
    FChoice.SetTool(TSurfaceChoice::Pencil);
    return true;
}

void TSurfaceTool::MousePressed(const TMapMouseEvent& Event)
{
    TObjetScene* scene = FDocument.CurrentScene();
    if (!scene)
        return;
    const int col = Event.Cell.x();
    const int row = Event.Cell.y();
    if (Event.Button == Qt::RightButton) {
        StartErasing(Event.Cell);
        return;
    }
    if (Event.Button != Qt::LeftButton)
        return;
    // The pipette hands over to the pencil, whose paint of the picked cell
    // would leave it as it is.
    if (FChoice.Tool() == TSurfaceChoice::Pipette) {
        PickCell(col, row);
        return;
    }
    // A choice that no cell word can hold paints nothing.
    FBrush = FChoice.Brush(NewSeed());
    if (!FBrush.Valid())
        return;
    WarnOutsideSelection(Event.Cell);
    if (FChoice.Tool() == TSurfaceChoice::Bucket) {
        FDocument.FillArea(*scene, col, row, FBrush, FChoice.FillMatch());
        return;
    }
    StartStroke(Event.Cell, [this](QPoint At) {
        if (TObjetScene* s = FDocument.CurrentScene())
            FDocument.PaintPencil(*s, At.x(), At.y(), FBrush);
    });
}

void TSurfaceTool::MouseMoved(const TMapMouseEvent& Event)
{
    StrokeTo(Event.Cell);
}
