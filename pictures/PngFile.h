#pragma once
// PNG files read and written through libpng. Reading turns any PNG into
// either its palette indices with the palette (an indexed PNG, of any bit
// depth) or 8-bit $AARRGGBB pixels (grey, RGB, with or without alpha or a
// tRNS colour, 16-bit samples scaled to 8 bits with rounding, so that 16-bit
// alpha below 32768 is below 128). Writing goes row by row, so that a picture
// need not be held whole. The library's warnings and errors come back as
// lines of text; nothing is printed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TPngPicture {
    int Width = 0;
    int Height = 0;
    bool Indexed = false;           // a palette PNG
    std::vector<uint8_t> Indices;   // Indexed: a palette index a pixel, rows top first
    std::vector<uint32_t> Palette;  // Indexed: the palette entries, $AARRGGBB, alpha from tRNS
    std::vector<uint32_t> Quads;    // otherwise: $AARRGGBB a pixel
    std::vector<std::string> Warnings; // the library's warnings, one a line
};

// The most pixels a decoded picture may have (1 GiB of $AARRGGBB).
constexpr uint64_t MaxPngPixels = uint64_t(1) << 28;

// Decodes the Size bytes of a PNG file; an empty string on success, else
// what is wrong with the file. A damaged file (a bad checksum, data cut
// short or running past its chunk or the file) is an error, as is a picture
// of more than MaxPngPixels, and nothing is kept of it.
std::string DecodePng(const void* Data, size_t Size, TPngPicture& Picture);

// Receives a file's bytes in order; false when they could not be written.
using TPictureSink = std::function<bool(const void* Data, size_t Size)>;

// The zlib levels: 0 stores, 9 compresses most; 6 is zlib's default.
constexpr int MinPngLevel = 0, MaxPngLevel = 9, DefaultPngLevel = 6;

// A PNG written row by row to a sink: Begin, Height calls of Row, Finish.
// Each returns false once something failed, Error() saying what.
class TPngWriter {
public:
    TPngWriter(TPictureSink Out, int Level = DefaultPngLevel);
    ~TPngWriter();
    TPngWriter(const TPngWriter&) = delete;
    TPngWriter& operator=(const TPngWriter&) = delete;

    // An 8-bit RGB picture: rows of Width r, g, b triplets.
    bool BeginRgb(int Width, int Height);
    // An 8-bit palette picture: rows of Width indices into Palette
    // ($AARRGGBB, at most 256; the alphas below 255 go into a tRNS chunk).
    // An index past the palette's end makes Finish fail.
    bool BeginIndexed(int Width, int Height, const std::vector<uint32_t>& Palette);
    bool Row(const uint8_t* Row);
    bool Finish();
    const std::string& Error() const;

    struct TState;

private:
    std::unique_ptr<TState> FState;
};

// An indexed PNG file's bytes, as TPngWriter::BeginIndexed writes it; an
// empty string on success, else what went wrong.
std::string EncodeIndexedPng(int Width, int Height, const std::vector<uint8_t>& Indices,
                             const std::vector<uint32_t>& Palette, std::string& Bytes);
