#pragma once
// Entry names as the reader delivers them: code page 1252, with backslashes
// between folders.

#include <cstddef>
#include <cstdint>

// Converts the stored name (code page 437, or UTF-8 when the entry's flag
// bit 11 says so) to a zero-terminated code page 1252 name of at most
// Capacity - 1 characters, each '/' replaced by '\'.
void ZipNameTo1252(const uint8_t* Name, size_t Length, bool Utf8, char* Dest, size_t Capacity);
