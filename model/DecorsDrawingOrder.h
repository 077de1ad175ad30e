#pragma once
// The drawing order of a scene's decors objects: the depth comparison of two
// objects, read from keys taken once per sort, and the two-pass sort that
// puts a list back to front.

#include <memory>
#include <vector>

class TDecors;
class TObjetDecors;

// What the depth comparison needs of an object.
struct TDepthKey {
    const TObjetDecors* Object;
    const TDecors* Decors;
    int X, Y;
    bool Reversed;
    int Mode; // the decors' FDepthMode, -1 without decors
    int Left, Right, Top, Bottom;

    explicit TDepthKey(const TObjetDecors& O);
    // Entries of the decors' column tables at a column offset taken to 8
    // bits, mirrored when reversed; 0 without decors or outside the tables.
    int ColumnStart(int Offset) const;
    int ColumnLength(int Offset) const;
    // Row just below the object's footprint in map column Column.
    int Foot(int Column) const;
};

// -1 when A is drawn before (behind) B, 1 after it, 0 when either will do,
// as if A and B were two objects even when they are one.
int CompareDepthValues(const TDepthKey& A, const TDepthKey& B);
// The same, and 0 for an object compared with itself.
inline int CompareDepthKeys(const TDepthKey& A, const TDepthKey& B)
{
    return A.Object == B.Object ? 0 : CompareDepthValues(A, B);
}

// How the sort finds, for each object, the first one it goes before: by the
// comparison's result for each distinct key (when a scene has few of them,
// such as piles of objects on one step), or by depth mode, row and footprint.
// Auto picks one from the scene; both give the same order.
enum class TDepthSearch { Auto, Kinds, Footprints };

struct TDepthSortTuning {
    int ChunkSize = 0; // objects per chunk of the working list (at least 2), 0: chosen from the count
    TDepthSearch Search = TDepthSearch::Auto;
};

// Puts Objects in drawing order with two passes of: for each position i in
// turn, move the object there to the position of the first object (from the
// front, itself skipped) that it compares -1 with, so that it ends at that
// index. Each key is read once; the search skips the objects that cannot be
// the first, and a move costs a shift of one chunk, not of the whole list.
void SortByDepth(std::vector<std::unique_ptr<TObjetDecors>>& Objects, const TDepthSortTuning& Tuning = {});
