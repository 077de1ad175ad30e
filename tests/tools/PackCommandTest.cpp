#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

#include "AssetFixtures.h"
#include "DecorsFileWriter.h"
#include "LibrarySources.h"
#include "PngSuite.h"
#include "TBitmap.h"
#include "TestFiles.h"
#include "TestLibraries.h"
#include "TestPng.h"
#include "UnitDecors.h"
#include "UnitDivers.h"

namespace {

namespace fs = std::filesystem;

// rpg-tool library's output without the load results, which pack need not keep.
std::string LibraryLessResult(const TScratchDir& Dir, const std::string& File)
{
    const TToolRun run = RunTool({"library", File}, Dir.Path().string());
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    return std::regex_replace(run.Out, std::regex(",\"Result\":-?[0-9]+"), "");
}

// Every frame of every sprite and texture drawn with every palette, in 8 and
// 16 bits, upright and mirrored and turned, into bitmaps that show the
// pixels around the frame too; the draws' results come first.
std::vector<std::vector<uint8_t>> Drawings(const std::string& File)
{
    TDecorsContainer lib;
    EXPECT_TRUE(lib.LoadFromFile(File, true, true));
    std::vector<std::vector<uint8_t>> out;
    auto draw = [&](auto& asset, int frames, int palettes, int w, int h) {
        for (int f = 0; f < std::max(frames, 1); ++f)
            for (int p = 0; p < std::max(palettes, 1); ++p)
                for (TPixelFormat format : {TPixelFormat::pf8bit, TPixelFormat::pf16bit})
                    for (TDrawFlags flags : {TDrawFlags(7), TDrawFlags(5), TDrawFlags(0)}) {
                        TBitmap b(format);
                        b.SetSize(std::min(std::max(w, h), 600) + 6, std::min(std::max(w, h), 600) + 6);
                        b.Fill(0x5A5A);
                        const int result = asset.DrawEx(&b, 3, 3, uint16_t(f), TDrawMode{0, flags, uint16_t(p)}, nullptr);
                        out.push_back({uint8_t(result), uint8_t(result >> 8)});
                        out.emplace_back(b.Bits(), b.Bits() + b.ByteSize());
                    }
    };
    for (const auto& s : lib.FSprites)
        draw(*s, s->FFrameCount, s->FPalette.FPaletteCount, s->FWidth, s->FHeight);
    for (const auto& t : lib.FTextures)
        draw(*t, t->FFrameCount, t->FPalette.FPaletteCount, t->FWidth, t->FHeight);
    FinalizeRecordModule();
    return out;
}

// Libraries with what the other tests' libraries hold: several bands and
// palettes, names in code page 1252 and duplicated, atoms without sprite or
// named in another case, footprints that text cannot draw, refused and empty
// assets, textures of the older layout, bytes beyond the palette.
std::vector<std::pair<std::string, std::function<TDecorsLibrarySource()>>> Libraries()
{
    return {
        {"listing", ListingLibrary},
        {"random",
         [] {
             std::mt19937 rng(31337);
             TDecorsLibrarySource lib;
             for (int i = 0; i < 3; ++i) {
                 lib.SpriteBlocks.push_back(
                     EncodeSpriteBlock(RandomSprite(rng, 20 + 17 * i, 15 + 9 * i, 8 + 8 * i, 1 + i, 40 + 60 * i, 1 + i, 0.3 + 0.1 * i)));
                 lib.TextureBlocks.push_back(EncodeTextureBlock(RandomTexture(rng, 9 + 11 * i, 7 + 5 * i, 1 + i, 30 + 50 * i, 1 + i)));
             }
             std::uniform_int_distribution<int> any(0, 1 << 30);
             auto pick = [&](int lo, int hi) { return lo + any(rng) % (hi - lo + 1); };
             for (int i = 0; i < 4; ++i) {
                 TDecorsSource d;
                 d.Code = "DEC" + std::to_string(i);
                 d.DepthMode = uint8_t(pick(0, 2));
                 for (int c = 0; c < 21; ++c) {
                     d.ColumnStart[size_t(c)] = int8_t(pick(-4, 2));
                     d.ColumnLength[size_t(c)] = uint8_t(pick(0, 4));
                 }
                 for (int a = pick(0, 3); a > 0; --a)
                     d.Atoms.push_back({pick(0, 3) ? "random" : "NONE", int16_t(pick(-30, 30)), int16_t(pick(-30, 30)),
                                        uint8_t(pick(0, 2)), uint8_t(pick(2, 3)), uint8_t(pick(0, 127)),
                                        uint8_t(pick(0, 3)), uint8_t(pick(0, 2))});
                 lib.Decors.push_back(d);
             }
             return lib;
         }},
        {"odd assets",
         [] {
             std::mt19937 rng(7);
             TDecorsLibrarySource lib;
             TSpriteSource opaque = RandomSprite(rng, 32, 32, 32, 3, 3, 1, 0.0); // one band, no transparency
             opaque.Name = "CUBE";
             TSpriteSource beyond = RandomSprite(rng, 70, 9, 32, 2, 20);
             beyond.Palette.ColorCount = 5; // bytes up to 20 name colours past the palette
             beyond.Palette.Colors.resize(5);
             beyond.Name = "beyond";
             TSpriteSource unpainted = RandomSprite(rng, 10, 4, 4, 1, 6);
             unpainted.Palette = {0, 0, {}}; // no palette: every draw is refused
             unpainted.Spare = 513;
             TSpriteSource empty;
             empty.Name = "empty";
             empty.Width = 0;
             empty.Height = 12;
             empty.Frames = 2;
             TSpriteSource transparent = RandomSprite(rng, 12, 12, 32, 1, 4, 1, 1.0);
             TTextureSource older = RandomTexture(rng, 96, 48, 2, 200);
             older.OlderLayout = true;
             std::vector<uint8_t> cut = EncodeTextureBlock(RandomTexture(rng, 4, 4, 1, 5));
             cut.back() = 'x'; // refused, keeping its name, sizes and palette
             TTextureSource none = RandomTexture(rng, 142, 72, 0, 250);
             TTextureSource zero = RandomTexture(rng, 142, 72, 1, 250);
             zero.Pixels.assign(zero.Pixels.size(), 0);
             lib.SpriteBlocks = {EncodeSpriteBlock(opaque), EncodeSpriteBlock(beyond), EncodeSpriteBlock(unpainted),
                                 EncodeSpriteBlock(empty), EncodeSpriteBlock(transparent)};
             lib.TextureBlocks = {EncodeTextureBlock(older), cut, EncodeTextureBlock(none), EncodeTextureBlock(zero)};
             TDecorsSource tree;
             tree.Code = "ARBRE";
             tree.Group = "For\xEAt";
             for (int i = 7; i <= 13; ++i) {
                 tree.ColumnLength[size_t(i)] = 2;
                 tree.ColumnStart[size_t(i)] = int8_t(i - 12);
             }
             tree.Atoms = {{"cube", 1, -2, 0, 2, 0, 0, 0}, {"Beyond", -3, 4, 1, 1, 40, 1, 3}};
             TDecorsSource bare;
             bare.Code = "Puits";
             lib.Decors = {tree, bare};
             return lib;
         }},
    };
}

// Unpacks File into Folder and packs it again into Out; both must succeed.
void UnpackAndPack(const TScratchDir& Dir, const std::string& File, const std::string& Folder, const std::string& Out)
{
    const TToolRun unpack = RunTool({"unpack", File, Folder}, Dir.Path().string());
    ASSERT_EQ(unpack.ExitCode, 0) << unpack.Err;
    const TToolRun pack = RunTool({"pack", Folder + "/library.json", "-o", Out}, Dir.Path().string());
    ASSERT_EQ(pack.ExitCode, 0) << pack.Err;
}

void ExpectRoundTrips(const TScratchDir& Dir, const std::string& Original)
{
    UnpackAndPack(Dir, Original, "first", "first.dec");
    EXPECT_EQ(LibraryLessResult(Dir, "first.dec"), LibraryLessResult(Dir, Original));
    EXPECT_TRUE(Drawings(Dir.File("first.dec")) == Drawings(Dir.File(Original))) << "a frame draws otherwise";
    UnpackAndPack(Dir, "first.dec", "second", "second.dec");
    EXPECT_EQ(ReadFileBytes(Dir.File("second.dec")), ReadFileBytes(Dir.File("first.dec")));
}

TEST(PackCommand, UnpackThenPackKeepsEveryLibrary)
{
    for (const auto& [name, make] : Libraries()) {
        SCOPED_TRACE(name);
        TScratchDir dir;
        ASSERT_TRUE(WriteDecorsFile(dir.File("lib.dec"), make()));
        ExpectRoundTrips(dir, "lib.dec");
    }
}

TEST(PackCommand, TheSampleIsItsSourcesPacked)
{
    TScratchDir dir;
    fs::copy_file(RPG_SAMPLE_DIR "/sample.dec", dir.File("sample.dec"));
    ExpectRoundTrips(dir, "sample.dec");
    const TToolRun pack = RunTool({"pack", RPG_SAMPLE_DIR "/library/library.json", "-o", "again.dec"}, dir.Path().string());
    ASSERT_EQ(pack.ExitCode, 0) << pack.Err;
    EXPECT_EQ(ReadFileBytes(dir.File("again.dec")), ReadFileBytes(dir.File("sample.dec")));
}

class PackManifest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An indexed 4 x 2 picture of two frames, and a true-colour one.
        TTestPng indexed{4, 2, 3, 8, {1, 2, 0, 3, 2, 2, 1, 0}, {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}, {0}};
        WriteTestPng(dir.File("two.png"), indexed);
        WriteTestPng(dir.File("rgba.png"), RgbaPng(2, 1, {0xFF112233, 0x7F445566}));
    }
    void TearDown() override { FinalizeRecordModule(); }
    TToolRun Pack(const std::string& Manifest, std::vector<std::string> Extra = {})
    {
        WriteFileBytes(dir.File("library.json"), std::vector<uint8_t>(Manifest.begin(), Manifest.end()));
        std::vector<std::string> args = {"pack", "library.json", "-o", "out.dec"};
        args.insert(args.end(), Extra.begin(), Extra.end());
        return RunTool(args, dir.Path().string());
    }
    std::unique_ptr<TDecorsContainer> Load()
    {
        auto lib = std::make_unique<TDecorsContainer>();
        EXPECT_TRUE(lib->LoadFromFile(dir.File("out.dec"), true, true));
        lib->ResolveSprites();
        FinalizeRecordModule();
        return lib;
    }
    TScratchDir dir;
};

TEST_F(PackManifest, BadManifestsAreReportedWithTheirPathAndNothingIsWritten)
{
    const std::string sprite = R"({"Name": "S", "Image": "two.png", "Frames": 2})";
    auto decors = [](const std::string& body) { return R"({"Decors": [{"Code": "D", )" + body + "}]}"; };
    struct TCase {
        std::string Manifest;
        std::vector<std::string> Lines;
    } cases[] = {
        {R"({"Decor": []})", {R"(unknown key "Decor")"}},
        {R"({"Decors": {}})", {"/Decors: must be a list, not an object"}},
        {R"({"Decors": [{"Group": "G"}]})", {R"(/Decors/0: the key "Code" is missing)"}},
        {R"({"Decors": [{"Code": "D", "Atoms": [{"Code": "FLAME"}]}], "Sprites": [)" + sprite + "]}",
         {R"(/Decors/0/Atoms/0/Code: no sprite is named "FLAME")"}},
        {R"({"Decors": [{"Code": "Arbre"}, {"Code": "ARBRE"}]})",
         {R"(/Decors/1/Code: the code "ARBRE" is already that of /Decors/0)"}},
        {decors(R"("DepthMode": 256, "Atoms": [{"X": 1.5, "Y": "2", "Sprite": null}])"),
         {"/Decors/0/DepthMode: 256 is out of range 0..255", "/Decors/0/Atoms/0/X: must be an integer, not a fraction",
          "/Decors/0/Atoms/0/Y: must be an integer, not a string"}},
        {decors(R"("ColumnStart": [0, 0])"), {"/Decors/0/ColumnStart: must be a list of 21 integers"}},
        {decors(R"("Footprint": {"Rows": ["#", ".", "#"], "Anchor": [0, 0]})"),
         {"/Decors/0/Footprint/Rows: column 0 has a gap"}},
        {decors(R"("Footprint": {"Rows": ["............#"], "Anchor": [1, 0]})"),
         {"/Decors/0/Footprint/Rows: column 12 is 11 steps right of the anchor"}},
        {decors(R"("Footprint": {"Rows": ["#"]})"), {R"(/Decors/0/Footprint: the key "Anchor" is missing)"}},
        {decors(R"("Footprint": {"Rows": ["#"], "Anchor": [0, 0]}, "ColumnLength": [0)" + [] {
             std::string z;
             for (int i = 1; i < 21; ++i)
                 z += ",0";
             return z;
         }() + "]"),
         {"/Decors/0/Footprint: draws another footprint than ColumnStart and ColumnLength"}},
        {decors(R"("Atoms": [)" + [] {
             std::string a;
             for (int i = 0; i < 256; ++i)
                 a += std::string(i ? "," : "") + R"({"Sprite": null})";
             return a;
         }() + "]"),
         {"/Decors/0/Atoms: holds 256 entries, at most 255 are allowed"}},
        {R"({"Sprites": [{"Name": "ABCDEFGHIJKLMNOPQRSTUVWX", "Image": "two.png", "Frames": 2}]})",
         {R"(/Sprites/0/Name: "ABCDEFGHIJKLMNOPQRSTUVWX" is 24 characters long, at most 23 are allowed)"}},
        {R"({"Sprites": [{"Name": "\u0100", "Image": "two.png", "Frames": 2}]})",
         {"/Sprites/0/Name: \"\xC4\x80\" holds a character that code page 1252 cannot hold"}},
        {R"({"Sprites": [{"Name": "S", "Image": "two.png", "Frames": 3}]})",
         {"/Sprites/0/Frames: the picture is 4 pixels wide, which 3 frames side by side cannot share"}},
        {R"({"Sprites": [{"Name": "S", "Image": "two.png", "Frames": 2, "Width": 3}]})",
         {"/Sprites/0/Width: the picture's frames are 2 pixels wide, not 3"}},
        {R"({"Sprites": [{"Name": "S", "Image": "two.png", "Frames": 2, "Width": 2, "Height": 1}]})",
         {"/Sprites/0/Height: the picture is 2 pixels high, not 1"}},
        {R"({"Sprites": [{"Name": "S", "Image": "missing.png", "Frames": 1}]})", {"/Sprites/0/Image: cannot read "}},
        {R"({"Sprites": [{"Name": "S", "Frames": 1}]})", {R"(/Sprites/0: the key "Image" is missing)"}},
        {R"({"Sprites": [{"Name": "S", "Frames": 1, "Image": ["two.png"]}]})", {"/Sprites/0/Image: must be a string, not a list"}},
        {R"({"Sprites": [{"Name": "S", "Image": "two.png", "Frames": 2, "BandWidth": 0}]})",
         {"/Sprites/0/BandWidth: must be at least 1 for a sprite with frames"}},
        {R"({"Textures": [{"Name": "T", "Image": "two.png", "Frames": 1, "Palettes": [[[1, 2, 3], [4, 5, 6]], [[7, 8, 256]]]}]})",
         {"/Textures/0/Palettes/1: has 1 colours, the first palette 2", "/Textures/0/Palettes/1/0/2: 256 is out of range 0..255"}},
        {R"({"Textures": [{"Name": "T", "Image": "rgba.png", "Frames": 1, "Palettes": [[]]}]})",
         {"/Textures/0/Palettes: has no colour for the picture's pixels"}},
        {"{\"Decors\": [\n  {\"Code\": \"D\",}\n]}", {"line 2, column "}},
    };
    const std::vector<uint8_t> before = {'k', 'e', 'e', 'p'};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Manifest.substr(0, 120));
        WriteFileBytes(dir.File("out.dec"), before);
        const TToolRun run = Pack(c.Manifest);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.Out.empty());
        EXPECT_EQ(ReadFileBytes(dir.File("out.dec")), before);
        std::vector<std::string> lines;
        std::istringstream err(run.Err);
        for (std::string line; std::getline(err, line);)
            lines.push_back(line);
        ASSERT_EQ(lines.size(), c.Lines.size()) << run.Err;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].rfind("rpg-tool: library.json: " + c.Lines[i], 0), 0u) << lines[i];
    }
}

TEST_F(PackManifest, OnlyTheRequiredKeysGiveTheFormatsDefaults)
{
    const TToolRun run = Pack(R"({"Decors": [{"Code": "D", "Atoms": [{"Code": "s"}],
        "Footprint": {"Rows": ["..##.", ".###."], "Anchor": [2, 1]}}],
        "Sprites": [{"Name": "S", "Image": "two.png", "Frames": 2}],
        "Textures": [{"Name": "T", "Image": "two.png", "Frames": 1, "Palettes": [[[9, 9, 9], [8, 8, 8], [7, 7, 7]], [[1, 1, 1], [2, 2, 2], [3, 3, 3]]]}]})");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const auto lib = Load();
    ASSERT_EQ(lib->FDecors.size(), 1u);
    const TDecors& d = *lib->FDecors[0];
    EXPECT_EQ(d.FDepthMode, 2);
    EXPECT_EQ(d.FGroup, "");
    // The drawing's columns -1..1 of the anchor: row 0, rows -1..0, rows -1..0.
    EXPECT_EQ(d.FColumnStart[9], 0);
    EXPECT_EQ(d.FColumnLength[9], 1);
    EXPECT_EQ(d.FColumnStart[10], -1);
    EXPECT_EQ(d.FColumnLength[10], 2);
    EXPECT_EQ(d.FColumnLength[11], 2);
    EXPECT_EQ(d.FColumnLength[12], 0);
    ASSERT_EQ(d.FAtoms.size(), 1u);
    EXPECT_EQ(d.FAtoms[0]->FSprite, lib->FSprites[0].get()); // names match ignoring case

    // The indexed picture keeps its indices, with its own palette or the manifest's.
    const TSprite& s = *lib->FSprites[0];
    EXPECT_EQ(s.FLoadResult, 0);
    EXPECT_EQ(s.FBandWidth, 32);
    EXPECT_EQ(s.FWidth, 2);
    EXPECT_EQ(s.FFrameCount, 2);
    EXPECT_EQ(s.FPalette.FColorCount, 3);
    EXPECT_EQ(s.FPalette.FColors, (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF}));
    const TTexture& t = *lib->FTextures[0];
    EXPECT_EQ(t.FPixels, (std::vector<uint8_t>{1, 2, 0, 3, 2, 2, 1, 0}));
    EXPECT_EQ(t.FPalette.FPaletteCount, 2);
    EXPECT_EQ(t.FPalette.FColors[5], 0x030303u);
}

TEST_F(PackManifest, PictureNamesAreFileNamesAndAByteOrderMarkIsSkipped)
{
    fs::copy_file(dir.File("two.png"), dir.Path() / fs::u8path("\u6728.png"));
    const TToolRun run = Pack("\xEF\xBB\xBF" R"({"Sprites": [{"Name": "S", "Image": "\u6728.png", "Frames": 2}]})");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(Load()->FSprites.at(0)->FWidth, 2);
}

TEST_F(PackManifest, TrueColourPicturesAreReducedDeterministically)
{
    // Alpha 127 and 128 on either side of the threshold; 1000 colours in all.
    std::vector<uint32_t> quads;
    for (int i = 0; i < 1000; ++i)
        quads.push_back(uint32_t(i % 2 ? 0x80 : 0x7F) << 24 | uint32_t(i * 2654435761u & 0xFFFFFF));
    WriteTestPng(dir.File("many.png"), RgbaPng(50, 20, quads));
    const std::string manifest = R"({"Sprites": [{"Name": "S", "Image": "many.png", "Frames": 2}],
        "Textures": [{"Name": "T", "Image": "many.png", "Frames": 1}]})";
    ASSERT_EQ(Pack(manifest).ExitCode, 0);
    const std::vector<uint8_t> first = ReadFileBytes(dir.File("out.dec"));
    ASSERT_EQ(Pack(manifest).ExitCode, 0);
    EXPECT_EQ(ReadFileBytes(dir.File("out.dec")), first);
    const auto lib = Load();
    TSprite& s = *lib->FSprites[0];
    const TTexture& t = *lib->FTextures[0];
    EXPECT_EQ(s.FPalette.FColorCount, 255);
    EXPECT_EQ(t.FPalette.FColorCount, 255);
    for (uint8_t v : t.FPixels)
        ASSERT_TRUE(v >= 1 && v <= 255);
    // Drawn in 8 bits, the sprite shows exactly its opaque (odd) pixels.
    TBitmap b(TPixelFormat::pf8bit);
    b.SetSize(25, 20);
    for (int f = 0; f < 2; ++f) {
        b.Fill(0);
        s.DrawEx(&b, 0, 0, uint16_t(f), TDrawMode{}, nullptr);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 25; ++x)
                ASSERT_EQ(b.Pixel(x, y) != 0, (y * 50 + f * 25 + x) % 2 == 1) << x << "," << y;
    }

    ASSERT_EQ(Pack(manifest, {"--dither"}).ExitCode, 0);
    const std::vector<uint8_t> dithered = ReadFileBytes(dir.File("out.dec"));
    EXPECT_NE(dithered, first);
    ASSERT_EQ(Pack(manifest, {"--dither"}).ExitCode, 0);
    EXPECT_EQ(ReadFileBytes(dir.File("out.dec")), dithered);

    // With palettes given, the picture takes the nearest colours of the first.
    ASSERT_EQ(Pack(R"({"Textures": [{"Name": "T", "Image": "rgba.png", "Frames": 1,
        "Palettes": [[[0, 0, 0], [16, 32, 48], [68, 85, 102]], [[1, 1, 1], [2, 2, 2], [3, 3, 3]]]}]})").ExitCode, 0);
    EXPECT_EQ(Load()->FTextures[0]->FPixels, (std::vector<uint8_t>{2, 3}));
}

// The disk filling up while the library is written: the error is told, and
// the library that was there stays as it was, with nothing left beside it.
TEST_F(PackManifest, AWriteThatFailsKeepsTheLibraryThatWasThere)
{
    ASSERT_EQ(Pack(R"({"Sprites": [{"Name": "S", "Image": "two.png", "Frames": 2}]})").ExitCode, 0);
    const std::vector<uint8_t> old = ReadFileBytes(dir.File("out.dec"));
    // A sprite of 256 x 256 opaque pixels: a library of more than 64 KB.
    TTestPng big{256, 256, 3, 8, std::vector<uint8_t>(256 * 256), {0, 0, 0, 255, 0, 0, 0, 255, 0}, {}};
    for (size_t i = 0; i < big.Rows.size(); ++i)
        big.Rows[i] = uint8_t(1 + i % 2);
    WriteTestPng(dir.File("big.png"), big);
    const std::string manifest = R"({"Sprites": [{"Name": "B", "Image": "big.png", "Frames": 1}]})";
    WriteFileBytes(dir.File("library.json"), std::vector<uint8_t>(manifest.begin(), manifest.end()));
    ASSERT_LT(old.size(), 4096u);
    TToolRun run;
    {
        TFileSizeLimit full(4096);
        run = RunTool({"pack", "library.json", "-o", "out.dec"}, dir.Path().string());
    }
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err.rfind("rpg-tool: out.dec: ", 0), 0u) << run.Err;
    EXPECT_NE(run.Err.find(std::strerror(EFBIG)), std::string::npos) << run.Err;
    EXPECT_EQ(ReadFileBytes(dir.File("out.dec")), old);
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"big.png", "library.json", "out.dec", "rgba.png", "two.png"}));
    // With room, the same command writes the new library.
    ASSERT_EQ(RunTool({"pack", "library.json", "-o", "out.dec"}, dir.Path().string()).ExitCode, 0);
    EXPECT_GT(ReadFileBytes(dir.File("out.dec")).size(), size_t(65536));
}

// The lines of a run's standard error.
std::vector<std::string> Lines(const std::string& Text)
{
    std::vector<std::string> lines;
    std::istringstream in(Text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(PackManifest, TransparentPaletteEntriesOfSpritesBecomeIndexZero)
{
    // Entries 2 and 3 transparent (alpha below 128), 4 half opaque (200);
    // entry 0 opaque, so its pixels are a colour of the picture.
    const std::vector<uint8_t> colours = {10, 10, 10, 20, 20, 20, 30, 30, 30, 40, 40, 40, 50, 50, 50};
    const std::vector<uint8_t> pixels = {0, 1, 2, 3, 4, 0};
    struct TCase {
        std::string What;
        std::vector<uint8_t> Pixels, Alpha;
        std::string Extra; // more keys of the sprite
        std::vector<uint8_t> Expected;
        std::vector<uint32_t> Colours; // the sprite's palette, $RRGGBB
        std::string Warning;           // the end of the one warning line; empty for none
    } cases[] = {
        {"entry 0 in use moves to the first free index", pixels, {255, 255, 0, 127, 200}, "", {2, 1, 0, 0, 4, 2},
         {0x141414, 0x0A0A0A, 0x282828, 0x323232},
         "palette entries 2 and 3 are transparent (alpha below 128); their pixels are made index 0, the transparent "
         "one, and the opaque colour of entry 0 moves to index 2"},
        {"entry 0 unused", {1, 2, 3, 4, 1, 1}, {255, 255, 0, 127, 200}, "", {1, 0, 0, 4, 1, 1},
         {0x141414, 0x1E1E1E, 0x282828, 0x323232},
         "palette entries 2 and 3 are transparent (alpha below 128); their pixels are made index 0, the transparent one"},
        {"entry 0 already transparent", pixels, {0, 255, 100}, "", {0, 1, 0, 3, 4, 0},
         {0x141414, 0x1E1E1E, 0x282828, 0x323232}, "palette entry 2 is transparent (alpha below 128); their pixels are made index 0, the transparent one"},
        {"only entry 0 transparent: the indices as they are", pixels, {0}, "", pixels,
         {0x141414, 0x1E1E1E, 0x282828, 0x323232}, ""},
        {"no tRNS: the indices as they are, entry 0 drawn transparent", pixels, {}, "", pixels,
         {0x141414, 0x1E1E1E, 0x282828, 0x323232}, ""},
        {"the manifest's palette: reduced to its nearest colours", pixels, {255, 255, 0, 127, 200},
         R"(, "Palettes": [[[10, 10, 10], [20, 20, 20], [50, 50, 50]]])", {1, 2, 0, 0, 3, 1},
         {0x0A0A0A, 0x141414, 0x323232},
         "palette entries 2 and 3 are transparent (alpha below 128); since entry 0 is an opaque colour in use and the "
         "manifest gives the palettes, the picture is reduced as a true-colour one"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        WriteTestPng(dir.File("trns.png"), TTestPng{6, 1, 3, 8, c.Pixels, colours, c.Alpha});
        const TToolRun run = Pack(R"({"Sprites": [{"Name": "S", "Image": "trns.png", "Frames": 1)" + c.Extra +
                                  R"(}], "Textures": [{"Name": "T", "Image": "trns.png", "Frames": 1}]})");
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        const std::vector<std::string> lines = Lines(run.Err);
        if (c.Warning.empty()) {
            EXPECT_TRUE(lines.empty()) << run.Err;
        } else {
            ASSERT_EQ(lines.size(), 1u) << run.Err;
            EXPECT_EQ(lines[0].rfind("rpg-tool: warning: library.json: /Sprites/0/Image: ", 0), 0u) << lines[0];
            EXPECT_TRUE(lines[0].ends_with(c.Warning)) << lines[0];
        }
        TDecorsContainer loaded;
        ASSERT_TRUE(loaded.LoadFromFile(dir.File("out.dec"), true, true));
        const TLibrarySources sources = TakeApartLibrary(loaded);
        FinalizeRecordModule();
        EXPECT_EQ(sources.Sprites.at(0).Pixels, c.Expected);
        std::vector<uint32_t> spriteColours;
        for (const TRgbColor& rgb : sources.Sprites[0].Palette.Colors)
            spriteColours.push_back(uint32_t(rgb.R) << 16 | uint32_t(rgb.G) << 8 | rgb.B);
        EXPECT_EQ(spriteColours, c.Colours);
        // Textures have no transparency: their indices stay.
        EXPECT_EQ(sources.Textures.at(0).Pixels, c.Pixels);
    }
}

TEST_F(PackManifest, SixteenBitAlphaIsComparedAtSixteenBits)
{
    // Alpha 32767 is below one half, 32768 is not.
    TTestPng deep{4, 1, 6, 16, {}, {}, {}};
    for (uint16_t a : {32767, 32768, 32769, 0})
        deep.Rows.insert(deep.Rows.end(), {0x40, 0x00, 0x80, 0x00, 0xC0, 0x00, uint8_t(a >> 8), uint8_t(a)});
    WriteTestPng(dir.File("deep.png"), deep);
    ASSERT_EQ(Pack(R"({"Sprites": [{"Name": "S", "Image": "deep.png", "Frames": 1}]})").ExitCode, 0);
    TDecorsContainer loaded;
    ASSERT_TRUE(loaded.LoadFromFile(dir.File("out.dec"), true, true));
    const std::vector<uint8_t> p = TakeApartLibrary(loaded).Sprites.at(0).Pixels;
    FinalizeRecordModule();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0], 0);
    EXPECT_NE(p[1], 0);
    EXPECT_NE(p[2], 0);
    EXPECT_EQ(p[3], 0);
}

TEST_F(PackManifest, DamagedPicturesAreOneErrorLineAndNothingIsWritten)
{
    int damaged = 0;
    for (const auto& entry : fs::directory_iterator(PngSuiteDir())) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".png" ||
            !(name.starts_with("damaged-") || name.starts_with("refused-") || name.starts_with("warning-")))
            continue;
        SCOPED_TRACE(name);
        fs::copy_file(entry.path(), dir.Path() / "picture.png", fs::copy_options::overwrite_existing);
        const std::vector<uint8_t> before = {'k', 'e', 'e', 'p'};
        WriteFileBytes(dir.File("out.dec"), before);
        const TToolRun run = Pack(R"({"Sprites": [{"Name": "S", "Image": "picture.png", "Frames": 1}]})");
        const std::vector<std::string> lines = Lines(run.Err);
        ASSERT_FALSE(lines.empty());
        // The library's warnings are lines of rpg-tool's, each naming the picture.
        const std::string warning = "rpg-tool: warning: library.json: /Sprites/0/Image: ";
        for (size_t i = 0; i + 1 < lines.size(); ++i)
            EXPECT_EQ(lines[i].rfind(warning, 0), 0u) << lines[i];
        if (name.starts_with("warning-")) {
            EXPECT_EQ(run.ExitCode, 0);
            EXPECT_EQ(lines.back().rfind(warning, 0), 0u) << lines.back();
            continue;
        }
        ++damaged;
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(lines.back().rfind("rpg-tool: library.json: /Sprites/0/Image: cannot read ", 0), 0u) << lines.back();
        EXPECT_NE(lines.back().find("picture.png: "), std::string::npos) << lines.back();
        EXPECT_EQ(ReadFileBytes(dir.File("out.dec")), before);
    }
    EXPECT_GE(damaged, 14);
}

TEST_F(PackManifest, OutputsThatAreInputsAreRefusedAndStandardOutputWorks)
{
    const std::string manifest = R"({"Sprites": [{"Name": "S", "Image": "two.png", "Frames": 2}]})";
    ASSERT_EQ(Pack(manifest).ExitCode, 0);
    const std::vector<uint8_t> packed = ReadFileBytes(dir.File("out.dec"));
    const std::vector<uint8_t> picture = ReadFileBytes(dir.File("two.png"));
    fs::create_directory(dir.File("sub"));
    for (const std::string& out : {std::string("library.json"), std::string("./two.png"), std::string("sub/../two.png")}) {
        const TToolRun run = RunTool({"pack", "library.json", "-o", out}, dir.Path().string());
        EXPECT_EQ(run.ExitCode, 2) << out;
        EXPECT_EQ(run.Err.rfind("rpg-tool: ", 0), 0u);
    }
    EXPECT_EQ(ReadFileBytes(dir.File("two.png")), picture);
    const TToolRun toStdout = RunTool({"pack", "library.json", "-o", "-"}, dir.Path().string());
    ASSERT_EQ(toStdout.ExitCode, 0) << toStdout.Err;
    EXPECT_EQ(std::vector<uint8_t>(toStdout.Out.begin(), toStdout.Out.end()), packed);
    EXPECT_EQ(RunTool({"pack", "library.json"}, dir.Path().string()).ExitCode, 2);
}

// A disk that fills up while unpack writes: told, and every file left in
// the folder is whole, as unpack with room writes it.
TEST(UnpackCommand, ADiskThatFillsUpLeavesNoCutFile)
{
    TScratchDir dir;
    const std::string sample = std::string(RPG_SAMPLE_DIR) + "/sample.dec";
    ASSERT_EQ(RunTool({"unpack", sample, "whole"}, dir.Path().string()).ExitCode, 0);
    TToolRun run;
    {
        TFileSizeLimit full(4096);
        run = RunTool({"unpack", sample, "full"}, dir.Path().string());
    }
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err.rfind("rpg-tool: full/", 0), 0u) << run.Err;
    EXPECT_NE(run.Err.find(": cannot write: "), std::string::npos) << run.Err;
    int left = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir.Path() / "full")) {
        if (!e.is_regular_file())
            continue;
        const fs::path relative = fs::relative(e.path(), dir.Path() / "full");
        SCOPED_TRACE(relative.string());
        EXPECT_EQ(ReadFileBytes(e.path().string()), ReadFileBytes((dir.Path() / "whole" / relative).string()));
        ++left;
    }
    EXPECT_GT(left, 0);
}

TEST(UnpackCommand, FailuresAndFileNames)
{
    TScratchDir dir;
    std::mt19937 rng(3);
    TDecorsLibrarySource lib;
    for (const char* name : {"A/B", "a?b", "CON", "", ".hidden", "Caf\xE9"}) {
        TSpriteSource s = RandomSprite(rng, 6, 5, 32, 1, 4);
        s.Name = name;
        lib.SpriteBlocks.push_back(EncodeSpriteBlock(s));
    }
    ASSERT_TRUE(WriteDecorsFile(dir.File("lib.dec"), lib));
    ASSERT_EQ(RunTool({"unpack", "lib.dec", "out"}, dir.Path().string()).ExitCode, 0);
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(dir.Path() / "out" / "sprites"))
        files.insert(e.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"A_B.png", "a_b-2.png", "_CON.png", "sprite.png", "_hidden.png",
                                            "Caf\xC3\xA9.png"}));

    // Cut short, bytes that form no record, missing, a file in the folder's
    // place, an output that is the input.
    std::vector<uint8_t> bytes = ReadFileBytes(dir.File("lib.dec"));
    bytes.resize(bytes.size() - 30);
    WriteFileBytes(dir.File("cut.dec"), bytes);
    WriteFileBytes(dir.File("plain"), {1});
    WriteFileBytes(dir.File("text.dec"), {'h', 'e', 'l', 'l', 'o'});
    fs::create_directory(dir.File("self"));
    fs::create_symlink(dir.File("lib.dec"), dir.File("self/library.json"));
    const std::vector<uint8_t> original = ReadFileBytes(dir.File("lib.dec"));
    for (auto [file, folder, code] : {std::tuple{"cut.dec", "x", 4}, std::tuple{"text.dec", "x", 4},
                                      std::tuple{"missing.dec", "x", 2},
                                      std::tuple{"lib.dec", "plain", 2}, std::tuple{"lib.dec", "self", 2}}) {
        const TToolRun run = RunTool({"unpack", file, folder}, dir.Path().string());
        EXPECT_EQ(run.ExitCode, code) << file << " " << folder;
        EXPECT_EQ(run.Err.rfind("rpg-tool: ", 0), 0u) << run.Err;
    }
    EXPECT_EQ(ReadFileBytes(dir.File("lib.dec")), original);
    EXPECT_FALSE(fs::exists(dir.File("self/sprites")));
}

// An output name or folder that is a symbolic link is refused before
// anything is written: what it leads to is never written through.
TEST(UnpackCommand, NeverWritesThroughALink)
{
    std::mt19937 rng(5);
    TSpriteSource sprite = RandomSprite(rng, 6, 5, 32, 1, 4);
    sprite.Name = "A";
    TTextureSource texture = RandomTexture(rng, 6, 5, 1, 4);
    texture.Name = "T";
    TDecorsLibrarySource lib;
    lib.SpriteBlocks = {EncodeSpriteBlock(sprite)};
    lib.TextureBlocks = {EncodeTextureBlock(texture)};
    struct Case {
        const char* Link; // in out/, or out itself
        bool ToFolder;
    };
    for (const Case& c : {Case{"out/library.json", false}, Case{"out/sprites/A.png", false}, Case{"out/textures/T.png", false},
                          Case{"out/sprites", true}, Case{"out/textures", true}, Case{"out", true}}) {
        SCOPED_TRACE(c.Link);
        TScratchDir dir;
        ASSERT_TRUE(WriteDecorsFile(dir.File("lib.dec"), lib));
        fs::create_directories(dir.File("out/sprites"));
        fs::create_directories(dir.File("out/textures"));
        fs::create_directory(dir.File("elsewhere"));
        WriteFileBytes(dir.File("elsewhere/kept"), {1, 2, 3});
        fs::remove_all(dir.File(c.Link));
        fs::create_symlink(dir.File(c.ToFolder ? "elsewhere" : "elsewhere/kept"), dir.File(c.Link));
        const TToolRun run = RunTool({"unpack", "lib.dec", "out"}, dir.Path().string());
        EXPECT_EQ(run.ExitCode, 2) << run.Err;
        EXPECT_NE(run.Err.find("symbolic link"), std::string::npos) << run.Err;
        std::set<std::string> there;
        for (const auto& e : fs::directory_iterator(dir.File("elsewhere")))
            there.insert(e.path().filename().string());
        EXPECT_EQ(there, std::set<std::string>{"kept"});
        EXPECT_EQ(ReadFileBytes(dir.File("elsewhere/kept")), (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_FALSE(fs::exists(dir.File("out/library.json")) && !fs::is_symlink(dir.File("out/library.json")));
    }
}

} // namespace
