// The archive CRC-32 against zlib's, over the lengths and alignments where
// the folded path starts, folds its tail and finishes with the table.

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "unzip/ZipCrc.h"

TEST(ZipCrc, EveryPathMatchesZlibAtEveryLengthAndAlignment)
{
    std::mt19937 random(7);
    std::vector<uint8_t> data(4096 + 16);
    for (uint8_t& b : data)
        b = uint8_t(random());
    for (TZipCrcPath path : {TZipCrcPath::Table, TZipCrcPath::Narrow, TZipCrcPath::Wide}) {
        if (!ZipCrcPathAvailable(path))
            continue;
        for (size_t offset : {0, 1, 7, 15}) {
            for (size_t count = 0; count <= 1100; ++count) {
                const uint8_t* p = data.data() + offset;
                for (uint32_t start : {0u, 0xFFFFFFFFu, 0x12345678u})
                    ASSERT_EQ(ZipCrc32On(path, start, p, count), uint32_t(crc32_z(start, p, count)))
                        << "path " << int(path) << ", offset " << offset << ", count " << count << ", start " << start;
            }
        }
    }
}

TEST(ZipCrc, PiecesAddUpToTheWhole)
{
    std::vector<uint8_t> data(300000);
    std::mt19937 random(11);
    for (uint8_t& b : data)
        b = uint8_t(random() % 3); // long runs of few values, as in pictures
    const uint32_t whole = uint32_t(crc32_z(0, data.data(), data.size()));
    EXPECT_EQ(ZipCrc32(0, data.data(), data.size()), whole);
    TZipCrc crc;
    size_t at = 0;
    for (size_t piece : {1, 255, 256, 4096, 65537, 3}) {
        crc.Update(data.data() + at, piece);
        at += piece;
    }
    crc.Update(data.data() + at, data.size() - at);
    EXPECT_EQ(crc.Value(), whole);
}
