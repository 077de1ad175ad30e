#include <gtest/gtest.h>

#include "DecorsGroupMove.h"
#include "SceneItems.h"
#include "UnitDecors.h"
#include "UnitScene.h"

namespace {

// A scene of 10 x 10 cells with a library of one decors, ARBRE, one step
// wide, and decors objects, actions and sounds on the steps given.
struct TItemsScene {
    TObjetScenario Scenario;
    TObjetScene& Scene = *Scenario.AddScene("S", "");

    TItemsScene(const std::vector<std::pair<int, int>>& Objects, const std::vector<std::pair<int, int>>& Actions,
                const std::vector<std::pair<int, int>>& Sounds)
    {
        Scene.SetSize(10, 10);
        Scene.DecorsLibrary = std::make_unique<TDecorsContainer>();
        Scene.DecorsLibrary->AddDecors()->FCode = "ARBRE";
        for (auto [x, y] : Objects) {
            auto obj = std::make_unique<TObjetDecors>(&Scene);
            obj->DecorsCode = "ARBRE";
            obj->X = uint16_t(x);
            obj->Y = uint16_t(y);
            Scene.DecorsObjects.push_back(std::move(obj));
        }
        Scene.RelinkDecorsObjects();
        for (auto [x, y] : Actions) {
            TAction* action = Scene.AddAction();
            action->X = uint16_t(x);
            action->Y = uint16_t(y);
            action->Width = 4;
            action->Height = 3;
        }
        for (auto [x, y] : Sounds) {
            TBruitage* sound = Scene.AddBruitage();
            sound->X = uint16_t(x);
            sound->Y = uint16_t(y);
        }
    }
};

template <class T>
std::vector<std::pair<int, int>> StepsOf(const std::vector<T*>& Items)
{
    std::vector<std::pair<int, int>> steps;
    for (const T* item : Items)
        steps.emplace_back(item->X, item->Y);
    return steps;
}

} // namespace

// The rubber band, edges included: objects and sounds by their step,
// actions by their top-left step only, whatever else their zone covers.
TEST(SceneItems, RubberBandTakesWhatStandsInIt)
{
    TItemsScene s({{2, 3}, {5, 6}, {6, 6}, {5, 7}}, {{1, 1}, {4, 5}}, {{5, 3}, {2, 6}});
    const TSceneItems items = ItemsInSteps(s.Scene, {2, 3, 5, 6});
    EXPECT_EQ(StepsOf(items.DecorsObjects), (std::vector<std::pair<int, int>>{{2, 3}, {5, 6}}));
    EXPECT_EQ(StepsOf(items.Actions), (std::vector<std::pair<int, int>>{{4, 5}}));
    EXPECT_EQ(StepsOf(items.Bruitages), (std::vector<std::pair<int, int>>{{5, 3}, {2, 6}}));
    EXPECT_TRUE(ItemsInSteps(s.Scene, {6, 7, 5, 8}).Empty()); // turned inside out
    EXPECT_EQ(ItemsInSteps(s.Scene, {0, 0, 999, 999}).Count(), 8u);
}

// A selection moves as one piece, the drawing order sorted for where its
// objects land; a move that would take one item off the grid moves none;
// the places recorded before put everything back.
TEST(SceneItems, SelectionMovesTogetherOrNotAtAll)
{
    // Two objects in one column: the one on the lower row is drawn last.
    TItemsScene s({{4, 10}, {4, 5}}, {{3, 3}}, {{65530, 2}});
    TObjetDecors* lower = s.Scene.GetDecorsObject(1);
    TObjetDecors* upper = s.Scene.GetDecorsObject(0);
    ASSERT_EQ(upper->Y, 5);
    TSceneItems selection{{upper}, {s.Scene.GetAction(0)}, {}};
    const TItemPlaces before = TItemPlaces::Of(s.Scene, selection);

    EXPECT_TRUE(MoveSceneItems(s.Scene, selection, 1, 10));
    EXPECT_EQ(upper->X, 5);
    EXPECT_EQ(upper->Y, 15);
    EXPECT_EQ(s.Scene.GetAction(0)->Y, 13);
    // Now below the other, drawn after it.
    EXPECT_EQ(DecorsOrder(s.Scene), (TDecorsOrder{lower, upper}));
    const TItemPlaces after = TItemPlaces::Of(s.Scene, selection);
    EXPECT_NE(after, before);
    before.Restore(s.Scene);
    EXPECT_EQ(TItemPlaces::Of(s.Scene, selection), before);
    EXPECT_EQ(DecorsOrder(s.Scene), (TDecorsOrder{upper, lower}));

    // Off the left, the top or past step 65,535: nothing moves.
    TSceneItems all{{upper, lower}, {s.Scene.GetAction(0)}, {s.Scene.GetBruitage(0)}};
    const TItemPlaces still = TItemPlaces::Of(s.Scene, all);
    for (auto [dc, dr] : {std::pair{-4, 0}, {0, -6}, {6, 0}, {0, 0}}) {
        EXPECT_FALSE(MoveSceneItems(s.Scene, all, dc, dr)) << dc << ", " << dr;
        EXPECT_EQ(TItemPlaces::Of(s.Scene, all), still);
    }
    EXPECT_TRUE(MoveSceneItems(s.Scene, all, 5, -2));
    // A group drag keeps to the same bounds.
    TObjetDecors* far = s.Scene.GetDecorsObject(0);
    far->X = 65535;
    EXPECT_FALSE(MoveDecorsGroup(s.Scene, {far, lower}, 1, 0));
    EXPECT_EQ(far->X, 65535);
}
