#pragma once
// PNG pictures of a library folder, through Qt's PNG reader and writer. An
// indexed PNG keeps its palette indices both ways: it is read as
// QImage::Format_Indexed8 (or a 1-bit palette image) with its colour table,
// and written from Format_Indexed8 with a colour table, which Qt stores as a
// palette PNG (never as grey, since entry 0 is transparent).

#include <cstdint>
#include <string>
#include <vector>

struct TPngPicture {
    int Width = 0;
    int Height = 0;
    bool Indexed = false;           // a palette PNG
    std::vector<uint8_t> Indices;   // Indexed: a palette index a pixel, rows top first
    std::vector<uint32_t> Palette;  // Indexed: the palette entries, $AARRGGBB
    std::vector<uint32_t> Quads;    // otherwise: $AARRGGBB a pixel (16-bit and grey PNGs converted)
};

// Reads a PNG file; an empty string on success, else what went wrong.
std::string ReadPngPicture(const std::string& FileName, TPngPicture& Picture);

// Writes an 8-bit palette PNG of Width x Height indices (both at least 1)
// with the given palette entries ($AARRGGBB), replacing the file only once
// it is complete; an empty string on success, else what went wrong.
std::string WriteIndexedPng(const std::string& FileName, int Width, int Height, const std::vector<uint8_t>& Indices,
                            const std::vector<uint32_t>& Palette);
