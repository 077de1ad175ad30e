// The depth comparison and the two-pass drawing-order sort.
//
// The sort keeps the list in chunks of a few dozen to a few hundred objects,
// each chunk holding its objects' keys column by column and a summary of
// them. Finding the first object that A goes before skips, by halves, the
// front chunks whose summaries together hold nothing that may qualify, then
// looks inside a chunk only when its own summary says one of its objects
// may; inside, eight objects are tested at once on 16-bit columns, and the
// full comparison runs only for footprints that meet A's. Moving an object
// shifts the two chunks it leaves and enters.
//
// Two kinds of summary serve two kinds of scene. Objects whose keys are
// equal compare alike with every object, so when a scene has few distinct
// keys (a pile of objects on one step, say) each key gets a number, the
// comparison is made once per pair of numbers, and a chunk's summary is the
// set of numbers it holds. Otherwise a chunk's summary gives, per depth-mode
// group, the largest row and the count of objects, and the box around the
// footprints of its mode-2 objects.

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

// Depth-mode groups of the footprint search.
enum TGroup : int { gNoDecors, gFlat, gOverhead, gFootprint, gOther, GroupCount };

inline int GroupOfMode(int Mode)
{
    return Mode < 0 ? gNoDecors : Mode == 0 ? gFlat : Mode == 1 ? gOverhead : Mode == 2 ? gFootprint : gOther;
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
// smallest row and column of the sort, with a bias that makes them signed.
// An object whose values do not fit gets the class Unsure: every search
// compares it in full.
constexpr int16_t ClassUnsure = 0x7FFF;

struct TNarrowing {
    int32_t RowBase = 0, ColumnBase = 0;

    static bool Fits(int32_t V, int32_t Base) { return V - Base <= 0xFFFF; }
    static int16_t Narrow(int32_t V, int32_t Base) { return int16_t(V - Base - 0x8000); }
    // Whether the values of K that the search reads fit.
    bool Fits(const TDepthKey& K) const
    {
        return Fits(K.Y, RowBase)
            && (K.Mode != 2 || (Fits(K.Top, RowBase) && Fits(K.Bottom, RowBase) && Fits(K.Left, ColumnBase) && Fits(K.Right, ColumnBase)));
    }
};

// The question of one footprint search, in narrow values: what qualifies an
// object B for A (see ScanFootprints), and A's exact values for the chunk
// summaries.
struct TFootprintQuery {
    int16_t Y, Cls, Top, Bottom, Left, Right;
    int16_t DiffExcluded;  // a class that a different mode does not qualify (-1: none)
    int16_t DiffQualifies; // -1 when B of another mode qualifies (unless excluded)
    int16_t AnyRow;        // -1 when it does whatever its row (0: only below A)
    int16_t Footprints;    // -1 when A is of mode 2
    bool Unsure;           // A's values do not fit: compare everything in full
    int Mode;
    int32_t ExactY, ExactTop, ExactBottom, ExactLeft, ExactRight;
};

struct TFootprintSummary {
    int32_t MaxY[GroupCount];
    int32_t Count[GroupCount];
    int32_t OtherMode; // the one mode above 2 present, -1 for none, -2 for several
    int32_t MinTop, MaxBottom, MinLeft, MaxRight; // around the mode-2 footprints

    void Reset()
    {
        std::fill(std::begin(MaxY), std::end(MaxY), INT32_MIN);
        std::fill(std::begin(Count), std::end(Count), 0);
        OtherMode = -1;
        MinTop = MinLeft = INT32_MAX;
        MaxBottom = MaxRight = INT32_MIN;
    }
    void Add(const TDepthKey& K)
    {
        const int g = GroupOfMode(K.Mode);
        MaxY[g] = std::max(MaxY[g], K.Y);
        ++Count[g];
        if (g == gOther)
            OtherMode = OtherMode == -1 || OtherMode == K.Mode ? K.Mode : -2;
        if (g == gFootprint) {
            MinTop = std::min(MinTop, K.Top);
            MaxBottom = std::max(MaxBottom, K.Bottom);
            MinLeft = std::min(MinLeft, K.Left);
            MaxRight = std::max(MaxRight, K.Right);
        }
    }
    // Becomes the summary of its objects and those of Other.
    void Merge(const TFootprintSummary& Other)
    {
        for (int g = 0; g < GroupCount; ++g) {
            MaxY[g] = std::max(MaxY[g], Other.MaxY[g]);
            Count[g] += Other.Count[g];
        }
        if (OtherMode == -1 || Other.OtherMode == -2)
            OtherMode = Other.OtherMode;
        else if (Other.OtherMode != -1 && Other.OtherMode != OtherMode)
            OtherMode = -2;
        MinTop = std::min(MinTop, Other.MinTop);
        MaxBottom = std::max(MaxBottom, Other.MaxBottom);
        MinLeft = std::min(MinLeft, Other.MinLeft);
        MaxRight = std::max(MaxRight, Other.MaxRight);
    }
    // Takes an object out; false when the summary must be computed again.
    bool Remove(const TDepthKey& K)
    {
        const int g = GroupOfMode(K.Mode);
        if (--Count[g] == 0) {
            MaxY[g] = INT32_MIN;
            if (g == gOther)
                OtherMode = -1;
            if (g == gFootprint) {
                MinTop = MinLeft = INT32_MAX;
                MaxBottom = MaxRight = INT32_MIN;
            }
            return true;
        }
        if (K.Y == MaxY[g] || (g == gOther && OtherMode == -2))
            return false;
        return g != gFootprint || (K.Top != MinTop && K.Bottom != MaxBottom && K.Left != MinLeft && K.Right != MaxRight);
    }
    // False when no object of the chunk can qualify for Q.
    bool MayHold(const TFootprintQuery& Q) const
    {
        if (MaxY[gNoDecors] > Q.ExactY)
            return true;
        switch (Q.Mode) {
        case -1:
            return std::max({MaxY[gFlat], MaxY[gOverhead], MaxY[gFootprint], MaxY[gOther]}) > Q.ExactY;
        case 0:
            return Count[gOverhead] + Count[gFootprint] + Count[gOther] > 0 || MaxY[gFlat] > Q.ExactY;
        case 1:
            return MaxY[gOverhead] > Q.ExactY;
        case 2:
            return Count[gOverhead] + Count[gOther] > 0
                || (Count[gFootprint] > 0
                    && (MaxY[gFootprint] > Q.ExactY
                        || (MinTop <= Q.ExactBottom && MaxBottom >= Q.ExactTop && MinLeft <= Q.ExactRight
                            && MaxRight >= Q.ExactLeft)));
        default:
            return Count[gOverhead] + Count[gFootprint] > 0 || (Count[gOther] > 0 && OtherMode != Q.Mode)
                || MaxY[gOther] > Q.ExactY;
        }
    }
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

    // A column holds FChunk values and room up to a multiple of Lanes, so
    // that the scans may read whole groups of values.
    uint32_t* Ids(int Slot) { return FIds.data() + size_t(Slot) * FStride; }
    const uint32_t* Ids(int Slot) const { return FIds.data() + size_t(Slot) * FStride; }
    int16_t* Narrow(int Slot, int Col) { return FNarrow.data() + (size_t(Slot) * FNarrowColumns + size_t(Col)) * FStride; }
    const int16_t* Narrow(int Slot, int Col) const
    {
        return FNarrow.data() + (size_t(Slot) * FNarrowColumns + size_t(Col)) * FStride;
    }
    // Calls Fn with each column of Slot.
    template <class F>
    void ForColumns(int Slot, F&& Fn)
    {
        Fn(Ids(Slot));
        for (int c = 0; c < FNarrowColumns; ++c)
            Fn(Narrow(Slot, c));
    }
    TElement Element(uint32_t Id) const;
    // Inlined into the moves, which call them for every object they shift or place.
    [[gnu::always_inline]] TElement Get(int Slot, int Offset) const;
    [[gnu::always_inline]] void Put(int Slot, int Offset, const TElement& E);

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
    bool InsertAt(int Position, const TElement& E, int FromIndex, int FromStart);
    bool InsertBefore(const TPlace& At, const TElement& E);
    bool InsertInChunk(int Index, int Offset, const TElement& E);
    TElement RemoveAt(const TPlace& P);
    TPlace Move(const TPlace& From, int To);

    // The summaries.
    void Summarise(int Slot);
    void Changed(int Index) { FPrefixValid = std::min(FPrefixValid, Index); }
    void ExtendPrefix();

    // The searches: the list position of the first object that the object
    // at From goes before, or -1; FFound is its place.
    int FindFirst(const TPlace& From);
    template <class TSummary, class FHolds, class FScan>
    int Search(const std::vector<TSummary>& Summaries, std::vector<TSummary>& Prefix, FHolds Holds, FScan Scan);
    int ScanKinds(int Slot, const TKindMask& Qualifying, int Skip) const;
    int ScanFootprints(int Slot, const TFootprintQuery& Q, const TDepthKey& A, int Skip) const;
    const TKindMask& QualifyingKinds(int Kind);
    TFootprintQuery FootprintQuery(const TDepthKey& A) const;

    std::vector<TDepthKey> FKeys;
    bool FUseKinds = false;
    std::vector<int16_t> FKinds;
    std::vector<uint32_t> FRepresentatives;
    std::vector<TKindMask> FQualifying;
    std::vector<uint8_t> FQualifyingReady;
    TNarrowing FNarrowing;

    int FChunk = 0;
    size_t FStride = 0;
    int FNarrowColumns = 0;
    int FCount = 0;
    std::vector<int> FOrder;       // chunk slots front to back
    std::vector<int> FOrderSize;   // their sizes, for quick walks
    std::vector<int> FFree;        // slots not in use
    std::vector<int> FSize;        // objects per slot
    std::vector<uint32_t> FIds;    // per slot, the key indices
    std::vector<int16_t> FNarrow;  // per slot, FNarrowColumns columns
    std::vector<uint8_t> FDirty;   // the slot's summary needs computing
    std::vector<TKindMask> FKindSummary;
    std::vector<TFootprintSummary> FFootprintSummary;
    // By position in FOrder: the union of the summaries of the chunks up to
    // there and their number of objects, valid for the first FPrefixValid
    // chunks. A search skips at once the chunks whose union holds nothing.
    std::vector<TKindMask> FKindPrefix;
    std::vector<TFootprintSummary> FFootprintPrefix;
    std::vector<int> FPrefixCount;
    int FPrefixValid = 0;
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
    FStride = (size_t(FChunk) + Lanes - 1) / Lanes * Lanes;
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

int TDepthSorter::NewSlot()
{
    if (!FFree.empty()) {
        const int s = FFree.back();
        FFree.pop_back();
        FSize[size_t(s)] = 0;
        FDirty[size_t(s)] = 1;
        return s;
    }
    const int s = int(FSize.size());
    FSize.push_back(0);
    FDirty.push_back(1);
    FIds.resize(FIds.size() + FStride);
    FNarrow.resize(FNarrow.size() + size_t(FNarrowColumns) * FStride);
    if (FUseKinds)
        FKindSummary.emplace_back();
    else
        FFootprintSummary.emplace_back();
    return s;
}

// Lays Ids out in chunks three quarters full, so that moves rarely split one.
void TDepthSorter::Fill(const std::vector<uint32_t>& Ids)
{
    FOrder.clear();
    FOrderSize.clear();
    FFree.clear();
    FSize.clear();
    FDirty.clear();
    FIds.clear();
    FNarrow.clear();
    FKindSummary.clear();
    FFootprintSummary.clear();
    FPrefixValid = 0;
    const int fill = std::max(1, FChunk * 3 / 4);
    for (size_t i = 0; i < Ids.size(); ++i) {
        if (i % size_t(fill) == 0) {
            FOrder.push_back(NewSlot());
            FOrderSize.push_back(0);
        }
        const int s = FOrder.back();
        Put(s, FSize[size_t(s)]++, Element(Ids[i]));
        ++FOrderSize.back();
    }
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
    ForColumns(s, [&](auto* col) { std::memmove(col + P.Offset, col + P.Offset + 1, sizeof *col * size_t(size - P.Offset - 1)); });
    FSize[size_t(s)] = size - 1;
    FOrderSize[size_t(P.Index)] = size - 1;
    // A summary stays exact when the object leaving held none of its
    // extremes; otherwise it is computed again on next use.
    if (!FDirty[size_t(s)] && (FUseKinds || !FFootprintSummary[size_t(s)].Remove(FKeys[out.Id])))
        FDirty[size_t(s)] = 1;
    Changed(P.Index);
    if (size == 1) {
        FOrder.erase(FOrder.begin() + P.Index);
        FOrderSize.erase(FOrderSize.begin() + P.Index);
        FFree.push_back(s);
    }
    return out;
}

// True when the chunk was split to make room.
bool TDepthSorter::InsertInChunk(int Index, int Offset, const TElement& E)
{
    bool split = false;
    Changed(Index);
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
        FDirty[size_t(s)] = 1;
        FOrder.insert(FOrder.begin() + Index + 1, t);
        FOrderSize[size_t(Index)] = half;
        FOrderSize.insert(FOrderSize.begin() + Index + 1, FChunk - half);
        split = true;
        if (Offset > half) {
            s = t;
            Offset -= half;
            ++Index;
        }
    }
    const int size = FSize[size_t(s)];
    ForColumns(s, [&](auto* col) { std::memmove(col + Offset + 1, col + Offset, sizeof *col * size_t(size - Offset)); });
    Put(s, Offset, E);
    FSize[size_t(s)] = size + 1;
    FOrderSize[size_t(Index)] = size + 1;
    if (!FDirty[size_t(s)]) {
        if (FUseKinds)
            FKindSummary[size_t(s)][size_t(E.Values[nKind]) >> 6] |= 1ull << (E.Values[nKind] & 63);
        else
            FFootprintSummary[size_t(s)].Add(FKeys[E.Id]);
    }
    return split;
}

// Inserts at list position Position: after the object now just before it,
// found walking from the chunk at FromIndex (first object at FromStart).
// True when a chunk was split.
bool TDepthSorter::InsertAt(int Position, const TElement& E, int FromIndex, int FromStart)
{
    if (FOrder.empty()) {
        FOrder.push_back(NewSlot());
        FOrderSize.push_back(0);
    }
    if (Position == 0)
        return InsertInChunk(0, 0, E);
    const TPlace before = LocateFrom(FromIndex, FromStart, Position - 1);
    return InsertInChunk(before.Index, before.Offset + 1, E);
}

// Inserts in front of the object at At, at the end of the chunk before when
// At is the first of its chunk, as InsertAt does. True when a chunk was split.
bool TDepthSorter::InsertBefore(const TPlace& At, const TElement& E)
{
    if (At.Offset > 0 || At.Index == 0)
        return InsertInChunk(At.Index, At.Offset, E);
    return InsertInChunk(At.Index - 1, FOrderSize[size_t(At.Index - 1)], E);
}

// Moves the object at From so that it ends at list position To, and returns
// the place of the position after From's.
TDepthSorter::TPlace TDepthSorter::Move(const TPlace& From, int To)
{
    const int s = FOrder[size_t(From.Index)];
    const int size = FSize[size_t(s)];
    const int position = From.Start + From.Offset;
    if (To >= From.Start && To < From.Start + size) {
        // Within one chunk: the chunk keeps its objects and its summary.
        // Most such moves go a few places: the columns are shifted together,
        // one object at a time.
        const int from = From.Offset, to = To - From.Start;
        uint32_t* id = Ids(s);
        int16_t* narrow = Narrow(s, 0);
        const TElement moved = Get(s, from);
        const int step = to < from ? -1 : 1;
        for (int p = from; p != to; p += step) {
            id[p] = id[p + step];
            for (int c = 0; c < FNarrowColumns; ++c)
                narrow[size_t(c) * FStride + size_t(p)] = narrow[size_t(c) * FStride + size_t(p + step)];
        }
        Put(s, to, moved);
        return Next(From);
    }
    // Out of its chunk: after the removal the chunk at From.Index (the same
    // or, when it emptied, the next) still starts at From.Start. Going back,
    // the object lands in an earlier chunk, so that one starts a place later
    // and, when that earlier chunk split, an index later.
    const TElement moved = RemoveAt(From);
    TPlace next;
    if (To < position) {
        // The search found the object at To in a chunk before From's, which
        // the removal left in place.
        const bool split = FFound.Start + FFound.Offset == To ? InsertBefore(FFound, moved) : InsertAt(To, moved, 0, 0);
        next = LocateFrom(From.Index + (split ? 1 : 0), From.Start + 1, position + 1);
    } else {
        InsertAt(To, moved, From.Index, From.Start);
        next = LocateFrom(From.Index, From.Start, position + 1);
    }
    // Moves that empty and split chunks may leave many small ones.
    if (FOrder.size() > size_t(2 * (FCount / FChunk) + 4)) {
        std::vector<uint32_t> ids;
        ids.reserve(size_t(FCount));
        for (int k : FOrder)
            ids.insert(ids.end(), Ids(k), Ids(k) + FSize[size_t(k)]);
        Fill(ids);
        next = Locate(position + 1);
    }
    return next;
}

void TDepthSorter::Summarise(int Slot)
{
    const int size = FSize[size_t(Slot)];
    if (FUseKinds) {
        TKindMask& m = FKindSummary[size_t(Slot)];
        m.fill(0);
        const int16_t* kind = Narrow(Slot, nKind);
        for (int e = 0; e < size; ++e)
            m[size_t(kind[e]) >> 6] |= 1ull << (kind[e] & 63);
    } else {
        TFootprintSummary& sum = FFootprintSummary[size_t(Slot)];
        sum.Reset();
        const uint32_t* id = Ids(Slot);
        for (int e = 0; e < size; ++e)
            sum.Add(FKeys[id[e]]);
    }
    FDirty[size_t(Slot)] = 0;
}

void TDepthSorter::ExtendPrefix()
{
    const size_t k = size_t(FPrefixValid);
    const int s = FOrder[k];
    if (FDirty[size_t(s)])
        Summarise(s);
    if (FPrefixCount.size() <= k) {
        FPrefixCount.resize(k + 1);
        if (FUseKinds)
            FKindPrefix.resize(k + 1);
        else
            FFootprintPrefix.resize(k + 1);
    }
    FPrefixCount[k] = (k ? FPrefixCount[k - 1] : 0) + FSize[size_t(s)];
    if (FUseKinds) {
        TKindMask m = FKindSummary[size_t(s)];
        if (k)
            for (size_t w = 0; w < m.size(); ++w)
                m[w] |= FKindPrefix[k - 1][w];
        FKindPrefix[k] = m;
    } else {
        FFootprintPrefix[k] = FFootprintSummary[size_t(s)];
        if (k)
            FFootprintPrefix[k].Merge(FFootprintPrefix[k - 1]);
    }
    ++FPrefixValid;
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

TFootprintQuery TDepthSorter::FootprintQuery(const TDepthKey& A) const
{
    TFootprintQuery q{};
    q.Mode = A.Mode;
    q.ExactY = A.Y, q.ExactTop = A.Top, q.ExactBottom = A.Bottom, q.ExactLeft = A.Left, q.ExactRight = A.Right;
    q.Unsure = !FNarrowing.Fits(A);
    q.Y = TNarrowing::Narrow(A.Y, FNarrowing.RowBase);
    q.Cls = int16_t(A.Mode + 1);
    q.Footprints = A.Mode == 2 ? -1 : 0;
    if (A.Mode == 2 && !q.Unsure) {
        q.Top = TNarrowing::Narrow(A.Top, FNarrowing.RowBase);
        q.Bottom = TNarrowing::Narrow(A.Bottom, FNarrowing.RowBase);
        q.Left = TNarrowing::Narrow(A.Left, FNarrowing.ColumnBase);
        q.Right = TNarrowing::Narrow(A.Right, FNarrowing.ColumnBase);
    }
    q.AnyRow = A.Mode < 0 ? 0 : -1;
    q.DiffQualifies = A.Mode != 1 ? -1 : 0;
    q.DiffExcluded = A.Mode >= 2 ? 1 : -1; // above mode 1, a flat object never qualifies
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
int TDepthSorter::ScanFootprints(int Slot, const TFootprintQuery& Q, const TDepthKey& A, int Skip) const
{
    const int size = FSize[size_t(Slot)];
    const uint32_t* id = Ids(Slot);
    if (Q.Unsure) {
        for (int e = 0; e < size; ++e)
            if (e != Skip && CompareDepthValues(A, FKeys[id[e]]) == -1)
                return e;
        return -1;
    }
    const int16_t *y = Narrow(Slot, nY), *cls = Narrow(Slot, nCls), *top = Narrow(Slot, nTop),
                  *bottom = Narrow(Slot, nBottom), *left = Narrow(Slot, nLeft), *right = Narrow(Slot, nRight);
    const TLanes qy = Broadcast(Q.Y), qcls = Broadcast(Q.Cls), qtop = Broadcast(Q.Top), qbottom = Broadcast(Q.Bottom),
                 qleft = Broadcast(Q.Left), qright = Broadcast(Q.Right), excluded = Broadcast(Q.DiffExcluded),
                 unsureCls = Broadcast(ClassUnsure), zero = Broadcast(0), diffOn = Broadcast(Q.DiffQualifies),
                 anyRow = Broadcast(Q.AnyRow), notFootprints = Broadcast(~Q.Footprints);
    for (int base = 0; base < size; base += Lanes) {
        const TLanes vy = LoadLanes(y + base), vcls = LoadLanes(cls + base);
        const TLanes none = vcls == zero, same = vcls == qcls, below = vy > qy, unsure = vcls == unsureCls;
        const TLanes rowsApart = (LoadLanes(top + base) > qbottom) | (qtop > LoadLanes(bottom + base)) | notFootprints;
        const TLanes columnsMeet = ~((LoadLanes(left + base) > qright) | (qleft > LoadLanes(right + base)));
        const TLanes diff = ~(none | same | unsure | (vcls == excluded)) & diffOn & (below | anyRow);
        const TLanes sure = (none & below) | diff | (same & rowsApart & below);
        const TLanes maybe = (same & ~rowsApart & columnsMeet) | unsure;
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
}

// Finds the first chunk whose prefix union may hold a qualifying object
// (binary search, the unions only grow), then tests the chunks from there
// one by one. Scan(Slot, Index) gives the chunk offset of the first
// qualifying object, or -1. A search that walked past the prefix by two
// chunks or more extends it over them for the next searches; short walks
// (in a list far from drawing order, the first qualifying object is near the
// front) leave it, as a move near the front would soon cut it again.
template <class TSummary, class FHolds, class FScan>
int TDepthSorter::Search(const std::vector<TSummary>& Summaries, std::vector<TSummary>& Prefix, FHolds Holds, FScan Scan)
{
    int k = FPrefixValid;
    if (k > 0 && Holds(Prefix[size_t(k - 1)])) {
        int lo = 0, hi = k - 1;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (Holds(Prefix[size_t(mid)]))
                hi = mid;
            else
                lo = mid + 1;
        }
        k = lo;
    }
    constexpr int LongWalk = 2;
    const int chunks = int(FOrder.size());
    int start = k ? FPrefixCount[size_t(k - 1)] : 0;
    int found = -1;
    for (; k < chunks; ++k) {
        const int s = FOrder[size_t(k)];
        if (FDirty[size_t(s)])
            Summarise(s);
        if (Holds(Summaries[size_t(s)])) {
            const int e = Scan(s, k);
            if (e >= 0) {
                found = start + e;
                FFound = {k, e, start};
                break;
            }
        }
        start += FOrderSize[size_t(k)];
    }
    const int last = std::min(k, chunks - 1);
    if (last - FPrefixValid >= LongWalk)
        while (FPrefixValid <= last)
            ExtendPrefix();
    return found;
}

int TDepthSorter::FindFirst(const TPlace& From)
{
    const uint32_t a = Ids(FOrder[size_t(From.Index)])[From.Offset];
    if (FUseKinds) {
        const TKindMask& qualifying = QualifyingKinds(FKinds[a]);
        return Search(
            FKindSummary, FKindPrefix, [&](const TKindMask& held) { return Meet(held, qualifying); },
            [&](int Slot, int Index) { return ScanKinds(Slot, qualifying, Index == From.Index ? From.Offset : -1); });
    }
    const TDepthKey& key = FKeys[a];
    const TFootprintQuery q = FootprintQuery(key);
    return Search(
        FFootprintSummary, FFootprintPrefix, [&](const TFootprintSummary& held) { return held.MayHold(q); },
        [&](int Slot, int Index) { return ScanFootprints(Slot, q, key, Index == From.Index ? From.Offset : -1); });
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
            const int j = FindFirst(at);
            if (j == i + 1) {
                // The object would change places with the next one and, met
                // again at i + 1, go straight back: nothing before i
                // qualified and the object now at i does. The list stays.
                ++i;
                if (i + 1 < FCount)
                    at = Next(Next(at));
                continue;
            }
            if (i + 1 < FCount)
                at = j < 0 ? Next(at) : Move(at, j);
            else if (j >= 0)
                Move(at, j);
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
