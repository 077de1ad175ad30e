/*
 * Runs rpg-tool draw on a library of random sprites and textures and compares its result line and
 * raw bitmap with what the reference blitter gives for the same arguments. The fixture writes the
 * library and keeps the sources, so one index names the same asset in the tool's command line and
 * in the reference call. The first test covers sixty random combinations of options. The second
 * covers the defaults, refused draws, PNG output and exit statuses.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "AssetFixtures.h"
#include "DecorsFileWriter.h"
#include "ReferenceBlitter.h"
#include "TBitmap.h"
#include "TestFiles.h"

namespace {

// The --raw form of a bitmap: rows top first, no padding.
std::vector<uint8_t> RawOf(const TBitmap& b)
{
    std::vector<uint8_t> out;
    // Counts pixel bytes only, so any padding at the end of a stored row is left out: 33 pixels at
    // 24 bits give 99 bytes.
    const size_t row = size_t(b.Width()) * size_t(b.BytesPerPixel());
    for (int y = 0; y < b.Height(); ++y)
        out.insert(out.end(), b.ScanLine(y), b.ScanLine(y) + row);
    return out;
}

// A depth that is not listed falls back to 16 bits; the test passes 8, 15, 16, 24 and 32, so only
// 16 takes that path.
TPixelFormat FormatOfBpp(int bpp)
{
    switch (bpp) {
    case 8: return TPixelFormat::pf8bit;
    case 15: return TPixelFormat::pf15bit;
    case 24: return TPixelFormat::pf24bit;
    case 32: return TPixelFormat::pf32bit;
    default: return TPixelFormat::pf16bit;
    }
}

// Writes "lib.dec" with three sprites and three textures before each test. Their order in the
// vectors is their index in the library, which the tests rely on.
class DrawCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sprites and textures draw in turn from this one generator, so a change to one asset's
        // arguments can alter those made after it.
        std::mt19937 rng(31337);
        for (int i = 0; i < 3; ++i) {
            // Sizes, frames and palettes grow with i: sprite 0 is 20 x 15 with one frame and one
            // palette, sprite 2 is 54 x 33 with three of each.
            sprites.push_back(RandomSprite(rng, 20 + 17 * i, 15 + 9 * i, 8 + 8 * i, 1 + i, 40 + 60 * i, 1 + i, 0.3 + 0.1 * i));
            textures.push_back(RandomTexture(rng, 9 + 11 * i, 7 + 5 * i, 1 + i, 30 + 50 * i, 1 + i));
        }
        TDecorsLibrarySource lib;
        for (const auto& s : sprites)
            lib.SpriteBlocks.push_back(EncodeSpriteBlock(s));
        for (const auto& t : textures)
            lib.TextureBlocks.push_back(EncodeTextureBlock(t));
        // A fatal failure in SetUp keeps the test body from running without its library.
        ASSERT_TRUE(WriteDecorsFile(dir.File("lib.dec"), lib));
    }
    TScratchDir dir;
    std::vector<TSpriteSource> sprites;
    std::vector<TTextureSource> textures;
};

// The kind alternates by run % 2 and the depth cycles by run % 5, so any ten runs in a row meet
// each pair once and the sixty runs meet it six times. The other options are drawn at random from
// a fixed seed; adding or moving a pick changes the cases that follow.
TEST_F(DrawCommand, RawOutputMatchesTheReference)
{
    std::mt19937 rng(4);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int bpps[] = {8, 15, 16, 24, 32};
    for (int run = 0; run < 60; ++run) {
        const bool isSprite = run % 2 == 0;
        const int index = pick(0, 2);
        const int bpp = bpps[run % 5];
        const int w = pick(2, 90), h = pick(2, 70);
        const int x = pick(-40, 80), y = pick(-40, 60);
        const int flags = pick(0, 7);
        // One run in seven may go above 127, into the range where the draw can be refused; the
        // rest stay below so that most runs really draw.
        const int translucency = run % 7 == 0 ? pick(0, 255) : pick(0, 127);
        const int frames = isSprite ? sprites[size_t(index)].Frames : textures[size_t(index)].Frames;
        const int palettes = isSprite ? sprites[size_t(index)].Palette.PaletteCount : textures[size_t(index)].Palette.PaletteCount;
        // The frame may be one past the last, since pick includes both ends, so refusals are
        // compared too. The palette stays within range.
        const int frame = pick(0, frames), palette = pick(0, palettes - 1);
        const bool bottomUp = pick(0, 1) == 1;
        const bool hasClip = pick(0, 2) > 0;
        // The four edges are independent: the rectangle may be inverted or reach outside the
        // bitmap, and the tool must still agree with the reference.
        const TSmallRect clip{int16_t(pick(-10, 90)), int16_t(pick(-10, 70)), int16_t(pick(-10, 90)), int16_t(pick(-10, 70))};
        // Keeps the fill within one byte at 8 bits, two at 15 and 16, and three at 24 and 32.
        const uint32_t fill = uint32_t(rng()) & (bpp == 8 ? 0xFF : bpp <= 16 ? 0xFFFF : 0xFFFFFF);

        std::vector<std::string> args = {"draw", "lib.dec", isSprite ? "--sprite" : "--texture", std::to_string(index),
                                         "--frame", std::to_string(frame), "--bpp", std::to_string(bpp),
                                         "--size", std::to_string(w) + "x" + std::to_string(h),
                                         "--at", std::to_string(x) + "," + std::to_string(y), "--flags", std::to_string(flags),
                                         "--translucency", std::to_string(translucency), "--palette", std::to_string(palette),
                                         "--fill", "0x" + [&] { char t[16]; std::snprintf(t, sizeof t, "%x", fill); return std::string(t); }(),
                                         "--raw", "out.raw"};
        if (hasClip) {
            args.push_back("--clip");
            args.push_back(std::to_string(clip.Left) + "," + std::to_string(clip.Top) + "," + std::to_string(clip.Right) + "," +
                           std::to_string(clip.Bottom));
        }
        if (bottomUp)
            args.push_back("--bottom-up");
        const TToolRun tool = RunTool(args, dir.Path().string());
        // A refused draw also exits 0 and reports its code on standard output, so another status
        // here means the command line itself failed.
        ASSERT_EQ(tool.ExitCode, 0) << tool.Err;

        // The same steps as the tool's run: the fill comes before the draw, because pixels the
        // asset does not cover are compared as well.
        TBitmap expected(FormatOfBpp(bpp), bottomUp);
        expected.SetSize(w, h);
        expected.Fill(fill);
        const TDrawMode mode{uint8_t(translucency), TDrawFlags(flags), uint16_t(palette)};
        int result;
        if (isSprite) {
            auto s = LoadedSprite(sprites[size_t(index)]);
            result = ReferenceDrawSprite(*s, &expected, x, y, frame, mode, hasClip ? &clip : nullptr);
        } else {
            auto t = LoadedTexture(textures[size_t(index)]);
            result = ReferenceDrawTexture(*t, &expected, x, y, frame, mode, hasClip ? &clip : nullptr);
        }
        EXPECT_EQ(tool.Out, "result " + std::to_string(result) + "\n") << run;
        // Compared inside EXPECT_TRUE so that a mismatch prints the run and asset instead of two
        // whole bitmaps.
        EXPECT_TRUE(ReadFileBytes(dir.File("out.raw")) == RawOf(expected)) << "run " << run << ": " << args[2] << " " << index;
    }
}

TEST_F(DrawCommand, DefaultsAndOptionErrors)
{
    // Defaults: 320 x 240, 5-6-5, frame 0 at 0,0 with the asset's own clip.
    TToolRun run = RunTool({"draw", "lib.dec", "--texture", "0", "--raw", "out.raw"}, dir.Path().string());
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, "result 0\n");
    TBitmap expected(TPixelFormat::pf16bit);
    expected.SetSize(320, 240);
    auto t = LoadedTexture(textures[0]);
    ReferenceDrawTexture(*t, &expected, 0, 0, 0, TDrawMode{}, nullptr);
    EXPECT_TRUE(ReadFileBytes(dir.File("out.raw")) == RawOf(expected));

    // A refused draw still writes the bitmap, filled.
    run = RunTool({"draw", "lib.dec", "--sprite", "1", "--translucency", "128", "--size", "4x3", "--fill", "0x107", "--raw", "r.raw"},
                  dir.Path().string());
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out, "result -20\n");
    // The 4 x 3 bitmap has 12 pixels of 16 bits; 0x107 is stored low byte first, as 07 01.
    std::vector<uint8_t> filled;
    for (int i = 0; i < 12; ++i)
        filled.insert(filled.end(), {0x07, 0x01});
    EXPECT_EQ(ReadFileBytes(dir.File("r.raw")), filled);
    // Texture 2 has three frames, numbered 0 to 2, so frame 3 is the first one refused.
    run = RunTool({"draw", "lib.dec", "--texture", "2", "--frame", "3", "--raw", "r.raw"}, dir.Path().string());
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out, "result -101\n");

    // -o writes a PNG of the bitmap's size when the tool has PNG output.
    run = RunTool({"draw", "lib.dec", "--sprite", "0", "--size", "33x17", "-o", "out.png"}, dir.Path().string());
    // Both builds of the tool pass: with PNG output the header is checked, without it the command
    // must exit 2 and mention PNG.
    if (run.ExitCode == 0) {
        const std::vector<uint8_t> png = ReadFileBytes(dir.File("out.png"));
        // Bytes 16 to 23 hold the width and height, high byte first. As 33 and 17 fit in one byte,
        // the last byte of each field is enough to check.
        ASSERT_GE(png.size(), 24u);
        EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8), (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
        EXPECT_EQ(png[19], 33) << "IHDR width";
        EXPECT_EQ(png[23], 17) << "IHDR height";
    } else {
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_NE(run.Err.find("PNG"), std::string::npos) << run.Err;
    }

    // Usage errors exit 2 with one line on standard error; a library cut
    // short exits 4.
    const std::vector<uint8_t> whole = ReadFileBytes(dir.File("lib.dec"));
    // The iterator range needs a library of at least 200 bytes.
    WriteFileBytes(dir.File("cut.dec"), std::vector<uint8_t>(whole.begin(), whole.begin() + 200));
    // Values sit just past a limit where there is one: sprite 3 of three, translucency 256, a
    // width of 0. An absent library counts as usage, 2, while one that ends early gives 4.
    struct Case {
        std::vector<std::string> Args;
        int Exit;
    } cases[] = {
        {{"draw", "lib.dec", "--sprite", "0"}, 2},
        {{"draw", "lib.dec", "--raw", "x.raw"}, 2},
        {{"draw", "lib.dec", "--sprite", "0", "--texture", "0", "--raw", "x.raw"}, 2},
        {{"draw", "lib.dec", "--sprite", "3", "--raw", "x.raw"}, 2},
        {{"draw", "lib.dec", "--sprite", "0", "--bpp", "12", "--raw", "x.raw"}, 2},
        {{"draw", "lib.dec", "--sprite", "0", "--size", "0x10", "--raw", "x.raw"}, 2},
        {{"draw", "lib.dec", "--sprite", "0", "--at", "40000,0", "--raw", "x.raw"}, 2},
        {{"draw", "lib.dec", "--sprite", "0", "--clip", "1,2,3", "--raw", "x.raw"}, 2},
        {{"draw", "lib.dec", "--sprite", "0", "--translucency", "256", "--raw", "x.raw"}, 2},
        {{"draw", "missing.dec", "--sprite", "0", "--raw", "x.raw"}, 2},
        {{"draw", "cut.dec", "--sprite", "0", "--raw", "x.raw"}, 4},
    };
    // The failure text uses Args[2], so a new case needs at least three arguments.
    for (const Case& c : cases) {
        run = RunTool(c.Args, dir.Path().string());
        EXPECT_EQ(run.ExitCode, c.Exit) << c.Args[2] << " " << c.Args.back();
        EXPECT_EQ(run.Err.rfind("rpg-tool: ", 0), 0u) << run.Err;
        EXPECT_TRUE(run.Out.empty());
    }
}

} // namespace
