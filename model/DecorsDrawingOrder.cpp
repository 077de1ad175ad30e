// The depth comparison and the two-pass drawing-order sort.
//
// The sort keeps the list in chunks of a few dozen to a few hundred objects,
// each chunk holding its objects' keys column by column and a summary of
// them. Finding the first object that A goes before tests the summaries of
// eight chunks at once, front to back, and looks inside a chunk only when its
// summary says one of its objects may qualify; inside, eight objects are
// tested at once on 16-bit columns, and the full comparison runs only for
// footprints that meet A's. Moving an object shifts, eight objects at a
// time, the two chunks it leaves and enters.
//
// Two kinds of summary serve two kinds of scene. Objects whose keys are
// equal compare alike with every object, so when a scene has few distinct
// keys (a pile of objects on one step, say) each key gets a number, the
// comparison is made once per pair of numbers, and a chunk's summary is the
// set of numbers it holds. Otherwise a chunk's summary gives, per depth-mode
// group, the largest row, and the box around the footprints of its mode-2
// objects.

#include "DecorsDrawingOrder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "SceneObjects.h"
#include "UnitDecors.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

TDepthKey::TDepthKey(const TObjetDecors& O)
    : Object(&O), Decors(O.Decors), X(O.X), Y(O.Y), Reversed(O.Reversed), Mode(O.Decors ? O.Decors->FDepthMode : -1),
      Left(O.Left()), Right(O.Right()), Top(O.Top()), Bottom(O.Bottom())
{
}

namespace {

// Index of the column tables for a column offset taken to 8 bits, mirrored
// when reversed, or -1 outside -10..+10.
inline int TableIndex(int Offset, bool Reversed)
{
    int c = int8_t(Offset);
    if (Reversed)
        c = -c;
    return (c >= -10 && c <= 10) ? c + 10 : -1;
}

inline int CompareY(const TDepthKey& A, const TDepthKey& B)
{
    return A.Y < B.Y ? -1 : (A.Y == B.Y ? 0 : 1);
}

} // namespace

int TDepthKey::ColumnStart(int Offset) const
{
    const int i = TableIndex(Offset, Reversed);
    return (Decors && i >= 0) ? Decors->FColumnStart[i] : 0;
}

int TDepthKey::ColumnLength(int Offset) const
{
    const int i = TableIndex(Offset, Reversed);
    return (Decors && i >= 0) ? Decors->FColumnLength[i] : 0;
}

int TDepthKey::Foot(int Column) const
{
    const int i = TableIndex(Column - X, Reversed);
    return (Decors && i >= 0) ? Y + Decors->FColumnStart[i] + Decors->FColumnLength[i] : Y;
}

int CompareDepthValues(const TDepthKey& A, const TDepthKey& B)
{
    if (A.Mode < 0 || B.Mode < 0)
        return CompareY(A, B);
    const int ma = A.Mode, mb = B.Mode;
    if (ma != mb) {
        if (ma == 0)
            return -1;
        if (ma == 1)
            return 1;
        if (mb == 0)
            return 1;
        return -1;
    }
    if (ma != 2)
        return CompareY(A, B);
    if (A.Bottom < B.Top || A.Top > B.Bottom)
        return CompareY(A, B);
    if (A.Right < B.Left || A.Left > B.Right)
        return 0;
    const int r = std::min(A.Right, B.Right);
    const int l = std::max(A.Left, B.Left);
    const int dr = A.Foot(r) - B.Foot(r);
    const int dl = A.Foot(l) - B.Foot(l);
    const int d = std::abs(dl) > std::abs(dr) ? dl : dr;
    if (d > 0)
        return 1;
    if (d < 0)
        return -1;
    return A.Bottom > B.Bottom ? 1 : -1;
}

namespace {

// Most distinct keys the kind search handles: a chunk's set of kinds is a
// 256-bit mask.
constexpr int MaxKinds = 256;
using TKindMask = std::array<uint64_t, MaxKinds / 64>;

inline bool Meet(const TKindMask& A, const TKindMask& B)
{
    return ((A[0] & B[0]) | (A[1] & B[1]) | (A[2] & B[2]) | (A[3] & B[3])) != 0;
}

// Eight 16-bit values of a column side by side; comparisons give -1 or 0
// per lane.
using TLanes = int16_t __attribute__((vector_size(16)));
constexpr int Lanes = 8;

inline TLanes Broadcast(int V)
{
    const int16_t v = int16_t(V);
    return TLanes{v, v, v, v, v, v, v, v};
}

inline TLanes LoadLanes(const int16_t* P)
{
    TLanes v;
    std::memcpy(&v, P, sizeof v);
    return v;
}

inline TLanes Select(TLanes Mask, TLanes A, TLanes B)
{
    return (A & Mask) | (B & ~Mask);
}

inline TLanes Max(TLanes A, TLanes B)
{
    return Select(A > B, A, B);
}

inline TLanes Min(TLanes A, TLanes B)
{
    return Select(A < B, A, B);
}

inline int16_t LargestLane(TLanes V)
{
    int16_t m = V[0];
    for (int t = 1; t < Lanes; ++t)
        m = std::max(m, V[t]);
    return m;
}

inline int16_t SmallestLane(TLanes V)
{
    int16_t m = V[0];
    for (int t = 1; t < Lanes; ++t)
        m = std::min(m, V[t]);
    return m;
}

// Two bits per lane, bits 2t and 2t + 1 set when lane t is.
inline uint32_t LaneBits(TLanes V)
{
#if defined(__SSE2__)
    return uint32_t(_mm_movemask_epi8(reinterpret_cast<__m128i>(V)));
#else
    uint32_t m = 0;
    for (int t = 0; t < Lanes; ++t)
        m |= V[t] ? 3u << (2 * t) : 0;
    return m;
#endif
}

// Numbers the distinct keys of Keys as long as there are at most Limit of
// them: Kinds[i] is the number of key i and Representatives the first key of
// each number. False when there are more.
bool NumberKinds(const std::vector<TDepthKey>& Keys, int Limit, std::vector<int16_t>& Kinds, std::vector<uint32_t>& Representatives)
{
    // Objects without decors compare by row only, objects of a mode other
    // than 2 by mode and row; mode-2 objects also by decors, column and mirror.
    struct TEntry {
        uint64_t Decors, Place;
        int32_t Kind;
    };
    // At least four times Limit (MaxKinds at most): short probes, and a
    // small table to clear when the limit is small.
    const size_t TableSize = std::bit_ceil(size_t(4 * std::clamp(Limit, 4, MaxKinds)));
    std::vector<TEntry> table(TableSize, TEntry{0, 0, -1});
    Kinds.resize(Keys.size());
    Representatives.clear();
    for (size_t i = 0; i < Keys.size(); ++i) {
        const TDepthKey& k = Keys[i];
        uint64_t decors = 0, place = uint64_t(uint32_t(k.Y));
        if (k.Mode == 2) {
            decors = uint64_t(reinterpret_cast<uintptr_t>(k.Decors));
            place |= uint64_t(uint32_t(k.X)) << 32 | (k.Reversed ? 1ull << 63 : 0);
        } else if (k.Mode >= 0) {
            decors = uint64_t(k.Mode) + 1;
        }
        const uint64_t h = (decors * 0x9E3779B97F4A7C15ull) ^ (place * 0xC2B2AE3D27D4EB4Full);
        size_t at = size_t(h >> 54) & (TableSize - 1);
        while (table[at].Kind >= 0 && (table[at].Decors != decors || table[at].Place != place))
            at = (at + 1) & (TableSize - 1);
        if (table[at].Kind < 0) {
            if (int(Representatives.size()) >= Limit)
                return false;
            table[at] = TEntry{decors, place, int32_t(Representatives.size())};
            Representatives.push_back(uint32_t(i));
        }
        Kinds[i] = int16_t(table[at].Kind);
    }
    return true;
}

// The footprint search stores rows and columns as 16-bit offsets from the
// smallest row and column of the sort, with a bias that makes them signed and
// leaves the two extreme values free for the chunk summaries. An object whose
// values do not fit gets the class Unsure: every search compares it in full.
constexpr int16_t ClassUnsure = 0x7FFF;
constexpr int16_t NarrowLowest = INT16_MIN; // below every narrow value
constexpr int16_t NarrowHighest = INT16_MAX; // above every narrow value

struct TNarrowing {
    int32_t RowBase = 0, ColumnBase = 0;

    static bool Fits(int32_t V, int32_t Base) { return V - Base <= 0xFFFD; }
    static int16_t Narrow(int32_t V, int32_t Base) { return int16_t(V - Base - 0x7FFF); }
    // Whether the values of K that the search reads fit.
    bool Fits(const TDepthKey& K) const
    {
        return Fits(K.Y, RowBase)
            && (K.Mode != 2 || (Fits(K.Top, RowBase) && Fits(K.Bottom, RowBase) && Fits(K.Left, ColumnBase) && Fits(K.Right, ColumnBase)));
    }
};

// The summary of a chunk, in narrow values: per depth-mode group the largest
// row (NarrowLowest for none; NarrowHighest in the group without decors when
// the chunk holds an object of class Unsure), the modes above 2 present, and
// the box around the footprints of its mode-2 objects. Summaries are kept by
// list position, field by field, so that one search tests eight chunks at once.
enum TSummaryField : int { fNoDecors, fFlat, fOverhead, fFootprint, fOther, fOtherMode, fMinTop, fMaxBottom, fMinLeft, fMaxRight, SummaryFields };
// fOtherMode: -1 for none, the mode when only one is present, else:
constexpr int16_t SeveralModes = INT16_MAX;
// The summary of an empty chunk.
constexpr int16_t EmptySummary[SummaryFields] = {NarrowLowest, NarrowLowest, NarrowLowest, NarrowLowest, NarrowLowest,
                                                 -1, NarrowHighest, NarrowLowest, NarrowHighest, NarrowLowest};

// The question of one footprint search, in narrow values: what qualifies an
// object B for A (see ScanFootprints), and what qualifies a chunk (see
// SearchFootprints).
struct TFootprintQuery {
    int16_t Y, Cls, Top, Bottom, Left, Right;
    int16_t DiffExcluded;  // a class that a different mode does not qualify (-1: none)
    int16_t DiffQualifies; // -1 when B of another mode qualifies (unless excluded)
    int16_t AnyRow;        // -1 when it does whatever its row (0: only below A)
    int16_t Footprints;    // -1 when A is of mode 2
    bool Unsure;           // A's values do not fit: compare everything in full
    // A chunk may hold a qualifying object when the largest row of a group
    // is above the group's threshold (NarrowLowest: any object of the group
    // qualifies; NarrowHighest: none does), when its footprint box meets A's,
    // or when it holds a mode above 2 that is above OtherAbove and not A's.
    int16_t Threshold[5];
    int16_t BoxTop, BoxBottom, BoxLeft, BoxRight;
    int16_t OtherAbove, OtherMode;
};

// One object of the working list: its key index and its narrow columns.
struct TElement {
    uint32_t Id = 0;
    int16_t Values[6] = {};
};

class TDepthSorter {
public:
    TDepthSorter(const std::vector<std::unique_ptr<TObjetDecors>>& Objects, const TDepthSortTuning& Tuning);
    // Runs the two passes and returns the objects' original indices in the
    // new order.
    std::vector<uint32_t> Run();

private:
    // Narrow columns of a chunk.
    enum : int { nKind = 0, nY = 0, nCls, nTop, nBottom, nLeft, nRight };

    // A column holds FChunk values and room past them (see FStride), so that
    // the scans and shifts may read and write whole groups of values.
    uint32_t* Ids(int Slot) { return FIds.data() + size_t(Slot) * FStride; }
    const uint32_t* Ids(int Slot) const { return FIds.data() + size_t(Slot) * FStride; }
    int16_t* Narrow(int Slot, int Col) { return FNarrow.data() + (size_t(Slot) * FNarrowColumns + size_t(Col)) * FStride; }
    const int16_t* Narrow(int Slot, int Col) const
    {
        return FNarrow.data() + (size_t(Slot) * FNarrowColumns + size_t(Col)) * FStride;
    }
    TElement Element(uint32_t Id) const;
    // Inlined into the moves, which call them for every object they shift or place.
    [[gnu::always_inline]] TElement Get(int Slot, int Offset) const;
    [[gnu::always_inline]] void Put(int Slot, int Offset, const TElement& E);
    // Moves the objects at offsets [Lo, Hi) of Slot one place up (Step 1) or
    // down (Step -1), eight at a time, every column together. Tail: Hi is the
    // chunk's size, and what lies past it may change.
    [[gnu::always_inline]] void Shift(int Slot, int Lo, int Hi, int Step, bool Tail);

    // The list.
    struct TPlace {
        int Index;  // in FOrder
        int Offset; // in the chunk
        int Start;  // list position of the chunk's first object
    };
    TPlace Locate(int Position) const { return LocateFrom(0, 0, Position); }
    // The same, walking from the chunk at Index, whose first object is at Start.
    TPlace LocateFrom(int Index, int Start, int Position) const;
    TPlace Next(const TPlace& At) const;
    void Fill(const std::vector<uint32_t>& Ids);
    int NewSlot();
    // Puts a new chunk (slot Slot, empty) at FOrder position Index, and takes
    // one out.
    void InsertChunk(int Index, int Slot);
    void EraseChunk(int Index);
    bool InsertBefore(const TPlace& At, const TElement& E);
    bool InsertInChunk(int Index, int Offset, const TElement& E);
    TElement RemoveAt(const TPlace& P);
    // Moves the object at At so that it ends at the list position of the
    // object found (FFound), and sets At to the place of the position after
    // At's.
    void Move(TPlace& At);

    // The summaries, by FOrder position. An object entering a chunk widens
    // its summary; one leaving marks it stale, since a summary that holds
    // more than its chunk only costs a scan. A stale summary is computed
    // again when a scan of its chunk finds nothing.
    void Summarise(int Index);
    void AddToSummary(int Index, const TElement& E);

    // The searches: whether some object is one the object at From goes
    // before; FFound is then the place of the first (its Start left unset).
    bool FindFirst(const TPlace& From);
    // Scans the chunk at Index with Scan(Index, Skip); on a find, true and
    // its place in FFound.
    template <class FScan>
    bool TryChunk(int Index, const TPlace& From, FScan Scan);
    bool SearchFootprints(const TFootprintQuery& Q, const TDepthKey& A, const TPlace& From);
    int ScanKinds(int Slot, const TKindMask& Qualifying, int Skip) const;
    [[gnu::always_inline]] int ScanFootprints(int Index, const TFootprintQuery& Q, const TDepthKey& A, int Skip) const;
    const TKindMask& QualifyingKinds(int Kind);
    TFootprintQuery FootprintQuery(const TElement& A) const;

    std::vector<TDepthKey> FKeys;
    bool FUseKinds = false;
    std::vector<int16_t> FKinds;
    std::vector<uint32_t> FRepresentatives;
    std::vector<TKindMask> FQualifying;
    std::vector<uint8_t> FQualifyingReady;
    TNarrowing FNarrowing;

    int FChunk = 0;
    int FMostChunks = 0; // past that many chunks, the list is laid out again
    size_t FStride = 0;
    int FNarrowColumns = 0;
    int FCount = 0;
    std::vector<int> FOrder;       // chunk slots front to back
    std::vector<int> FOrderSize;   // their sizes, for quick walks
    std::vector<int> FFree;        // slots not in use
    std::vector<int> FSize;        // objects per slot
    std::vector<uint32_t> FIds;    // per slot, the key indices
    std::vector<int16_t> FNarrow;  // per slot, FNarrowColumns columns
    // By FOrder position: the summaries (the kinds held, or the footprint
    // fields, each padded with empty summaries to a multiple of Lanes), and
    // whether they are stale.
    std::vector<TKindMask> FKindsHeld;
    std::array<std::vector<int16_t>, SummaryFields> FHeld;
    std::vector<uint8_t> FStale;
    TPlace FFound{};
};

TDepthSorter::TDepthSorter(const std::vector<std::unique_ptr<TObjetDecors>>& Objects, const TDepthSortTuning& Tuning)
{
    FKeys.reserve(Objects.size());
    for (const auto& o : Objects)
        FKeys.emplace_back(*o);
    FCount = int(FKeys.size());
    // Piles pay off when the comparisons between kinds cost less than a few
    // per object.
    if (Tuning.Search != TDepthSearch::Footprints) {
        int limit = MaxKinds;
        if (Tuning.Search == TDepthSearch::Auto)
            limit = std::min(limit, int(std::sqrt(4.0 * FCount)));
        FUseKinds = NumberKinds(FKeys, limit, FKinds, FRepresentatives);
    }
    if (FUseKinds) {
        FQualifying.resize(FRepresentatives.size());
        FQualifyingReady.assign(FRepresentatives.size(), 0);
        FNarrowColumns = 1;
    } else {
        FNarrowing.RowBase = FNarrowing.ColumnBase = INT32_MAX;
        for (const TDepthKey& k : FKeys) {
            FNarrowing.RowBase = std::min(FNarrowing.RowBase, k.Y);
            if (k.Mode == 2) {
                FNarrowing.RowBase = std::min({FNarrowing.RowBase, k.Top, k.Bottom});
                FNarrowing.ColumnBase = std::min({FNarrowing.ColumnBase, k.Left, k.Right});
            }
        }
        FNarrowColumns = 6;
    }
    if (Tuning.ChunkSize >= 2) {
        FChunk = Tuning.ChunkSize;
    } else {
        // About twice the square root of the count: as many chunks to walk
        // as objects to look at in a chunk.
        FChunk = std::clamp(int(std::bit_ceil(unsigned(2 * std::sqrt(double(FCount)) + 1))), 16, 512);
    }
    FMostChunks = 2 * (FCount / FChunk) + 4;
    // Room for the blocks that the scans read and the shifts move past the
    // last object.
    FStride = (size_t(FChunk) + Lanes - 1) / Lanes * Lanes + Lanes;
}

TElement TDepthSorter::Element(uint32_t Id) const
{
    TElement e;
    e.Id = Id;
    if (FUseKinds) {
        e.Values[nKind] = FKinds[Id];
        return e;
    }
    const TDepthKey& k = FKeys[Id];
    if (!FNarrowing.Fits(k)) {
        e.Values[nCls] = ClassUnsure;
        return e;
    }
    e.Values[nY] = TNarrowing::Narrow(k.Y, FNarrowing.RowBase);
    e.Values[nCls] = int16_t(k.Mode + 1);
    if (k.Mode == 2) {
        e.Values[nTop] = TNarrowing::Narrow(k.Top, FNarrowing.RowBase);
        e.Values[nBottom] = TNarrowing::Narrow(k.Bottom, FNarrowing.RowBase);
        e.Values[nLeft] = TNarrowing::Narrow(k.Left, FNarrowing.ColumnBase);
        e.Values[nRight] = TNarrowing::Narrow(k.Right, FNarrowing.ColumnBase);
    }
    return e;
}

// The two searches have one or six narrow columns; the loops over them are
// written out for each count.
template <class F>
inline void ForNarrowCount(int Count, F&& Fn)
{
    if (Count == 6)
        Fn(std::integral_constant<int, 6>{});
    else
        Fn(std::integral_constant<int, 1>{});
}

inline TElement TDepthSorter::Get(int Slot, int Offset) const
{
    TElement e;
    e.Id = Ids(Slot)[Offset];
    const int16_t* narrow = Narrow(Slot, 0) + Offset;
    ForNarrowCount(FNarrowColumns, [&](auto n) {
        for (int c = 0; c < n; ++c)
            e.Values[c] = narrow[size_t(c) * FStride];
    });
    return e;
}

inline void TDepthSorter::Put(int Slot, int Offset, const TElement& E)
{
    Ids(Slot)[Offset] = E.Id;
    int16_t* narrow = Narrow(Slot, 0) + Offset;
    ForNarrowCount(FNarrowColumns, [&](auto n) {
        for (int c = 0; c < n; ++c)
            narrow[size_t(c) * FStride] = E.Values[c];
    });
}

inline void TDepthSorter::Shift(int Slot, int Lo, int Hi, int Step, bool Tail)
{
    uint32_t* id = Ids(Slot);
    int16_t* narrow = Narrow(Slot, 0);
    ForNarrowCount(FNarrowColumns, [&](auto n) {
        // Eight objects: two blocks of key indices and one per narrow column.
        struct TBlock {
            TLanes Ids[2], Values[decltype(n)::value];
        };
        const auto load = [&](int At) {
            TBlock b;
            std::memcpy(b.Ids, id + At, sizeof b.Ids);
            for (int c = 0; c < n; ++c)
                b.Values[c] = LoadLanes(narrow + size_t(c) * FStride + size_t(At));
            return b;
        };
        const auto store = [&](int At, const TBlock& B) {
            std::memcpy(id + At, B.Ids, sizeof B.Ids);
            for (int c = 0; c < n; ++c)
                std::memcpy(narrow + size_t(c) * FStride + size_t(At), &B.Values[c], sizeof B.Values[c]);
        };
        const int count = Hi - Lo;
        if (Tail) {
            // Whole blocks from Lo; what they carry past Hi lands in the
            // room after the chunk's objects. Up from the top, down from the
            // bottom, so that each block is read before it is overwritten.
            const int blocks = (count + Lanes - 1) / Lanes;
            if (Step > 0)
                for (int b = blocks - 1; b >= 0; --b)
                    store(Lo + b * Lanes + 1, load(Lo + b * Lanes));
            else
                for (int b = 0; b < blocks; ++b)
                    store(Lo + b * Lanes - 1, load(Lo + b * Lanes));
        } else if (count >= Lanes) {
            // Whole blocks from the far end; the partial one at the near end
            // is read first and written last, over objects already in place.
            if (Step > 0) {
                const TBlock first = load(Lo);
                for (int p = Hi - Lanes; p >= Lo; p -= Lanes)
                    store(p + 1, load(p));
                store(Lo + 1, first);
            } else {
                const TBlock last = load(Hi - Lanes);
                for (int p = Lo; p + Lanes <= Hi; p += Lanes)
                    store(p - 1, load(p));
                store(Hi - Lanes - 1, last);
            }
        } else {
            // Fewer than eight: one block, blended into the objects around.
            const int to = Lo + Step;
            const TBlock from = load(Lo);
            TBlock b = load(to);
            using TWide = int32_t __attribute__((vector_size(16)));
            const TLanes narrowMask = Broadcast(count) > TLanes{0, 1, 2, 3, 4, 5, 6, 7};
            const TWide wide = {count, count, count, count};
            const TWide wideMask[2] = {wide > TWide{0, 1, 2, 3}, wide > TWide{4, 5, 6, 7}};
            for (int h = 0; h < 2; ++h)
                b.Ids[h] = Select(TLanes(wideMask[h]), from.Ids[h], b.Ids[h]);
            for (int c = 0; c < n; ++c)
                b.Values[c] = Select(narrowMask, from.Values[c], b.Values[c]);
            store(to, b);
        }
    });
}

int TDepthSorter::NewSlot()
{
    if (!FFree.empty()) {
        const int s = FFree.back();
        FFree.pop_back();
        FSize[size_t(s)] = 0;
        return s;
    }
    const int s = int(FSize.size());
    FSize.push_back(0);
    FIds.resize(FIds.size() + FStride);
    FNarrow.resize(FNarrow.size() + size_t(FNarrowColumns) * FStride);
    return s;
}

void TDepthSorter::InsertChunk(int Index, int Slot)
{
    const size_t chunks = FOrder.size();
    FOrder.insert(FOrder.begin() + Index, Slot);
    FOrderSize.insert(FOrderSize.begin() + Index, FSize[size_t(Slot)]);
    FStale.insert(FStale.begin() + Index, 0);
    if (FUseKinds) {
        FKindsHeld.insert(FKindsHeld.begin() + Index, TKindMask{});
        return;
    }
    for (int f = 0; f < SummaryFields; ++f) {
        std::vector<int16_t>& field = FHeld[size_t(f)];
        if (field.size() < chunks + 1)
            field.resize(field.size() + Lanes, EmptySummary[f]);
        std::copy_backward(field.begin() + Index, field.begin() + ptrdiff_t(chunks), field.begin() + ptrdiff_t(chunks + 1));
        field[size_t(Index)] = EmptySummary[f];
    }
}

void TDepthSorter::EraseChunk(int Index)
{
    const size_t chunks = FOrder.size();
    FFree.push_back(FOrder[size_t(Index)]);
    FOrder.erase(FOrder.begin() + Index);
    FOrderSize.erase(FOrderSize.begin() + Index);
    FStale.erase(FStale.begin() + Index);
    if (FUseKinds) {
        FKindsHeld.erase(FKindsHeld.begin() + Index);
        return;
    }
    for (int f = 0; f < SummaryFields; ++f) {
        std::vector<int16_t>& field = FHeld[size_t(f)];
        std::copy(field.begin() + Index + 1, field.begin() + ptrdiff_t(chunks), field.begin() + Index);
        field[chunks - 1] = EmptySummary[f];
    }
}

// Lays Ids out in chunks three quarters full, so that moves rarely split one.
void TDepthSorter::Fill(const std::vector<uint32_t>& Ids)
{
    FOrder.clear();
    FOrderSize.clear();
    FFree.clear();
    FSize.clear();
    FIds.clear();
    FNarrow.clear();
    FKindsHeld.clear();
    FStale.clear();
    for (std::vector<int16_t>& field : FHeld)
        field.clear();
    const int fill = std::max(1, FChunk * 3 / 4);
    for (size_t i = 0; i < Ids.size(); ++i) {
        if (i % size_t(fill) == 0)
            InsertChunk(int(FOrder.size()), NewSlot());
        const int s = FOrder.back();
        Put(s, FSize[size_t(s)]++, Element(Ids[i]));
        ++FOrderSize.back();
    }
    for (int k = 0; k < int(FOrder.size()); ++k)
        Summarise(k);
}

TDepthSorter::TPlace TDepthSorter::LocateFrom(int Index, int Start, int Position) const
{
    int start = Start;
    for (int k = Index; k < int(FOrder.size()); ++k) {
        const int size = FOrderSize[size_t(k)];
        if (Position < start + size)
            return {k, Position - start, start};
        start += size;
    }
    return {int(FOrder.size()), 0, start};
}

TDepthSorter::TPlace TDepthSorter::Next(const TPlace& At) const
{
    const int size = FOrderSize[size_t(At.Index)];
    if (At.Offset + 1 < size)
        return {At.Index, At.Offset + 1, At.Start};
    return {At.Index + 1, 0, At.Start + size};
}

TElement TDepthSorter::RemoveAt(const TPlace& P)
{
    const int s = FOrder[size_t(P.Index)];
    const int size = FSize[size_t(s)];
    const TElement out = Get(s, P.Offset);
    Shift(s, P.Offset + 1, size, -1, true);
    FSize[size_t(s)] = size - 1;
    FOrderSize[size_t(P.Index)] = size - 1;
    FStale[size_t(P.Index)] = 1;
    if (size == 1)
        EraseChunk(P.Index);
    return out;
}

// True when the chunk was split to make room.
bool TDepthSorter::InsertInChunk(int Index, int Offset, const TElement& E)
{
    int s = FOrder[size_t(Index)];
    if (FSize[size_t(s)] == FChunk) {
        // Split: the upper half goes to a new chunk after this one.
        const int t = NewSlot();
        const int half = FChunk / 2;
        const uint32_t* fromIds = Ids(s);
        std::memcpy(Ids(t), fromIds + half, sizeof(uint32_t) * size_t(FChunk - half));
        for (int c = 0; c < FNarrowColumns; ++c)
            std::memcpy(Narrow(t, c), Narrow(s, c) + half, sizeof(int16_t) * size_t(FChunk - half));
        FSize[size_t(t)] = FChunk - half;
        FSize[size_t(s)] = half;
        FOrderSize[size_t(Index)] = half;
        InsertChunk(Index + 1, t);
        const int at = Offset > half ? Index + 1 : Index;
        const int offset = Offset > half ? Offset - half : Offset;
        InsertInChunk(at, offset, E);
        Summarise(Index);
        Summarise(Index + 1);
        return true;
    }
    const int size = FSize[size_t(s)];
    Shift(s, Offset, size, 1, true);
    Put(s, Offset, E);
    FSize[size_t(s)] = size + 1;
    FOrderSize[size_t(Index)] = size + 1;
    AddToSummary(Index, E);
    return false;
}

// Inserts in front of the object at At, at the end of the chunk before when
// At is the first of its chunk. True when a chunk was split.
bool TDepthSorter::InsertBefore(const TPlace& At, const TElement& E)
{
    if (At.Offset > 0 || At.Index == 0)
        return InsertInChunk(At.Index, At.Offset, E);
    return InsertInChunk(At.Index - 1, FOrderSize[size_t(At.Index - 1)], E);
}

void TDepthSorter::Move(TPlace& At)
{
    const TPlace From = At;
    const int s = FOrder[size_t(From.Index)];
    const int position = From.Start + From.Offset;
    if (FFound.Index == From.Index) {
        // Within one chunk: the chunk keeps its objects and its summary.
        const int from = From.Offset, to = FFound.Offset;
        const TElement moved = Get(s, from);
        if (to < from)
            Shift(s, to, from, 1, false);
        else
            Shift(s, from + 1, to + 1, -1, false);
        Put(s, to, moved);
        At = Next(From);
        return;
    }
    // Out of its chunk: after the removal the chunk at From.Index (the same
    // or, when it emptied, the next) still starts at From.Start.
    const bool emptied = FSize[size_t(s)] == 1;
    const TElement moved = RemoveAt(From);
    if (FFound.Index < From.Index) {
        // In front of the object found, in an earlier chunk, which then
        // starts a place later and, when that chunk split, an index later.
        const bool split = InsertBefore(FFound, moved);
        At = LocateFrom(From.Index + (split ? 1 : 0), From.Start + 1, position + 1);
    } else {
        // Just after it: it has come one place nearer, to the end position.
        InsertInChunk(FFound.Index - (emptied ? 1 : 0), FFound.Offset + 1, moved);
        At = LocateFrom(From.Index, From.Start, position + 1);
    }
    // Moves that empty and split chunks may leave many small ones.
    if (int(FOrder.size()) > FMostChunks) {
        std::vector<uint32_t> ids;
        ids.reserve(size_t(FCount));
        for (int k : FOrder)
            ids.insert(ids.end(), Ids(k), Ids(k) + FSize[size_t(k)]);
        Fill(ids);
        At = Locate(position + 1);
    }
}

void TDepthSorter::AddToSummary(int Index, const TElement& E)
{
    const size_t k = size_t(Index);
    if (FUseKinds) {
        FKindsHeld[k][size_t(E.Values[nKind]) >> 6] |= 1ull << (E.Values[nKind] & 63);
        return;
    }
    const int16_t cls = E.Values[nCls];
    if (cls == ClassUnsure) {
        FHeld[fNoDecors][k] = NarrowHighest;
        return;
    }
    // The class is the mode plus one: the groups without decors, flat,
    // overhead and footprint, then every mode above 2.
    const int group = std::min<int>(cls, fOther);
    int16_t& top = FHeld[size_t(group)][k];
    top = std::max(top, E.Values[nY]);
    if (group == fOther) {
        int16_t& modes = FHeld[fOtherMode][k];
        modes = modes == -1 || modes == cls - 1 ? int16_t(cls - 1) : SeveralModes;
    } else if (group == fFootprint) {
        FHeld[fMinTop][k] = std::min(FHeld[fMinTop][k], E.Values[nTop]);
        FHeld[fMaxBottom][k] = std::max(FHeld[fMaxBottom][k], E.Values[nBottom]);
        FHeld[fMinLeft][k] = std::min(FHeld[fMinLeft][k], E.Values[nLeft]);
        FHeld[fMaxRight][k] = std::max(FHeld[fMaxRight][k], E.Values[nRight]);
    }
}

void TDepthSorter::Summarise(int Index)
{
    const size_t k = size_t(Index);
    const int s = FOrder[k];
    const int size = FSize[size_t(s)];
    FStale[k] = 0;
    if (FUseKinds) {
        FKindsHeld[k].fill(0);
        for (int e = 0; e < size; ++e)
            AddToSummary(Index, Get(s, e));
        return;
    }
    // Eight objects at a time, each group's largest row and the footprint
    // box kept per lane; the modes above 2, rare, one by one.
    const TLanes lowest = Broadcast(NarrowLowest), highest = Broadcast(NarrowHighest), unsure = Broadcast(ClassUnsure),
                 firstOther = Broadcast(fOther), lane = {0, 1, 2, 3, 4, 5, 6, 7};
    TLanes rows[5] = {lowest, lowest, lowest, lowest, lowest};
    TLanes minTop = highest, maxBottom = lowest, minLeft = highest, maxRight = lowest;
    bool others = false, unsures = false;
    const int16_t *cls = Narrow(s, nCls), *y = Narrow(s, nY);
    for (int base = 0; base < size; base += Lanes) {
        const TLanes valid = Broadcast(size - base) > lane;
        const TLanes c = LoadLanes(cls + base), row = LoadLanes(y + base);
        for (int g = 0; g < fOther; ++g)
            rows[g] = Max(rows[g], Select(valid & (c == Broadcast(g)), row, lowest));
        const TLanes other = valid & ~(c < firstOther) & ~(c == unsure);
        rows[fOther] = Max(rows[fOther], Select(other, row, lowest));
        others |= LaneBits(other) != 0;
        unsures |= LaneBits(valid & (c == unsure)) != 0;
        const TLanes footprint = valid & (c == Broadcast(fFootprint));
        minTop = Min(minTop, Select(footprint, LoadLanes(Narrow(s, nTop) + base), highest));
        maxBottom = Max(maxBottom, Select(footprint, LoadLanes(Narrow(s, nBottom) + base), lowest));
        minLeft = Min(minLeft, Select(footprint, LoadLanes(Narrow(s, nLeft) + base), highest));
        maxRight = Max(maxRight, Select(footprint, LoadLanes(Narrow(s, nRight) + base), lowest));
    }
    for (int g = 0; g <= fOther; ++g)
        FHeld[size_t(g)][k] = LargestLane(rows[g]);
    if (unsures)
        FHeld[fNoDecors][k] = NarrowHighest;
    FHeld[fMinTop][k] = SmallestLane(minTop);
    FHeld[fMaxBottom][k] = LargestLane(maxBottom);
    FHeld[fMinLeft][k] = SmallestLane(minLeft);
    FHeld[fMaxRight][k] = LargestLane(maxRight);
    FHeld[fOtherMode][k] = -1;
    if (others)
        for (int e = 0; e < size; ++e)
            if (cls[e] >= fOther && cls[e] != ClassUnsure)
                AddToSummary(Index, Get(s, e));
}
const TKindMask& TDepthSorter::QualifyingKinds(int Kind)
{
    TKindMask& m = FQualifying[size_t(Kind)];
    if (!FQualifyingReady[size_t(Kind)]) {
        m.fill(0);
        const TDepthKey& a = FKeys[FRepresentatives[size_t(Kind)]];
        for (size_t k = 0; k < FRepresentatives.size(); ++k)
            if (CompareDepthValues(a, FKeys[FRepresentatives[k]]) == -1)
                m[k >> 6] |= 1ull << (k & 63);
        FQualifyingReady[size_t(Kind)] = 1;
    }
    return m;
}

int TDepthSorter::ScanKinds(int Slot, const TKindMask& Qualifying, int Skip) const
{
    const int16_t* kind = Narrow(Slot, nKind);
    const int size = FSize[size_t(Slot)];
    for (int e = 0; e < size; ++e)
        if (e != Skip && (Qualifying[size_t(kind[e]) >> 6] >> (kind[e] & 63) & 1))
            return e;
    return -1;
}

TFootprintQuery TDepthSorter::FootprintQuery(const TElement& A) const
{
    TFootprintQuery q{};
    q.Cls = A.Values[nCls];
    q.Unsure = q.Cls == ClassUnsure;
    if (q.Unsure)
        return q;
    q.Y = A.Values[nY];
    q.Top = A.Values[nTop];
    q.Bottom = A.Values[nBottom];
    q.Left = A.Values[nLeft];
    q.Right = A.Values[nRight];
    const int mode = q.Cls - 1;
    q.Footprints = mode == 2 ? -1 : 0;
    q.AnyRow = mode < 0 ? 0 : -1;
    q.DiffQualifies = mode != 1 ? -1 : 0;
    q.DiffExcluded = mode >= 2 ? 1 : -1; // above mode 1, a flat object never qualifies
    // The chunk test, group by group as in ScanFootprints.
    constexpr int16_t any = NarrowLowest, none = NarrowHighest;
    const int16_t y = q.Y;
    const auto thresholds = [&](int16_t Flat, int16_t Overhead, int16_t Footprint, int16_t Other) {
        const int16_t t[5] = {y, Flat, Overhead, Footprint, Other};
        std::copy(std::begin(t), std::end(t), q.Threshold);
    };
    switch (mode) {
    case -1: thresholds(y, y, y, y); break;
    case 0: thresholds(y, any, any, any); break;
    case 1: thresholds(none, y, none, none); break;
    case 2: thresholds(none, any, y, any); break;
    default: thresholds(none, any, any, y); break;
    }
    q.BoxTop = mode == 2 ? q.Top : none;
    q.BoxBottom = mode == 2 ? q.Bottom : any;
    q.BoxLeft = q.Left;
    q.BoxRight = q.Right;
    q.OtherAbove = mode > 2 ? -1 : none;
    q.OtherMode = int16_t(mode);
    return q;
}

// Tests the chunk's objects eight at a time on their columns, which settle
// every case but footprints that meet A's; for those the full comparison
// decides. For A and B:
// - either without decors: B qualifies when its row is larger;
// - modes that differ: by the modes alone (mode 0 goes before all, mode 1
//   before none, the others before all but mode 0);
// - the same mode but 2: by row;
// - both mode 2: by row when their footprints share no row, never when they
//   share rows but no column, else by the full comparison.
inline int TDepthSorter::ScanFootprints(int Index, const TFootprintQuery& Q, const TDepthKey& A, int Skip) const
{
    const int slot = FOrder[size_t(Index)];
    const int size = FSize[size_t(slot)];
    const uint32_t* id = Ids(slot);
    if (Q.Unsure) {
        for (int e = 0; e < size; ++e)
            if (e != Skip && CompareDepthValues(A, FKeys[id[e]]) == -1)
                return e;
        return -1;
    }
    const int16_t *y = Narrow(slot, nY), *cls = Narrow(slot, nCls), *top = Narrow(slot, nTop),
                  *bottom = Narrow(slot, nBottom), *left = Narrow(slot, nLeft), *right = Narrow(slot, nRight);
    const TLanes qy = Broadcast(Q.Y), qcls = Broadcast(Q.Cls), qtop = Broadcast(Q.Top), qbottom = Broadcast(Q.Bottom),
                 qleft = Broadcast(Q.Left), qright = Broadcast(Q.Right), excluded = Broadcast(Q.DiffExcluded),
                 unsureCls = Broadcast(ClassUnsure), zero = Broadcast(0), diffOn = Broadcast(Q.DiffQualifies),
                 anyRow = Broadcast(Q.AnyRow), notFootprints = Broadcast(~Q.Footprints);
    // Test(Base, Sure, Maybe) sets the lanes of the objects that qualify and
    // of those that the full comparison decides.
    const auto scan = [&](auto Test) {
        for (int base = 0; base < size; base += Lanes) {
            TLanes sure, maybe;
            Test(base, sure, maybe);
            uint32_t any = LaneBits(sure | maybe);
            if (!any)
                continue;
            if (size - base < Lanes)
                any &= (1u << (2 * (size - base))) - 1;
            if (Skip >= base && Skip < base + Lanes)
                any &= ~(3u << (2 * (Skip - base)));
            const uint32_t sureBits = LaneBits(sure);
            while (any) {
                const int bit = std::countr_zero(any);
                any &= ~(3u << bit);
                if ((sureBits >> bit & 1) || CompareDepthValues(A, FKeys[id[base + bit / 2]]) == -1)
                    return base + bit / 2;
            }
        }
        return -1;
    };
    const auto rowsApart = [&](int Base) {
        return (LoadLanes(top + Base) > qbottom) | (qtop > LoadLanes(bottom + Base));
    };
    const auto columnsMeet = [&](int Base) {
        return ~((LoadLanes(left + Base) > qright) | (qleft > LoadLanes(right + Base)));
    };
    // Most often A and the whole chunk are of mode 2.
    const auto held = [&](int Field) { return FHeld[size_t(Field)][size_t(Index)]; };
    if (Q.Cls == 3 && held(fNoDecors) == NarrowLowest && held(fFlat) == NarrowLowest && held(fOverhead) == NarrowLowest
        && held(fOther) == NarrowLowest)
        return scan([&](int Base, TLanes& Sure, TLanes& Maybe) {
            const TLanes apart = rowsApart(Base);
            Sure = apart & (LoadLanes(y + Base) > qy);
            Maybe = ~apart & columnsMeet(Base);
        });
    return scan([&](int Base, TLanes& Sure, TLanes& Maybe) {
        const TLanes vy = LoadLanes(y + Base), vcls = LoadLanes(cls + Base);
        const TLanes none = vcls == zero, same = vcls == qcls, below = vy > qy, unsure = vcls == unsureCls;
        const TLanes apart = rowsApart(Base) | notFootprints;
        const TLanes diff = ~(none | same | unsure | (vcls == excluded)) & diffOn & (below | anyRow);
        Sure = (none & below) | diff | (same & apart & below);
        Maybe = (same & ~apart & columnsMeet(Base)) | unsure;
    });
}

template <class FScan>
bool TDepthSorter::TryChunk(int Index, const TPlace& From, FScan Scan)
{
    const int e = Scan(Index, Index == From.Index ? From.Offset : -1);
    if (e < 0) {
        if (FStale[size_t(Index)])
            Summarise(Index);
        return false;
    }
    FFound = {Index, e, -1};
    return true;
}

// Tests the summaries of eight chunks at once, then scans, front to back,
// the chunks whose summaries say they may hold a qualifying object.
bool TDepthSorter::SearchFootprints(const TFootprintQuery& Q, const TDepthKey& A, const TPlace& From)
{
    const int chunks = int(FOrder.size());
    const auto scan = [&](int Index, int Skip) { return ScanFootprints(Index, Q, A, Skip); };
    if (Q.Unsure) {
        for (int k = 0; k < chunks; ++k)
            if (TryChunk(k, From, scan))
                return true;
        return false;
    }
    TLanes threshold[5];
    for (int g = 0; g < 5; ++g)
        threshold[g] = Broadcast(Q.Threshold[g]);
    const TLanes top = Broadcast(Q.BoxTop), bottom = Broadcast(Q.BoxBottom), left = Broadcast(Q.BoxLeft),
                 right = Broadcast(Q.BoxRight), otherAbove = Broadcast(Q.OtherAbove), otherMode = Broadcast(Q.OtherMode);
    const auto field = [&](int F, int Base) { return LoadLanes(FHeld[size_t(F)].data() + Base); };
    for (int base = 0; base < chunks; base += Lanes) {
        TLanes may = field(fNoDecors, base) > threshold[0];
        for (int g = 1; g < 5; ++g)
            may |= field(g, base) > threshold[g];
        may |= ~((field(fMinTop, base) > bottom) | (top > field(fMaxBottom, base)) | (field(fMinLeft, base) > right)
                 | (left > field(fMaxRight, base)));
        const TLanes modes = field(fOtherMode, base);
        may |= (modes > otherAbove) & ~(modes == otherMode);
        for (uint32_t bits = LaneBits(may); bits;) {
            const int bit = std::countr_zero(bits);
            bits &= ~(3u << bit);
            const int k = base + bit / 2;
            if (TryChunk(k, From, scan))
                return true;
        }
    }
    return false;
}

bool TDepthSorter::FindFirst(const TPlace& From)
{
    const uint32_t a = Ids(FOrder[size_t(From.Index)])[From.Offset];
    if (FUseKinds) {
        const TKindMask& qualifying = QualifyingKinds(FKinds[a]);
        const auto scan = [&](int Index, int Skip) { return ScanKinds(FOrder[size_t(Index)], qualifying, Skip); };
        for (int k = 0; k < int(FOrder.size()); ++k)
            if (Meet(FKindsHeld[size_t(k)], qualifying))
                if (TryChunk(k, From, scan))
                    return true;
        return false;
    }
    return SearchFootprints(FootprintQuery(Get(FOrder[size_t(From.Index)], From.Offset)), FKeys[a], From);
}
std::vector<uint32_t> TDepthSorter::Run()
{
    std::vector<uint32_t> ids(static_cast<size_t>(FCount));
    for (int i = 0; i < FCount; ++i)
        ids[size_t(i)] = uint32_t(i);
    Fill(ids);
    for (int pass = 0; pass < 2; ++pass) {
        TPlace at = Locate(0);
        for (int i = 0; i < FCount; ++i) {
            const bool found = FindFirst(at);
            const TPlace next = Next(at);
            if (found && FFound.Index == next.Index && FFound.Offset == next.Offset) {
                // The object would change places with the next one and, met
                // again at i + 1, go straight back: nothing before i
                // qualified and the object now at i does. The list stays.
                ++i;
                if (i + 1 < FCount)
                    at = Next(next);
                continue;
            }
            if (found)
                Move(at);
            else if (i + 1 < FCount)
                at = next;
        }
    }
    ids.clear();
    for (int k : FOrder)
        ids.insert(ids.end(), Ids(k), Ids(k) + FSize[size_t(k)]);
    return ids;
}

} // namespace

void SortByDepth(std::vector<std::unique_ptr<TObjetDecors>>& Objects, const TDepthSortTuning& Tuning)
{
    if (Objects.size() < 2)
        return;
    const std::vector<uint32_t> order = TDepthSorter(Objects, Tuning).Run();
    std::vector<std::unique_ptr<TObjetDecors>> sorted;
    sorted.reserve(Objects.size());
    for (uint32_t i : order)
        sorted.push_back(std::move(Objects[i]));
    Objects = std::move(sorted);
}
