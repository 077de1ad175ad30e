#include <gtest/gtest.h>

#include <functional>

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

// Cells are 142 pixels wide and steps 24: items move by the nearest whole
// steps, halves (6 cells, 35.5 steps) away from zero; rows are 6 steps.
TEST(FragmentEdits, PasteMovesItemsByTheNearestSteps)
{
    TSceneFragment fragment;
    fragment.Column = 10;
    fragment.Row = 10;
    fragment.Width = fragment.Height = 1;
    fragment.Cells = {0};
    const std::pair<int, TPastePlace> cases[] = {
        {11, {11, 11, 6, 6}}, {13, {13, 13, 18, 18}}, {16, {16, 16, 36, 36}},
        {4, {4, 4, -36, -36}}, {9, {9, 9, -6, -6}}, {10, {10, 10, 0, 0}},
    };
    for (const auto& [cell, place] : cases)
        EXPECT_EQ(PlaceAtCell(fragment, cell, cell), place) << cell;
    // Under the pointer: the cell that holds the step's centre.
    EXPECT_EQ(PlaceUnder(fragment, 5, 5), PlaceAtCell(fragment, 0, 0));
    EXPECT_EQ(PlaceUnder(fragment, 6, 6), PlaceAtCell(fragment, 1, 1));
    EXPECT_EQ(PlaceInPlace(fragment), (TPastePlace{10, 10, 0, 0}));
}

namespace {

// Two scenes with libraries alike in part: the village knows Herbe, Sable
// and Eau, MAISON, ARBRE and PUITS; the beach sable, Roche and herbe, arbre
// and BATEAU. Every decors object stands on a row of its own, so that the
// drawing order is the order of the rows whatever order they come in.
struct TTwoScenes {
    TScratchDir Dir;
    TObjetScenario Scenario;
    TObjetScene& A = *Scenario.AddScene("VILLAGE", "");
    TObjetScene& B = *Scenario.AddScene("PLAGE", "");

    TTwoScenes()
    {
        A.SetSize(6, 5);
        for (size_t i = 0; i < A.Cells.size(); ++i)
            A.Cells[i] = Word(int(i % 3), int(1 + i % 4), uint16_t((i % 4) << 14));
        A.Cells[0 + 4 * 6] = 0;
        A.Cells[3 + 4 * 6] = Word(5, 1); // a texture index the library lacks
        AddObject(A, "MAISON", 7, 8, "Maison-1");
        AddObject(A, "ARBRE", 8, 9);
        AddObject(A, "ARBRE", 14, 10, "Arbre-1");
        AddObject(A, "PUITS", 2, 2, "Puits");
        AddObject(A, "ARBRE", 30, 26, "Loin");
        AddAction(A, "Porte", 7, 11)->ObjectCode = "Maison-1";
        AddAction(A, "Sortie", 33, 28);
        AddSound(A, "Vent", 13, 13);
        AddSound(A, "Mer", 34, 29);
        AttachLibrary(A, {"Herbe", "Sable", "Eau"}, {"MAISON", "ARBRE", "PUITS"});

        B.SetSize(5, 4);
        std::fill(B.Cells.begin(), B.Cells.end(), Word(1, 2));
        AddObject(B, "BATEAU", 3, 3, "Bateau");
        AddObject(B, "arbre", 10, 10, "arbre-1");
        AddAction(B, "Porte", 2, 2);
        AddSound(B, "Vent", 4, 4);
        AttachLibrary(B, {"sable", "Roche", "herbe"}, {"arbre", "BATEAU"});
        // The order a file may store, which a sort changes.
        std::swap(B.DecorsObjects[0], B.DecorsObjects[1]);
    }

    std::vector<uint8_t> Saved()
    {
        Scenario.SaveToFile(Dir.File("saved.sco"));
        return ReadFileBytes(Dir.File("saved.sco"));
    }
};

// A fragment of 3 x 3 cells of Herbe with an ARBRE in the middle of cells
// (0, 0), (1, 1) and (2, 2).
TSceneFragment Diagonal()
{
    TSceneFragment fragment;
    fragment.TextureNames = {"Herbe"};
    fragment.Width = fragment.Height = 3;
    fragment.Cells.assign(9, Word(0, 1));
    for (int step : {3, 9, 15}) {
        TObjetDecors& obj = fragment.DecorsObjects.emplace_back(nullptr);
        obj.DecorsCode = "ARBRE";
        obj.X = obj.Y = uint16_t(step);
    }
    return fragment;
}

} // namespace

// Each paste is planned without changing anything, applied, reverted to the
// bytes before and applied again to the bytes after.
TEST(FragmentEdits, PasteAppliesAndRevertsToTheSameBytes)
{
    struct TCase {
        const char* Name;
        int Target;
        std::function<TSceneFragment(TTwoScenes&)> Fragment;
        std::function<TPastePlace(const TSceneFragment&)> Place;
        int MissingCells, MissingObjects;
        size_t CellsChanged;
        std::vector<std::string> ObjectCodes, ActionCodes, SoundCodes;
        std::function<void(TTwoScenes&, const TSceneItems&)> Check;
    };
    auto rect = [](int L, int T, int R, int B) {
        TCellSelection selection(6, 5);
        selection.Add({L, T, R, B});
        return selection;
    };
    auto diagonalAt = [](int Col, int Row) {
        return [=](const TSceneFragment& F) { return PlaceAtCell(F, Col, Row); };
    };
    const std::vector<std::string> none;
    const TCase cases[] = {
        {"cells only", 0, [&](TTwoScenes& S) { return CopyFragment(S.A, rect(3, 0, 4, 1)); },
         [](const TSceneFragment& F) { return PlaceAtCell(F, 0, 2); }, 0, 0, 4, none, none, none,
         [](TTwoScenes& S, const TSceneItems&) {
             EXPECT_EQ(S.A.CellWord(0, 2), Word(0, 4, 0xC000));
             EXPECT_EQ(S.A.CellWord(1, 3), Word(1, 3, 0x8000));
         }},
        {"items only, codes numbered on", 0,
         [](TTwoScenes& S) {
             return CopyItems(S.A, {{S.A.GetDecorsObject(1), S.A.GetDecorsObject(2)}, {S.A.GetAction(0)},
                                    {S.A.GetBruitage(0)}});
         },
         [](const TSceneFragment& F) { return PlaceUnder(F, 20, 15); }, 0, 0, 0, {"Maison-2", ""}, {"Porte-2"},
         {"Vent-2"},
         [](TTwoScenes&, const TSceneItems& Pasted) {
             EXPECT_EQ(Pasted.DecorsObjects[0]->X, 20);
             EXPECT_EQ(Pasted.DecorsObjects[0]->Y, 15);
             EXPECT_EQ(Pasted.Actions[0]->ObjectCode, "Maison-2");
             EXPECT_EQ(Pasted.Bruitages[0]->X, 26);
         }},
        {"another library: names mapped, textures and decors missing", 1,
         [&](TTwoScenes& S) { return CopyFragment(S.A, rect(0, 0, 2, 1)); },
         [](const TSceneFragment& F) { return PlaceAtCell(F, 0, 0); }, 2, 2, 4, {"", "Arbre-2"}, {"Porte-2"}, none,
         [](TTwoScenes& S, const TSceneItems& Pasted) {
             // Herbe is the beach's texture 2, Sable its 0; Eau it lacks.
             EXPECT_EQ(S.B.CellWord(0, 0), Word(2, 1, 0x0000));
             EXPECT_EQ(S.B.CellWord(1, 0), Word(0, 2, 0x4000));
             EXPECT_EQ(S.B.CellWord(2, 0), Word(1, 2));
             EXPECT_EQ(S.B.CellWord(1, 1), Word(0, 4, 0xC000));
             EXPECT_EQ(Pasted.DecorsObjects[1]->Decors, S.B.DecorsLibrary->FindDecors("arbre"));
             EXPECT_EQ(Pasted.Actions[0]->ObjectCode, "Maison-1"); // its object was not pasted
         }},
        {"codes clashing with the scene's and with each other", 0,
         [](TTwoScenes&) {
             TSceneFragment fragment;
             for (const char* code : {"Maison-1", "maison-1", "Arbre-1", ""}) {
                 TObjetDecors& obj = fragment.DecorsObjects.emplace_back(nullptr);
                 obj.Code = code;
                 obj.DecorsCode = "maison";
                 obj.X = obj.Y = 5;
             }
             TAction& action = fragment.Actions.emplace_back();
             action.Code = "Sortie-1";
             action.ObjectCode = "MAISON-1";
             return fragment;
         },
         PlaceInPlace, 0, 0, 0, {"Maison-2", "maison-3", "Arbre-2", ""}, {"Sortie-1"}, none,
         [](TTwoScenes&, const TSceneItems& Pasted) { EXPECT_EQ(Pasted.Actions[0]->ObjectCode, "Maison-2"); }},
        {"clipped at the top left", 1, [](TTwoScenes&) { return Diagonal(); }, diagonalAt(-1, -1), 0, 0, 4, {"", ""},
         none, none, nullptr},
        {"clipped at the top right", 1, [](TTwoScenes&) { return Diagonal(); }, diagonalAt(3, -1), 0, 0, 4, {""}, none,
         none, nullptr},
        {"clipped at the bottom left", 1, [](TTwoScenes&) { return Diagonal(); }, diagonalAt(-1, 2), 0, 0, 4, {""},
         none, none, nullptr},
        {"clipped at the bottom right", 1, [](TTwoScenes&) { return Diagonal(); }, diagonalAt(3, 2), 0, 0, 4, {"", ""},
         none, none, nullptr},
        {"wholly outside", 1, [](TTwoScenes&) { return Diagonal(); }, diagonalAt(5, 0), 0, 0, 0, none, none, none,
         nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTwoScenes s;
        TObjetScene& target = c.Target == 0 ? s.A : s.B;
        const std::vector<uint8_t> before = s.Saved();
        const TSceneFragment fragment = c.Fragment(s);
        TPastePlan plan = PlanPaste(target, fragment, c.Place(fragment));
        ASSERT_EQ(s.Saved(), before);
        EXPECT_EQ(plan.MissingCells, c.MissingCells);
        EXPECT_EQ(plan.MissingObjects, c.MissingObjects);
        EXPECT_EQ(plan.Edit.Cells.CellCount(), c.CellsChanged);
        const TSceneItems pasted = plan.Edit.Items.Items();
        EXPECT_EQ(CodesOf(pasted.DecorsObjects), c.ObjectCodes);
        EXPECT_EQ(CodesOf(pasted.Actions), c.ActionCodes);
        EXPECT_EQ(CodesOf(pasted.Bruitages), c.SoundCodes);

        plan.Edit.Apply(target);
        const std::vector<uint8_t> after = s.Saved();
        EXPECT_EQ(after != before, !plan.Edit.Empty());
        for (TObjetDecors* obj : pasted.DecorsObjects) {
            EXPECT_EQ(obj->Scene, &target);
            EXPECT_NE(obj->Decors, nullptr);
        }
        if (c.Check)
            c.Check(s, pasted);
        plan.Edit.Revert(target);
        EXPECT_EQ(s.Saved(), before);
        plan.Edit.Apply(target);
        EXPECT_EQ(s.Saved(), after);
    }
}

// A cut is undone to the same bytes, and so is it by a paste in place of
// what it took, when the items it took came last in their lists (a paste
// adds at the end): a corner, and all but a cell whose texture the library
// lacks, which a paste would leave out.
TEST(FragmentEdits, CutIsUndoneByItsRevertAndByAPasteInPlace)
{
    TTwoScenes s;
    struct TCase {
        const char* Name;
        std::vector<TCellRect> Add, Remove;
        bool PasteGivesItBack;
    };
    const TCase cases[] = {
        {"items in the middle of their lists", {{1, 1, 1, 1}}, {}, false},
        {"items last in their lists", {{4, 3, 5, 3}, {5, 4, 5, 4}}, {}, true},
        {"all but one cell", {{0, 0, 5, 4}}, {{3, 4, 3, 4}}, true},
    };
    const std::vector<uint8_t> before = s.Saved();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCellSelection selection(6, 5);
        for (const TCellRect& r : c.Add)
            selection.Add(r);
        for (const TCellRect& r : c.Remove)
            selection.Remove(r);
        const TSceneFragment fragment = CopyFragment(s.A, selection);
        TRegionEdit cut = PlanCut(s.A, selection);
        ASSERT_FALSE(cut.Items.Empty());
        cut.Apply(s.A);
        EXPECT_TRUE(ItemsInCells(s.A, selection).Empty());
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 6; ++col) {
                if (selection.Contains(col, row)) {
                    EXPECT_EQ(s.A.CellWord(col, row), 0);
                }
            }
        }

        if (c.PasteGivesItBack) {
            TPastePlan paste = PlanPaste(s.A, fragment, PlaceInPlace(fragment));
            EXPECT_EQ(paste.MissingCells + paste.MissingObjects, 0);
            paste.Edit.Apply(s.A);
            EXPECT_EQ(s.Saved(), before);
            paste.Edit.Revert(s.A);
        }
        cut.Revert(s.A);
        EXPECT_EQ(s.Saved(), before);
    }
}

// A stamp of two rows flipped each way: cells reversed along the axis with
// their mask, the axis's orientation bit toggled, the empty cell as it was.
TEST(FragmentEdits, StampFlipsReverseCellsAndToggleTheirOrientation)
{
    const uint16_t a = Word(0, 1, 0xC000), b = Word(1, 2, 0x8000), c = Word(2, 3, 0x4000), e = 0x0100;
    TSceneFragment stamp;
    stamp.Width = stamp.Height = 2;
    stamp.Cells = {a, b, c, e};
    stamp.Mask = {1, 0, 1, 1};
    auto toggled = [](uint16_t Word, uint16_t Bits) { return uint16_t(Word ^ Bits); };
    struct TCase {
        const char* Name;
        bool X, Y;
        std::vector<uint16_t> Cells;
        std::vector<uint8_t> Mask;
    };
    const TCase cases[] = {
        {"as copied", false, false, {a, b, c, e}, {1, 0, 1, 1}},
        {"X", true, false, {toggled(b, 0x8000), toggled(a, 0x8000), e, toggled(c, 0x8000)}, {0, 1, 1, 1}},
        {"Y", false, true, {toggled(c, 0x4000), e, toggled(a, 0x4000), toggled(b, 0x4000)}, {1, 1, 1, 0}},
        {"X and Y", true, true, {e, toggled(c, 0xC000), toggled(b, 0xC000), toggled(a, 0xC000)}, {1, 1, 0, 1}},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        TSceneFragment flipped = stamp;
        auto flip = [&] {
            if (t.X)
                FlipFragmentX(flipped);
            if (t.Y)
                FlipFragmentY(flipped);
        };
        flip();
        EXPECT_EQ(flipped.Cells, t.Cells);
        EXPECT_EQ(flipped.Mask, t.Mask);
        // Flipped again the same way, it is as copied.
        flip();
        EXPECT_EQ(flipped.Cells, stamp.Cells);
        EXPECT_EQ(flipped.Mask, stamp.Mask);
    }
}

// A ring of 3 x 3 cells stamped along a drag: only its own cells, within
// the scene and the cell selection, mapped to the scene's textures; the
// drag's patches merged undo it whole.
TEST(FragmentEdits, StampPaintsItsOwnCellsInsideTheSelection)
{
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("S", "");
    scene.SetSize(6, 4);
    std::fill(scene.Cells.begin(), scene.Cells.end(), Word(1, 1));
    AttachLibrary(scene, {"Roche", "Herbe"}, {});
    const std::vector<uint16_t> original = scene.Cells;

    TSceneFragment ring;
    ring.TextureNames = {"herbe", "Lave"};
    ring.Width = ring.Height = 3;
    for (int i = 0; i < 9; ++i)
        ring.Cells.push_back(Word(0, 2 + i));
    ring.Cells[8] = Word(1, 9); // Lave: the scene has no such texture
    ring.Mask = {1, 1, 1, 1, 0, 1, 1, 1, 1};

    TCellPatch one = PlanStamp(scene, ring, 4, 2, nullptr);
    EXPECT_EQ(one.CellCount(), 3u); // (4, 2), (5, 2), (4, 3)
    one.Apply(scene);
    EXPECT_EQ(scene.CellWord(5, 2), Word(1, 3));
    EXPECT_EQ(scene.CellWord(5, 3), Word(1, 1)); // the ring's hole
    one.Revert(scene);

    TCellSelection selection(6, 4);
    selection.Add({0, 0, 4, 3});
    EXPECT_EQ(PlanStamp(scene, ring, 4, 2, &selection).CellCount(), 2u);
    // An empty selection limits nothing.
    const TCellSelection none(6, 4);
    EXPECT_EQ(PlanStamp(scene, ring, 4, 2, &none).CellCount(), 3u);

    TCellPatch drag;
    for (auto [col, row] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 0}}) {
        TCellPatch step = PlanStamp(scene, ring, col, row, &selection);
        step.Apply(scene);
        drag.Append(step);
    }
    const std::vector<uint16_t> painted = scene.Cells;
    EXPECT_EQ(scene.CellWord(2, 1), Word(1, 7));
    // The later stamps have their hole or Lave there.
    EXPECT_EQ(scene.CellWord(2, 2), Word(1, 9));
    EXPECT_EQ(scene.CellWord(3, 3), Word(1, 1));
    drag.Revert(scene);
    EXPECT_EQ(scene.Cells, original);
    drag.Apply(scene);
    EXPECT_EQ(scene.Cells, painted);
}

// A fragment read from outside may say more cells than it holds: it pastes
// and stamps no cell (and reads none past its words), its items still go.
TEST(FragmentEdits, FragmentOfTooFewCellsPastesNone)
{
    TTwoScenes s;
    TSceneFragment base = Diagonal();
    struct TCase {
        const char* Name;
        std::function<void(TSceneFragment&)> Spoil;
    };
    const TCase cases[] = {
        {"fewer words", [](TSceneFragment& F) { F.Cells.resize(8); }},
        {"a shorter mask", [](TSceneFragment& F) { F.Mask.assign(8, 1); }},
        {"a huge width", [](TSceneFragment& F) { F.Width = INT32_MAX; }},
        {"a negative height", [](TSceneFragment& F) { F.Height = -3; }},
    };
    const std::vector<uint8_t> before = s.Saved();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSceneFragment fragment = base;
        c.Spoil(fragment);
        TPastePlan plan = PlanPaste(s.B, fragment, PlaceAtCell(fragment, 0, 0));
        EXPECT_TRUE(plan.Edit.Cells.Empty());
        EXPECT_EQ(plan.Edit.Items.Items().DecorsObjects.size(), 3u);
        EXPECT_TRUE(PlanStamp(s.B, fragment, 0, 0, nullptr).Empty());
        const std::vector<uint16_t> cells = fragment.Cells;
        FlipFragmentX(fragment);
        FlipFragmentY(fragment);
        EXPECT_EQ(fragment.Cells, cells);
        plan.Edit.Apply(s.B);
        plan.Edit.Revert(s.B);
        EXPECT_EQ(s.Saved(), before);
    }    // The fragment itself holds no cell its mask lacks.
    TSceneFragment masked = base;
    masked.Mask.assign(size_t(masked.Width * masked.Height - 1), 1);
    EXPECT_TRUE(masked.Holds(0, 0));
    EXPECT_FALSE(masked.Holds(masked.Width - 1, masked.Height - 1));
}
