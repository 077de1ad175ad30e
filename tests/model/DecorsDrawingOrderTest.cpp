/*
 * Checks SortByDepth against a slow reference on 2500 random scenes. PlainSort moves objects as
 * PlainCompare dictates, and PlainCompare turns to PlainFoot once two mode-2 footprints overlap.
 * TRandomScene owns the decors and the objects, Order gives the raw pointers that identify the
 * objects, and Arrange restores a given order so that both tunings start from the same input. Some
 * pairs compare as -1 in both directions, so the expected list depends on the exact sequence of
 * scans and moves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "DecorsDrawingOrder.h"
#include "UnitDecors.h"
#include "UnitScene.h"

namespace {

// The depth comparison and the two-pass sort written out step by step, with
// no key, chunk or shortcut: what the fast sort must reproduce exactly.
int PlainFoot(const TObjetDecors& O, int Column)
{
    // The offset is cut to eight signed bits before it is mirrored, so a distant column can wrap
    // into the table: a difference of 261 reads as 5. As c is an int, negating -128 gives 128,
    // still outside the table.
    int c = int8_t(Column - O.X);
    if (O.Reversed)
        c = -c;
    if (c < -10 || c > 10)
        return O.Y;
    // This is one row past the last occupied one: Y = 30, start -1 and length 3 give 32, while the
    // footprint ends at row 31.
    return O.Y + O.Decors->FColumnStart[c + 10] + O.Decors->FColumnLength[c + 10];
}

int PlainCompare(const TObjetDecors& A, const TObjetDecors& B)
{
    if (&A == &B)
        return 0;
    const int byRow = A.Y < B.Y ? -1 : (A.Y == B.Y ? 0 : 1);
    if (!A.Decors || !B.Decors)
        return byRow;
    const int a = A.Decors->FDepthMode, b = B.Decors->FDepthMode;
    // Mode 0 goes behind and mode 1 in front, whatever the rows. Two other unequal modes, such as
    // 2 and 3, give -1 whichever object comes first.
    if (a != b) {
        if (a == 0)
            return -1;
        if (a == 1)
            return 1;
        if (b == 0)
            return 1;
        return -1;
    }
    if (a != 2)
        return byRow;
    // A mirror swaps the two bounds and changes their sign: at X = 50, columns -2..4 cover 48..54,
    // and 46..52 once reversed.
    auto left = [](const TObjetDecors& O) { return O.Reversed ? O.X - O.Decors->FMaxColumn : O.X + O.Decors->FMinColumn; };
    auto right = [](const TObjetDecors& O) { return O.Reversed ? O.X - O.Decors->FMinColumn : O.X + O.Decors->FMaxColumn; };
    auto top = [](const TObjetDecors& O) { return O.Y + O.Decors->FMinRow; };
    auto bottom = [](const TObjetDecors& O) { return O.Y + O.Decors->FMaxRow; };
    // Rows are tested before columns: objects without a common row are ordered by Y even when far
    // apart sideways, and only those sharing rows can be left unordered by the next test.
    if (bottom(A) < top(B) || top(A) > bottom(B))
        return byRow;
    if (right(A) < left(B) || left(A) > right(B))
        return 0;
    // Only the two ends of the shared columns are compared, and the larger gap decides: dl = -3
    // with dr = 2 gives -1. When the gaps are equal in size, the right end wins.
    const int r = std::min(right(A), right(B)), l = std::max(left(A), left(B));
    const int dr = PlainFoot(A, r) - PlainFoot(B, r), dl = PlainFoot(A, l) - PlainFoot(B, l);
    const int d = std::abs(dl) > std::abs(dr) ? dl : dr;
    if (d != 0)
        return d > 0 ? 1 : -1;
    // Equal bottoms give -1 in both directions, so here too the result depends on which object is
    // being moved.
    return bottom(A) > bottom(B) ? 1 : -1;
}

std::vector<TObjetDecors*> PlainSort(std::vector<TObjetDecors*> List)
{
    for (int pass = 0; pass < 2; ++pass) {
        const size_t n = List.size();
        for (size_t i = 0; i < n; ++i) {
            TObjetDecors* a = List[i];
            for (size_t j = 0; j < List.size(); ++j) {
                if (j != i && PlainCompare(*a, *List[j]) == -1) {
                    // The index j is not adjusted after the erase, so an object moved towards the
                    // end lands just after the one it was compared with. With A behind B, [A, B]
                    // becomes [B, A] at i = 0, then [A, B] again at i = 1.
                    List.erase(List.begin() + long(i));
                    List.insert(List.begin() + long(j), a);
                    break;
                }
            }
        }
    }
    return List;
}

// A random scene: a library of decors of every depth mode with random
// footprints (bounds included, consistent or not), and objects with or
// without decors, spread or piled according to the shape.
enum class TShape { Spread, Cluster, Piles, OneStep, Wide };

// Objects hold plain pointers into Library, which is declared first and therefore destroyed last.
struct TRandomScene {
    std::vector<std::unique_ptr<TDecors>> Library;
    std::vector<std::unique_ptr<TObjetDecors>> Objects;

    TRandomScene(std::mt19937& Rng, int Count, TShape Shape)
    {
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Rng); };
        const int modes[] = {0, 1, 2, 2, 2, 2, 3, 7, 255};
        const int decorsCount = Shape == TShape::OneStep ? pick(1, 4) : pick(1, 8);
        for (int d = 0; d < decorsCount; ++d) {
            auto decors = std::make_unique<TDecors>();
            decors->FDepthMode = uint8_t(modes[pick(0, 8)]);
            const int width = Shape == TShape::Wide ? 10 : pick(0, 4);
            for (int c = -width; c <= width; ++c) {
                // Skipped columns leave gaps inside the bounds set below.
                if (pick(0, 3) == 0)
                    continue;
                decors->FColumnStart[c + 10] = int8_t(pick(-3, 2));
                decors->FColumnLength[c + 10] = uint8_t(pick(0, 4));
            }
            if (pick(0, 9) == 0) {
                decors->FMinColumn = decors->FMaxColumn = -127; // no occupied column
            } else if (pick(0, 19) == 0) {
                decors->FMinColumn = int8_t(pick(-128, 127)); // bounds unrelated to the tables
                decors->FMaxColumn = int8_t(pick(-128, 127));
            } else {
                decors->FMinColumn = int8_t(-width);
                decors->FMaxColumn = int8_t(width);
            }
            decors->FMinRow = int8_t(pick(-3, 0));
            // The last row may come out above the first, as with 0 and -1, which makes an inverted
            // box.
            decors->FMaxRow = int8_t(pick(-1, 4));
            Library.push_back(std::move(decors));
        }
        const int spread = Shape == TShape::Spread ? 60 : Shape == TShape::Wide ? 300 : 6;
        std::vector<std::pair<int, int>> piles;
        for (int p = 0; p < 3; ++p)
            piles.emplace_back(pick(0, spread), pick(0, spread));
        for (int i = 0; i < Count; ++i) {
            auto o = std::make_unique<TObjetDecors>(nullptr);
            if (pick(0, 9) != 0)
                o->Decors = Library[size_t(pick(0, decorsCount - 1))].get();
            // With a single position the row comparison always gives 0, leaving modes and
            // footprints to decide.
            if (Shape == TShape::OneStep) {
                o->X = 40;
                o->Y = 40;
            } else if (Shape == TShape::Piles) {
                const auto& p = piles[size_t(pick(0, 2))];
                o->X = uint16_t(p.first);
                o->Y = uint16_t(p.second);
            } else if (Shape == TShape::Wide && pick(0, 4) == 0) {
                // Far corners: rows and columns of the sort span more than 16 bits.
                o->X = uint16_t(pick(0, 1) ? pick(0, 3) : 65535 - pick(0, 3));
                o->Y = uint16_t(pick(0, 1) ? pick(0, 3) : 65535 - pick(0, 3));
            } else {
                o->X = uint16_t(pick(0, spread));
                o->Y = uint16_t(pick(0, spread));
            }
            o->Reversed = pick(0, 1);
            Objects.push_back(std::move(o));
        }
    }

    std::vector<TObjetDecors*> Order() const
    {
        std::vector<TObjetDecors*> v;
        for (const auto& o : Objects)
            v.push_back(o.get());
        return v;
    }
};

// Puts Objects in the order of Order (the same objects).
void Arrange(std::vector<std::unique_ptr<TObjetDecors>>& Objects, const std::vector<TObjetDecors*>& Order)
{
    // Order must name each object exactly once: a moved-from slot is null and is not found again,
    // and a failed search would dereference end().
    std::vector<std::unique_ptr<TObjetDecors>> arranged;
    for (TObjetDecors* o : Order)
        arranged.push_back(std::move(*std::find_if(Objects.begin(), Objects.end(), [o](const auto& p) { return p.get() == o; })));
    Objects = std::move(arranged);
}

TEST(DecorsDrawingOrder, TheFastSortGivesTheVeryListOfTheTwoPassAlgorithm)
{
    // Each scene is sorted with the search the sort picks and with one forced
    // search and chunk size, first from its random order, then again from the
    // order reached, as after every move.
    const TShape shapes[] = {TShape::Spread, TShape::Cluster, TShape::Piles, TShape::OneStep, TShape::Wide};
    const TDepthSearch searches[] = {TDepthSearch::Kinds, TDepthSearch::Footprints};
    const int chunkSizes[] = {2, 3, 5, 0};
    std::mt19937 rng(1613);
    for (int scene = 0; scene < 2500; ++scene) {
        const TShape shape = shapes[scene % 5];
        // The large scenes are all of shape Piles, since 7 % 5 is 2: scene 7 has 300 objects and
        // scene 57 has 340. The others have 0 to 40, so empty lists are covered.
        const int count = scene % 50 == 7 ? 300 + scene % 7 * 40 : std::uniform_int_distribution<int>(0, 40)(rng);
        TRandomScene s(rng, count, shape);
        for (int round = 0; round < 2; ++round) {
            const std::vector<TObjetDecors*> input = s.Order();
            const std::vector<TObjetDecors*> expected = PlainSort(input);
            // The divisors keep the choices independent: twenty scenes pair the five shapes with
            // the four chunk sizes, and the search alternates between rounds. Scene 27 is Piles
            // with chunk size 3, Footprints first and Kinds second.
            const TDepthSortTuning forced{chunkSizes[scene / 5 % 4], searches[(scene / 20 + round) % 2]};
            for (const TDepthSortTuning& tuning : {TDepthSortTuning{}, forced}) {
                // The previous sort reordered the objects in place, so the input order has to be
                // restored first.
                Arrange(s.Objects, input);
                SortByDepth(s.Objects, tuning);
                ASSERT_EQ(s.Order(), expected) << "scene " << scene << " shape " << int(shape) << " count " << count
                                               << " round " << round << " chunk " << tuning.ChunkSize << " search "
                                               << int(tuning.Search);
            }
        }
    }
}

} // namespace
