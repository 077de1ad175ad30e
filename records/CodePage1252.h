#pragma once
// Code page 1252, the encoding of every string the data files hold: each
// byte against its Unicode code point, both ways, and whole strings against
// UTF-8, the encoding of JSON text (library manifests, scenarios as text).
// Bytes below 0x80 and from 0xA0 on are the code points of the same value;
// the 32 bytes 0x80 to 0x9F are looked up in one table. The five bytes the
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1
// controls of the same value, so that every byte has a character and text
// comes back byte for byte.

#include <optional>
#include <string>

// The code point of a byte.
char32_t Cp1252ToUnicode(unsigned char Byte);
// The byte of a code point; nothing when code page 1252 cannot hold it.
std::optional<char> UnicodeToCp1252(char32_t CodePoint);

// The UTF-8 form of code page 1252 bytes.
std::string Utf8FromCp1252(const std::string& Text);
// The code page 1252 bytes of UTF-8 text, or nothing when the text is not
// valid UTF-8 or holds a character the code page cannot hold.
std::optional<std::string> Cp1252FromUtf8(const std::string& Text);
