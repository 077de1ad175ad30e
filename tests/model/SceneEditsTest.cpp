#include <gtest/gtest.h>

#include <random>

#include "SceneEdits.h"
#include "UnitScene.h"

namespace {

TObjetDecors* AddObject(TObjetScene& Scene, int X)
{
    auto obj = std::make_unique<TObjetDecors>(&Scene);
    obj->X = uint16_t(X);
    Scene.DecorsObjects.push_back(std::move(obj));
    return Scene.DecorsObjects.back().get();
}

} // namespace

TEST(SceneEdits, TakenObjectGoesBackToItsIndex)
{
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("S", "");
    TObjetDecors* a = AddObject(scene, 1);
    TObjetDecors* b = AddObject(scene, 2);
    TObjetDecors* c = AddObject(scene, 3);

    const int index = IndexOfItem(scene.DecorsObjects, b);
    ASSERT_EQ(index, 1);
    std::unique_ptr<TObjetDecors> taken = TakeItemAt(scene.DecorsObjects, size_t(index));
    EXPECT_EQ(taken.get(), b);
    EXPECT_EQ(DecorsOrder(scene), (TDecorsOrder{a, c}));
    EXPECT_EQ(IndexOfItem(scene.DecorsObjects, b), -1);
    InsertItemAt(scene.DecorsObjects, size_t(index), std::move(taken));
    EXPECT_EQ(DecorsOrder(scene), (TDecorsOrder{a, b, c}));
    // An index past the end appends.
    InsertItemAt(scene.DecorsObjects, 10, TakeItemAt(scene.DecorsObjects, 0));
    EXPECT_EQ(DecorsOrder(scene), (TDecorsOrder{b, c, a}));
}

TEST(SceneEdits, ManyObjectsTakenInOnePassInListOrder)
{
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("S", "");
    std::vector<TObjetDecors*> all;
    for (int i = 0; i < 6; ++i)
        all.push_back(AddObject(scene, i));
    TObjetDecors stranger(&scene);
    // Asked in any order, once or twice, with an object the list lacks.
    std::vector<size_t> indices;
    const auto taken =
        TakeItemsOut(scene.DecorsObjects, std::vector<TObjetDecors*>{all[4], &stranger, all[0], all[4], all[5]}, &indices);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].get(), all[0]);
    EXPECT_EQ(taken[1].get(), all[4]);
    EXPECT_EQ(taken[2].get(), all[5]);
    EXPECT_EQ(indices, (std::vector<size_t>{0, 4, 5}));
    EXPECT_EQ(DecorsOrder(scene), (TDecorsOrder{all[1], all[2], all[3]}));
    EXPECT_TRUE(TakeItemsOut(scene.DecorsObjects, std::vector<TObjetDecors*>{}).empty());
    EXPECT_EQ(DecorsOrder(scene), (TDecorsOrder{all[1], all[2], all[3]}));
}

TEST(SceneEdits, DrawingOrderIsRestoredOnlyFromTheSceneOwnObjects)
{
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("S", "");
    TObjetDecors* a = AddObject(scene, 1);
    TObjetDecors* b = AddObject(scene, 2);
    TObjetDecors* c = AddObject(scene, 3);
    TObjetDecors stranger(&scene);

    EXPECT_TRUE(RestoreDecorsOrder(scene, {c, a, b}));
    EXPECT_EQ(DecorsOrder(scene), (TDecorsOrder{c, a, b}));
    // Orders that are not a permutation of the scene's objects change nothing.
    for (const TDecorsOrder& bad : {TDecorsOrder{a, b}, TDecorsOrder{a, a, b}, TDecorsOrder{a, b, &stranger},
                                    TDecorsOrder{a, b, c, c}}) {
        EXPECT_FALSE(RestoreDecorsOrder(scene, bad));
        EXPECT_EQ(DecorsOrder(scene), (TDecorsOrder{c, a, b}));
    }
}

TEST(SceneEdits, CellPatchRevertsAndAppliesAgain)
{
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("S", "");
    scene.SetSize(5, 4);
    const std::vector<uint16_t> before = scene.Cells;
    scene.Cells[7] = 0xC101;
    scene.Cells[18] = 0x4002;
    const std::vector<uint16_t> after = scene.Cells;

    TCellPatch patch = TCellPatch::Between(before, after);
    EXPECT_EQ(patch.CellCount(), 2u);
    EXPECT_EQ(patch.Bounds(5), (TCellRect{2, 1, 3, 3}));
    patch.Revert(scene);
    EXPECT_EQ(scene.Cells, before);
    patch.Apply(scene);
    EXPECT_EQ(scene.Cells, after);

    // A cell recorded twice keeps its first word before and its last after.
    TCellPatch stroke;
    stroke.Record(3, 0, 1);
    stroke.Record(4, 0, 2);
    stroke.Record(3, 1, 5);
    EXPECT_EQ(stroke.CellCount(), 2u);
    stroke.Apply(scene);
    EXPECT_EQ(scene.Cells[3], 5);
    stroke.Revert(scene);
    EXPECT_EQ(scene.Cells[3], 0);
    // A later paint appended keeps the first words before.
    TCellPatch later;
    later.Record(4, 2, 9);
    later.Record(5, 0, 1);
    stroke.Append(later);
    EXPECT_EQ(stroke.CellCount(), 3u);
    stroke.Apply(scene);
    EXPECT_EQ(scene.Cells[4], 9);
    stroke.Revert(scene);
    EXPECT_EQ(scene.Cells[4], 0);
    EXPECT_TRUE(TCellPatch().Bounds(5).Empty());
}

TEST(SceneEdits, GridComesBackWhateverItsSize)
{
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("S", "");
    scene.SetSize(4, 3);
    scene.SetCell(3, 2, 1, 9, true, true);
    const TSceneGrid grid = GridOf(scene);
    scene.SetSize(2, 2);
    RestoreGrid(scene, grid);
    EXPECT_EQ(scene.Width, 4);
    EXPECT_EQ(scene.Height, 3);
    EXPECT_EQ(scene.CellWord(3, 2), 0xC109);

    TSceneProperties properties = PropertiesOf(scene);
    properties.Caption = "Plage";
    properties.StartX = 65535;
    SetProperties(scene, properties);
    EXPECT_EQ(PropertiesOf(scene), properties);
}

// Patches of many cells appended go through an index of the cells recorded:
// the result is that of recording the later cells one by one.
TEST(SceneEdits, LargePatchesAppendAsCellByCell)
{
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("S", "");
    scene.SetSize(20, 10);
    TCellPatch first, second, oneByOne;
    for (uint32_t i = 0; i < 120; i += 2) {
        first.RecordNew(i, 0, uint16_t(i + 1));
        oneByOne.Record(i, 0, uint16_t(i + 1));
    }
    for (uint32_t i = 60; i < 200; i += 3) {
        const uint16_t before = i % 2 == 0 && i < 120 ? uint16_t(i + 1) : 0;
        second.RecordNew(i, before, uint16_t(i + 7));
        oneByOne.Record(i, before, uint16_t(i + 7));
    }
    first.Append(second);
    EXPECT_EQ(first.CellCount(), oneByOne.CellCount());
    first.Apply(scene);
    const std::vector<uint16_t> after = scene.Cells;
    oneByOne.Revert(scene);
    oneByOne.Apply(scene);
    EXPECT_EQ(scene.Cells, after);
    first.Revert(scene);
    EXPECT_EQ(scene.Cells, std::vector<uint16_t>(200, 0));
}

// The steps of a drag appended through positions kept between them, and
// through positions of another patch, which are made again: the result is
// that of recording every step's cells one by one.
TEST(SceneEdits, AppendsThroughKeptPositions)
{
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("S", "");
    scene.SetSize(30, 30);
    std::mt19937 random(3);
    TCellPatch drag, oneByOne;
    TCellPositions where;
    std::vector<uint16_t> words(900, 0);
    for (int step = 0; step < 60; ++step) {
        TCellPatch later;
        const uint32_t first = random() % 880;
        for (uint32_t i = first; i < first + 1 + random() % 20; ++i) {
            const uint16_t after = uint16_t(1 + random() % 500);
            later.Record(i, words[i], after);
            oneByOne.Record(i, words[i], after);
            words[i] = after;
        }
        if (step == 30) {
            // Positions that belong to another patch are not trusted.
            TCellPatch other;
            other.RecordNew(0, 0, 1);
            TCellPositions stale;
            other.Append(later, stale);
            where = stale;
        }
        drag.Append(later, where);
    }
    ASSERT_EQ(drag.CellCount(), oneByOne.CellCount());
    drag.Apply(scene);
    EXPECT_EQ(scene.Cells, words);
    drag.Revert(scene);
    EXPECT_EQ(scene.Cells, std::vector<uint16_t>(900, 0));
}
