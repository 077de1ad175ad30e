#pragma once
// Pieces shared by the sprite and texture drawing routines: the destination
// (pixel memory, row step, kind), the clip rectangle as the routines use it,
// and the pixel writers, one per destination kind and translucency class.
// The routines pick one writer per draw; the writers are inlined into the
// loops, so a loop never asks what it is writing.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "DrawTypes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class TBitmap;

struct TDestination {
    uint8_t* Row0 = nullptr; // first byte of picture row 0
    ptrdiff_t RowStep = 0;   // bytes from a row to the row below (negative bottom-up)
    int Width = 0;
    int Height = 0;
    int Bytes = 0;           // bytes a pixel
    TDestKind Kind = TDestKind::None;

    // Byte offset of pixel (x, y) from Row0; the pixel need not exist.
    ptrdiff_t Offset(ptrdiff_t X, ptrdiff_t Y) const { return Y * RowStep + X * Bytes; }
};

// The destination of a bitmap. A custom format counts as 5-5-5 when its rows
// are ((width + 1) div 2) * 4 bytes apart, else as None.
TDestination DestinationOf(TBitmap& Bitmap);

// Inclusive clip box inside the bitmap.
struct TClipBox {
    int Left, Top, Right, Bottom;
};

// Orders the edges of Clip, cuts it to the bitmap and returns false when
// nothing of it is left.
bool PrepareClip(const TSmallRect& Clip, const TDestination& Dest, TClipBox& Box);

// Clips the run First..Last of a line that starts at Start and steps by
// Step (+1 or -1) to Lo..Hi: the indices of the line that land inside.
// False when none does.
inline bool ClipLine(int Start, int Step, int Count, int Lo, int Hi, int& First, int& Last)
{
    if (Step > 0) {
        First = Lo - Start > 0 ? Lo - Start : 0;
        Last = Hi - Start < Count - 1 ? Hi - Start : Count - 1;
    } else {
        First = Start - Hi > 0 ? Start - Hi : 0;
        Last = Start - Lo < Count - 1 ? Start - Lo : Count - 1;
    }
    return First <= Last;
}

// Identity lookup of 8-bit destinations, which get the image bytes themselves.
extern const uint8_t IdentityLookup[256];

class TPalette;
// The colour table a draw into a destination of this kind looks image bytes
// up in, from palette base Base (the table is built on first use).
const void* PaletteLookup(TPalette& Palette, TDestKind Kind, int32_t Base);
// The version of the table PaletteLookup returned last for Kind (0 for 8-bit
// destinations, which need none).
uint64_t PaletteLookupVersion(const TPalette& Palette, TDestKind Kind);

// Pixel access per destination kind. Values are 16-bit words for 15-bit and
// 16-bit kinds and $00RRGGBB quads for 24-bit and 32-bit kinds.
//
// The pixel accesses and the writers below run once a pixel in the band
// loops and are always inlined there: left to the compiler, the checked
// memcpy of hardened builds weighs them enough to be called instead.
template <TDestKind K>
struct TPixelIO;

template <>
struct TPixelIO<TDestKind::K8> {
    using TEntry = uint8_t;
    static constexpr int Bytes = 1;
    [[gnu::always_inline]] static void Store(uint8_t* P, uint32_t V) { *P = uint8_t(V); }
    [[gnu::always_inline]] static uint32_t Load(const uint8_t* P) { return *P; }
};

template <TDestKind K>
struct TWordIO {
    using TEntry = uint16_t;
    static constexpr int Bytes = 2;
    [[gnu::always_inline]] static void Store(uint8_t* P, uint32_t V)
    {
        const uint16_t w = uint16_t(V);
        std::memcpy(P, &w, 2);
    }
    [[gnu::always_inline]] static uint32_t Load(const uint8_t* P)
    {
        uint16_t w;
        std::memcpy(&w, P, 2);
        return w;
    }
};
template <>
struct TPixelIO<TDestKind::K15> : TWordIO<TDestKind::K15> {
    static constexpr uint32_t RedBlue = 0x7C1F, Green = 0x03E0;
    static constexpr int LevelShift = 5; // levels 0..31
};
template <>
struct TPixelIO<TDestKind::K16> : TWordIO<TDestKind::K16> {
    static constexpr uint32_t RedBlue = 0xF81F, Green = 0x07E0;
    static constexpr int LevelShift = 6; // levels 0..63
};

template <>
struct TPixelIO<TDestKind::K24> {
    using TEntry = uint32_t;
    static constexpr int Bytes = 3;
    static constexpr uint32_t RedBlue = 0xFF00FF, Green = 0x00FF00;
    static constexpr int LevelShift = 7;
    [[gnu::always_inline]] static void Store(uint8_t* P, uint32_t V)
    {
        P[0] = uint8_t(V);
        P[1] = uint8_t(V >> 8);
        P[2] = uint8_t(V >> 16);
    }
    [[gnu::always_inline]] static uint32_t Load(const uint8_t* P) { return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16; }
};

template <>
struct TPixelIO<TDestKind::K32> {
    using TEntry = uint32_t;
    static constexpr int Bytes = 4;
    static constexpr uint32_t RedBlue = 0xFF00FF, Green = 0x00FF00;
    static constexpr int LevelShift = 7;
    [[gnu::always_inline]] static void Store(uint8_t* P, uint32_t V) { std::memcpy(P, &V, 4); }
    [[gnu::always_inline]] static uint32_t Load(const uint8_t* P)
    {
        uint32_t v;
        std::memcpy(&v, P, 4);
        return v & 0xFFFFFF;
    }
};

// Looks up the eight image bytes of Q (first byte lowest) in a table of
// 16-bit colours and stores the colours at P, the first leftmost. With SSE2
// the words are inserted straight from the table into one register, so the
// eight reads feed one store without shifts and ors; the bytes of Q are
// taken apart in the two 32-bit halves, where the compiler can reach the
// second byte of each without a shift.
[[gnu::always_inline]] inline void PutEightWords(uint8_t* P, uint64_t Q, const uint16_t* Lookup)
{
    const uint32_t lo = uint32_t(Q), hi = uint32_t(Q >> 32);
#if defined(__SSE2__)
    __m128i v = _mm_cvtsi32_si128(Lookup[lo & 0xFF]);
    v = _mm_insert_epi16(v, Lookup[(lo >> 8) & 0xFF], 1);
    v = _mm_insert_epi16(v, Lookup[(lo >> 16) & 0xFF], 2);
    v = _mm_insert_epi16(v, Lookup[lo >> 24], 3);
    v = _mm_insert_epi16(v, Lookup[hi & 0xFF], 4);
    v = _mm_insert_epi16(v, Lookup[(hi >> 8) & 0xFF], 5);
    v = _mm_insert_epi16(v, Lookup[(hi >> 16) & 0xFF], 6);
    v = _mm_insert_epi16(v, Lookup[hi >> 24], 7);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(P), v);
#else
    const uint64_t a = uint64_t(Lookup[lo & 0xFF]) | uint64_t(Lookup[(lo >> 8) & 0xFF]) << 16
        | uint64_t(Lookup[(lo >> 16) & 0xFF]) << 32 | uint64_t(Lookup[lo >> 24]) << 48;
    const uint64_t b = uint64_t(Lookup[hi & 0xFF]) | uint64_t(Lookup[(hi >> 8) & 0xFF]) << 16
        | uint64_t(Lookup[(hi >> 16) & 0xFF]) << 32 | uint64_t(Lookup[hi >> 24]) << 48;
    std::memcpy(P, &a, 8);
    std::memcpy(P + 8, &b, 8);
#endif
}

// Copies N bytes from S to D, which do not overlap, with 16-byte moves, the
// last move overlapping the one before (a run of pixels is short: no call).
inline void CopyPixels(uint8_t* D, const uint8_t* S, size_t N)
{
#if defined(__SSE2__)
    if (N >= 16) {
        // As CopyPixelsWide: past a few moves, stores aligned to 16 bytes
        // between the first and last 16 bytes.
        size_t i = 0;
        if (N >= 64) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(D), _mm_loadu_si128(reinterpret_cast<const __m128i*>(S)));
            i = 16 - (reinterpret_cast<uintptr_t>(D) & 15);
        }
        for (; i + 16 < N; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(D + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(S + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(D + N - 16), _mm_loadu_si128(reinterpret_cast<const __m128i*>(S + N - 16)));
        return;
    }
#endif
    if (N >= 8) {
        uint64_t a, b;
        std::memcpy(&a, S, 8);
        std::memcpy(&b, S + N - 8, 8);
        std::memcpy(D, &a, 8);
        std::memcpy(D + N - 8, &b, 8);
    } else if (N >= 4) {
        uint32_t a, b;
        std::memcpy(&a, S, 4);
        std::memcpy(&b, S + N - 4, 4);
        std::memcpy(D, &a, 4);
        std::memcpy(D + N - 4, &b, 4);
    } else {
        for (size_t i = 0; i < N; ++i)
            D[i] = S[i];
    }
}

// Copies Count pixels of Bytes bytes to D from S backwards: D[k] = S[-k].
// Like CopyPixels, whole blocks with the last overlapping the one before.
template <int Bytes>
inline void CopyPixelsBackwards(uint8_t* D, const uint8_t* S, int Count)
{
#if defined(__SSE2__)
    if constexpr (Bytes == 2) {
        if (Count >= 8) {
            auto block = [D, S](int k) {
                __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(S - 2 * (k + 7)));
                v = _mm_shufflelo_epi16(v, 0x1B);
                v = _mm_shufflehi_epi16(v, 0x1B);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(D + 2 * k), _mm_shuffle_epi32(v, 0x4E));
            };
            for (int k = 0; k + 8 < Count; k += 8)
                block(k);
            block(Count - 8);
            return;
        }
    } else if constexpr (Bytes == 4) {
        if (Count >= 4) {
            auto block = [D, S](int k) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(S - 4 * (k + 3)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(D + 4 * k), _mm_shuffle_epi32(v, 0x1B));
            };
            for (int k = 0; k + 4 < Count; k += 4)
                block(k);
            block(Count - 4);
            return;
        }
    }
    // Shorter runs as two blocks of four or two pixels, reversed in one
    // register, the second overlapping the first.
    if constexpr (Bytes == 2) {
        if (Count >= 4) {
            auto block = [D, S](int k) {
                const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(S - 2 * (k + 3)));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(D + 2 * k), _mm_shufflelo_epi16(v, 0x1B));
            };
            block(0);
            block(Count - 4);
            return;
        }
        if (Count >= 2) {
            auto block = [D, S](int k) {
                uint32_t v;
                std::memcpy(&v, S - 2 * (k + 1), 4);
                v = v >> 16 | v << 16;
                std::memcpy(D + 2 * k, &v, 4);
            };
            block(0);
            block(Count - 2);
            return;
        }
    } else if constexpr (Bytes == 4) {
        if (Count >= 2) {
            auto block = [D, S](int k) {
                const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(S - 4 * (k + 1)));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(D + 4 * k), _mm_shuffle_epi32(v, 0xE1));
            };
            block(0);
            block(Count - 2);
            return;
        }
    }
#endif
    for (int k = 0; k < Count; ++k)
        std::memcpy(D + Bytes * k, S - Bytes * k, Bytes);
}

// The copy loops of prepared frames are compiled twice where the processor
// may have AVX2: RPG_WIDE_COPIES marks the copy that inlines everything it
// calls and copies with CopyPixelsWide, and WideCopies() says whether this
// processor runs it.
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define RPG_HAVE_WIDE_COPIES 1
#define RPG_WIDE_COPIES __attribute__((target("avx2"), flatten))
// On where the processor has AVX2; tests turn it off to check the other loops.
inline bool& WideCopies()
{
    static bool wide = __builtin_cpu_supports("avx2");
    return wide;
}
// CopyPixels with 32-byte moves.
__attribute__((target("avx2"))) inline void CopyPixelsWide(uint8_t* D, const uint8_t* S, size_t N)
{
    if (N < 32) {
        CopyPixels(D, S, N);
        return;
    }
    // A source just above the destination modulo 4 KB makes each load wait
    // for the store before it, which the processor cannot tell apart by the
    // address bits it compares: such a copy goes from the end down.
    if (N >= 64 && ((reinterpret_cast<uintptr_t>(S) - reinterpret_cast<uintptr_t>(D)) & 4095) < 256) {
        size_t i = N;
        while (i > 64) {
            i -= 32;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + i), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + i)));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + i - 32), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + i - 32)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(D), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S)));
        return;
    }
    // Past a few moves: the first 32 bytes, then stores aligned to 32 bytes
    // (a store that crosses a cache line costs two), then the last 32.
    size_t i = 0;
    if (N >= 128) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(D), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S)));
        i = 32 - (reinterpret_cast<uintptr_t>(D) & 31);
    }
    for (; i + 32 < N; i += 32)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + i), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + i)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + N - 32), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + N - 32)));
}
// CopyPixelsWide for the long rows of textures: from 256 bytes on, four
// loads and then their four stores, which keeps the stores from waiting on
// loads behind them. (Sprite runs are short; the plain loop suits them.)
__attribute__((target("avx2"))) inline void CopyRowWide(uint8_t* D, const uint8_t* S, size_t N)
{
    if (N < 256 || ((reinterpret_cast<uintptr_t>(S) - reinterpret_cast<uintptr_t>(D)) & 4095) < 256) {
        CopyPixelsWide(D, S, N);
        return;
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(D), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S)));
    size_t i = 32 - (reinterpret_cast<uintptr_t>(D) & 31);
    for (; i + 128 < N; i += 128) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + i + 32));
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + i + 64));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + i + 96));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + i), a);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + i + 32), b);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + i + 64), c);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + i + 96), d);
    }
    for (; i + 32 < N; i += 32)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + i), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + i)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + N - 32), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + N - 32)));
}

// 32 bytes of 2- or 4-byte pixels from S - 32 + Bytes up to S, reversed, at D.
template <int Bytes>
__attribute__((target("avx2"))) inline void MoveBackwardsWide(uint8_t* D, const uint8_t* S)
{
    if constexpr (Bytes == 2) {
        // The words reversed within each 16-byte half, then the halves
        // exchanged: one load and two shuffles per 32 bytes.
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S - 30));
        const __m256i words = _mm256_setr_epi8(14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1, 14, 15, 12, 13, 10, 11,
                                               8, 9, 6, 7, 4, 5, 2, 3, 0, 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(D), _mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, words), 0x4E));
    } else {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S - 32 + Bytes));
        const __m256i quads = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(D), _mm256_permutevar8x32_epi32(v, quads));
    }
}

// CopyPixelsBackwards with 32-byte moves for 2- and 4-byte pixels. (Its runs
// are the short ones of sprites: aligning the stores costs them more than it
// saves.)
template <int Bytes>
__attribute__((target("avx2"))) inline void CopyPixelsBackwardsWide(uint8_t* D, const uint8_t* S, int Count)
{
    constexpr int block = 32 / Bytes;
    if constexpr (Bytes == 3) {
        CopyPixelsBackwards<Bytes>(D, S, Count);
    } else {
        if (Count < block) {
            CopyPixelsBackwards<Bytes>(D, S, Count);
            return;
        }
        int k = 0;
        for (; k + block < Count; k += block)
            MoveBackwardsWide<Bytes>(D + Bytes * k, S - Bytes * k);
        MoveBackwardsWide<Bytes>(D + Bytes * (Count - block), S - Bytes * (Count - block));
    }
}
#else
#define RPG_WIDE_COPIES
inline void CopyRowWide(uint8_t* D, const uint8_t* S, size_t N)
{
    CopyPixels(D, S, N);
}
template <int Bytes>
inline void CopyPixelsBackwardsWide(uint8_t* D, const uint8_t* S, int Count)
{
    CopyPixelsBackwards<Bytes>(D, S, Count);
}
inline bool& WideCopies()
{
    static bool wide = false;
    return wide;
}
inline void CopyPixelsWide(uint8_t* D, const uint8_t* S, size_t N)
{
    CopyPixels(D, S, N);
}
#endif

// Mixes source S and destination D with weights Ws + Wd = 1 << Shift, red
// and blue together in one integer, green in another.
template <uint32_t RedBlue, uint32_t Green, int Shift>
[[gnu::always_inline]] inline uint32_t MixPixel(uint32_t S, uint32_t D, uint32_t Ws, uint32_t Wd)
{
    const uint32_t rb = (((S & RedBlue) * Ws + (D & RedBlue) * Wd) >> Shift) & RedBlue;
    const uint32_t g = (((S & Green) * Ws + (D & Green) * Wd) >> Shift) & Green;
    return rb | g;
}

// Translucency classes. Each writer takes the image byte and its lookup.

// Opaque: the colour is stored. Four and Eight: four or eight pixels side by
// side from the image bytes of Q, first byte leftmost.
template <TDestKind K>
struct TOpaqueWriter {
    using IO = TPixelIO<K>;
    const typename IO::TEntry* Lookup;
    [[gnu::always_inline]] void operator()(uint8_t* P, uint8_t V) const { IO::Store(P, Lookup[V]); }
    [[gnu::always_inline]] void Four(uint8_t* P, uint32_t Q) const
    {
        if constexpr (IO::Bytes == 1) {
            std::memcpy(P, &Q, 4);
        } else if constexpr (IO::Bytes == 2) {
            const uint64_t v = uint64_t(Lookup[Q & 0xFF]) | uint64_t(Lookup[(Q >> 8) & 0xFF]) << 16
                | uint64_t(Lookup[(Q >> 16) & 0xFF]) << 32 | uint64_t(Lookup[Q >> 24]) << 48;
            std::memcpy(P, &v, 8);
        } else if constexpr (IO::Bytes == 4) {
            const uint64_t a = uint64_t(Lookup[Q & 0xFF]) | uint64_t(Lookup[(Q >> 8) & 0xFF]) << 32;
            const uint64_t b = uint64_t(Lookup[(Q >> 16) & 0xFF]) | uint64_t(Lookup[Q >> 24]) << 32;
            std::memcpy(P, &a, 8);
            std::memcpy(P + 8, &b, 8);
        } else {
            for (int i = 0; i < 4; ++i)
                IO::Store(P + i * IO::Bytes, Lookup[(Q >> (8 * i)) & 0xFF]);
        }
    }
    [[gnu::always_inline]] void Eight(uint8_t* P, uint64_t Q) const
        requires(IO::Bytes == 2)
    {
        PutEightWords(P, Q, Lookup);
    }
};

// Any level m: (s * (full - m) + d * m) div full per component. The source
// terms s * (full - m) of red and blue (low word) and of green (high word)
// are computed once per draw for every image byte, so a pixel costs the two
// multiplications of the destination.
template <TDestKind K>
struct TGeneralWriter {
    using IO = TPixelIO<K>;
    const uint64_t* Weighted;
    uint32_t Level;
    [[gnu::always_inline]] void operator()(uint8_t* P, uint8_t V) const
    {
        const uint64_t w = Weighted[V];
        const uint32_t d = IO::Load(P);
        const uint32_t rb = ((uint32_t(w) + (d & IO::RedBlue) * Level) >> IO::LevelShift) & IO::RedBlue;
        const uint32_t g = ((uint32_t(w >> 32) + (d & IO::Green) * Level) >> IO::LevelShift) & IO::Green;
        IO::Store(P, rb | g);
    }
    // Fills Table (256 entries) with the weighted source terms of Lookup.
    static void Weigh(const typename IO::TEntry* Lookup, uint32_t Level, uint64_t* Table)
    {
        const uint32_t ws = (1u << IO::LevelShift) - Level;
        for (int v = 0; v < 256; ++v)
            Table[v] = uint64_t((Lookup[v] & IO::RedBlue) * ws) | uint64_t((Lookup[v] & IO::Green) * ws) << 32;
    }
};

// Levels at exact eighths, Eighths/8 of the destination kept. For 15-bit and
// 16-bit destinations the result equals the general one (the common factor
// cancels; the half is the average of each component); 24-bit and 32-bit
// destinations divide each component first.
template <TDestKind K, int Eighths>
struct TEighthWriter {
    using IO = TPixelIO<K>;
    const typename IO::TEntry* Lookup;
    [[gnu::always_inline]] void operator()(uint8_t* P, uint8_t V) const
    {
        const uint32_t s = Lookup[V], d = IO::Load(P);
        if constexpr ((K == TDestKind::K15 || K == TDestKind::K16) && Eighths == 4) {
            // The lowest bit of each component is cleared before halving.
            constexpr uint32_t low = K == TDestKind::K15 ? 0x7BDE : 0xF7DE;
            IO::Store(P, (s & d) + (((s ^ d) & low) >> 1));
        } else if constexpr (K == TDestKind::K15 || K == TDestKind::K16) {
            IO::Store(P, MixPixel<IO::RedBlue, IO::Green, 3>(s, d, 8 - Eighths, Eighths));
        } else if constexpr (Eighths == 2) {
            IO::Store(P, 3 * ((s >> 2) & 0x3F3F3F) + ((d >> 2) & 0x3F3F3F));
        } else if constexpr (Eighths == 4) {
            IO::Store(P, ((s >> 1) & 0x7F7F7F) + ((d >> 1) & 0x7F7F7F));
        } else if constexpr (Eighths == 6) {
            IO::Store(P, ((s >> 2) & 0x3F3F3F) + 3 * ((d >> 2) & 0x3F3F3F));
        } else {
            IO::Store(P, (8 - Eighths) * ((s >> 3) & 0x1F1F1F) + Eighths * ((d >> 3) & 0x1F1F1F));
        }
    }
    // Four neighbouring pixels at the half level, averaged in one word.
    [[gnu::always_inline]] void Four(uint8_t* P, uint32_t Q) const
        requires((K == TDestKind::K15 || K == TDestKind::K16) && Eighths == 4)
    {
        constexpr uint64_t low = K == TDestKind::K15 ? 0x7BDE7BDE7BDE7BDEull : 0xF7DEF7DEF7DEF7DEull;
        const uint64_t s = uint64_t(Lookup[Q & 0xFF]) | uint64_t(Lookup[(Q >> 8) & 0xFF]) << 16
            | uint64_t(Lookup[(Q >> 16) & 0xFF]) << 32 | uint64_t(Lookup[Q >> 24]) << 48;
        uint64_t d;
        std::memcpy(&d, P, 8);
        d = (s & d) + (((s ^ d) & low) >> 1);
        std::memcpy(P, &d, 8);
    }
};

// Four pixels side by side from the image bytes of Q, Step bytes apart.
template <class TWriter>
[[gnu::always_inline]] inline void PutFour(const TWriter& Put, uint8_t* P, ptrdiff_t Step, uint32_t Q)
{
    Put(P, uint8_t(Q));
    Put(P + Step, uint8_t(Q >> 8));
    Put(P + 2 * Step, uint8_t(Q >> 16));
    Put(P + 3 * Step, uint8_t(Q >> 24));
}

// The same for neighbouring pixels left to right: one store where it can.
template <class TWriter>
[[gnu::always_inline]] inline void PutFourForward(const TWriter& Put, uint8_t* P, uint32_t Q)
{
    if constexpr (requires { Put.Four(P, Q); })
        Put.Four(P, Q);
    else
        PutFour(Put, P, TWriter::IO::Bytes, Q);
}

// The translucency class of a draw: level 0 is opaque, Eighths 1..7 an exact
// eighth, otherwise the general level.
struct TBlendClass {
    int Eighths = 0;    // 1..7 for an exact eighth
    uint32_t Level = 0; // the level when general, 0 when opaque
};
TBlendClass BlendClassOf(TDestKind Kind, uint8_t Translucency);

// Calls F with the writer that matches the kind and blend class. F is a
// generic callable taking the writer; the 8-bit kind is always opaque.
template <class F>
void WithWriter(TDestKind Kind, const TBlendClass& Blend, const void* Lookup, F&& Fn);

template <TDestKind K, class F>
void WithBlend(const TBlendClass& Blend, const void* Lookup, F& Fn)
{
    using TEntry = typename TPixelIO<K>::TEntry;
    const TEntry* lut = static_cast<const TEntry*>(Lookup);
    if constexpr (K == TDestKind::K8) {
        Fn(TOpaqueWriter<K>{lut});
    } else {
        switch (Blend.Eighths) {
        case 1: Fn(TEighthWriter<K, 1>{lut}); return;
        case 2: Fn(TEighthWriter<K, 2>{lut}); return;
        case 3: Fn(TEighthWriter<K, 3>{lut}); return;
        case 4: Fn(TEighthWriter<K, 4>{lut}); return;
        case 5: Fn(TEighthWriter<K, 5>{lut}); return;
        case 6: Fn(TEighthWriter<K, 6>{lut}); return;
        case 7: Fn(TEighthWriter<K, 7>{lut}); return;
        default: break;
        }
        if (Blend.Level == 0) {
            Fn(TOpaqueWriter<K>{lut});
        } else {
            uint64_t weighted[256];
            TGeneralWriter<K>::Weigh(lut, Blend.Level, weighted);
            Fn(TGeneralWriter<K>{weighted, Blend.Level});
        }
    }
}

template <class F>
void WithWriter(TDestKind Kind, const TBlendClass& Blend, const void* Lookup, F&& Fn)
{
    switch (Kind) {
    case TDestKind::K8: WithBlend<TDestKind::K8>(Blend, Lookup, Fn); break;
    case TDestKind::K15: WithBlend<TDestKind::K15>(Blend, Lookup, Fn); break;
    case TDestKind::K16: WithBlend<TDestKind::K16>(Blend, Lookup, Fn); break;
    case TDestKind::K24: WithBlend<TDestKind::K24>(Blend, Lookup, Fn); break;
    case TDestKind::K32: WithBlend<TDestKind::K32>(Blend, Lookup, Fn); break;
    case TDestKind::None: break;
    }
}
