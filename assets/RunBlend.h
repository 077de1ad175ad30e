#pragma once
// Blending runs of ready pixels (the prepared runs of a sprite frame) into
// the destination, many pixels at a time: the translucent counterpart of
// CopyPixels. A mixer computes, for every pixel of a vector, the result of
// the per-pixel formula of its translucency class, bit for bit; BlendRun
// walks a run with the widest vector that fits and narrower ones for what is
// left. The vectors are the compiler's vector types, so that one mixer serves
// every width: compiled inside an AVX2 function (RPG_WIDE_COPIES) the 32-byte
// vectors become single AVX2 operations, elsewhere pairs of SSE2 ones.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Blit.h"

// Vectors of one width: 16-bit lanes (15- and 16-bit pixels), bytes (the
// components of 24- and 32-bit pixels), the bytes widened to 16 bits, and
// 32-bit lanes (32-bit pixels, for reversing). Smaller is the next narrower
// width, void for the narrowest.
#define RPG_RUN_VECTOR(Name, Bytes, Next)                                        \
    struct Name {                                                                \
        static constexpr size_t Size = Bytes;                                    \
        typedef uint16_t W __attribute__((vector_size(Bytes)));                  \
        typedef int16_t SW __attribute__((vector_size(Bytes)));                  \
        typedef uint8_t B __attribute__((vector_size(Bytes)));                   \
        typedef uint16_t WideB __attribute__((vector_size(2 * Bytes)));          \
        typedef int16_t SignedWideB __attribute__((vector_size(2 * Bytes)));     \
        typedef uint32_t Q __attribute__((vector_size(Bytes)));                  \
        using Smaller = Next;                                                    \
    }
RPG_RUN_VECTOR(TRunVector4, 4, void);
RPG_RUN_VECTOR(TRunVector8, 8, TRunVector4);
RPG_RUN_VECTOR(TRunVector16, 16, TRunVector8);
RPG_RUN_VECTOR(TRunVector32, 32, TRunVector16);
#undef RPG_RUN_VECTOR

// Lanes in reverse order: the pixels of a block read from a mirrored run.
inline void ReverseLanes(TRunVector32::W& V)
{
    V = __builtin_shufflevector(V, V, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
}
inline void ReverseLanes(TRunVector16::W& V)
{
    V = __builtin_shufflevector(V, V, 7, 6, 5, 4, 3, 2, 1, 0);
}
inline void ReverseLanes(TRunVector8::W& V)
{
    V = __builtin_shufflevector(V, V, 3, 2, 1, 0);
}
inline void ReverseLanes(TRunVector4::W& V)
{
    V = __builtin_shufflevector(V, V, 1, 0);
}
inline void ReverseLanes(TRunVector32::Q& V)
{
    V = __builtin_shufflevector(V, V, 7, 6, 5, 4, 3, 2, 1, 0);
}
inline void ReverseLanes(TRunVector16::Q& V)
{
    V = __builtin_shufflevector(V, V, 3, 2, 1, 0);
}
inline void ReverseLanes(TRunVector8::Q& V)
{
    V = __builtin_shufflevector(V, V, 1, 0);
}
inline void ReverseLanes(TRunVector4::Q&) {}

// The half level of 15- and 16-bit pixels: the mean of each component,
// rounded down, from the lowest bits cleared before halving.
template <TDestKind K>
struct THalfMix {
    template <class T>
    using TLanes = typename T::W;
    template <class T>
    void operator()(typename T::W& R, const typename T::W& S, const typename T::W& D) const
    {
        constexpr uint16_t low = K == TDestKind::K15 ? 0x7BDE : 0xF7DE;
        R = (S & D) + (((S ^ D) & low) >> 1);
    }
};

// Any level m of 15- and 16-bit pixels (exact eighths included, which give
// the same): per component (s * (full - m) + d * m) div full, computed as
// s + ((d - s) * m) div full with an arithmetic shift, which is the same sum
// (s * full is a multiple of full) and fits 16-bit lanes.
template <TDestKind K>
struct TWordMix {
    int16_t Level;
    template <class T>
    using TLanes = typename T::W;
    template <class T>
    void operator()(typename T::W& R, const typename T::W& S, const typename T::W& D) const
    {
        using W = typename T::W;
        using SW = typename T::SW;
        constexpr int redShift = K == TDestKind::K15 ? 10 : 11;
        constexpr uint16_t greenMask = K == TDestKind::K15 ? 0x1F : 0x3F;
        constexpr int levelShift = TPixelIO<K>::LevelShift;
        const W rs = (S >> redShift) & 0x1F, rd = (D >> redShift) & 0x1F;
        const W gs = (S >> 5) & greenMask, gd = (D >> 5) & greenMask;
        const W bs = S & 0x1F, bd = D & 0x1F;
        const W r = rs + W((SW(rd - rs) * Level) >> levelShift);
        const W g = gs + W((SW(gd - gs) * Level) >> levelShift);
        const W b = bs + W((SW(bd - bs) * Level) >> levelShift);
        R = r << redShift | g << 5 | b;
    }
};

// 24- and 32-bit pixels, component by component in 16-bit lanes: with
// s' = s >> Shift and d' = d >> Shift, (s' << Shift) + ((d' - s') * Weight)
// >> Post. A general level m is Shift 0, Weight m, Post 7 (the sum of
// TWordMix); the exact eighths, which divide each component first, are
// Post 0 with Shift 3 and Weight k for m = 16 k, and Shift 2 or 1 for 32,
// 64 and 96. Quads: the fourth byte of each pixel becomes 0.
template <bool Quads>
struct TByteMix {
    int Shift, Post;
    int16_t Weight;
    template <class T>
    using TLanes = typename T::B;
    template <class T>
    void operator()(typename T::B& R, const typename T::B& S, const typename T::B& D) const
    {
        using WideB = typename T::WideB;
        using SignedWideB = typename T::SignedWideB;
        const WideB s = __builtin_convertvector(S, WideB) >> Shift, d = __builtin_convertvector(D, WideB) >> Shift;
        const WideB r = (s << Shift) + WideB((SignedWideB(d - s) * Weight) >> Post);
        R = __builtin_convertvector(r, typename T::B);
        if constexpr (Quads)
            R = typename T::B(typename T::Q(R) & 0x00FFFFFFu);
    }
    static TByteMix Of(const TBlendClass& Blend)
    {
        switch (Blend.Eighths) {
        case 0: return {0, 7, int16_t(Blend.Level)};
        case 2: return {2, 0, 1};
        case 4: return {1, 0, 1};
        case 6: return {2, 0, 3};
        default: return {3, 0, int16_t(Blend.Eighths)};
        }
    }
};

// Loads the source pixels for the vector of destination bytes at Offset of
// a run: forwards from S, or, Backwards, the pixels of Bytes bytes from S
// down (destination pixel k shows the source pixel at S - k * Bytes).
template <class T, class TLanes, int Bytes, bool Backwards>
inline void LoadRunSource(TLanes& V, const uint8_t* S, size_t Offset)
{
    if constexpr (!Backwards) {
        std::memcpy(&V, S + Offset, T::Size);
    } else if constexpr (Bytes == 2) {
        std::memcpy(&V, S - Offset - (T::Size - 2), T::Size);
        ReverseLanes(V);
    } else {
        typename T::Q q;
        std::memcpy(&q, S - Offset - (T::Size - 4), T::Size);
        ReverseLanes(q);
        V = TLanes(q);
    }
}

// Mixes the N bytes of a run at D (a whole number of pixels) with its source
// S, with vectors of T and narrower for a short run: whole vectors, the last
// one ending at the run's end and overlapping the one before it. That last
// vector is mixed from the destination as it was, before any store, so the
// pixels it shares with the vector before it get the same values again.
// Runs of fewer than 4 bytes are one pixel, mixed through a small buffer.
template <class T, int Bytes, bool Backwards, class TMix>
inline void BlendBytes(uint8_t* D, const uint8_t* S, size_t N, const TMix& Mix)
{
    using TLanes = typename TMix::template TLanes<T>;
    if constexpr (!std::is_void_v<typename T::Smaller>) {
        if (N < T::Size) {
            BlendBytes<typename T::Smaller, Bytes, Backwards>(D, S, N, Mix);
            return;
        }
    } else if (N < T::Size) {
        TLanes s{}, d{}, r;
        std::memcpy(&s, S, N);
        std::memcpy(&d, D, N);
        Mix.template operator()<T>(r, s, d);
        std::memcpy(D, &r, N);
        return;
    }
    TLanes s, d, last, r;
    LoadRunSource<T, TLanes, Bytes, Backwards>(s, S, N - T::Size);
    std::memcpy(&d, D + N - T::Size, T::Size);
    Mix.template operator()<T>(last, s, d);
    for (size_t i = 0; i + T::Size < N; i += T::Size) {
        LoadRunSource<T, TLanes, Bytes, Backwards>(s, S, i);
        std::memcpy(&d, D + i, T::Size);
        Mix.template operator()<T>(r, s, d);
        std::memcpy(D + i, &r, T::Size);
    }
    std::memcpy(D + N - T::Size, &last, T::Size);
}

// Mixes a run of Count pixels of Bytes bytes at D with the source S,
// forwards, or Backwards from S down, starting with vectors of T. Mirrored
// 24-bit runs are reversed into a buffer first, their pixels not being a
// lane size.
template <class T, int Bytes, class TMix>
inline void BlendRun(uint8_t* D, const uint8_t* S, int Count, bool Backwards, const TMix& Mix)
{
    if (!Backwards) {
        BlendBytes<T, Bytes, false>(D, S, size_t(Count) * Bytes, Mix);
    } else if constexpr (Bytes == 3) {
        constexpr int chunk = 64;
        uint8_t forward[chunk * 3];
        for (int k = 0; k < Count; k += chunk) {
            const int n = Count - k < chunk ? Count - k : chunk;
            CopyPixelsBackwards<3>(forward, S - 3 * k, n);
            BlendBytes<T, 3, false>(D + 3 * k, forward, size_t(n) * 3, Mix);
        }
    } else {
        BlendBytes<T, Bytes, true>(D, S, size_t(Count) * Bytes, Mix);
    }
}
