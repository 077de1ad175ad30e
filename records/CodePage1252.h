#pragma once
// Code page 1252, the code page of the strings stored in data files, against
// UTF-8, the encoding of JSON text (library manifests, scenarios as text).

#include <optional>
#include <string>

// The UTF-8 form of code page 1252 bytes. The five bytes the code page
// leaves undefined stand for the C1 controls of the same value.
std::string Utf8FromCp1252(const std::string& Text);
// The code page 1252 bytes of UTF-8 text, or nothing when the text is not
// valid UTF-8 or holds a character the code page cannot hold.
std::optional<std::string> Cp1252FromUtf8(const std::string& Text);
