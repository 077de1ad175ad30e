// Methods 2 to 5, reducing. Two stages: a probabilistic one that codes each
// byte against the follower set of the byte before it, and a run stage in
// which the byte 144 (DLE) introduces a copy of earlier output.

#include "ZipDecoders.h"

#include <cstring>

namespace {

constexpr unsigned Dle = 144;
constexpr unsigned MaxFollowers = 32;

// Bits of a follower index in a set of N bytes: enough for N - 1, and one bit
// for a set of a single byte.
unsigned IndexBits(unsigned N)
{
    unsigned bits = 1;
    while ((1u << bits) < N)
        ++bits;
    return bits;
}

} // namespace

TZipStatus Unreduce(TZipInput& Input, TZipWindow& Window, unsigned Factor)
{
    TZipBitReader bits(Input);
    uint8_t followers[256][MaxFollowers];
    uint8_t count[256];
    uint8_t indexBits[256];
    for (int j = 255; j >= 0; --j) {
        uint32_t n;
        if (!bits.Read(6, n))
            return TZipStatus::InputEnded;
        if (n > MaxFollowers)
            return TZipStatus::Malformed;
        count[j] = uint8_t(n);
        indexBits[j] = uint8_t(IndexBits(n));
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t c;
            if (!bits.Read(8, c))
                return TZipStatus::InputEnded;
            followers[j][i] = uint8_t(c);
        }
    }

    const unsigned lengthMask = 0xFFu >> Factor;
    unsigned last = 0;
    unsigned state = 0;
    unsigned v = 0;
    unsigned length = 0;
    while (!Window.Done()) {
        uint32_t c;
        if (count[last] == 0) {
            if (!bits.Read(8, c))
                return TZipStatus::InputEnded;
        } else {
            uint32_t literal;
            if (!bits.Read(1, literal))
                return TZipStatus::InputEnded;
            if (literal) {
                if (!bits.Read(8, c))
                    return TZipStatus::InputEnded;
            } else {
                uint32_t i;
                if (!bits.Read(indexBits[last], i))
                    return TZipStatus::InputEnded;
                if (i >= count[last])
                    return TZipStatus::Malformed;
                c = followers[last][i];
            }
        }
        last = c;

        switch (state) {
        case 0:
            if (c == Dle)
                state = 1;
            else
                Window.Put(uint8_t(c));
            break;
        case 1:
            if (c == 0) {
                Window.Put(uint8_t(Dle));
                state = 0;
            } else {
                v = c;
                length = c & lengthMask;
                state = length == lengthMask ? 2 : 3;
            }
            break;
        case 2:
            length += c;
            state = 3;
            break;
        default: {
            const unsigned distance = ((v >> (8 - Factor)) << 8) + c + 1;
            Window.Copy(distance, length + 3);
            state = 0;
            break;
        }
        }
    }
    return TZipStatus::Done;
}
