#include "CodePage1252.h"

#include <cstdint>

namespace {

// The code points of the bytes 0x80 to 0x9F.
constexpr char16_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& Out, uint32_t Cp)
{
    if (Cp < 0x80) {
        Out += char(Cp);
    } else if (Cp < 0x800) {
        Out += char(0xC0 | (Cp >> 6));
        Out += char(0x80 | (Cp & 0x3F));
    } else {
        Out += char(0xE0 | (Cp >> 12));
        Out += char(0x80 | ((Cp >> 6) & 0x3F));
        Out += char(0x80 | (Cp & 0x3F));
    }
}

// Decodes one UTF-8 character at Text[I], advancing I; false when malformed
// (overlong forms, surrogates and values past U+10FFFF included).
bool NextCodePoint(const std::string& Text, size_t& I, uint32_t& Cp)
{
    const auto byte = [&](size_t k) { return uint8_t(Text[k]); };
    const uint8_t b0 = byte(I);
    int extra = 0;
    uint32_t min = 0;
    if (b0 < 0x80) {
        Cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        Cp = b0 & 0x1F, extra = 1, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        Cp = b0 & 0x0F, extra = 2, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        Cp = b0 & 0x07, extra = 3, min = 0x10000;
    } else {
        return false;
    }
    if (I + size_t(extra) >= Text.size())
        return false;
    for (int k = 1; k <= extra; ++k) {
        const uint8_t b = byte(I + size_t(k));
        if ((b & 0xC0) != 0x80)
            return false;
        Cp = Cp << 6 | (b & 0x3F);
    }
    I += size_t(extra) + 1;
    return Cp >= min && Cp <= 0x10FFFF && (Cp < 0xD800 || Cp > 0xDFFF);
}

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

std::string Utf8FromCp1252(const std::string& Text)
{
    std::string out;
    out.reserve(Text.size());
    for (unsigned char c : Text)
        AppendUtf8(out, Cp1252ToUnicode(c));
    return out;
}

std::optional<std::string> Cp1252FromUtf8(const std::string& Text)
{
    std::string out;
    out.reserve(Text.size());
    size_t i = 0;
    while (i < Text.size()) {
        uint32_t cp = 0;
        if (!NextCodePoint(Text, i, cp))
            return std::nullopt;
        const std::optional<char> byte = UnicodeToCp1252(cp);
        if (!byte)
            return std::nullopt;
        out += *byte;
    }
    return out;
}
