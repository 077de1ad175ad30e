// Code page 1252 against Unicode: every byte has one character and comes
// back from it, and no other character has a byte.

#include <gtest/gtest.h>

#include "CodePage1252.h"

namespace {

TEST(CodePage1252, EveryByteRoundTripsThroughItsCharacter)
{
    for (int b = 0; b < 256; ++b) {
        const char32_t c = Cp1252ToUnicode((unsigned char)b);
        EXPECT_EQ(UnicodeToCp1252(c), std::optional<char>(char(b))) << b;
    }
    struct TCase {
        unsigned char Byte;
        char32_t CodePoint;
    };
    const TCase cases[] = {
        {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F},
        {0x80, 0x20AC}, // euro sign
        {0x8A, 0x0160}, {0x92, 0x2019}, {0x99, 0x2122}, {0x9C, 0x0153},
        {0x9F, 0x0178}, // last of the table: Y with diaeresis
        // The five bytes the code page leaves undefined stand for themselves.
        {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
        {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Cp1252ToUnicode(c.Byte), c.CodePoint) << int(c.Byte);
}

TEST(CodePage1252, CharactersItCannotHoldHaveNoByte)
{
    for (char32_t c : {0x0080u, 0x009Fu, 0x0100u, 0x0152u + 2, 0x20ABu, 0x20ADu, 0x2122u + 1, 0xD800u, 0xFFFDu,
                       0x1F600u, 0x10FFFFu, 0x110000u, 0xFFFFFFFFu})
        EXPECT_FALSE(UnicodeToCp1252(c).has_value()) << std::hex << uint32_t(c);
    // Over all of Unicode, exactly the 256 characters of the bytes have one.
    int held = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c)
        if (const std::optional<char> b = UnicodeToCp1252(c)) {
            ++held;
            ASSERT_EQ(Cp1252ToUnicode((unsigned char)*b), c) << std::hex << uint32_t(c);
        }
    EXPECT_EQ(held, 256);
}

} // namespace
