#include "CodePage1252.h"

namespace {

// The code points of the bytes 0x80 to 0x9F.
constexpr char16_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char32_t Cp1252ToUnicode(unsigned char Byte)
{
    return Byte >= 0x80 && Byte < 0xA0 ? char32_t(High[Byte - 0x80]) : char32_t(Byte);
}

std::optional<char> UnicodeToCp1252(char32_t CodePoint)
{
    if (CodePoint < 0x80 || (CodePoint >= 0xA0 && CodePoint <= 0xFF))
        return char(CodePoint);
    for (int i = 0; i < 32; ++i)
        if (High[i] == CodePoint)
            return char(0x80 + i);
    return std::nullopt;
}
