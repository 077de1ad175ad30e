#pragma once
// A plain PNG writer of our own for the tests, independent of the PNG code
// under test: any colour type and bit depth, unfiltered rows, one IDAT chunk.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TestFiles.h"

struct TTestPng {
    int Width = 0;
    int Height = 0;
    int ColourType = 6; // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int BitDepth = 8;
    std::vector<uint8_t> Rows;    // packed samples, rows top first, without filter bytes
    std::vector<uint8_t> Palette; // colour type 3: r, g, b a entry
    std::vector<uint8_t> Alpha;   // colour type 3: tRNS entries
};

inline void AppendPngChunk(std::vector<uint8_t>& Out, const char* Type, const std::vector<uint8_t>& Data)
{
    const uint32_t n = uint32_t(Data.size());
    for (int s = 24; s >= 0; s -= 8)
        Out.push_back(uint8_t(n >> s));
    std::vector<uint8_t> body(Type, Type + 4);
    body.insert(body.end(), Data.begin(), Data.end());
    Out.insert(Out.end(), body.begin(), body.end());
    const uint32_t crc = uint32_t(crc32(0, body.data(), uInt(body.size())));
    for (int s = 24; s >= 0; s -= 8)
        Out.push_back(uint8_t(crc >> s));
}

inline std::vector<uint8_t> EncodeTestPng(const TTestPng& P)
{
    static const int channels[7] = {1, 0, 3, 1, 2, 0, 4};
    const size_t rowBytes = (size_t(P.Width) * size_t(channels[P.ColourType]) * size_t(P.BitDepth) + 7) / 8;
    std::vector<uint8_t> raw;
    for (int y = 0; y < P.Height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), P.Rows.begin() + long(size_t(y) * rowBytes), P.Rows.begin() + long(size_t(y + 1) * rowBytes));
    }
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, raw.data(), uLong(raw.size()));
    packed.resize(size);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    for (uint32_t v : {uint32_t(P.Width), uint32_t(P.Height)})
        for (int s = 24; s >= 0; s -= 8)
            header.push_back(uint8_t(v >> s));
    header.insert(header.end(), {uint8_t(P.BitDepth), uint8_t(P.ColourType), 0, 0, 0});
    AppendPngChunk(out, "IHDR", header);
    if (!P.Palette.empty())
        AppendPngChunk(out, "PLTE", P.Palette);
    if (!P.Alpha.empty())
        AppendPngChunk(out, "tRNS", P.Alpha);
    AppendPngChunk(out, "IDAT", packed);
    AppendPngChunk(out, "IEND", {});
    return out;
}

inline void WriteTestPng(const std::string& FileName, const TTestPng& P)
{
    WriteFileBytes(FileName, EncodeTestPng(P));
}

// An RGBA picture from quads $AARRGGBB.
inline TTestPng RgbaPng(int Width, int Height, const std::vector<uint32_t>& Quads)
{
    TTestPng p;
    p.Width = Width;
    p.Height = Height;
    for (uint32_t q : Quads)
        p.Rows.insert(p.Rows.end(), {uint8_t(q >> 16), uint8_t(q >> 8), uint8_t(q), uint8_t(q >> 24)});
    return p;
}

// The colour type stored in a PNG file's header.
inline int PngColourType(const std::vector<uint8_t>& Bytes)
{
    return Bytes.size() > 25 ? Bytes[25] : -1;
}
