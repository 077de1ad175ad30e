// The depth comparison and the two-pass drawing-order sort.
//
// The sort keeps the list in chunks of a few dozen to a few hundred objects,
// each chunk holding its objects' keys column by column and a summary of
// them. Finding the first object that A goes before walks the chunk
// summaries from the front and looks inside a chunk only when its summary
// says that one of its objects may qualify; inside, whole columns are tested
// at once, and the full comparison runs only for footprints that meet A's.
// Moving an object shifts the two chunks it leaves and enters.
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

#include "SceneObjects.h"
#include "UnitDecors.h"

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

// Four values of a column side by side; comparisons give -1 or 0 per lane.
using TLanes = int32_t __attribute__((vector_size(16)));
constexpr int Lanes = 4;

inline TLanes Broadcast(int32_t V)
{
    return TLanes{V, V, V, V};
}

inline TLanes LoadLanes(const int32_t* P)
{
    TLanes v;
    std::memcpy(&v, P, sizeof v);
    return v;
}

inline bool AnyLane(TLanes V)
{
    uint64_t w[2];
    std::memcpy(w, &V, sizeof w);
    return (w[0] | w[1]) != 0;
}

inline bool Meet(const TKindMask& A, const TKindMask& B)
{
    return ((A[0] & B[0]) | (A[1] & B[1]) | (A[2] & B[2]) | (A[3] & B[3])) != 0;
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
bool NumberKinds(const std::vector<TDepthKey>& Keys, int Limit, std::vector<int32_t>& Kinds, std::vector<uint32_t>& Representatives)
{
    // Objects without decors compare by row only, objects of a mode other
    // than 2 by mode and row; mode-2 objects also by decors, column and mirror.
    struct TEntry {
        uint64_t Decors, Place;
        int32_t Kind;
    };
    constexpr size_t TableSize = 1024; // more than four times MaxKinds: short probes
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
        uint64_t h = (decors * 0x9E3779B97F4A7C15ull) ^ (place * 0xC2B2AE3D27D4EB4Full);
        size_t at = size_t(h >> 54) & (TableSize - 1);
        while (table[at].Kind >= 0 && (table[at].Decors != decors || table[at].Place != place))
            at = (at + 1) & (TableSize - 1);
        if (table[at].Kind < 0) {
            if (int(Representatives.size()) >= Limit)
                return false;
            table[at] = TEntry{decors, place, int32_t(Representatives.size())};
            Representatives.push_back(uint32_t(i));
        }
        Kinds[i] = table[at].Kind;
    }
    return true;
}

// The question of one search: where the object A stands and what qualifies
// an object B in its place, for the footprint search.
struct TFootprintQuery {
    int32_t Y, Cls;                  // A's row and class (mode + 1, 0 without decors)
    int32_t Top, Bottom, Left, Right; // A's footprint; for modes other than 2, rows that every footprint misses
    int32_t DiffExcluded;            // a class that a different mode does not qualify (or none)
    bool DiffQualifies;              // B of another mode qualifies (unless excluded)
    bool DiffNeedsRow;               // ... only with a larger row (A without decors)
    bool Footprints;                 // A is of mode 2
    int Mode;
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
    void Add(int32_t Y, int32_t Cls, int32_t Top, int32_t Bottom, int32_t Left, int32_t Right)
    {
        const int g = GroupOfMode(Cls - 1);
        MaxY[g] = std::max(MaxY[g], Y);
        ++Count[g];
        if (g == gOther)
            OtherMode = OtherMode == -1 || OtherMode == Cls - 1 ? Cls - 1 : -2;
        if (g == gFootprint) {
            MinTop = std::min(MinTop, Top);
            MaxBottom = std::max(MaxBottom, Bottom);
            MinLeft = std::min(MinLeft, Left);
            MaxRight = std::max(MaxRight, Right);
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
    bool Remove(int32_t Y, int32_t Cls, int32_t Top, int32_t Bottom, int32_t Left, int32_t Right)
    {
        const int g = GroupOfMode(Cls - 1);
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
        if (Y == MaxY[g] || (g == gOther && OtherMode == -2))
            return false;
        return g != gFootprint || (Top != MinTop && Bottom != MaxBottom && Left != MinLeft && Right != MaxRight);
    }
    // False when no object of the chunk can qualify for Q.
    bool MayHold(const TFootprintQuery& Q) const
    {
        if (MaxY[gNoDecors] > Q.Y)
            return true;
        switch (Q.Mode) {
        case -1:
            return std::max({MaxY[gFlat], MaxY[gOverhead], MaxY[gFootprint], MaxY[gOther]}) > Q.Y;
        case 0:
            return Count[gOverhead] + Count[gFootprint] + Count[gOther] > 0 || MaxY[gFlat] > Q.Y;
        case 1:
            return MaxY[gOverhead] > Q.Y;
        case 2:
            return Count[gOverhead] + Count[gOther] > 0
                || (Count[gFootprint] > 0
                    && (MaxY[gFootprint] > Q.Y
                        || (MinTop <= Q.Bottom && MaxBottom >= Q.Top && MinLeft <= Q.Right && MaxRight >= Q.Left)));
        default:
            return Count[gOverhead] + Count[gFootprint] > 0 || (Count[gOther] > 0 && OtherMode != Q.Mode)
                || MaxY[gOther] > Q.Y;
        }
    }
};

class TDepthSorter {
public:
    TDepthSorter(const std::vector<std::unique_ptr<TObjetDecors>>& Objects, const TDepthSortTuning& Tuning);
    // Runs the two passes and returns the objects' original indices in the
    // new order.
    std::vector<uint32_t> Run();

private:
    // Columns of a chunk.
    enum : int { cId, cKind = 1, cY = 1, cCls, cTop, cBottom, cLeft, cRight };

    // A column holds FChunk values and room up to a multiple of 8, so that
    // the scans may read whole groups of values.
    int32_t* Column(int Slot, int Col) { return FCells.data() + (size_t(Slot) * FColumns + size_t(Col)) * FStride; }
    const int32_t* Column(int Slot, int Col) const
    {
        return FCells.data() + (size_t(Slot) * FColumns + size_t(Col)) * FStride;
    }

    // The list.
    struct TPlace {
        int Index;  // in FOrder
        int Offset; // in the chunk
        int Start;  // list position of the chunk's first object
    };
    TPlace Locate(int Position);
    void Fill(const std::vector<uint32_t>& Ids);
    int NewSlot();
    void InsertAt(int Position, const int32_t* Values);
    void InsertInChunk(int Index, int Offset, const int32_t* Values);
    void RemoveAt(const TPlace& P, int32_t* Values);
    bool Move(const TPlace& From, int To);
    void Values(uint32_t Id, int32_t* Out) const;

    // The summaries.
    void Summarise(int Slot);
    void Changed(int Index) { FPrefixValid = std::min(FPrefixValid, Index); }
    void ExtendPrefix();
    template <class TSummary, class FHolds, class FScan>
    int Search(const std::vector<TSummary>& Summaries, std::vector<TSummary>& Prefix, FHolds Holds, FScan Scan);
    void AddToSummary(int Slot, const int32_t* Values);
    void RemoveFromSummary(int Slot, const int32_t* Values);

    // The searches: the list position of the first object that the object
    // at From goes before, or -1.
    int FindFirst(const TPlace& From);
    TPlace Next(const TPlace& At) const;
    int ScanKinds(int Slot, const TKindMask& Qualifying, int Skip) const;
    int ScanFootprints(int Slot, const TFootprintQuery& Q, const TDepthKey& A, int Skip);
    const TKindMask& QualifyingKinds(int32_t Kind);
    TFootprintQuery FootprintQuery(const TDepthKey& A) const;

    std::vector<TDepthKey> FKeys;
    bool FUseKinds = false;
    std::vector<int32_t> FKinds;
    std::vector<uint32_t> FRepresentatives;
    std::vector<TKindMask> FQualifying;
    std::vector<uint8_t> FQualifyingReady;

    int FChunk = 0;
    size_t FStride = 0;
    int FColumns = 0;
    int FCount = 0;
    std::vector<int> FOrder;      // chunk slots front to back
    std::vector<int> FFree;       // slots not in use
    std::vector<int> FSize;       // objects per slot
    std::vector<int> FOrderSize;  // the same by position in FOrder, for quick walks
    std::vector<int32_t> FCells;  // per slot, FColumns columns of FChunk values
    std::vector<uint8_t> FDirty;  // the slot's summary needs computing
    std::vector<TKindMask> FKindSummary;
    std::vector<TFootprintSummary> FFootprintSummary;
    // By position in FOrder: the union of the summaries of the chunks up to
    // there and their number of objects, valid for the first FPrefixValid
    // chunks. A search skips at once the chunks whose union holds nothing.
    std::vector<TKindMask> FKindPrefix;
    std::vector<TFootprintSummary> FFootprintPrefix;
    std::vector<int> FPrefixCount;
    int FPrefixValid = 0;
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
    }
    FColumns = FUseKinds ? 2 : 7;
    if (Tuning.ChunkSize >= 2) {
        FChunk = Tuning.ChunkSize;
    } else {
        // About twice the square root of the count: as many chunks to walk
        // as objects to look at in a chunk.
        FChunk = std::clamp(int(std::bit_ceil(unsigned(2 * std::sqrt(double(FCount)) + 1))), 16, 512); if (getenv("RPG_CHUNK")) FChunk = atoi(getenv("RPG_CHUNK"));
    }
    FStride = (size_t(FChunk) + 7) / 8 * 8;
}

void TDepthSorter::Values(uint32_t Id, int32_t* Out) const
{
    const TDepthKey& k = FKeys[Id];
    Out[cId] = int32_t(Id);
    if (FUseKinds) {
        Out[cKind] = FKinds[Id];
        return;
    }
    Out[cY] = k.Y;
    Out[cCls] = k.Mode + 1;
    Out[cTop] = k.Top;
    Out[cBottom] = k.Bottom;
    Out[cLeft] = k.Left;
    Out[cRight] = k.Right;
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
    FCells.resize(FCells.size() + size_t(FColumns) * FStride);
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
    FCells.clear();
    FKindSummary.clear();
    FFootprintSummary.clear();
    FPrefixValid = 0;
    const int fill = std::max(1, FChunk * 3 / 4);
    int32_t values[8] = {};
    for (size_t i = 0; i < Ids.size(); ++i) {
        if (i % size_t(fill) == 0) {
            FOrder.push_back(NewSlot());
            FOrderSize.push_back(0);
        }
        const int s = FOrder.back();
        Values(Ids[i], values);
        for (int c = 0; c < FColumns; ++c)
            Column(s, c)[FSize[size_t(s)]] = values[c];
        ++FSize[size_t(s)];
        ++FOrderSize.back();
    }
}

TDepthSorter::TPlace TDepthSorter::Locate(int Position)
{
    int start = 0;
    for (int k = 0; k < int(FOrder.size()); ++k) {
        const int size = FOrderSize[size_t(k)];
        if (Position < start + size)
            return {k, Position - start, start};
        start += size;
    }
    return {int(FOrder.size()), 0, start};
}

void TDepthSorter::RemoveAt(const TPlace& P, int32_t* Out)
{
    const int s = FOrder[size_t(P.Index)];
    const int size = FSize[size_t(s)];
    for (int c = 0; c < FColumns; ++c) {
        int32_t* col = Column(s, c);
        Out[c] = col[P.Offset];
        std::memmove(col + P.Offset, col + P.Offset + 1, sizeof(int32_t) * size_t(size - P.Offset - 1));
    }
    FSize[size_t(s)] = size - 1;
    FOrderSize[size_t(P.Index)] = size - 1;
    if (!FDirty[size_t(s)])
        RemoveFromSummary(s, Out);
    Changed(P.Index);
    if (size == 1) {
        FOrder.erase(FOrder.begin() + P.Index);
        FOrderSize.erase(FOrderSize.begin() + P.Index);
        FFree.push_back(s);
    }
}

void TDepthSorter::InsertInChunk(int Index, int Offset, const int32_t* Values)
{
    Changed(Index);
    int s = FOrder[size_t(Index)];
    if (FSize[size_t(s)] == FChunk) {
        // Split: the upper half goes to a new chunk after this one.
        const int t = NewSlot();
        s = FOrder[size_t(Index)];
        const int half = FChunk / 2;
        for (int c = 0; c < FColumns; ++c)
            std::memcpy(Column(t, c), Column(s, c) + half, sizeof(int32_t) * size_t(FChunk - half));
        FSize[size_t(t)] = FChunk - half;
        FSize[size_t(s)] = half;
        FDirty[size_t(s)] = 1;
        FOrder.insert(FOrder.begin() + Index + 1, t);
        FOrderSize[size_t(Index)] = half;
        FOrderSize.insert(FOrderSize.begin() + Index + 1, FChunk - half);
        if (Offset > half) {
            s = t;
            Offset -= half;
            ++Index;
        }
    }
    const int size = FSize[size_t(s)];
    for (int c = 0; c < FColumns; ++c) {
        int32_t* col = Column(s, c);
        std::memmove(col + Offset + 1, col + Offset, sizeof(int32_t) * size_t(size - Offset));
        col[Offset] = Values[c];
    }
    FSize[size_t(s)] = size + 1;
    FOrderSize[size_t(Index)] = size + 1;
    if (!FDirty[size_t(s)])
        AddToSummary(s, Values);
}

// Inserts at list position Position: after the object now just before it.
void TDepthSorter::InsertAt(int Position, const int32_t* Values)
{
    if (FOrder.empty()) {
        FOrder.push_back(NewSlot());
        FOrderSize.push_back(0);
        InsertInChunk(0, 0, Values);
        return;
    }
    if (Position == 0) {
        InsertInChunk(0, 0, Values);
        return;
    }
    const TPlace before = Locate(Position - 1);
    InsertInChunk(before.Index, before.Offset + 1, Values);
}

// Moves the object at From so that it ends at list position To; true when
// it stayed in its chunk (the chunks kept their sizes).
bool TDepthSorter::Move(const TPlace& From, int To)
{
    const int s = FOrder[size_t(From.Index)];
    const int size = FSize[size_t(s)];
    if (To >= From.Start && To < From.Start + size) {
        // Within one chunk: the chunk keeps its objects and its summary.
        const int to = To - From.Start;
        // Most such moves go one or two places: no call to memmove.
        for (int c = 0; c < FColumns; ++c) {
            int32_t* col = Column(s, c);
            const int32_t v = col[From.Offset];
            if (to < From.Offset)
                for (int p = From.Offset; p > to; --p)
                    col[p] = col[p - 1];
            else
                for (int p = From.Offset; p < to; ++p)
                    col[p] = col[p + 1];
            col[to] = v;
        }
        return true;
    }
    int32_t values[8] = {};
    RemoveAt(From, values);
    InsertAt(To, values);
    // Moves that empty and split chunks may leave many small ones.
    if (FOrder.size() > size_t(2 * (FCount / FChunk) + 4)) {
        std::vector<uint32_t> ids;
        ids.reserve(size_t(FCount));
        for (int k : FOrder)
            for (int e = 0; e < FSize[size_t(k)]; ++e)
                ids.push_back(uint32_t(Column(k, cId)[e]));
        Fill(ids);
    }
    return false;
}

void TDepthSorter::Summarise(int Slot)
{
    const int size = FSize[size_t(Slot)];
    if (FUseKinds) {
        TKindMask& m = FKindSummary[size_t(Slot)];
        m.fill(0);
        const int32_t* kind = Column(Slot, cKind);
        for (int e = 0; e < size; ++e)
            m[size_t(kind[e]) >> 6] |= 1ull << (kind[e] & 63);
    } else {
        TFootprintSummary& sum = FFootprintSummary[size_t(Slot)];
        sum.Reset();
        const int32_t *y = Column(Slot, cY), *cls = Column(Slot, cCls), *top = Column(Slot, cTop),
                      *bottom = Column(Slot, cBottom), *left = Column(Slot, cLeft), *right = Column(Slot, cRight);
        for (int e = 0; e < size; ++e)
            sum.Add(y[e], cls[e], top[e], bottom[e], left[e], right[e]);
    }
    FDirty[size_t(Slot)] = 0;
}

void TDepthSorter::AddToSummary(int Slot, const int32_t* V)
{
    if (FUseKinds)
        FKindSummary[size_t(Slot)][size_t(V[cKind]) >> 6] |= 1ull << (V[cKind] & 63);
    else
        FFootprintSummary[size_t(Slot)].Add(V[cY], V[cCls], V[cTop], V[cBottom], V[cLeft], V[cRight]);
}

// A summary stays exact when the object leaving held none of its extremes;
// otherwise it is computed again on next use.
void TDepthSorter::RemoveFromSummary(int Slot, const int32_t* V)
{
    if (FUseKinds || !FFootprintSummary[size_t(Slot)].Remove(V[cY], V[cCls], V[cTop], V[cBottom], V[cLeft], V[cRight]))
        FDirty[size_t(Slot)] = 1;
}

const TKindMask& TDepthSorter::QualifyingKinds(int32_t Kind)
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
    const int32_t* kind = Column(Slot, cKind);
    const int size = FSize[size_t(Slot)];
    for (int e = 0; e < size; ++e)
        if (e != Skip && (Qualifying[size_t(kind[e]) >> 6] >> (kind[e] & 63) & 1))
            return e;
    return -1;
}

TFootprintQuery TDepthSorter::FootprintQuery(const TDepthKey& A) const
{
    TFootprintQuery q;
    q.Y = A.Y;
    q.Cls = A.Mode + 1;
    q.Mode = A.Mode;
    q.Footprints = A.Mode == 2;
    if (q.Footprints) {
        q.Top = A.Top, q.Bottom = A.Bottom, q.Left = A.Left, q.Right = A.Right;
    } else {
        // Rows that no footprint meets: same-mode objects then compare by row.
        q.Top = INT32_MAX, q.Bottom = INT32_MIN, q.Left = INT32_MAX, q.Right = INT32_MIN;
    }
    q.DiffNeedsRow = A.Mode < 0;
    q.DiffQualifies = A.Mode != 1;
    q.DiffExcluded = A.Mode >= 2 ? 1 : -1; // above mode 1, a flat object never qualifies
    return q;
}

// Tests the chunk's objects four at a time on their columns, which settle
// every case but footprints that meet A's; for those the full comparison
// decides.
int TDepthSorter::ScanFootprints(int Slot, const TFootprintQuery& Q, const TDepthKey& A, int Skip)
{
    const int size = FSize[size_t(Slot)];
    const int32_t *y = Column(Slot, cY), *cls = Column(Slot, cCls), *top = Column(Slot, cTop),
                  *bottom = Column(Slot, cBottom), *left = Column(Slot, cLeft), *right = Column(Slot, cRight);
    const int32_t* id = Column(Slot, cId);
    const TLanes qy = Broadcast(Q.Y), qcls = Broadcast(Q.Cls), qtop = Broadcast(Q.Top), qbottom = Broadcast(Q.Bottom),
                 qleft = Broadcast(Q.Left), qright = Broadcast(Q.Right), excluded = Broadcast(Q.DiffExcluded),
                 zero = Broadcast(0), diffOn = Broadcast(Q.DiffQualifies ? -1 : 0),
                 anyRow = Broadcast(Q.DiffNeedsRow ? 0 : -1);
    for (int base = 0; base < size; base += Lanes) {
        const TLanes vy = LoadLanes(y + base), vcls = LoadLanes(cls + base);
        const TLanes none = vcls == zero, same = vcls == qcls, below = vy > qy;
        const TLanes rowsApart = (LoadLanes(top + base) > qbottom) | (qtop > LoadLanes(bottom + base));
        const TLanes columnsMeet = ~((LoadLanes(left + base) > qright) | (qleft > LoadLanes(right + base)));
        const TLanes diff = ~(none | same | (vcls == excluded)) & diffOn & (below | anyRow);
        const TLanes sure = (none & below) | diff | (same & rowsApart & below);
        const TLanes maybe = same & ~rowsApart & columnsMeet;
        if (!AnyLane(sure | maybe))
            continue;
        const int count = std::min(Lanes, size - base);
        for (int t = 0; t < count; ++t) {
            if (base + t == Skip)
                continue;
            if (sure[t] || (maybe[t] && CompareDepthValues(A, FKeys[size_t(id[base + t])]) == -1))
                return base + t;
        }
    }
    return -1;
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
        TFootprintSummary u = FFootprintSummary[size_t(s)];
        if (k)
            u.Merge(FFootprintPrefix[k - 1]);
        FFootprintPrefix[k] = u;
    }
    ++FPrefixValid;
}

// Finds the first chunk whose prefix union may hold a qualifying object
// (binary search, the unions only grow), then tests the chunks from there
// one by one, extending the prefix as it goes. Scan(Slot, Index) gives the
// chunk offset of the first qualifying object, or -1.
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
    const int chunks = int(FOrder.size());
    for (; k < chunks; ++k) {
        if (k == FPrefixValid)
            ExtendPrefix();
        const int s = FOrder[size_t(k)];
        if (FDirty[size_t(s)])
            Summarise(s);
        if (Holds(Summaries[size_t(s)])) {
            const int e = Scan(s, k);
            if (e >= 0)
                return (k ? FPrefixCount[size_t(k - 1)] : 0) + e;
        }
    }
    return -1;
}

int TDepthSorter::FindFirst(const TPlace& From)
{
    const int fromSlot = FOrder[size_t(From.Index)];
    const uint32_t a = uint32_t(Column(fromSlot, cId)[From.Offset]);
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

TDepthSorter::TPlace TDepthSorter::Next(const TPlace& At) const
{
    const int size = FOrderSize[size_t(At.Index)];
    if (At.Offset + 1 < size)
        return {At.Index, At.Offset + 1, At.Start};
    return {At.Index + 1, 0, At.Start + size};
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
            const bool sameChunks = j < 0 || Move(at, j);
            if (i + 1 < FCount)
                at = sameChunks ? Next(at) : Locate(i + 1);
        }
    }
    ids.clear();
    for (int k : FOrder)
        for (int e = 0; e < FSize[size_t(k)]; ++e)
            ids.push_back(uint32_t(Column(k, cId)[e]));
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
