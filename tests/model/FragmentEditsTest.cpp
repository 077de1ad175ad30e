#include <gtest/gtest.h>

#include "FragmentEdits.h"
#include "TCellSelection.h"
#include "TestFiles.h"
#include "UnitDecors.h"
#include "UnitScene.h"

namespace {

// Gives the scene a library held in memory: textures of these names, decors
// of these codes, each on one step.
void AttachLibrary(TObjetScene& Scene, const std::vector<std::string>& Textures, const std::vector<std::string>& Decors)
{
    Scene.DecorsLibrary = std::make_unique<TDecorsContainer>();
    for (const std::string& name : Textures)
        Scene.DecorsLibrary->AddTexture()->FName = name;
    for (const std::string& code : Decors)
        Scene.DecorsLibrary->AddDecors()->FCode = code;
    Scene.TextureNames = Textures;
    Scene.RelinkDecorsObjects();
}

TObjetDecors* AddObject(TObjetScene& Scene, const std::string& DecorsCode, int X, int Y, const std::string& Code = "")
{
    auto obj = std::make_unique<TObjetDecors>(&Scene);
    obj->DecorsCode = DecorsCode;
    obj->Code = Code;
    obj->X = uint16_t(X);
    obj->Y = uint16_t(Y);
    Scene.DecorsObjects.push_back(std::move(obj));
    return Scene.DecorsObjects.back().get();
}

TAction* AddAction(TObjetScene& Scene, const std::string& Code, int X, int Y, int W = 1, int H = 1)
{
    TAction* action = Scene.AddAction();
    action->Code = Code;
    action->X = uint16_t(X);
    action->Y = uint16_t(Y);
    action->Width = uint16_t(W);
    action->Height = uint16_t(H);
    return action;
}

TBruitage* AddSound(TObjetScene& Scene, const std::string& Code, int X, int Y)
{
    TBruitage* sound = Scene.AddBruitage();
    sound->Code = Code;
    sound->X = uint16_t(X);
    sound->Y = uint16_t(Y);
    return sound;
}

template <class T>
std::vector<std::string> CodesOf(const std::vector<T>& Items)
{
    std::vector<std::string> codes;
    for (const auto& item : Items) {
        if constexpr (requires { item->Code; })
            codes.push_back(item->Code);
        else
            codes.push_back(item.Code);
    }
    return codes;
}

// The word of a painted cell: texture Index, tile Tile, natural orientation.
constexpr uint16_t Word(int Index, int Tile, uint16_t Orientation = 0xC000)
{
    return uint16_t(Orientation | Index << 8 | Tile);
}

} // namespace

// Which items a selection takes: the cell holding the centre pixel of the
// item's step (an action's top-left step) decides; steps 5 and 6 across,
// whose centres are pixels 132 and 156, and rows 5 and 6, pixels 66 and 78,
// lie on either side of the first cell's edges.
TEST(FragmentEdits, CopyTakesTheSelectedCellsAndWhatStandsInThem)
{
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("A", "");
    scene.SetSize(4, 3);
    scene.DecorsFile = "village.dec";
    for (size_t i = 0; i < scene.Cells.size(); ++i)
        scene.Cells[i] = Word(int(i % 2), int(i + 1));
    AddObject(scene, "ARBRE", 5, 5, "in");
    AddObject(scene, "ARBRE", 6, 5, "right");
    AddObject(scene, "ARBRE", 5, 6, "below");
    AddObject(scene, "ARBRE", 10, 7, "in-2");
    AddAction(scene, "door", 5, 5, 30, 30);
    AddAction(scene, "past", 6, 6);
    AddSound(scene, "wind", 11, 11);
    AttachLibrary(scene, {"Herbe", "Sable"}, {"ARBRE"});

    // Cells (0, 0) and (1, 0), (1, 1): not a rectangle.
    TCellSelection selection(4, 3);
    selection.Add({0, 0, 1, 0});
    selection.Add({1, 1, 1, 1});
    const TSceneFragment fragment = CopyFragment(scene, selection);
    EXPECT_EQ(fragment.DecorsFile, "village.dec");
    EXPECT_EQ(fragment.TextureNames, (std::vector<std::string>{"Herbe", "Sable"}));
    EXPECT_EQ(fragment.Column, 0);
    EXPECT_EQ(fragment.Row, 0);
    EXPECT_EQ(fragment.Width, 2);
    EXPECT_EQ(fragment.Height, 2);
    EXPECT_EQ(fragment.Cells, (std::vector<uint16_t>{Word(0, 1), Word(1, 2), Word(0, 5), Word(1, 6)}));
    EXPECT_EQ(fragment.Mask, (std::vector<uint8_t>{1, 1, 0, 1}));
    EXPECT_FALSE(fragment.Holds(0, 1));
    EXPECT_EQ(CodesOf(fragment.DecorsObjects), (std::vector<std::string>{"in", "right", "in-2"}));
    EXPECT_EQ(CodesOf(fragment.Actions), (std::vector<std::string>{"door", "past"}));
    EXPECT_EQ(CodesOf(fragment.Bruitages), (std::vector<std::string>{"wind"}));
    for (const TObjetDecors& obj : fragment.DecorsObjects)
        EXPECT_TRUE(obj.Scene == nullptr && obj.Decors == nullptr);

    // A rectangle needs no mask; the items alone carry no cells.
    selection.Add({0, 1, 0, 1});
    EXPECT_TRUE(CopyFragment(scene, selection).Mask.empty());
    const TSceneFragment items = CopyItems(scene, {{scene.GetDecorsObject(2)}, {}, {scene.GetBruitage(0)}});
    EXPECT_FALSE(items.HasCells());
    EXPECT_EQ(CodesOf(items.DecorsObjects), (std::vector<std::string>{"below"}));
    EXPECT_EQ(CodesOf(items.Bruitages), (std::vector<std::string>{"wind"}));

    // Without a library the names stored with the scene are the ones.
    scene.FreeDecorsLibrary();
    scene.TextureNames = {"Stored"};
    EXPECT_EQ(CopyFragment(scene, selection).TextureNames, (std::vector<std::string>{"Stored"}));
}
