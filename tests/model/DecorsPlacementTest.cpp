/*
 * Tests how decors objects are placed, compared, sorted, moved and linked to their library within
 * one scene. The fixture gives the scene an empty library, MakeDecors fills it with small
 * footprints, and Add places them by library index, so a decors must be in the library before an
 * object can use it. The depth tests compare pairs directly, then check the order
 * SortDecorsObjects leaves in the scene. The last two tests cover the Modified flag and objects
 * whose decors cannot be found.
 */
#include <gtest/gtest.h>

#include "UnitDecors.h"
#include "UnitScene.h"

namespace {

// A decors occupying the footprint columns first..last (offsets -10..+10),
// each from row offset start for length rows.
TDecors* MakeDecors(TDecorsContainer& lib, const std::string& code, int mode, int first = 0, int last = -1,
                    int start = 0, int length = 1)
{
    // The default range 0..-1 is empty, so the decors gets no column. Offsets must stay within
    // -10..10 because they index the tables after adding 10.
    TDecors* d = lib.AddDecors();
    d->FCode = code;
    d->FDepthMode = uint8_t(mode);
    for (int c = first; c <= last; ++c) {
        d->FColumnStart[c + 10] = int8_t(start);
        d->FColumnLength[c + 10] = uint8_t(length);
    }
    // Bounds are set only for mode 2 with at least one column. Start -1 with length 3 gives rows
    // -1..1, and start 0 with length 4 gives 0..3.
    if (mode == 2 && last >= first) {
        d->FMinColumn = int8_t(first);
        d->FMaxColumn = int8_t(last);
        d->FMinRow = int8_t(std::min(start, 0));
        d->FMaxRow = int8_t(std::max(start + length - 1, -1));
    }
    return d;
}

class DecorsPlacement : public ::testing::Test {
protected:
    DecorsPlacement()
    {
        scene = scenario.AddScene("S", "");
        scene->DecorsLibrary = std::make_unique<TDecorsContainer>();
        lib = scene->DecorsLibrary.get();
    }
    // The object is linked through the decors' index in the library, and the mirror is set
    // afterwards.
    TObjetDecors* Add(TDecors* d, int x, int y, bool reversed = false)
    {
        TObjetDecors* o = scene->AddDecorsObject(uint16_t(x), uint16_t(y), lib->IndexOfDecors(d));
        o->Reversed = reversed;
        return o;
    }
    std::vector<TObjetDecors*> Order() const
    {
        std::vector<TObjetDecors*> v;
        for (const auto& o : scene->DecorsObjects)
            v.push_back(o.get());
        return v;
    }
    TObjetScenario scenario;
    TObjetScene* scene;
    TDecorsContainer* lib;
};

TEST_F(DecorsPlacement, FootprintFollowsTheDecorsAndTheMirror)
{
    TDecors* d = MakeDecors(*lib, "ROCHER", 2, -3, 1, -1, 3);
    TObjetDecors* o = Add(d, 20, 30);
    // From X = 20 and Y = 30, columns -3..1 give 17..21 and rows -1..1 give 29..31.
    EXPECT_EQ(std::make_tuple(o->Left(), o->Right(), o->Top(), o->Bottom()), std::make_tuple(17, 21, 29, 31));
    o->Reversed = true;
    // Mirrored, the edges become 20 - 1 and 20 + 3. Column lookups mirror as well: offset 3 reads
    // table column -3, which is occupied, while offset -3 reads column 3, which is not.
    EXPECT_EQ(o->Left(), 19);
    EXPECT_EQ(o->Right(), 23);
    EXPECT_EQ(o->ColumnLengthAt(3), 3);
    EXPECT_EQ(o->ColumnLengthAt(-3), 0);
    EXPECT_EQ(o->ColumnStartAt(-1), -1);

    // A mode-2 decors with no occupied column keeps bounds of -127; offsets
    // outside the tables read as 0.
    TDecors* empty = MakeDecors(*lib, "VIDE", 2);
    empty->FMinColumn = empty->FMaxColumn = -127;
    TObjetDecors* e = Add(empty, 5, 5);
    // Edges are signed and not clamped to the scene: here the left one is -122.
    EXPECT_EQ(e->Left(), 5 - 127);
    for (int offset : {-128, -127, -11, 11, 127})
        EXPECT_EQ(e->ColumnLengthAt(int8_t(offset)) + e->ColumnStartAt(int8_t(offset)), 0) << offset;
    // Swapping the two objects must flip the sign, even against a decors without columns.
    EXPECT_EQ(o->CompareDepth(*e), e->CompareDepth(*o) == 0 ? 0 : -e->CompareDepth(*o));

    // Without a decors the four edges are 0, not the object's own position of 9.
    TObjetDecors isolated(scene);
    isolated.X = 9;
    isolated.Y = 9;
    EXPECT_EQ(std::make_tuple(isolated.Left(), isolated.Right(), isolated.Top(), isolated.Bottom()),
              std::make_tuple(0, 0, 0, 0));
}

TEST_F(DecorsPlacement, DepthModesAndMissingDecors)
{
    // The rows contradict the modes on purpose: the mode-0 object has the largest row and the
    // mode-1 object the smallest, so a comparison by row would fail these checks.
    TObjetDecors* flat = Add(MakeDecors(*lib, "DALLE", 0), 10, 90);
    TObjetDecors* over = Add(MakeDecors(*lib, "TOIT", 1), 10, 1);
    TObjetDecors* tree = Add(MakeDecors(*lib, "ARBRE", 2, 0, 0), 10, 50);
    EXPECT_EQ(flat->CompareDepth(*over), -1);
    EXPECT_EQ(over->CompareDepth(*flat), 1);
    EXPECT_EQ(tree->CompareDepth(*flat), 1);
    EXPECT_EQ(tree->CompareDepth(*over), -1);
    EXPECT_EQ(tree->CompareDepth(*tree), 0);

    // Without decors only the row counts: b is 100 columns away, yet equal rows give 0. One
    // missing decors is enough for this rule, as the last check shows with rows 50 and 3.
    TObjetDecors a(scene), b(scene);
    a.Y = 3;
    b.Y = 4;
    b.X = 100;
    EXPECT_EQ(a.CompareDepth(b), -1);
    EXPECT_EQ(b.CompareDepth(a), 1);
    b.Y = 3;
    EXPECT_EQ(a.CompareDepth(b), 0);
    EXPECT_EQ(tree->CompareDepth(a), 1);
}

TEST_F(DecorsPlacement, SortPutsEachObjectBehindWhatStandsInFrontOfIt)
{
    TDecors* flat = MakeDecors(*lib, "DALLE", 0);
    TDecors* over = MakeDecors(*lib, "TOIT", 1);
    TDecors* post = MakeDecors(*lib, "POTEAU", 2, 0, 0);
    TDecors* wall = MakeDecors(*lib, "MUR", 2, -4, 4);
    // A long wall at row 20 and posts just before, on and behind it; posts in
    // other columns are ordered by their row only.
    TObjetDecors* roof = Add(over, 2, 2);
    TObjetDecors* front = Add(post, 10, 22);
    TObjetDecors* wallObj = Add(wall, 10, 20);
    TObjetDecors* behind = Add(post, 12, 18);
    TObjetDecors* tile = Add(flat, 10, 40);
    TObjetDecors* far = Add(post, 40, 5);
    scene->SortDecorsObjects();
    const std::vector<TObjetDecors*> order = Order();
    auto pos = [&](TObjetDecors* o) { return std::find(order.begin(), order.end(), o) - order.begin(); };
    // Modes override rows among the six objects: the tile at row 40 comes first and the roof at
    // row 2 last.
    EXPECT_EQ(pos(tile), 0);
    EXPECT_EQ(pos(roof), 5);
    EXPECT_LT(pos(behind), pos(wallObj));
    EXPECT_LT(pos(wallObj), pos(front));
    EXPECT_LT(pos(far), pos(front));
    // The order is stable: sorting again changes nothing.
    scene->SortDecorsObjects();
    EXPECT_EQ(Order(), order);
}

TEST_F(DecorsPlacement, SharedColumnsCompareWhereTheFootprintsEnd)
{
    // A hedge reaching four rows down from its anchor, and a post standing
    // inside it two rows below the hedge's anchor: the post ends above the
    // hedge's bottom edge, so it is drawn behind although its row is larger.
    TDecors* hedge = MakeDecors(*lib, "HAIE", 2, -4, 4, 0, 4);
    TDecors* post = MakeDecors(*lib, "POTEAU", 2, 0, 0);
    TObjetDecors* h = Add(hedge, 10, 16);
    TObjetDecors* p = Add(post, 12, 18);
    // Both cover column 12, where the post ends at row 18 and the hedge at row 19. The hedge was
    // added first, so the sort has to exchange them.
    EXPECT_EQ(p->CompareDepth(*h), -1);
    EXPECT_EQ(h->CompareDepth(*p), 1);
    scene->SortDecorsObjects();
    EXPECT_EQ(Order(), (std::vector<TObjetDecors*>{p, h}));

    // Mirrored, a decors covering columns 0..+2 covers -2..0: a post at
    // column X - 2 now shares a column with it.
    TDecors* bench = MakeDecors(*lib, "BANC", 2, 0, 2, 0, 3);
    TObjetDecors* b = Add(bench, 30, 10, true);
    TObjetDecors* q = Add(post, 28, 11);
    // The mirrored bench covers columns 28..30 and rows 10..12, so the post at row 11 ends above
    // its bottom edge. Unmirrored it covers 30..32: rows are still shared but no column is, hence
    // 0 and not an order by row.
    EXPECT_EQ(q->CompareDepth(*b), -1);
    b->Reversed = false;
    EXPECT_EQ(q->CompareDepth(*b), 0);
}

TEST_F(DecorsPlacement, PlaceAndMove)
{
    // With 300 decors, index 280 does not fit in a byte, so a link through a narrower index would
    // find the wrong code.
    for (int i = 0; i < 300; ++i) {
        std::string code = std::to_string(i);
        code.insert(code.begin(), 'D');
        MakeDecors(*lib, code, 2, 0, 0);
    }
    scene->Modified = false;
    TDecors* late = lib->DecorsByIndex(280);
    TObjetDecors* placed = scene->PlaceDecors(late, 7, 8);
    EXPECT_EQ(placed->Decors, late);
    EXPECT_EQ(placed->DecorsCode, "D280");
    EXPECT_TRUE(scene->Modified);

    scene->Modified = false;
    // A negative coordinate means that axis stays as it is, so (-1, -1) moves nothing, and (-1,
    // 12) below keeps X at 7. A call that changes nothing returns false and leaves Modified alone.
    EXPECT_FALSE(scene->MoveDecorsObject(placed, -1, -1));
    EXPECT_FALSE(scene->MoveDecorsObject(placed, 7, 8));
    EXPECT_FALSE(scene->MoveDecorsObject(nullptr, 1, 1));
    EXPECT_FALSE(scene->Modified);
    EXPECT_TRUE(scene->MoveDecorsObject(placed, -1, 12));
    EXPECT_EQ(std::make_pair(placed->X, placed->Y), std::make_pair(uint16_t(7), uint16_t(12)));
    EXPECT_TRUE(scene->Modified);

    // An index past the end still adds an object, without a decors, so the count becomes 2.
    TObjetDecors* unknown = scene->AddDecorsObject(1, 1, 5000);
    EXPECT_EQ(unknown->Decors, nullptr);
    EXPECT_EQ(scene->DecorsObjectCount(), 2);
}

TEST_F(DecorsPlacement, RelinkingByCodeIgnoresCaseAndIsolatesUnknownCodes)
{
    TDecors* tree = MakeDecors(*lib, "ARBRE", 2, 0, 0);
    // Objects are pushed directly with only a code, so their link has to come from
    // RelinkDecorsObjects. The returned pointers survive later pushes because the vector holds
    // unique_ptrs.
    auto add = [&](const std::string& code) {
        auto o = std::make_unique<TObjetDecors>(scene);
        o->DecorsCode = code;
        o->X = 3;
        o->Y = 4;
        scene->DecorsObjects.push_back(std::move(o));
        return scene->DecorsObjects.back().get();
    };
    TObjetDecors* known = add("arbre");
    TObjetDecors* unknown = add("LAMPE");
    scene->RelinkDecorsObjects();
    EXPECT_EQ(known->Decors, tree);
    EXPECT_EQ(unknown->Decors, nullptr);
    // Still isolated, the object reports 0 although its row is 4.
    EXPECT_EQ(unknown->Bottom(), 0);

    // A library file that cannot be read stays attached, empty, and every
    // object becomes isolated.
    scene->DecorsFile = "no-such-library.dec";
    EXPECT_FALSE(scene->LoadDecorsLibrary());
    ASSERT_NE(scene->DecorsLibrary, nullptr);
    // This object was linked to tree before the failed load, so a null link shows that the load
    // drops old links too.
    EXPECT_EQ(known->Decors, nullptr);
    EXPECT_TRUE(scene->TextureNames.empty());
}

} // namespace
