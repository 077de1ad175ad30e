// rpg-tool render against a renderer written here from the rules of the map
// view: terrain from the cell words, the objects in the order the literal
// two-pass procedure gives, animation state of each atom, and every pixel
// through the per-pixel reference blitter.

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "AssetFixtures.h"
#include "DecorsFileWriter.h"
#include "PngFile.h"
#include "ReferenceBlitter.h"
#include "ScenePicture.h"
#include "TBitmap.h"
#include "TestFiles.h"
#include "TestZip.h"
#include "UnitDecors.h"
#include "UnitDivers.h"
#include "UnitScene.h"

namespace {

struct TRefObject {
    const TObjetDecors* Source;
    TDecors* Decors;
    int X, Y;
    bool Reversed;

    int Left() const { return !Decors ? 0 : (Reversed ? X - Decors->FMaxColumn : X + Decors->FMinColumn); }
    int Right() const { return !Decors ? 0 : (Reversed ? X - Decors->FMinColumn : X + Decors->FMaxColumn); }
    int Top() const { return Decors ? Y + Decors->FMinRow : 0; }
    int Bottom() const { return Decors ? Y + Decors->FMaxRow : 0; }
    int Column(int offset, bool start) const
    {
        if (!Decors)
            return 0;
        int c = int8_t(offset);
        if (Reversed)
            c = -c;
        if (c < -10 || c > 10)
            return 0;
        return start ? Decors->FColumnStart[c + 10] : Decors->FColumnLength[c + 10];
    }
    int Foot(int c) const { return Y + Column(c - X, true) + Column(c - X, false); }
};

int RefCompare(const TRefObject& a, const TRefObject& b)
{
    auto byY = [&] { return a.Y < b.Y ? -1 : (a.Y == b.Y ? 0 : 1); };
    if (a.Source == b.Source)
        return 0;
    if (!a.Decors || !b.Decors)
        return byY();
    const int ma = a.Decors->FDepthMode, mb = b.Decors->FDepthMode;
    if (ma != mb)
        return ma == 0 ? -1 : (ma == 1 ? 1 : (mb == 0 ? 1 : -1));
    if (ma != 2)
        return byY();
    if (a.Bottom() < b.Top() || a.Top() > b.Bottom())
        return byY();
    if (a.Right() < b.Left() || a.Left() > b.Right())
        return 0;
    const int r = std::min(a.Right(), b.Right()), l = std::max(a.Left(), b.Left());
    const int dr = a.Foot(r) - b.Foot(r), dl = a.Foot(l) - b.Foot(l);
    const int d = std::abs(dl) > std::abs(dr) ? dl : dr;
    return d > 0 ? 1 : (d < 0 ? -1 : (a.Bottom() > b.Bottom() ? 1 : -1));
}

void RefSort(std::vector<TRefObject>& list)
{
    for (int pass = 0; pass < 2; ++pass) {
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < list.size(); ++j)
                if (j != i && RefCompare(list[i], list[j]) == -1) {
                    TRefObject a = list[i];
                    list.erase(list.begin() + long(i));
                    list.insert(list.begin() + long(j), a);
                    break;
                }
    }
}

struct TRefAtom {
    int Frame = -1, DelayCount = 0, LastTick = 0, TickFrame = -1;
};

std::vector<uint8_t> RefRender(TObjetScene& scene, TDecorsContainer& lib, int w, int h, int scrollX, int scrollY,
                               int renders)
{
    TBitmap bmp(TPixelFormat::pf16bit);
    bmp.SetSize(w, h);
    bmp.Fill(0xFFFF);
    std::vector<TRefObject> objects;
    for (const auto& o : scene.DecorsObjects)
        objects.push_back({o.get(), lib.FindDecors(o->DecorsCode), o->X, o->Y, o->Reversed});
    RefSort(objects);
    std::map<const TAtome*, TRefAtom> atoms;
    const int ox = -scrollX * 24, oy = -scrollY * 12;
    for (int tick = 1; tick <= renders; ++tick) {
        for (int row = (0 - oy) / 72 - 1; row <= (h - oy) / 72 + 1; ++row)
            for (int col = (0 - ox) / 142 - 1; col <= (w - ox) / 142 + 1; ++col) {
                const int x = ox + col * 142, y = oy + row * 72;
                const bool inside = col >= 0 && row >= 0 && col < scene.Width && row < scene.Height;
                const uint16_t word = inside ? scene.Cells[size_t(col + row * scene.Width)] : 0;
                if ((word & 0xFF) == 0) {
                    bmp.FillRect(x, y, x + 142, y + 72, 0);
                    continue;
                }
                TTexture* t = lib.TextureByIndex((word >> 8) & 0x3F);
                if (!t)
                    continue;
                TDrawMode mode;
                mode.Flags = uint8_t(dfUnrotated | (word & 0x4000 ? dfTopToBottom : 0) | (word & 0x8000 ? dfLeftToRight : 0));
                mode.PaletteIndex = t->FPaletteIndex;
                ReferenceDrawTexture(*t, &bmp, x, y, (word & 0xFF) - 1, mode, nullptr);
            }
        for (const TRefObject& o : objects) {
            if (!o.Decors || (o.X == 0 && o.Y == 0))
                continue;
            const int ax = ox + o.X * 24 + 12, ay = oy + o.Y * 12 + 6;
            for (const auto& atom : o.Decors->FAtoms) {
                TSprite* s = atom->FSprite;
                if (!s)
                    continue;
                TRefAtom& st = atoms[atom.get()];
                const int x = o.Reversed ? ax - 12 - s->FWidth / 2 - atom->FX : ax + 12 - s->FWidth / 2 + atom->FX;
                const int y = ay + 12 - s->FHeight + atom->FY;
                const bool ltr = o.Reversed ? (atom->FFlip & 1) != 0 : (atom->FFlip & 1) == 0;
                const bool ttb = (atom->FFlip & 2) == 0;
                if (st.Frame == -1)
                    st.Frame = atom->FStartFrame;
                if (st.Frame < atom->FFirstFrame)
                    st.Frame = atom->FFirstFrame;
                const bool newTick = tick != st.LastTick;
                const int shown = newTick || st.TickFrame < 0 ? st.Frame : st.TickFrame;
                TDrawMode mode;
                mode.Translucency = atom->FTranslucency;
                mode.Flags = uint8_t(dfUnrotated | (ttb ? dfTopToBottom : 0) | (ltr ? dfLeftToRight : 0));
                mode.PaletteIndex = s->FPaletteIndex;
                ReferenceDrawSprite(*s, &bmp, x, y, shown, mode, nullptr);
                if (newTick) {
                    if (st.DelayCount < atom->FDelay) {
                        ++st.DelayCount;
                    } else {
                        if (++st.Frame > atom->FLastFrame)
                            st.Frame = atom->FFirstFrame;
                        st.DelayCount = 0;
                    }
                    st.LastTick = tick;
                }
                st.TickFrame = shown;
            }
        }
    }
    std::vector<uint8_t> raw;
    for (int y = 0; y < h; ++y)
        raw.insert(raw.end(), bmp.ScanLine(y), bmp.ScanLine(y) + 2 * w);
    return raw;
}

// A random library and scene, written to folder: "lib.dec" and "scene.sco".
void MakeRandomCase(std::mt19937& rng, const TScratchDir& dir)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    TDecorsLibrarySource lib;
    const int spriteCount = pick(1, 4);
    for (int i = 0; i < spriteCount; ++i) {
        TSpriteSource s = RandomSprite(rng, pick(3, 90), pick(3, 90), pick(1, 40), pick(1, 4), pick(1, 200), pick(1, 2));
        s.Name = "SPR" + std::to_string(i);
        lib.SpriteBlocks.push_back(EncodeSpriteBlock(s));
    }
    const int textureCount = pick(1, 3);
    for (int i = 0; i < textureCount; ++i) {
        const bool full = pick(0, 2) > 0;
        TTextureSource t = RandomTexture(rng, full ? 142 : pick(20, 170), full ? 72 : pick(10, 90), pick(1, 3), pick(1, 255));
        t.Name = "TEX" + std::to_string(i);
        lib.TextureBlocks.push_back(EncodeTextureBlock(t));
    }
    const int decorsCount = pick(1, 5);
    for (int i = 0; i < decorsCount; ++i) {
        TDecorsSource d;
        d.Code = "DEC" + std::to_string(i);
        d.DepthMode = uint8_t(pick(0, 5) < 4 ? 2 : pick(0, 1));
        const int first = pick(-10, 10), last = pick(first - 1, 10);
        for (int c = first; c <= last; ++c) {
            d.ColumnStart[size_t(c + 10)] = int8_t(pick(-4, 2));
            d.ColumnLength[size_t(c + 10)] = uint8_t(pick(0, 4));
        }
        for (int a = pick(0, 3); a > 0; --a) {
            TAtomSource atom;
            atom.Code = pick(0, 5) ? "spr" + std::to_string(pick(0, spriteCount - 1)) : "NONE";
            atom.X = int16_t(pick(-30, 30));
            atom.Y = int16_t(pick(-30, 30));
            atom.FirstFrame = uint8_t(pick(0, 2));
            atom.LastFrame = uint8_t(pick(atom.FirstFrame, 3));
            atom.Translucency = uint8_t(pick(0, 1) ? 0 : pick(1, 127));
            atom.Flip = uint8_t(pick(0, 3));
            atom.Delay = uint8_t(pick(0, 2));
            d.Atoms.push_back(atom);
        }
        lib.Decors.push_back(d);
    }
    ASSERT_TRUE(WriteDecorsFile(dir.File("lib.dec"), lib));

    TObjetScenario scenario;
    TObjetScene* scene = scenario.AddScene("S", "");
    scene->DecorsFile = "lib.dec";
    scene->SetSize(uint16_t(pick(2, 6)), uint16_t(pick(2, 5)));
    for (uint16_t& cell : scene->Cells)
        cell = pick(0, 9) == 0 ? 0
                               : uint16_t(pick(0, 3) << 14 | pick(0, textureCount) << 8 | pick(1, 4));
    for (int n = pick(0, 25); n > 0; --n) {
        auto o = std::make_unique<TObjetDecors>(scene);
        o->DecorsCode = pick(0, 8) ? "dec" + std::to_string(pick(0, decorsCount - 1)) : "ABSENT";
        o->X = uint16_t(pick(0, 8) ? pick(0, 40) : 0);
        o->Y = uint16_t(pick(0, 8) ? pick(0, 40) : 0);
        o->Reversed = pick(0, 1);
        scene->DecorsObjects.push_back(std::move(o));
    }
    scenario.SaveToFile(dir.File("scene.sco"));
}

TEST(RenderCommand, MatchesTheReferenceRendererOnRandomScenes)
{
    std::mt19937 rng(2024);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        TScratchDir dir;
        MakeRandomCase(rng, dir);
        const int w = std::uniform_int_distribution<int>(6, 500)(rng);
        const int h = std::uniform_int_distribution<int>(6, 300)(rng);
        const int sx = std::uniform_int_distribution<int>(0, 12)(rng);
        const int sy = std::uniform_int_distribution<int>(0, 12)(rng);
        const int k = std::uniform_int_distribution<int>(1, 5)(rng);
        TToolRun run = RunTool({"render", "scene.sco", "--scene", "0", "--size", std::to_string(w) + "x" + std::to_string(h),
                                "--scroll", std::to_string(sx) + "," + std::to_string(sy), "--renders",
                                std::to_string(k), "--raw", "out.raw"},
                               dir.Path().string());
        ASSERT_EQ(run.ExitCode, 0) << run.Err;

        TObjetScenario scenario;
        ASSERT_TRUE(scenario.LoadFromFile(dir.File("scene.sco")));
        TDecorsContainer lib;
        ASSERT_TRUE(lib.LoadFromFile(dir.File("lib.dec"), true, true));
        lib.ResolveSprites();
        const std::vector<uint8_t> expected = RefRender(*scenario.GetScene(0), lib, w, h, sx, sy, k);
        const std::vector<uint8_t> actual = ReadFileBytes(dir.File("out.raw"));
        ASSERT_EQ(actual.size(), expected.size());
        size_t firstDiff = 0;
        while (firstDiff < actual.size() && actual[firstDiff] == expected[firstDiff])
            ++firstDiff;
        EXPECT_EQ(firstDiff, actual.size()) << "first difference at pixel " << firstDiff / 2 % size_t(w) << ","
                                            << firstDiff / 2 / size_t(w);
    }
}

TEST(RenderCommand, ReadsTheSceneAndItsLibraryOutOfAnArchive)
{
    std::mt19937 rng(99);
    TScratchDir dir, empty;
    MakeRandomCase(rng, dir);
    const std::vector<std::string> render = {"render", "scene.sco", "--scene", "0", "--size", "300x200", "--renders", "2",
                                             "--raw", "out.raw"};
    TToolRun fromDisk = RunTool(render, dir.Path().string());
    ASSERT_EQ(fromDisk.ExitCode, 0) << fromDisk.Err;

    TTestZip zip;
    zip.Add("SCENE.SCO", ReadFileBytes(dir.File("scene.sco")), 8);
    zip.Add("lib.dec", ReadFileBytes(dir.File("lib.dec")), 8);
    WriteFileBytes(dir.File("data.zip"), zip.Build());
    std::vector<std::string> args = {"--archive", dir.File("data.zip")};
    args.insert(args.end(), render.begin(), render.end());
    TToolRun fromArchive = RunTool(args, empty.Path().string());
    ASSERT_EQ(fromArchive.ExitCode, 0) << fromArchive.Err;
    EXPECT_EQ(ReadFileBytes(empty.File("out.raw")), ReadFileBytes(dir.File("out.raw")));
}

TEST(RenderCommand, PngAtEveryCompressionLevelHoldsTheRenderedPixels)
{
    TScratchDir dir;
    std::mt19937 rng(7);
    MakeRandomCase(rng, dir);
    const std::vector<std::string> render = {"render", "scene.sco", "--scene", "0", "--size", "333x211", "--renders", "2"};
    auto run = [&](std::vector<std::string> Extra) {
        std::vector<std::string> args = render;
        args.insert(args.end(), Extra.begin(), Extra.end());
        const TToolRun r = RunTool(args, dir.Path().string());
        EXPECT_EQ(r.ExitCode, 0) << r.Err;
        EXPECT_EQ(r.Err, "");
    };
    run({"--raw", "out.raw"});
    const std::vector<uint8_t> raw = ReadFileBytes(dir.File("out.raw"));
    std::vector<uint32_t> expected;
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        uint8_t r, g, b;
        Rgb565To888(uint16_t(raw[i] | raw[i + 1] << 8), r, g, b);
        expected.push_back(0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b);
    }
    std::vector<size_t> sizes;
    for (const std::string level : {"0", "1", "9"}) {
        SCOPED_TRACE(level);
        run({"--compression", level, "-o", "out.png"});
        const std::vector<uint8_t> png = ReadFileBytes(dir.File("out.png"));
        TPngPicture p;
        ASSERT_EQ(DecodePng(png.data(), png.size(), p), "");
        EXPECT_EQ(p.Width, 333);
        EXPECT_EQ(p.Quads, expected);
        sizes.push_back(png.size());
    }
    // Level 1 is the default; 0 stores, 9 packs tightest.
    run({"-o", "default.png"});
    EXPECT_EQ(ReadFileBytes(dir.File("default.png")).size(), sizes[1]);
    EXPECT_GT(sizes[0], sizes[1]);
    EXPECT_LT(sizes[2], sizes[1]);
}

TEST(RenderCommand, ExitCodes)
{
    TScratchDir dir;
    std::mt19937 rng(1);
    MakeRandomCase(rng, dir);
    WriteFileBytes(dir.File("cut.sco"), [&] {
        std::vector<uint8_t> b = ReadFileBytes(dir.File("scene.sco"));
        b.resize(b.size() / 2);
        return b;
    }());
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {{"render", "scene.sco", "--scene", "0", "--raw", "a.raw"}, 0},
        {{"render", "scene.sco", "--scene", "1", "--raw", "a.raw"}, 5},
        {{"render", "scene.sco", "--scene", "-1", "--raw", "a.raw"}, 5},
        {{"render", "lib.dec", "--scene", "0", "--raw", "a.raw"}, 3},
        {{"render", "cut.sco", "--scene", "0", "--raw", "a.raw"}, 4},
        {{"render", "missing.sco", "--scene", "0", "--raw", "a.raw"}, 2},
        {{"render", "scene.sco", "--raw", "a.raw"}, 2},
        {{"render", "scene.sco", "--scene", "0"}, 2},
        {{"render", "scene.sco", "--scene", "0", "--size", "5x100", "--raw", "a.raw"}, 2},
        {{"render", "scene.sco", "--scene", "0", "--compression", "10", "-o", "a.png"}, 2},
        {{"render", "scene.sco", "--scene", "0", "--compression", "-1", "-o", "a.png"}, 2},
        {{"render", "scene.sco", "--scene", "0", "--compression", "9", "--raw", "b.raw"}, 2},
        {{"render", "scene.sco", "--scene", "0", "--compression", "9", "-o", "a.bmp"}, 2},
    };
    for (const Case& c : cases) {
        TToolRun run = RunTool(c.args, dir.Path().string());
        EXPECT_EQ(run.ExitCode, c.exitCode) << c.args[1] << " " << run.Err;
    }
    // The default size is 640 x 480.
    EXPECT_EQ(ReadFileBytes(dir.File("a.raw")).size(), 640u * 480u * 2u);
}

// A library that cannot be read, damaged or cut short, is warned of by name;
// one whose bytes form no record draws as a missing one.
TEST(RenderCommand, ALibraryThatCannotBeReadIsWarnedOfAndLeftOut)
{
    TScratchDir dir;
    std::mt19937 rng(1);
    MakeRandomCase(rng, dir);
    std::vector<uint8_t> cut = ReadFileBytes(dir.File("lib.dec"));
    cut.resize(cut.size() / 2);
    WriteFileBytes(dir.File("cut.dec"), cut);
    WriteFileBytes(dir.File("text.dec"), {'h', 'e', 'l', 'l', 'o'});
    std::vector<uint8_t> without;
    for (const char* library : {"missing.dec", "text.dec", "cut.dec"}) {
        SCOPED_TRACE(library);
        TObjetScenario scenario;
        ASSERT_TRUE(scenario.LoadFromFile(dir.File("scene.sco")));
        scenario.GetScene(0)->DecorsFile = library;
        ASSERT_TRUE(scenario.SaveToFile(dir.File("other.sco")));
        const TToolRun run = RunTool({"render", "other.sco", "--scene", "0", "--raw", "a.raw"}, dir.Path().string());
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Err.rfind("rpg-tool: warning: ", 0), 0u) << run.Err;
        EXPECT_NE(run.Err.find(library), std::string::npos) << run.Err;
        if (without.empty()) {
            without = ReadFileBytes(dir.File("a.raw"));
        } else if (library == std::string("text.dec")) {
            EXPECT_EQ(ReadFileBytes(dir.File("a.raw")), without);
        }
    }
}

} // namespace
