// A PNG decode of any bytes; what decodes is written again, as an indexed or
// an RGB picture, and must decode to the same indices or pixels. A header
// that declares more than 4 M pixels is left out: such a picture tests
// nothing more than a small one, and would only take the fuzzer's memory.

#include <cstdlib>

#include "PngFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto big = [&](size_t at) { return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | data[at + 2] << 8 | data[at + 3]; };
    if (size >= 24 && uint64_t(big(16)) * big(20) > (uint64_t(1) << 22))
        return 0;
    TPngPicture picture;
    if (!DecodePng(data, size, picture).empty())
        return 0;
    std::string bytes;
    if (picture.Indexed) {
        if (picture.Palette.empty() || picture.Palette.size() > 256)
            std::abort();
        // Indices past the palette are the file's own; the writer refuses them.
        for (uint8_t& v : picture.Indices)
            v = uint8_t(v % picture.Palette.size());
        if (!EncodeIndexedPng(picture.Width, picture.Height, picture.Indices, picture.Palette, bytes).empty())
            std::abort();
    } else {
        TPngWriter writer(
            [&](const void* Data, size_t Size) {
                bytes.append(static_cast<const char*>(Data), Size);
                return true;
            },
            0);
        std::vector<uint8_t> row(size_t(picture.Width) * 3);
        bool ok = writer.BeginRgb(picture.Width, picture.Height);
        for (int y = 0; ok && y < picture.Height; ++y) {
            for (int x = 0; x < picture.Width; ++x) {
                const uint32_t q = picture.Quads[size_t(y) * size_t(picture.Width) + size_t(x)];
                row[3 * size_t(x)] = uint8_t(q >> 16), row[3 * size_t(x) + 1] = uint8_t(q >> 8), row[3 * size_t(x) + 2] = uint8_t(q);
            }
            ok = writer.Row(row.data());
        }
        if (!ok || !writer.Finish())
            std::abort();
    }
    TPngPicture again;
    if (!DecodePng(bytes.data(), bytes.size(), again).empty() || again.Width != picture.Width ||
        again.Height != picture.Height || again.Indexed != picture.Indexed)
        std::abort();
    if (picture.Indexed ? again.Indices != picture.Indices || again.Palette != picture.Palette
                        : again.Quads.size() != picture.Quads.size())
        std::abort();
    for (size_t i = 0; i < again.Quads.size(); ++i)
        if ((again.Quads[i] & 0xFFFFFF) != (picture.Quads[i] & 0xFFFFFF))
            std::abort();
    return 0;
}
