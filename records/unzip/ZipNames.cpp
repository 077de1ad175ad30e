#include "ZipNames.h"

#include "CodePage1252.h"

namespace {

// Code page 437 bytes 0x80 to 0xFF as code page 1252 bytes. Letters and signs
// that 1252 also has map to themselves. The others become a look-alike: box
// drawing lines become '|' (vertical), '-' (horizontal) and '=' (double
// horizontal), their corners, tees and crossings '+'; Greek letters and
// mathematical signs become the nearest Latin letter or ASCII sign (alpha
// 'a', sigma 's', infinity '8', less-or-equal '<', ...). Shades, blocks and
// the few signs with no likeness (peseta, integral halves, square) become
// '?'. Bytes below 0x80 are the same in both code pages.
constexpr uint8_t Oem437To1252[128] = {
    // 0x80: Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    // 0x90: É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ peseta ƒ
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, '?', 0x83,
    // 0xA0: á í ó ú ñ Ñ ª º ¿ reversed-not ¬ ½ ¼ ¡ « »
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAC, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    // 0xB0: three shades, then box drawing
    '?', '?', '?', '|', '+', '+', '+', '+', '+', '+', '|', '+', '+', '+', '+', '+',
    // 0xC0: box drawing (0xC4 single and 0xCD double horizontal)
    '+', '+', '+', '+', '-', '+', '+', '+', '+', '+', '+', '+', '+', '=', '+', '+',
    // 0xD0: box drawing, then full, lower, left, right and upper blocks
    '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '?', '?', '?', '?', '?',
    // 0xE0: α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    'a', 0xDF, 'G', 'p', 'S', 's', 0xB5, 't', 'F', 'T', 'O', 'd', '8', 'f', 'e', 'n',
    // 0xF0: ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ no-break space
    '=', 0xB1, '>', '<', '?', '?', 0xF7, '~', 0xB0, 0xB7, 0xB7, 'v', 'n', 0xB2, '?', 0xA0,
};

// The code page 1252 byte of a character of a UTF-8 name; the C1 controls,
// which no file name should hold, become '?' like the characters the code
// page lacks.
char UnicodeTo1252(uint32_t CodePoint)
{
    if (CodePoint >= 0x80 && CodePoint < 0xA0)
        return '?';
    return UnicodeToCp1252(char32_t(CodePoint)).value_or('?');
}

// Length of the UTF-8 sequence at Text and its code point; 0 when invalid.
size_t DecodeUtf8(const uint8_t* Text, size_t Count, uint32_t& CodePoint)
{
    const uint8_t b = Text[0];
    size_t n;
    uint32_t min;
    if (b < 0x80) {
        CodePoint = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        n = 2;
        min = 0x80;
        CodePoint = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3;
        min = 0x800;
        CodePoint = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4;
        min = 0x10000;
        CodePoint = b & 0x07;
    } else {
        return 0;
    }
    if (n > Count)
        return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((Text[i] & 0xC0) != 0x80)
            return 0;
        CodePoint = CodePoint << 6 | (Text[i] & 0x3F);
    }
    if (CodePoint < min || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

void ZipNameTo1252(const uint8_t* Name, size_t Length, bool Utf8, char* Dest, size_t Capacity)
{
    if (Capacity == 0)
        return;
    size_t out = 0;
    size_t i = 0;
    while (i < Length && out + 1 < Capacity) {
        char c;
        if (Utf8) {
            uint32_t cp = 0;
            const size_t n = DecodeUtf8(Name + i, Length - i, cp);
            c = n == 0 ? '?' : UnicodeTo1252(cp);
            i += n == 0 ? 1 : n;
        } else {
            const uint8_t b = Name[i++];
            c = char(b < 0x80 ? b : Oem437To1252[b - 0x80]);
        }
        Dest[out++] = c == '/' ? '\\' : c;
    }
    Dest[out] = '\0';
}
