#include "ZipCrc.h"

#include <zlib.h>

namespace {

uint32_t TableCrc(uint32_t Crc, const uint8_t* Data, size_t Count)
{
    return uint32_t(crc32_z(Crc, Data, Count));
}

} // namespace

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <immintrin.h>

namespace {

// Folding (after the carry-less multiplication method for CRCs): the data
// is a polynomial over GF(2), the first bit of the first byte of highest
// degree. A 16-byte block B = h x^64 + l (h: its first 8 bytes, l: the last
// 8) followed by F more bits is congruent, modulo the CRC polynomial, to
// T = h (x^(63+F) mod P) x + l (x^(F-1) mod P) x put F bits later, and T
// again fits 128 bits. On bit-reflected operands PCLMULQDQ yields the
// product times x, hence the exponents. Once all is folded into one
// block, the table finishes that block and the tail: equal polynomials
// modulo P have equal CRCs.

// x^N mod P, P = x^32 + 0x04C11DB7, with bit d standing for x^d.
constexpr uint64_t PowerModP(unsigned N)
{
    uint64_t r = 1;
    for (unsigned i = 0; i < N; ++i) {
        r <<= 1;
        if (r & (uint64_t(1) << 32))
            r ^= 0x104C11DB7;
    }
    return r;
}

// A polynomial of degree below 64 as a bit-reflected quadword: x^d at bit 63 - d.
constexpr uint64_t Reflect64(uint64_t Value)
{
    uint64_t r = 0;
    for (unsigned i = 0; i < 64; ++i)
        if (Value & (uint64_t(1) << i))
            r |= uint64_t(1) << (63 - i);
    return r;
}

// The pair of multipliers that moves a block F bits further.
struct TFold {
    uint64_t First, Last; // for the first and the last 8 bytes of a block
};

constexpr TFold FoldBy(unsigned F)
{
    return {Reflect64(PowerModP(63 + F)), Reflect64(PowerModP(F - 1))};
}

constexpr TFold Fold1024 = FoldBy(1024);
constexpr TFold Fold128 = FoldBy(128);

#define RPG_FOLD_NARROW __attribute__((target("pclmul,sse2")))
#define RPG_FOLD_WIDE __attribute__((target("pclmul,vpclmulqdq,avx2")))

RPG_FOLD_NARROW inline __m128i Fold(__m128i Block, __m128i Multipliers)
{
    // The low quadwords hold h and its multiplier, the high ones l and its own.
    return _mm_xor_si128(_mm_clmulepi64_si128(Block, Multipliers, 0x00),
                         _mm_clmulepi64_si128(Block, Multipliers, 0x11));
}

RPG_FOLD_NARROW inline __m128i Multipliers(const TFold& F)
{
    return _mm_set_epi64x(int64_t(F.Last), int64_t(F.First));
}

RPG_FOLD_NARROW inline __m128i Load(const uint8_t* P)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
}

// The initial register goes into the first 32 bits of data; the table then
// starts from a zero register, which zlib's convention spells ~0.
RPG_FOLD_NARROW inline __m128i InitialRegister(uint32_t Crc)
{
    return _mm_cvtsi32_si128(int32_t(~Crc));
}

// Folds the eight running blocks, in data order, into one, then the
// remaining whole blocks, and lets the table finish.
RPG_FOLD_NARROW uint32_t Finish(const __m128i (&Blocks)[8], const uint8_t* Data, size_t Count)
{
    const __m128i by128 = Multipliers(Fold128);
    __m128i x = Blocks[0];
    for (int i = 1; i < 8; ++i)
        x = _mm_xor_si128(Fold(x, by128), Blocks[i]);
    for (; Count >= 16; Data += 16, Count -= 16)
        x = _mm_xor_si128(Fold(x, by128), Load(Data));
    alignas(16) uint8_t last[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(last), x);
    return TableCrc(TableCrc(~uint32_t(0), last, sizeof last), Data, Count);
}

// Eight blocks of 16 bytes in flight, 128 bytes per step; Count >= 128.
RPG_FOLD_NARROW uint32_t FoldedCrc(uint32_t Crc, const uint8_t* Data, size_t Count)
{
    __m128i x[8];
    for (int i = 0; i < 8; ++i)
        x[i] = Load(Data + 16 * i);
    x[0] = _mm_xor_si128(x[0], InitialRegister(Crc));
    const __m128i by1024 = Multipliers(Fold1024);
    for (Data += 128, Count -= 128; Count >= 128; Data += 128, Count -= 128)
        for (int i = 0; i < 8; ++i)
            x[i] = _mm_xor_si128(Fold(x[i], by1024), Load(Data + 16 * i));
    return Finish(x, Data, Count);
}

RPG_FOLD_WIDE inline __m256i WideLoad(const uint8_t* P)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P));
}

RPG_FOLD_WIDE inline __m256i WideFold(__m256i Blocks, __m256i Multipliers)
{
    return _mm256_xor_si256(_mm256_clmulepi64_epi128(Blocks, Multipliers, 0x00),
                            _mm256_clmulepi64_epi128(Blocks, Multipliers, 0x11));
}

// The same eight blocks in four 32-byte registers, for processors that
// multiply both halves of one at once; Count >= 128.
RPG_FOLD_WIDE uint32_t WideFoldedCrc(uint32_t Crc, const uint8_t* Data, size_t Count)
{
    __m256i y[4];
    for (int i = 0; i < 4; ++i)
        y[i] = WideLoad(Data + 32 * i);
    y[0] = _mm256_xor_si256(y[0], _mm256_zextsi128_si256(InitialRegister(Crc)));
    const __m256i by1024 = _mm256_broadcastsi128_si256(Multipliers(Fold1024));
    for (Data += 128, Count -= 128; Count >= 128; Data += 128, Count -= 128)
        for (int i = 0; i < 4; ++i)
            y[i] = _mm256_xor_si256(WideFold(y[i], by1024), WideLoad(Data + 32 * i));
    __m128i x[8];
    for (int i = 0; i < 4; ++i) {
        x[2 * i] = _mm256_castsi256_si128(y[i]);
        x[2 * i + 1] = _mm256_extracti128_si256(y[i], 1);
    }
    return Finish(x, Data, Count);
}

// Below this the table is as fast and the set-up is not worth it.
constexpr size_t FoldFrom = 256;

} // namespace

bool ZipCrcPathAvailable(TZipCrcPath Path)
{
    switch (Path) {
    case TZipCrcPath::Table:
        return true;
    case TZipCrcPath::Narrow:
        return __builtin_cpu_supports("pclmul");
    case TZipCrcPath::Wide:
        return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("vpclmulqdq") &&
               __builtin_cpu_supports("avx2");
    }
    return false;
}

uint32_t ZipCrc32On(TZipCrcPath Path, uint32_t Crc, const uint8_t* Data, size_t Count)
{
    if (Count >= FoldFrom && ZipCrcPathAvailable(Path)) {
        switch (Path) {
        case TZipCrcPath::Wide:
            return WideFoldedCrc(Crc, Data, Count);
        case TZipCrcPath::Narrow:
            return FoldedCrc(Crc, Data, Count);
        case TZipCrcPath::Table:
            break;
        }
    }
    return TableCrc(Crc, Data, Count);
}

namespace {

TZipCrcPath BestPath()
{
    static const TZipCrcPath path = ZipCrcPathAvailable(TZipCrcPath::Wide)     ? TZipCrcPath::Wide
                                    : ZipCrcPathAvailable(TZipCrcPath::Narrow) ? TZipCrcPath::Narrow
                                                                               : TZipCrcPath::Table;
    return path;
}

} // namespace

uint32_t ZipCrc32(uint32_t Crc, const uint8_t* Data, size_t Count)
{
    return ZipCrc32On(BestPath(), Crc, Data, Count);
}

#else

bool ZipCrcPathAvailable(TZipCrcPath Path)
{
    return Path == TZipCrcPath::Table;
}

uint32_t ZipCrc32On(TZipCrcPath, uint32_t Crc, const uint8_t* Data, size_t Count)
{
    return TableCrc(Crc, Data, Count);
}

uint32_t ZipCrc32(uint32_t Crc, const uint8_t* Data, size_t Count)
{
    return TableCrc(Crc, Data, Count);
}

#endif
