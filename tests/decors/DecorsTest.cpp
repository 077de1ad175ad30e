#include <gtest/gtest.h>

#include "AssetFixtures.h"
#include "DecorsFileWriter.h"
#include "TestFiles.h"
#include "UnitDecors.h"
#include "UnitDivers.h"

namespace {

// A fully opaque sprite whose frame f has every pixel of image byte f + 1.
std::vector<uint8_t> FrameColouredSprite(const std::string& name, int w, int h, int frames)
{
    TSpriteSource s;
    s.Name = name;
    s.Width = w;
    s.Height = h;
    s.BandWidth = 8;
    s.Frames = frames;
    s.Palette.ColorCount = frames;
    s.Palette.Colors = std::vector<TRgbColor>(uint8_t(frames));
    for (int f = 0; f < frames; ++f)
        s.Pixels.insert(s.Pixels.end(), size_t(w) * h, uint8_t(f + 1));
    return EncodeSpriteBlock(s);
}

std::vector<uint8_t> SmallTexture(const std::string& name)
{
    std::mt19937 rng(1);
    TTextureSource t = RandomTexture(rng, 4, 3, 2, 10);
    t.Name = name;
    return EncodeTextureBlock(t);
}

TDecorsLibrarySource SampleLibrary()
{
    TDecorsLibrarySource lib;
    TDecorsSource tree;
    tree.Code = "ARBRE";
    tree.Group = "Forêt";
    tree.DepthMode = 2;
    for (int i = 7; i <= 13; ++i) {
        tree.ColumnLength[size_t(i)] = 2;
        tree.ColumnStart[size_t(i)] = int8_t(i - 12);
    }
    tree.Atoms = {{"tronc", 1, -2, 0, 0, 0, 0, 0}, {"FEUILLES", -3, 4, 1, 2, 40, 1, 3}, {"nothing", 0, 0, 0, 0, 0, 0, 0}};
    TDecorsSource rock;
    rock.Code = "ROCHER";
    rock.DepthMode = 0;
    rock.ColumnLength[0] = 3;
    rock.Atoms = {{"Tronc", 5, 6, 0, 0, 0, 2, 0}, {"feuilles", 0, 0, 0, 2, 0, 0, 0}};
    lib.Decors = {tree, rock};
    lib.SpriteBlocks = {FrameColouredSprite("TRONC", 10, 6, 1), FrameColouredSprite("FEUILLES", 16, 12, 3)};
    lib.TextureBlocks = {SmallTexture("HERBE"), SmallTexture("SABLE")};
    return lib;
}

class Decors : public ::testing::Test {
protected:
    void TearDown() override { FinalizeRecordModule(); }
    std::string Write(const TDecorsLibrarySource& lib, const std::string& name = "lib.dec")
    {
        const std::string file = dir.File(name);
        EXPECT_TRUE(WriteDecorsFile(file, lib));
        return file;
    }
    TScratchDir dir;
};

TEST_F(Decors, LoadsDecorsAtomsSpritesAndTexturesInFileOrder)
{
    TDecorsContainer c;
    ASSERT_TRUE(c.LoadFromFile(Write(SampleLibrary()), true, true));
    EXPECT_FALSE(RecordFileOpen());
    ASSERT_EQ(c.DecorsCount(), 2);
    ASSERT_EQ(c.SpriteCount(), 2);
    ASSERT_EQ(c.TextureCount(), 2);
    const TDecors& tree = *c.DecorsByIndex(0);
    EXPECT_EQ(tree.FCode, "ARBRE");
    EXPECT_EQ(tree.FGroup, "Forêt");
    EXPECT_EQ(tree.FDepthMode, 2);
    EXPECT_EQ(tree.FColumnStart[7], -5);
    EXPECT_EQ(tree.FColumnLength[13], 2);
    ASSERT_EQ(tree.AtomCount(), 3);
    const TAtome& leaves = *tree.GetAtom(1);
    EXPECT_EQ(leaves.FCode, "FEUILLES");
    EXPECT_EQ(leaves.FX, -3);
    EXPECT_EQ(leaves.FY, 4);
    EXPECT_EQ(leaves.FFirstFrame, 1);
    EXPECT_EQ(leaves.FStartFrame, 1);
    EXPECT_EQ(leaves.FLastFrame, 2);
    EXPECT_EQ(leaves.FTranslucency, 40);
    EXPECT_EQ(leaves.FFlip, 1);
    EXPECT_EQ(leaves.FDelay, 3);
    EXPECT_EQ(leaves.FFrame, -1);
    EXPECT_EQ(tree.GetAtom(3), nullptr);
    EXPECT_EQ(c.DecorsByIndex(1)->AtomCount(), 2) << "the second decors' atoms follow the first one's";
    EXPECT_EQ(c.SpriteByIndex(1)->FName, "FEUILLES");
    EXPECT_EQ(c.SpriteByIndex(1)->FFrameCount, 3);
    EXPECT_EQ(c.TextureByIndex(1)->FName, "SABLE");
    EXPECT_EQ(c.TextureByIndex(1)->FFrameCount, 2);
    for (int i : {-1, 2})
        EXPECT_TRUE(!c.DecorsByIndex(i) && !c.SpriteByIndex(i) && !c.TextureByIndex(i)) << i;

    c.ResolveSprites();
    EXPECT_EQ(tree.GetAtom(0)->FSprite, c.SpriteByIndex(0)) << "names match ignoring case";
    EXPECT_EQ(tree.GetAtom(1)->FSprite, c.SpriteByIndex(1));
    EXPECT_EQ(tree.GetAtom(2)->FSprite, nullptr);
    EXPECT_EQ(c.DecorsByIndex(1)->GetAtom(1)->FSprite, c.SpriteByIndex(1));
}

TEST_F(Decors, WithoutGraphicsAndWithoutClear)
{
    const std::string file = Write(SampleLibrary());
    TDecorsContainer c;
    ASSERT_TRUE(c.LoadFromFile(file, false, true));
    EXPECT_EQ(c.DecorsCount(), 2);
    EXPECT_EQ(c.SpriteCount(), 0);
    EXPECT_EQ(c.TextureCount(), 0);
    c.ResolveSprites();
    for (const auto& d : c.FDecors)
        for (const auto& a : d->FAtoms)
            EXPECT_EQ(a->FSprite, nullptr);

    ASSERT_TRUE(c.LoadFromFile(file, true, false));
    EXPECT_EQ(c.DecorsCount(), 4) << "without Clear the lists grow";
    EXPECT_EQ(c.SpriteCount(), 2);
    EXPECT_FALSE(c.LoadFromFile("", true, true));
    EXPECT_EQ(c.DecorsCount(), 4) << "an empty name returns before clearing";
    EXPECT_FALSE(c.LoadFromFile(dir.File("missing.dec"), true, true));
    EXPECT_EQ(c.DecorsCount(), 0) << "with Clear the lists were emptied first";
}

TEST_F(Decors, LookupsIgnoreLetterCase)
{
    TDecorsContainer c;
    ASSERT_TRUE(c.LoadFromFile(Write(SampleLibrary()), true, true));
    EXPECT_EQ(c.FindDecors("rocher"), c.DecorsByIndex(1));
    EXPECT_EQ(c.FindDecors("Arbre"), c.DecorsByIndex(0));
    EXPECT_EQ(c.FindDecors("ARBR"), nullptr);
    EXPECT_EQ(c.FindSprite("tronc"), c.SpriteByIndex(0));
    EXPECT_EQ(c.FindSprite("none"), nullptr);
    EXPECT_EQ(c.IndexOfDecors(c.DecorsByIndex(1)), 1);
    TDecors other;
    EXPECT_EQ(c.IndexOfDecors(&other), -1);
    // Only a to z fold: accented capitals are other letters.
    c.DecorsByIndex(0)->FCode = "\xC9T\xC9";
    EXPECT_EQ(c.FindDecors("\xE9t\xE9"), nullptr);
    EXPECT_EQ(c.FindDecors("\xC9t\xC9"), c.DecorsByIndex(0));
}

TEST_F(Decors, RefusedAssetsKeepTheirPlace)
{
    TDecorsLibrarySource lib = SampleLibrary();
    lib.SpriteBlocks[0][3] = 'x';             // a bad ident
    lib.TextureBlocks[0].resize(40);          // cut short
    const std::string file = Write(lib);
    TDecorsContainer c;
    ASSERT_TRUE(c.LoadFromFile(file, true, true));
    ASSERT_EQ(c.SpriteCount(), 2);
    EXPECT_EQ(c.SpriteByIndex(0)->FFrameCount, 0);
    EXPECT_EQ(c.SpriteByIndex(1)->FName, "FEUILLES");
    ASSERT_EQ(c.TextureCount(), 2);
    EXPECT_EQ(c.TextureByIndex(0)->FFrameCount, 0);
    EXPECT_EQ(c.TextureByIndex(1)->FName, "SABLE");
}

TEST_F(Decors, SectionWithoutBinFieldGivesAnEmptyAsset)
{
    const std::string file = dir.File("nobin.dec");
    ASSERT_TRUE(CreateRecordFile(file));
    WriteWord("NBRSPR", 2);
    WriteSection("SPRITE");
    WriteString("NAME", "x");
    WriteSection("SPRITE");
    const std::vector<uint8_t> block = FrameColouredSprite("SECOND", 4, 4, 1);
    WriteBlock("BIN", block.data(), int32_t(block.size()));
    ASSERT_TRUE(CloseRecordFile());
    TDecorsContainer c;
    ASSERT_TRUE(c.LoadFromFile(file, true, true));
    ASSERT_EQ(c.SpriteCount(), 2);
    EXPECT_EQ(c.SpriteByIndex(0)->FFrameCount, 0);
    EXPECT_EQ(c.SpriteByIndex(1)->FName, "SECOND");
}

TEST_F(Decors, FileCutShortRaisesAndKeepsWhatWasRead)
{
    const std::vector<uint8_t> whole = ReadFileBytes(Write(SampleLibrary()));
    // Cut inside the second decors' atoms: the first decors is complete.
    TDecorsLibrarySource firstOnly = SampleLibrary();
    firstOnly.Decors.resize(1);
    firstOnly.SpriteBlocks.clear();
    firstOnly.TextureBlocks.clear();
    const size_t firstSize = ReadFileBytes(Write(firstOnly, "first.dec")).size();
    const std::string cut = dir.File("cut.dec");
    WriteFileBytes(cut, std::vector<uint8_t>(whole.begin(), whole.begin() + long(firstSize) + 40));
    TDecorsContainer c;
    EXPECT_THROW(c.LoadFromFile(cut, true, true), EReadError);
    EXPECT_GE(c.DecorsCount(), 1);
    EXPECT_EQ(c.DecorsByIndex(0)->AtomCount(), 3);
    EXPECT_EQ(c.SpriteCount(), 0);
    // The record module is usable again.
    EXPECT_TRUE(c.LoadFromFile(dir.File("lib.dec"), true, true));
    EXPECT_EQ(c.SpriteCount(), 2);
}

// A library whose first record runs past the end, or whose bytes form no
// record, would otherwise read as an empty library: it is damaged. An empty
// file is an empty library.
TEST_F(Decors, BytesThatFormNoRecordAreDamagedAndAnEmptyFileIsAnEmptyLibrary)
{
    std::vector<uint8_t> trailing = ReadFileBytes(Write(SampleLibrary()));
    trailing.push_back(1);
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> damaged = {
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"first field past the end", {1, 0xFF, 0, 0, 0, 3, 'N', 'B', 'R', 2, 0, 0, 0, 1, 0}},
        {"section header cut", {0, 5, 'D'}},
        {"one byte", {0}},
        {"a byte after the last record", trailing},
    };
    for (bool graphics : {true, false}) {
        for (const auto& [name, bytes] : damaged) {
            SCOPED_TRACE(std::string(name) + (graphics ? "" : ", without graphics"));
            WriteFileBytes(dir.File("damaged.dec"), bytes);
            TDecorsContainer c;
            try {
                c.LoadFromFile(dir.File("damaged.dec"), graphics, true);
                ADD_FAILURE() << "loaded";
            } catch (const EReadError& e) {
                EXPECT_EQ(e.Kind(), TErrorKind::CutShort);
                EXPECT_EQ(e.FileName(), dir.File("damaged.dec"));
            }
            EXPECT_FALSE(RecordFileOpen());
        }
        WriteFileBytes(dir.File("empty.dec"), {});
        TDecorsContainer c;
        EXPECT_TRUE(c.LoadFromFile(dir.File("empty.dec"), graphics, true));
        EXPECT_EQ(c.DecorsCount() + c.SpriteCount() + c.TextureCount(), 0);
    }
}

TEST_F(Decors, FootprintBounds)
{
    struct Case {
        const char* Name;
        std::vector<int> Occupied; // columns 0..20
        int MinColumn, MaxColumn;
    } cases[] = {
        {"centre", {7, 8, 9, 10, 11, 12, 13}, -3, 3},
        {"reaches the last column", {15, 16, 17, 18, 19, 20}, 5, 10},
        {"occupied after a gap do not count", {3, 4, 5, 9, 10}, -7, -5},
        {"one column", {0}, -10, -10},
        {"nothing occupied", {}, -127, -127},
    };
    for (const Case& k : cases) {
        TDecorsLibrarySource lib;
        TDecorsSource d;
        for (int i : k.Occupied) {
            d.ColumnLength[size_t(i)] = 3;
            d.ColumnStart[size_t(i)] = int8_t(i % 3 - 1);
        }
        lib.Decors = {d};
        TDecorsContainer c;
        ASSERT_TRUE(c.LoadFromFile(Write(lib), false, true));
        const TDecors& got = *c.DecorsByIndex(0);
        EXPECT_EQ(got.FMinColumn, k.MinColumn) << k.Name;
        EXPECT_EQ(got.FMaxColumn, k.MaxColumn) << k.Name;
        // Free columns count too: start 0 gives 0 to the minimum and -1 to
        // the maximum row.
        int minRow = 0, maxRow = -1;
        for (int i : k.Occupied) {
            minRow = std::min(minRow, i % 3 - 1);
            maxRow = std::max(maxRow, i % 3 - 1 + 2);
        }
        EXPECT_EQ(got.FMinRow, minRow) << k.Name;
        EXPECT_EQ(got.FMaxRow, maxRow) << k.Name;
    }

    // Rows: the bounds run over every column and saturate at 127; other
    // depth modes keep zero bounds.
    TDecorsLibrarySource lib;
    TDecorsSource deep;
    deep.ColumnStart[4] = 100;
    deep.ColumnLength[4] = 100;
    deep.ColumnStart[6] = -20;
    TDecorsSource flat = deep;
    flat.DepthMode = 0;
    lib.Decors = {deep, flat};
    TDecorsContainer c;
    ASSERT_TRUE(c.LoadFromFile(Write(lib), false, true));
    EXPECT_EQ(c.DecorsByIndex(0)->FMaxRow, 127);
    EXPECT_EQ(c.DecorsByIndex(0)->FMinRow, -20);
    EXPECT_EQ(c.DecorsByIndex(0)->FMinColumn, -6);
    EXPECT_EQ(c.DecorsByIndex(0)->FMaxColumn, -6);
    const TDecors& f = *c.DecorsByIndex(1);
    EXPECT_TRUE(f.FMinColumn == 0 && f.FMaxColumn == 0 && f.FMinRow == 0 && f.FMaxRow == 0);
}

// Library with one decors of one atom on a sprite whose frames show their
// own number; frame shown = the image byte found at the sprite's place.
class Animation : public Decors {
protected:
    void SetUp() override
    {
        TDecorsLibrarySource lib;
        TDecorsSource d;
        d.Code = "TORCHE";
        d.Atoms = {{"FLAMME", 0, 0, 2, 4, 0, 0, 1}};
        lib.Decors = {d};
        lib.SpriteBlocks = {FrameColouredSprite("FLAMME", 6, 4, 6)};
        ASSERT_TRUE(library.LoadFromFile(Write(lib), true, true));
        library.ResolveSprites();
        bitmap.SetSize(200, 60);
    }
    // Draws the decors anchored at (X, 40) and returns the frame it showed.
    int DrawAt(int X, int Tick)
    {
        bitmap.Fill(0);
        library.DecorsByIndex(0)->Draw(bitmap, X, 40, Tick, false);
        return int(bitmap.Pixel(X + 12, 50)) - 1;
    }
    TDecorsContainer library;
    TBitmap bitmap{TPixelFormat::pf8bit};
};

TEST_F(Animation, EachFrameStaysDelayPlusOneTicks)
{
    std::vector<int> shown;
    for (int tick = 1; tick <= 10; ++tick)
        shown.push_back(DrawAt(50, tick));
    EXPECT_EQ(shown, (std::vector<int>{2, 2, 3, 3, 4, 4, 2, 2, 3, 3}));
}

TEST_F(Animation, ObjectsOfOneDecorsShowTheSameFrameInATick)
{
    for (int tick = 1; tick <= 8; ++tick) {
        const int first = DrawAt(50, tick);
        EXPECT_EQ(DrawAt(120, tick), first) << "tick " << tick;
        EXPECT_EQ(DrawAt(30, tick), first) << "tick " << tick;
    }
    // The animation moved once per tick: frame 2 again after six ticks.
    EXPECT_EQ(DrawAt(50, 9), 3);
    const TAtome& a = *library.DecorsByIndex(0)->GetAtom(0);
    EXPECT_EQ(a.FLastTick, 9);
}

TEST_F(Animation, FirstDrawInTheStartingTickDoesNotMove)
{
    // Tick 0 equals the initial last tick: the frame shows and stays.
    EXPECT_EQ(DrawAt(50, 0), 2);
    EXPECT_EQ(DrawAt(50, 0), 2);
    EXPECT_EQ(library.DecorsByIndex(0)->GetAtom(0)->FDelayCount, 0);
    EXPECT_EQ(DrawAt(50, 1), 2);
    EXPECT_EQ(DrawAt(50, 2), 2);
    EXPECT_EQ(DrawAt(50, 3), 3);
}

TEST_F(Decors, AtomPlacementMirroringAndFlip)
{
    // A 10 x 6 sprite whose left half is byte 1 and right half byte 2, top
    // row byte 3.
    TSpriteSource s;
    s.Name = "S";
    s.Width = 10;
    s.Height = 6;
    s.BandWidth = 4;
    s.Frames = 1;
    s.Palette.ColorCount = 3;
    s.Palette.Colors = std::vector<TRgbColor>(3);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            s.Pixels.push_back(y == 0 ? 3 : x < 5 ? 1 : 2);
    struct Case {
        int16_t FX, FY;
        uint8_t Flip;
        bool Mirrored;
        int Left, Top;      // where the box lands for the anchor (100, 50)
        bool LeftIsOne, TopIsThree;
    } cases[] = {
        {0, 0, 0, false, 100 + 12 - 5, 50 + 12 - 6, true, true},
        {7, -3, 0, false, 100 + 12 - 5 + 7, 50 + 12 - 6 - 3, true, true},
        {7, -3, 0, true, 100 - 12 - 5 - 7, 50 + 12 - 6 - 3, false, true},
        {0, 0, 1, false, 107, 56, false, true},
        {0, 0, 1, true, 100 - 12 - 5, 56, true, true},
        {0, 0, 2, false, 107, 56, true, false},
    };
    for (const Case& c : cases) {
        TDecorsLibrarySource lib;
        TDecorsSource d;
        d.Atoms = {{"S", c.FX, c.FY, 0, 0, 0, c.Flip, 0}};
        lib.Decors = {d};
        lib.SpriteBlocks = {EncodeSpriteBlock(s)};
        TDecorsContainer cont;
        ASSERT_TRUE(cont.LoadFromFile(Write(lib), true, true));
        cont.ResolveSprites();
        TBitmap b(TPixelFormat::pf8bit);
        b.SetSize(200, 100);
        cont.DecorsByIndex(0)->Draw(b, 100, 50, 1, c.Mirrored);
        int left = 1000, top = 1000, count = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (b.Pixel(x, y) != 0) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    ++count;
                }
        EXPECT_EQ(count, 60);
        EXPECT_EQ(left, c.Left) << c.FX << " " << int(c.Flip) << " " << c.Mirrored;
        EXPECT_EQ(top, c.Top) << c.FX << " " << int(c.Flip) << " " << c.Mirrored;
        EXPECT_EQ(b.Pixel(left, top + 3) == 1, c.LeftIsOne) << int(c.Flip) << " " << c.Mirrored;
        EXPECT_EQ(b.Pixel(left + 2, top) == 3, c.TopIsThree) << int(c.Flip) << " " << c.Mirrored;
    }
}

TEST_F(Decors, AtomTranslucencyHoldsForItsDrawOnly)
{
    TDecorsLibrarySource lib;
    TDecorsSource d;
    d.Atoms = {{"S", 0, 0, 0, 0, 64, 0, 0}};
    lib.Decors = {d};
    lib.SpriteBlocks = {FrameColouredSprite("S", 4, 4, 1)};
    TDecorsContainer c;
    ASSERT_TRUE(c.LoadFromFile(Write(lib), true, true));
    c.ResolveSprites();
    TBitmap b(TPixelFormat::pf16bit);
    b.SetSize(64, 64);
    b.Fill(0xFFFF);
    c.DecorsByIndex(0)->Draw(b, 20, 20, 1, false);
    // The shared sprite keeps its own settings; the atom's hold for its draw.
    EXPECT_EQ(c.SpriteByIndex(0)->FTranslucency, 0);
    EXPECT_TRUE(c.SpriteByIndex(0)->FLeftToRight);
    // Black at level 32 of 64 over white: half of each component.
    EXPECT_EQ(b.Pixel(20 + 12 - 2, 20 + 12 - 4), 0x7BEFu);
}

} // namespace
