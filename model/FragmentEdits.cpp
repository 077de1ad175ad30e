#include "FragmentEdits.h"

#include "TCellSelection.h"
#include "TObjetScene.h"
#include "UnitDecors.h"

namespace {

// A fragment of the scene with no cells and no items yet.
TSceneFragment FragmentOf(const TObjetScene& Scene)
{
    TSceneFragment fragment;
    fragment.DecorsFile = Scene.DecorsFile;
    fragment.TextureNames = SceneTextureNames(Scene);
    return fragment;
}

// Copies of the items, which belong to no scene.
void AddCopies(TSceneFragment& Fragment, const TSceneItems& Items)
{
    Fragment.DecorsObjects.reserve(Items.DecorsObjects.size());
    for (const TObjetDecors* obj : Items.DecorsObjects) {
        TObjetDecors& copy = Fragment.DecorsObjects.emplace_back(*obj);
        copy.Scene = nullptr;
        copy.Decors = nullptr;
    }
    for (const TAction* action : Items.Actions)
        Fragment.Actions.push_back(*action);
    for (const TBruitage* sound : Items.Bruitages)
        Fragment.Bruitages.push_back(*sound);
}

} // namespace

std::vector<std::string> SceneTextureNames(const TObjetScene& Scene)
{
    if (!Scene.DecorsLibrary)
        return Scene.TextureNames;
    std::vector<std::string> names;
    names.reserve(Scene.DecorsLibrary->TextureCount());
    for (const auto& texture : Scene.DecorsLibrary->FTextures)
        names.push_back(texture->FName);
    return names;
}

TSceneFragment CopyFragment(const TObjetScene& Scene, const TCellSelection& Selection)
{
    TSceneFragment fragment = FragmentOf(Scene);
    const TCellRect bounds = Selection.Bounds();
    if (bounds.Empty())
        return fragment;
    fragment.Column = bounds.Left;
    fragment.Row = bounds.Top;
    fragment.Width = bounds.Right - bounds.Left + 1;
    fragment.Height = bounds.Bottom - bounds.Top + 1;
    fragment.Cells.reserve(size_t(fragment.Width) * size_t(fragment.Height));
    for (int row = bounds.Top; row <= bounds.Bottom; ++row)
        for (int col = bounds.Left; col <= bounds.Right; ++col)
            fragment.Cells.push_back(Scene.CellWord(col, row));
    if (!Selection.IsRectangle())
        fragment.Mask = Selection.Mask();
    AddCopies(fragment, ItemsInCells(Scene, Selection));
    return fragment;
}

TSceneFragment CopyItems(const TObjetScene& Scene, const TSceneItems& Items)
{
    TSceneFragment fragment = FragmentOf(Scene);
    AddCopies(fragment, Items);
    return fragment;
}
