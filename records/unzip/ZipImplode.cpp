// Method 6, imploding: literals and (length, distance) matches over a 4 or
// 8 KiB dictionary, coded with two or three Shannon-Fano trees that are
// stored as run-length coded bit lengths at the start of the data.

#include "ZipDecoders.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace {

constexpr unsigned MaxCodeLength = 16;

// A Shannon-Fano code as a lookup table indexed by the next MaxLength bits
// of the input: each entry holds symbol << 5 | code length, 0 where no code
// starts with those bits.
struct TShannonFano {
    std::vector<uint16_t> Table;
    unsigned MaxLength = 0;
};

uint32_t ReverseBits(uint32_t Value, unsigned Count)
{
    uint32_t r = 0;
    for (unsigned i = 0; i < Count; ++i) {
        r = r << 1 | (Value & 1);
        Value >>= 1;
    }
    return r;
}

// Reads a tree of Symbols codes and builds its table.
TZipStatus ReadTree(TZipBitReader& Bits, unsigned Symbols, TShannonFano& Tree)
{
    uint32_t bytes;
    if (!Bits.Read(8, bytes))
        return TZipStatus::InputEnded;
    std::array<uint8_t, 256> lengths{};
    unsigned filled = 0;
    for (uint32_t k = 0; k <= bytes; ++k) {
        uint32_t b;
        if (!Bits.Read(8, b))
            return TZipStatus::InputEnded;
        const unsigned n = (b >> 4) + 1;
        const unsigned length = (b & 15) + 1;
        if (filled + n > Symbols)
            return TZipStatus::Malformed;
        for (unsigned i = 0; i < n; ++i)
            lengths[filled++] = uint8_t(length);
    }
    if (filled != Symbols)
        return TZipStatus::Malformed;

    // Codes are handed out from the longest length down, counting up in
    // steps of one unit of the current length, within 16-bit values whose
    // top bits are the code (read from the data most significant bit first).
    std::array<uint8_t, 256> order{};
    std::iota(order.begin(), order.begin() + Symbols, uint8_t(0));
    std::stable_sort(order.begin(), order.begin() + Symbols,
                     [&](uint8_t a, uint8_t b) { return lengths[a] < lengths[b]; });
    std::array<uint32_t, 256> codes{};
    uint32_t code = 0;
    uint32_t increment = 0;
    unsigned lastLength = 0;
    for (int i = int(Symbols) - 1; i >= 0; --i) {
        code += increment;
        const unsigned length = lengths[order[i]];
        if (length != lastLength) {
            lastLength = length;
            increment = 1u << (MaxCodeLength - length);
        }
        // A code past 16 bits or not on a whole unit of its length would
        // overlap another one: the lengths do not make a code.
        if (code > 0xFFFF || (code & (increment - 1)) != 0)
            return TZipStatus::Malformed;
        codes[order[i]] = code;
    }

    Tree.MaxLength = lengths[order[Symbols - 1]];
    Tree.Table.assign(size_t(1) << Tree.MaxLength, 0);
    for (unsigned s = 0; s < Symbols; ++s) {
        const unsigned length = lengths[s];
        const uint32_t first = ReverseBits(codes[s] >> (MaxCodeLength - length), length);
        const uint16_t entry = uint16_t(s << 5 | length);
        for (uint32_t k = first; k < Tree.Table.size(); k += 1u << length) {
            if (Tree.Table[k] != 0)
                return TZipStatus::Malformed;
            Tree.Table[k] = entry;
        }
    }
    return TZipStatus::Done;
}

// Decodes one symbol of Tree; false when the data ends or no code matches.
inline bool Decode(TZipBitReader& Bits, const TShannonFano& Tree, unsigned& Symbol, TZipStatus& Status)
{
    const uint16_t entry = Tree.Table[Bits.Peek(Tree.MaxLength)];
    if (entry == 0) {
        // Bits that match no code may just be the zeros past the end.
        Status = Bits.Short(Tree.MaxLength) ? TZipStatus::InputEnded : TZipStatus::Malformed;
        return false;
    }
    if (!Bits.Skip(entry & 31)) {
        Status = TZipStatus::InputEnded;
        return false;
    }
    Symbol = entry >> 5;
    return true;
}

} // namespace

TZipStatus Explode(TZipInput& Input, TZipWindow& Window, bool LargeDictionary, bool ThreeTrees)
{
    TZipBitReader bits(Input);
    TShannonFano literals, lengths, distances;
    TZipStatus status;
    if (ThreeTrees && (status = ReadTree(bits, 256, literals)) != TZipStatus::Done)
        return status;
    if ((status = ReadTree(bits, 64, lengths)) != TZipStatus::Done)
        return status;
    if ((status = ReadTree(bits, 64, distances)) != TZipStatus::Done)
        return status;

    const unsigned minMatch = ThreeTrees ? 3 : 2;
    const unsigned lowBits = LargeDictionary ? 7 : 6;
    while (!Window.Done()) {
        uint32_t flag;
        if (!bits.Read(1, flag))
            return TZipStatus::InputEnded;
        if (flag) {
            unsigned c;
            if (ThreeTrees) {
                if (!Decode(bits, literals, c, status))
                    return status;
            } else {
                uint32_t raw;
                if (!bits.Read(8, raw))
                    return TZipStatus::InputEnded;
                c = raw;
            }
            Window.Put(uint8_t(c));
            continue;
        }
        uint32_t low;
        if (!bits.Read(lowBits, low))
            return TZipStatus::InputEnded;
        unsigned high, length;
        if (!Decode(bits, distances, high, status) || !Decode(bits, lengths, length, status))
            return status;
        length += minMatch;
        if (length == 63 + minMatch) {
            uint32_t extra;
            if (!bits.Read(8, extra))
                return TZipStatus::InputEnded;
            length += extra;
        }
        Window.Copy((high << lowBits | low) + 1, length);
    }
    return TZipStatus::Done;
}
