#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "AssetEncoders.h"
#include "AssetFixtures.h"
#include "Blit.h"
#include "DecorsFileWriter.h"
#include "SceneFixtures.h"
#include "ReferenceBlitter.h"
#include "TestFiles.h"
#include "UnitDecors.h"
#include "UnitScene.h"

namespace {

// 5-6-5 word of palette colour (r, g, b).
uint16_t Rgb565(int r, int g, int b)
{
    return uint16_t((r << 8 & 0xF800) | (g << 3 & 0x07E0) | (b >> 3));
}

// Colour index of texture pixel (x, y): different along both axes.
int TexelIndex(int x, int y)
{
    return (x * 3 + y * 5) % 250;
}

TRgbColor TexelColor(int i)
{
    return {uint8_t(i), uint8_t(255 - i), uint8_t((i * 7) % 256)};
}

constexpr int SpriteSize = 4;
const TRgbColor FrameColors[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

// A library of one 142 x 72 texture and one 4 x 4 sprite whose three frames
// are solid red, green and blue, with one decors "BLOC" animating it.
std::string WriteLibrary(const TScratchDir& dir)
{
    TTextureSource t;
    t.Name = "SOL";
    t.Width = 142;
    t.Height = 72;
    t.Frames = 2;
    t.Palette.ColorCount = 250;
    for (int i = 0; i < 250; ++i)
        t.Palette.Colors.push_back(TexelColor(i));
    for (int f = 0; f < 2; ++f)
        for (int y = 0; y < 72; ++y)
            for (int x = 0; x < 142; ++x)
                t.Pixels.push_back(uint8_t(1 + (f == 0 ? TexelIndex(x, y) : 0)));

    TSpriteSource s;
    s.Name = "CUBE";
    s.Width = s.Height = SpriteSize;
    s.Frames = 3;
    s.Palette.ColorCount = 3;
    s.Palette.Colors.assign(std::begin(FrameColors), std::end(FrameColors));
    for (int f = 0; f < 3; ++f)
        s.Pixels.insert(s.Pixels.end(), SpriteSize * SpriteSize, uint8_t(f + 1));

    TDecorsLibrarySource lib;
    lib.TextureBlocks.push_back(EncodeTextureBlock(t));
    lib.SpriteBlocks.push_back(EncodeSpriteBlock(s));
    TDecorsSource d;
    d.Code = "BLOC";
    d.DepthMode = 2;
    TAtomSource a;
    a.Code = "cube";
    a.FirstFrame = 0;
    a.LastFrame = 2;
    d.Atoms.push_back(a);
    lib.Decors.push_back(d);
    const std::string file = dir.File("lib.dec");
    EXPECT_TRUE(WriteDecorsFile(file, lib));
    return file;
}

class SceneRendering : public ::testing::Test {
protected:
    SceneRendering()
    {
        scene = scenario.AddScene("S", "");
        NameLibraryFile(*scene, WriteLibrary(dir));
        scene->SetSize(3, 2);
        buffer.SetSize(500, 200);
    }
    // Adds an object of the decors BLOC (or another code) standing on step (x, y).
    TObjetDecors* AddObject(int x, int y, const std::string& code = "BLOC")
    {
        auto o = std::make_unique<TObjetDecors>(scene);
        o->DecorsCode = code;
        o->X = uint16_t(x);
        o->Y = uint16_t(y);
        scene->DecorsObjects.push_back(std::move(o));
        return scene->DecorsObjects.back().get();
    }
    uint16_t At(int x, int y) const { return uint16_t(buffer.Bitmap.Pixel(x, y)); }
    // Top-left pixel of the sprite drawn by an object on step (x, y), view at origin.
    static std::pair<int, int> SpriteCorner(int x, int y)
    {
        return {x * 24 + 12 + 12 - SpriteSize / 2, y * 12 + 6 + 12 - SpriteSize};
    }

    TScratchDir dir;
    TObjetScenario scenario;
    TObjetScene* scene;
    TSceneBuffer buffer;
};

uint16_t TexelWord(int x, int y)
{
    const TRgbColor c = TexelColor(TexelIndex(x, y));
    return Rgb565(c.R, c.G, c.B);
}

TEST_F(SceneRendering, CellsShowTheirTileInTheOrientationTheirBitsGive)
{
    scene->SetCell(0, 0, 0, 1, true, true);
    scene->SetCell(1, 0, 0, 1, false, true);
    scene->SetCell(2, 0, 0, 1, true, false);
    scene->SetCell(0, 1, 0, 1, false, false);
    ASSERT_TRUE(scene->LoadDecorsLibrary());
    buffer.Bitmap.Fill(0xFFFF);
    buffer.Render(*scene, 0, 0);
    for (int y = 0; y < 72; y += 7)
        for (int x = 0; x < 142; x += 5) {
            ASSERT_EQ(At(x, y), TexelWord(x, y));
            ASSERT_EQ(At(142 + x, y), TexelWord(141 - x, y));
            ASSERT_EQ(At(284 + x, y), TexelWord(x, 71 - y));
            ASSERT_EQ(At(x, 72 + y), TexelWord(141 - x, 71 - y));
        }
    // Empty cells and everything beyond the scene are black.
    EXPECT_EQ(At(142 + 10, 72 + 10), 0);
    EXPECT_EQ(At(499, 150), 0);
    EXPECT_EQ(At(10, 199), 0);

    // A view scrolled by (2, 3) steps shows the scene moved by (-48, -36).
    buffer.Render(*scene, -48, -36);
    EXPECT_EQ(At(0, 0), TexelWord(48, 36));
    EXPECT_EQ(At(142 - 48 + 3, 0), TexelWord(141 - 3, 36));
}

TEST_F(SceneRendering, CellsTheLibraryCannotDrawKeepWhatTheBufferHeld)
{
    scene->SetCell(0, 0, 5, 1, true, true); // no texture 5
    scene->SetCell(1, 0, 0, 9, true, true); // no frame 8
    scene->SetCell(2, 0, 0, 2, true, true); // frame 1 is drawn
    ASSERT_TRUE(scene->LoadDecorsLibrary());
    buffer.Bitmap.Fill(0x1234);
    buffer.Render(*scene, 0, 0);
    EXPECT_EQ(At(5, 5), 0x1234);
    EXPECT_EQ(At(150, 5), 0x1234);
    const TRgbColor c = TexelColor(0);
    EXPECT_EQ(At(290, 5), Rgb565(c.R, c.G, c.B));
}

TEST_F(SceneRendering, WithoutALibraryNothingIsDrawnAndTheTickStays)
{
    buffer.Bitmap.Fill(0x5555);
    const int32_t tick = buffer.Tick;
    buffer.Render(*scene, 0, 0);
    EXPECT_EQ(buffer.Tick, tick);
    EXPECT_EQ(At(10, 10), 0x5555);
    ASSERT_TRUE(scene->LoadDecorsLibrary());
    buffer.Render(*scene, 0, 0);
    EXPECT_EQ(buffer.Tick, tick + 1);
}

TEST_F(SceneRendering, ObjectsStandOnTheMiddleOfTheirStepExceptAtTheOrigin)
{
    AddObject(0, 0);
    AddObject(5, 4);
    AddObject(9, 9, "INCONNU");
    ASSERT_TRUE(scene->LoadDecorsLibrary());
    buffer.Render(*scene, 0, 0);
    const uint16_t red = Rgb565(255, 0, 0);
    const auto [x, y] = SpriteCorner(5, 4);
    for (int dy = 0; dy < SpriteSize; ++dy)
        for (int dx = 0; dx < SpriteSize; ++dx)
            EXPECT_EQ(At(x + dx, y + dy), red);
    EXPECT_EQ(At(x - 1, y), 0);
    EXPECT_EQ(At(x, y + SpriteSize), 0);
    // Neither the object on step (0, 0) nor the isolated one is drawn.
    const auto [x0, y0] = SpriteCorner(0, 0);
    EXPECT_EQ(At(x0 + 1, y0 + 1), 0);
    const auto [x9, y9] = SpriteCorner(9, 9);
    EXPECT_EQ(At(x9 + 1, y9 + 1), 0);
}

TEST_F(SceneRendering, ObjectsOfOneDecorsShowTheSameFrameAndAdvanceOncePerRender)
{
    AddObject(2, 3);
    AddObject(10, 3);
    AddObject(14, 6);
    ASSERT_TRUE(scene->LoadDecorsLibrary());
    const std::pair<int, int> corners[] = {SpriteCorner(2, 3), SpriteCorner(10, 3), SpriteCorner(14, 6)};
    for (int render = 0; render < 7; ++render) {
        buffer.Render(*scene, 0, 0);
        const TRgbColor c = FrameColors[render % 3];
        for (const auto& [x, y] : corners)
            EXPECT_EQ(At(x + 1, y + 1), Rgb565(c.R, c.G, c.B)) << "render " << render;
    }
}

// The terrain as the cells would draw it one after another, with the plain
// reference blitter.
void ReferenceTerrain(const TObjetScene& Scene, TDecorsContainer& Library, TBitmap& Bitmap, int OriginX, int OriginY)
{
    for (int row = -OriginY / 72 - 1; row <= (Bitmap.Height() - OriginY) / 72 + 1; ++row) {
        for (int column = -OriginX / 142 - 1; column <= (Bitmap.Width() - OriginX) / 142 + 1; ++column) {
            const int x = OriginX + column * 142, y = OriginY + row * 72;
            int texture = -1, tile = -1;
            bool leftToRight = true, topToBottom = true;
            Scene.GetCell(column, row, texture, tile, leftToRight, topToBottom);
            if (texture < 0 || tile <= 0) {
                Bitmap.FillRect(x, y, x + 142, y + 72, 0);
            } else if (TTexture* t = Library.TextureByIndex(texture)) {
                const TDrawMode mode{0, TDrawFlags((topToBottom ? dfTopToBottom : 0) | (leftToRight ? dfLeftToRight : 0) | dfUnrotated),
                                     t->FPaletteIndex};
                ReferenceDrawTexture(*t, &Bitmap, int16_t(x), int16_t(y), tile - 1, mode, &t->FClipRect);
            }
        }
    }
}

TEST(TerrainRendering, CellsWrittenBandByBandGiveWhatCellAfterCellGives)
{
    // Two libraries. In the first, textures larger than a cell (they cover
    // their neighbours to the right and below), smaller ones (the rest of
    // their cell keeps what it held), one whose palette cycles at each draw.
    // In the second every texture fits in a cell and none cycles, so that
    // the cells may be written in any order. Cells empty, outside the scene,
    // naming no texture or no frame; views at several origins, and bitmaps
    // of every kind the renderer may be given.
    using TSizes = std::vector<std::pair<int, int>>;
    const TSizes libraries[] = {{{200, 100}, {60, 30}, {142, 72}, {150, 80}}, {{142, 72}, {60, 30}, {100, 72}, {142, 40}}};
    for (int l = 0; l < 2; ++l) {
        const bool overlapping = l == 0;
        TScratchDir dir;
        std::mt19937 rng(41);
        TDecorsLibrarySource source;
        for (const auto& [w, h] : libraries[l])
            source.TextureBlocks.push_back(EncodeTextureBlock(RandomTexture(rng, w, h, 3, 60, 3)));
        const std::string file = dir.File("terrain.dec");
        ASSERT_TRUE(WriteDecorsFile(file, source));
        TObjetScenario scenario;
        TObjetScene* scene = scenario.AddScene("T", "");
        NameLibraryFile(*scene, file);
        scene->SetSize(9, 7);
        for (uint16_t& cell : scene->Cells)
            cell = rng() % 6 == 0 ? 0 : uint16_t((rng() % 4) << 14 | (rng() % 5) << 8 | (1 + rng() % 4));
        // Rows where a large texture covers part of a cycling one on its
        // right, which is drawn three times.
        for (int row : {1, 4})
            for (int column : {2, 3, 4, 5})
                scene->SetCell(column, row, column == 2 ? 0 : 3, 1 + column % 3, true, true);
        ASSERT_TRUE(scene->LoadDecorsLibrary());
        TDecorsContainer reference;
        ASSERT_TRUE(reference.LoadFromFile(file, true, true));
        if (overlapping)
            for (TDecorsContainer* library : {scene->DecorsLibrary.get(), &reference}) {
                library->TextureByIndex(3)->FCyclePalette = true;
                library->TextureByIndex(3)->FPalette.FCycleStep = 1;
            }
        const TPixelFormat formats[] = {TPixelFormat::pf16bit, TPixelFormat::pf15bit, TPixelFormat::pf24bit,
                                        TPixelFormat::pf32bit, TPixelFormat::pf8bit};
        const std::pair<int, int> origins[] = {{0, 0}, {-37, -53}, {-700, -290}, {90, 41}};
        uint32_t seed = 0;
        // With the 32-byte copies where the processor has them, and without.
        const bool wideCopies = WideCopies();
        for (bool wide : {wideCopies, false}) {
            WideCopies() = wide;
            for (TPixelFormat format : formats) {
                for (const auto& [ox, oy] : origins) {
                    TBitmap fast = NoiseBitmap(format, 613, 331, false, ++seed), slow = fast;
                    ASSERT_TRUE(RenderScene(*scene, fast, ox, oy, 1));
                    ReferenceTerrain(*scene, reference, slow, ox, oy);
                    EXPECT_TRUE(SameMemory(fast, slow)) << "library " << l << " format " << int(format) << " origin " << ox
                                                        << "," << oy << " wide " << wide;
                }
            }
        }
        WideCopies() = wideCopies;
    }
}

TEST(SceneBuffer, KeepsItsSizeForAViewOfFivePixelsOrLess)
{
    TSceneBuffer buffer;
    EXPECT_EQ(buffer.Bitmap.Width(), 0);
    buffer.SetSize(5, 100);
    EXPECT_EQ(buffer.Bitmap.Width(), 0);
    buffer.SetSize(6, 100);
    EXPECT_EQ(buffer.Bitmap.Width(), 6);
    EXPECT_EQ(buffer.Bitmap.Height(), 100);
    buffer.SetSize(300, 4);
    EXPECT_EQ(buffer.Bitmap.Width(), 6);
}

} // namespace
