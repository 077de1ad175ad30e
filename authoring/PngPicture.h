#pragma once
// PNG pictures of a library folder, read and written as files. The decoding
// and encoding are the picture layer's (PngFile.h): an indexed PNG keeps its
// palette indices both ways, and is written as an 8-bit palette PNG (never
// as grey, since entry 0 is transparent).

#include <cstdint>
#include <string>
#include <vector>

#include "PngFile.h"

// Reads a PNG file; an empty string on success, else what went wrong. The
// library's warnings are in Picture.Warnings either way.
std::string ReadPngPicture(const std::string& FileName, TPngPicture& Picture);

// Writes an 8-bit palette PNG of Width x Height indices (both at least 1)
// with the given palette entries ($AARRGGBB), replacing the file only once
// it is complete; an empty string on success, else what went wrong.
std::string WriteIndexedPng(const std::string& FileName, int Width, int Height, const std::vector<uint8_t>& Indices,
                            const std::vector<uint32_t>& Palette);
