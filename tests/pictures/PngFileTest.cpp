#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "JpegFile.h"
#include "PngFile.h"
#include "PngSuite.h"
#include "TestFiles.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint32_t> HexValues(const std::string& Line)
{
    std::vector<uint32_t> out;
    std::istringstream in(Line);
    for (std::string v; in >> v;)
        out.push_back(uint32_t(std::stoul(v, nullptr, 16)));
    return out;
}

TEST(PngSuite, EveryPictureOfAnotherWriterDecodesAsItMeans)
{
    int files = 0, damaged = 0;
    for (const auto& entry : fs::directory_iterator(PngSuiteDir())) {
        if (entry.path().extension() != ".png")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        const std::vector<uint8_t> bytes = ReadFileBytes(entry.path().string());
        std::ifstream expect(fs::path(entry.path()).replace_extension(".expect"));
        std::string kind;
        std::getline(expect, kind);
        TPngPicture p;
        const std::string error = DecodePng(bytes.data(), bytes.size(), p);
        if (kind == "error") {
            ++damaged;
            EXPECT_NE(error, "");
            EXPECT_EQ(p.Width, 0);
            EXPECT_TRUE(p.Indices.empty() && p.Quads.empty());
            continue;
        }
        ASSERT_EQ(error, "");
        if (kind == "warning") {
            EXPECT_EQ(p.Warnings.size(), 1u);
            std::getline(expect, kind);
        } else {
            EXPECT_TRUE(p.Warnings.empty()) << p.Warnings.front();
        }
        std::istringstream header(kind);
        std::string type;
        int w = 0, h = 0;
        header >> type >> w >> h;
        EXPECT_EQ(p.Width, w);
        EXPECT_EQ(p.Height, h);
        EXPECT_EQ(p.Indexed, type == "indexed");
        std::string line;
        std::getline(expect, line);
        if (type == "indexed") {
            EXPECT_EQ(p.Palette, HexValues(line));
            std::getline(expect, line);
            std::vector<uint8_t> indices;
            std::istringstream in(line);
            for (int v; in >> v;)
                indices.push_back(uint8_t(v));
            EXPECT_EQ(p.Indices, indices);
        } else {
            EXPECT_EQ(p.Quads, HexValues(line));
        }
    }
    // Five colour types at every depth, interlaced or not, with tRNS cases;
    // the damaged files all refused.
    EXPECT_GE(files, 60);
    EXPECT_GE(damaged, 14);
}

// Writes a picture through TPngWriter into a string.
struct TWritten {
    std::string Bytes;
    std::unique_ptr<TPngWriter> Writer;
    explicit TWritten(int Level = DefaultPngLevel)
        : Writer(std::make_unique<TPngWriter>(
              [this](const void* Data, size_t Size) {
                  Bytes.append(static_cast<const char*>(Data), Size);
                  return true;
              },
              Level))
    {
    }
};

TEST(PngWriter, RgbAndIndexedPicturesComeBackAsWritten)
{
    // A gradient that every filter type suits somewhere, at every level.
    const int w = 37, h = 9;
    std::vector<uint8_t> rgb;
    std::vector<uint32_t> quads;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t r = uint8_t(x * 7), g = uint8_t(y * 29 + x), b = uint8_t(x * y);
            rgb.insert(rgb.end(), {r, g, b});
            quads.push_back(0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b);
        }
    for (int level : {0, 1, 6, 9}) {
        SCOPED_TRACE(level);
        TWritten out(level);
        ASSERT_TRUE(out.Writer->BeginRgb(w, h));
        for (int y = 0; y < h; ++y)
            ASSERT_TRUE(out.Writer->Row(&rgb[size_t(y) * w * 3]));
        ASSERT_TRUE(out.Writer->Finish()) << out.Writer->Error();
        TPngPicture p;
        ASSERT_EQ(DecodePng(out.Bytes.data(), out.Bytes.size(), p), "");
        EXPECT_FALSE(p.Indexed);
        EXPECT_EQ(p.Quads, quads);
    }

    // Alphas below 255 are kept in tRNS, only as far as the last of them.
    const std::vector<uint32_t> palette = {0x00000000, 0xFF102030, 0x80405060, 0xFF708090};
    const std::vector<uint8_t> indices = {0, 1, 2, 3, 3, 2};
    std::string bytes;
    ASSERT_EQ(EncodeIndexedPng(3, 2, indices, palette, bytes), "");
    EXPECT_NE(bytes.find(std::string("\0\0\0\3tRNS\0\xFF\x80", 11)), std::string::npos);
    TPngPicture p;
    ASSERT_EQ(DecodePng(bytes.data(), bytes.size(), p), "");
    EXPECT_TRUE(p.Indexed);
    EXPECT_EQ(p.Indices, indices);
    EXPECT_EQ(p.Palette, palette);
}

TEST(PngWriter, FailuresAreToldAndWriteNoMore)
{
    // A sink that fails: the header cannot be written.
    int writes = 0;
    TPngWriter full([&](const void*, size_t) { return ++writes, false; });
    EXPECT_FALSE(full.BeginRgb(4, 4));
    EXPECT_NE(full.Error(), "");
    const uint8_t row[12] = {};
    EXPECT_FALSE(full.Row(row));
    EXPECT_FALSE(full.Finish());
    EXPECT_EQ(writes, 1);

    // An index past the palette, too few or too many rows, an empty picture.
    std::string bytes;
    EXPECT_NE(EncodeIndexedPng(2, 1, {0, 5}, {0xFF000000, 0xFFFFFFFF}, bytes), "");
    EXPECT_EQ(bytes, "");
    EXPECT_NE(EncodeIndexedPng(0, 1, {}, {0xFF000000}, bytes), "");
    TWritten shortOne, longOne;
    ASSERT_TRUE(shortOne.Writer->BeginRgb(4, 2));
    ASSERT_TRUE(shortOne.Writer->Row(row));
    EXPECT_FALSE(shortOne.Writer->Finish());
    ASSERT_TRUE(longOne.Writer->BeginRgb(4, 1));
    ASSERT_TRUE(longOne.Writer->Row(row));
    EXPECT_FALSE(longOne.Writer->Row(row));
    EXPECT_NE(longOne.Writer->Error(), "");
}

TEST(JpegFile, BaselineJfifAt72DotsAnInch)
{
    std::vector<uint8_t> row(3 * 40);
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = uint8_t(i * 5);
    std::string bytes;
    ASSERT_EQ(EncodeJpeg(40, 30, [&](int) { return row.data(); }, bytes), "");
    ASSERT_GT(bytes.size(), 200u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9");
    // JFIF: units 1 (dots an inch), 72 by 72; start of frame 0 (baseline).
    EXPECT_EQ(bytes.substr(6, 5), std::string("JFIF\0", 5));
    EXPECT_EQ(bytes.substr(13, 5), std::string("\x01\x00\x48\x00\x48", 5));
    EXPECT_NE(bytes.find("\xFF\xC0"), std::string::npos);
    EXPECT_NE(EncodeJpeg(0, 30, [&](int) { return row.data(); }, bytes), "");
    EXPECT_EQ(bytes, "");
}

} // namespace
