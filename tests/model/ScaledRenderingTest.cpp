// Drawing a scene zoomed out from reduced frames, against the full-size
// render of the same scene reduced pixel by pixel.

#include <gtest/gtest.h>

#include <cmath>

#include "SceneFixtures.h"
#include "TReducedFrames.h"
#include "TScaledRenderer.h"
#include "TestFiles.h"
#include "UnitDecors.h"

namespace {

struct TComponents {
    double R = 0, G = 0, B = 0;
};

TComponents Split(uint32_t V)
{
    return {double(V >> 11), double((V >> 5) & 63), double(V & 31)};
}

// A scenario whose one scene is the busy scene.
struct TBusy {
    TObjetScenario Scenario;
    TObjetScene* Scene;

    TBusy(const std::string& Library, int Width, int Height, int Objects)
    {
        Scene = Scenario.AddScene("S", "");
        FillBusyScene(*Scene, Library, Width, Height, Objects);
    }
    int PixelWidth() const { return Scene->Width * 142; }
    int PixelHeight() const { return Scene->Height * 72; }
};

TBitmap WhiteBitmap(int Width, int Height)
{
    TBitmap b(TPixelFormat::pf16bit);
    b.SetSize(Width, Height);
    b.Fill(0xFFFF);
    return b;
}

class ScaledRendering : public ::testing::Test {
protected:
    ScaledRendering() { WriteBusyLibrary(Library); }
    TScratchDir Dir;
    std::string Library = Dir.File("busy.dec");
};

TEST_F(ScaledRendering, IsTheFullRenderReducedPixelByPixel)
{
    for (int factor : {2, 4, 8, 16}) {
        SCOPED_TRACE(factor);
        TBusy busy(Library, 7, 6, 40);
        TBitmap full = WhiteBitmap(busy.PixelWidth(), busy.PixelHeight());
        ASSERT_TRUE(RenderScene(*busy.Scene, full, 0, 0, 1));
        TReducedFrames frames;
        const int w = (busy.PixelWidth() + factor - 1) / factor, h = (busy.PixelHeight() + factor - 1) / factor;
        TBitmap reduced = WhiteBitmap(w, h);
        // The same tick: every atom shows the frame the full render showed.
        ASSERT_TRUE(RenderSceneScaled(*busy.Scene, reduced, factor, 0, 0, 1, frames));

        // Where no decors is drawn and a reduced pixel lies in one cell, it is
        // the mean of the pixels it covers; elsewhere it is close to it. A
        // sprite stands on the reduced pixel nearest its corner, so it may
        // reach one reduced pixel beyond its extent.
        TBitmap decorsOnly = WhiteBitmap(busy.PixelWidth(), busy.PixelHeight());
        for (const auto& obj : busy.Scene->DecorsObjects) {
            const TPixelBox e = DecorsObjectExtent(*obj);
            if (!e.Empty())
                decorsOnly.FillRect(e.Left - factor, e.Top - factor, e.Right + factor, e.Bottom + factor, 0);
        }
        int exact = 0, decorsPixels = 0;
        double error = 0, decorsError = 0;
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) {
                const int x0 = px * factor, y0 = py * factor;
                const int x1 = std::min(x0 + factor, full.Width()), y1 = std::min(y0 + factor, full.Height());
                TComponents mean;
                bool underDecors = false;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x) {
                        const TComponents c = Split(full.Pixel(x, y));
                        mean.R += c.R, mean.G += c.G, mean.B += c.B;
                        underDecors |= decorsOnly.Pixel(x, y) == 0;
                    }
                const double n = double((x1 - x0) * (y1 - y0));
                mean = {mean.R / n, mean.G / n, mean.B / n};
                const TComponents got = Split(reduced.Pixel(px, py));
                const double e = std::abs(got.R - mean.R) + std::abs(got.G - mean.G) / 2 + std::abs(got.B - mean.B);
                error += e;
                if (underDecors)
                    decorsError += e, ++decorsPixels;
                const bool oneCell = x0 / 142 == (x1 - 1) / 142 && y0 / 72 == (y1 - 1) / 72;
                if (!underDecors && oneCell) {
                    ++exact;
                    ASSERT_LE(std::abs(got.R - mean.R), 0.5) << px << "," << py;
                    ASSERT_LE(std::abs(got.G - mean.G), 0.5) << px << "," << py;
                    ASSERT_LE(std::abs(got.B - mean.B), 0.5) << px << "," << py;
                }
            }
        EXPECT_GT(exact, w * h / 4);
        // Mean differences in 5-bit units (green counted half): sprites off
        // by up to half a reduced pixel stay well below what a wrong
        // orientation or placement gives (above 10 at factor 2).
        EXPECT_LT(error / (w * h), 2.5);
        EXPECT_LT(decorsError / decorsPixels, factor == 2 ? 5.0 : 6.0);
        EXPECT_GT(frames.Count(), 0u);
        EXPECT_GT(frames.ByteSize(), 0u);
    }
}

TEST_F(ScaledRendering, WritesOnlyWithinTheClipWhatTheWholeRenderShowsThere)
{
    TBusy busy(Library, 9, 8, 60);
    const int factor = 4, w = 9 * 142 / 4 + 1, h = 8 * 72 / 4;
    TReducedFrames frames;
    // Cells naming a texture the library lacks keep what the bitmap held.
    TBitmap whole(TPixelFormat::pf16bit), part(TPixelFormat::pf16bit);
    for (TBitmap* b : {&whole, &part}) {
        b->SetSize(w, h);
        b->Fill(0x1234);
    }
    RenderSceneScaled(*busy.Scene, whole, factor, -7, 3, 1, frames);
    const TPixelBox clip{40, 25, 190, 101};
    RenderSceneScaled(*busy.Scene, part, factor, -7, 3, 1, frames, &clip);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inside = x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
            ASSERT_EQ(part.Pixel(x, y), inside ? whole.Pixel(x, y) : 0x1234u) << x << "," << y;
        }
}

TEST_F(ScaledRendering, AnimatesTheDecorsAsTheFullRenderDoes)
{
    // Renders zoomed out move the atoms on once per tick, as full renders do,
    // so that returning to full size shows the same frames.
    TBusy mixed(Library, 4, 4, 30), plain(Library, 4, 4, 30);
    TReducedFrames frames;
    TBitmap small = WhiteBitmap(100, 60), a = WhiteBitmap(400, 250), b = a;
    for (int tick = 1; tick <= 6; ++tick) {
        if (tick % 3 == 0)
            RenderScene(*mixed.Scene, a, 0, 0, tick);
        else
            RenderSceneScaled(*mixed.Scene, small, 8, -1000, -1000, tick, frames);
        // A second draw in the same tick shows the same frames.
        RenderSceneScaled(*mixed.Scene, small, 2, 0, 0, tick, frames);
        RenderScene(*plain.Scene, b, 0, 0, tick);
    }
    // On fresh bitmaps: cells naming a texture the library lacks keep what earlier renders left.
    a = b = WhiteBitmap(400, 250);
    RenderScene(*mixed.Scene, a, 0, 0, 7);
    RenderScene(*plain.Scene, b, 0, 0, 7);
    EXPECT_EQ(std::vector<uint8_t>(a.Bits(), a.Bits() + a.ByteSize()),
              std::vector<uint8_t>(b.Bits(), b.Bits() + b.ByteSize()));
}

TEST_F(ScaledRendering, AnObjectDrawsWithinItsExtent)
{
    TBusy busy(Library, 5, 5, 0);
    for (const char* code : {"ARBRE", "OMBRE", "DOUBLE"})
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(code) + (reversed ? " reversed" : ""));
            busy.Scene->DecorsObjects.clear();
            auto obj = std::make_unique<TObjetDecors>(busy.Scene);
            obj->X = 12;
            obj->Y = 14;
            obj->Reversed = reversed;
            obj->DecorsCode = code;
            obj->Decors = busy.Scene->DecorsLibrary->FindDecors(code);
            const TObjetDecors& o = *obj;
            busy.Scene->DecorsObjects.push_back(std::move(obj));
            TBitmap map(TPixelFormat::pf16bit);
            map.SetSize(busy.PixelWidth(), busy.PixelHeight());
            busy.Scene->DrawDecorsObjects(map, 0, 0, 1);
            const TPixelBox e = DecorsObjectExtent(o);
            ASSERT_FALSE(e.Empty());
            int left = map.Width(), right = 0, top = map.Height(), bottom = 0;
            for (int y = 0; y < map.Height(); ++y)
                for (int x = 0; x < map.Width(); ++x)
                    if (map.Pixel(x, y) != 0)
                        left = std::min(left, x), right = std::max(right, x + 1), top = std::min(top, y),
                        bottom = std::max(bottom, y + 1);
            EXPECT_GE(left, e.Left);
            EXPECT_LE(right, e.Right);
            EXPECT_GE(top, e.Top);
            EXPECT_LE(bottom, e.Bottom);
            // The random sprites reach close to the edges of their frames.
            EXPECT_LT((e.Right - e.Left) - (right - left), 8);
        }
    // Objects that are not drawn have no extent.
    TObjetDecors origin(busy.Scene), isolated(busy.Scene);
    origin.Decors = busy.Scene->DecorsLibrary->FindDecors("ARBRE");
    isolated.X = 3;
    EXPECT_TRUE(DecorsObjectExtent(origin).Empty());
    EXPECT_TRUE(DecorsObjectExtent(isolated).Empty());
}

TEST_F(ScaledRendering, RefusesWhatTheFullRenderRefuses)
{
    TBusy busy(Library, 3, 3, 5);
    TReducedFrames frames;
    TBitmap b = WhiteBitmap(80, 40);
    for (int factor : {0, 1, 3, 6, 256})
        EXPECT_FALSE(RenderSceneScaled(*busy.Scene, b, factor, 0, 0, 1, frames)) << factor;
    TTexture& grass = *busy.Scene->DecorsLibrary->TextureByIndex(0);
    EXPECT_EQ(frames.Texture(grass, 3, dfDefault, 4, 0, 0), nullptr); // past the last frame
    EXPECT_EQ(frames.Texture(grass, 0, dfDefault, 4, 4, 0), nullptr); // a lead of a whole reduced pixel
    TSprite& tree = *busy.Scene->DecorsLibrary->SpriteByIndex(0);
    EXPECT_EQ(frames.Sprite(tree, 0, dfDefault, 1, 4), nullptr); // no second palette
    ASSERT_NE(frames.Sprite(tree, 2, dfDefault, 0, 4), nullptr);
    frames.Clear();
    EXPECT_EQ(frames.Count(), 0u);
    EXPECT_EQ(frames.ByteSize(), 0u);
    busy.Scene->FreeDecorsLibrary();
    EXPECT_FALSE(RenderSceneScaled(*busy.Scene, b, 4, 0, 0, 1, frames));
}

} // namespace

TEST_F(ScaledRendering, TerrainOnlyIsTheSceneWithoutItsObjectsAtEveryScale)
{
    TBusy busy(Library, 6, 5, 40);
    for (int factor : {1, 4}) {
        SCOPED_TRACE(factor);
        const int w = busy.PixelWidth() / factor, h = busy.PixelHeight() / factor;
        TReducedFrames frames;
        auto render = [&](TSceneLayers Layers) {
            TBitmap b = WhiteBitmap(w, h);
            if (factor == 1)
                EXPECT_TRUE(RenderScene(*busy.Scene, b, 0, 0, 1, Layers));
            else
                EXPECT_TRUE(RenderSceneScaled(*busy.Scene, b, factor, 0, 0, 1, frames, nullptr, Layers));
            return b;
        };
        const TBitmap all = render(TSceneLayers::All);
        const TBitmap terrain = render(TSceneLayers::TerrainOnly);
        std::vector<std::unique_ptr<TObjetDecors>> objects;
        objects.swap(busy.Scene->DecorsObjects);
        const TBitmap bare = render(TSceneLayers::All);
        objects.swap(busy.Scene->DecorsObjects);
        int differ = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(terrain.Pixel(x, y), bare.Pixel(x, y)) << x << "," << y;
                differ += terrain.Pixel(x, y) != all.Pixel(x, y);
            }
        EXPECT_GT(differ, 0);
    }
}

TEST_F(ScaledRendering, DecorsPictureIsTheObjectAsDrawnAtItsFirstFrames)
{
    TObjetScenario scenario;
    TObjetScene& scene = *scenario.AddScene("S", "");
    FillBusyScene(scene, Library, 4, 4, 0);
    for (const char* code : {"ARBRE", "OMBRE", "DOUBLE"}) {
        SCOPED_TRACE(code);
        scene.DecorsObjects.clear();
        auto* obj = scene.DecorsObjects.emplace_back(std::make_unique<TObjetDecors>(&scene)).get();
        obj->DecorsCode = code;
        obj->X = obj->Y = 10;
        obj->Decors = scene.DecorsLibrary->FindDecors(code);
        ASSERT_NE(obj->Decors, nullptr);
        // The object on the map at the first tick, its atoms at the start of their cycles.
        TBitmap map = WhiteBitmap(4 * 142, 4 * 72);
        scene.DrawDecorsObjects(map, 0, 0, 1);
        const TPixelBox e = DecorsObjectExtent(*obj);
        const TPixelBox box = DecorsPictureBox(*obj->Decors);
        ASSERT_FALSE(box.Empty());
        EXPECT_EQ(box.Right - box.Left, e.Right - e.Left);
        EXPECT_EQ(box.Bottom - box.Top, e.Bottom - e.Top);
        // Whatever the animation has done since.
        for (int tick = 2; tick < 6; ++tick)
            scene.DrawDecorsObjects(map, 0, 0, tick);
        TBitmap picture = WhiteBitmap(box.Right - box.Left, box.Bottom - box.Top);
        TReducedFrames frames;
        ASSERT_TRUE(DrawDecorsPicture(*obj->Decors, picture, 1, 0, 0, frames));
        TBitmap first = WhiteBitmap(4 * 142, 4 * 72);
        // Drawn again from a fresh load, at its first tick, for the reference.
        TObjetScenario again;
        TObjetScene& fresh = *again.AddScene("S", "");
        FillBusyScene(fresh, Library, 4, 4, 0);
        auto* twin = fresh.DecorsObjects.emplace_back(std::make_unique<TObjetDecors>(*obj)).get();
        twin->Scene = &fresh;
        twin->Decors = fresh.DecorsLibrary->FindDecors(code);
        fresh.DrawDecorsObjects(first, 0, 0, 1);
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                ASSERT_EQ(picture.Pixel(x, y), first.Pixel(e.Left + x, e.Top + y)) << x << "," << y;

        // Reduced to fit 48 x 48, written only there.
        const int factor = PictureReduction(box, 48);
        EXPECT_LE((std::max(box.Right - box.Left, box.Bottom - box.Top) + factor - 1) / factor, 48);
        TBitmap small = WhiteBitmap(80, 80);
        small.Fill(0x1234);
        EXPECT_TRUE(DrawDecorsPicture(*obj->Decors, small, factor, 10, 10, frames));
        int written = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                if (small.Pixel(x, y) != 0x1234u) {
                    ++written;
                    ASSERT_TRUE(x >= 10 && y >= 10 && x < 10 + 49 && y < 10 + 49) << x << "," << y;
                }
        EXPECT_GT(written, 0);
    }
    const struct {
        TPixelBox Box;
        int Factor;
    } reductions[] = {{{0, 0, 40, 30}, 1}, {{-5, -80, 56, 0}, 2}, {{0, 0, 200, 100}, 8}, {{0, 0, 1, 100000}, 128}};
    for (const auto& r : reductions)
        EXPECT_EQ(PictureReduction(r.Box, 48), r.Factor);
}
