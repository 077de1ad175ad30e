#include <gtest/gtest.h>

#include "UnitScene.h"

namespace {

TEST(ScenarioModel, SetSizeKeepsTheOverlapAndIgnoresTooSmallOrEqualSizes)
{
    TObjetScenario scenario;
    TObjetScene* scene = scenario.AddScene("S", "Scene");
    EXPECT_TRUE(scene->SetSize(5, 10));
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 5; ++c)
            scene->SetCell(c, r, 1, c + 10 * r + 1, true, true);
    EXPECT_TRUE(scene->SetSize(10, 5));
    ASSERT_EQ(scene->Cells.size(), 50u);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 10; ++c) {
            int texture, tile;
            bool ltr = false, ttb = false;
            scene->GetCell(c, r, texture, tile, ltr, ttb);
            EXPECT_EQ(tile, c < 5 ? c + 10 * r + 1 : 0) << c << "," << r;
        }

    scene->SetSize(10, 10);
    scene->Modified = false;
    EXPECT_FALSE(scene->SetSize(1, 10));
    EXPECT_FALSE(scene->SetSize(10, 10));
    EXPECT_FALSE(scene->Modified);
    EXPECT_EQ(scene->Width, 10);
    EXPECT_EQ(scene->Height, 10);
}

TEST(ScenarioModel, CellWordsEncodeTextureTileAndOrientation)
{
    TObjetScenario scenario;
    TObjetScene* scene = scenario.AddScene("S", "");
    scene->SetSize(4, 4);
    ASSERT_TRUE(scene->SetCell(2, 3, 3, 7, true, false));
    EXPECT_EQ(scene->CellWord(2, 3), 131 * 256 + 7);
    int texture, tile;
    bool ltr = false, ttb = true;
    scene->GetCell(2, 3, texture, tile, ltr, ttb);
    EXPECT_EQ(texture, 3);
    EXPECT_EQ(tile, 7);
    EXPECT_TRUE(ltr);
    EXPECT_FALSE(ttb);

    ltr = true;
    ttb = false;
    scene->GetCell(-1, 0, texture, tile, ltr, ttb);
    EXPECT_EQ(texture, -1);
    EXPECT_EQ(tile, -1);
    EXPECT_TRUE(ltr);
    EXPECT_FALSE(ttb);
    EXPECT_FALSE(scene->SetCell(4, 0, 0, 1, true, true));
}

TEST(ScenarioModel, FindActionAtCoversTheRectangleBoundsIncluded)
{
    TObjetScenario scenario;
    TObjetScene* scene = scenario.AddScene("S", "");
    TAction* action = scene->AddAction();
    action->X = 4;
    action->Y = 6;
    EXPECT_EQ(scene->FindActionAt(4, 6), action);
    EXPECT_EQ(scene->FindActionAt(5, 6), nullptr);
    EXPECT_EQ(scene->FindActionAt(4, 7), nullptr);
    action->Width = 3;
    action->Height = 2;
    for (int y = 5; y <= 8; ++y)
        for (int x = 3; x <= 7; ++x)
            EXPECT_EQ(scene->FindActionAt(x, y) != nullptr, x >= 4 && x <= 6 && y >= 6 && y <= 7) << x << "," << y;
}

TEST(ScenarioModel, ModifiedStateFollowsTheOperations)
{
    TObjetScenario scenario;
    EXPECT_FALSE(scenario.IsModified());
    TObjetScene* scene = scenario.AddScene("S", "");
    EXPECT_TRUE(scenario.Modified);
    scenario.Clear();
    EXPECT_FALSE(scenario.IsModified());
    EXPECT_EQ(scenario.SceneCount(), 0);

    scene = scenario.AddScene("A", "");
    TObjetScene* other = scenario.AddScene("B", "");
    scenario.Modified = false;
    scene->AddBruitage();
    EXPECT_TRUE(scenario.Modified);
    scenario.Modified = false;
    scene->UpdateAction(scene->AddAction(), "C", "L", "O", dirUp | dirLeft);
    EXPECT_EQ(scene->GetAction(0)->Directions, dirUp | dirLeft);
    scenario.Modified = false;
    scene->DeleteAction(scene->GetAction(0));
    EXPECT_EQ(scene->ActionCount(), 0);
    EXPECT_TRUE(scene->RemoveBruitage(scene->GetBruitage(0)));
    EXPECT_FALSE(scenario.IsModified());
    other->SetSize(5, 5);
    EXPECT_TRUE(scenario.IsModified());

    EXPECT_EQ(scenario.RemoveScene(scene), 0);
    EXPECT_EQ(scenario.RemoveScene(scene), -1);
    EXPECT_EQ(scenario.GetScene(0), other);
    EXPECT_EQ(scenario.GetScene(1), nullptr);
}

TEST(ScenarioModel, DefaultsOfNewObjects)
{
    TObjetScenario scenario;
    TObjetScene* scene = scenario.AddScene("S", "");
    EXPECT_EQ(scene->StartX, 1);
    EXPECT_EQ(scene->StartY, 1);
    EXPECT_EQ(scene->Width, 0);
    EXPECT_TRUE(scene->Cells.empty());
    TAction* a = scene->AddAction();
    EXPECT_EQ(a->Code, "?");
    EXPECT_EQ(a->Caption, "??");
    EXPECT_EQ(a->Width, 1);
    TBruitage* b = scene->AddBruitage();
    EXPECT_EQ(b->Radius, 20);
    EXPECT_EQ(b->Thickness, 5);
    EXPECT_TRUE(b->Automatic);
    EXPECT_TRUE(b->Repeating);
    EXPECT_EQ(scenario.CellWidth, 142);
    EXPECT_EQ(scenario.StepY, 12);
}

} // namespace
