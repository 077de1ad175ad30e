// Rendering a full-HD view of a large painted scene with decors objects,
// against the same composition made with SDL2's software blits (from 8-bit
// surfaces, and from surfaces converted to 5-6-5 beforehand, SDL's fastest
// path), and a 4K view of the same density; the memory of the frames the
// blitters prepare, per destination kind, against the library's own pixel
// bytes; one drag step of an object (move, re-sort, render) on scenes of
// 300 and 1,000 objects; and opening and rendering files of 65,535 objects.
// Ratios to the peers are printed at the end, from the fastest repetition.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "BenchStats.h"
#include "DecorsFileWriter.h"
#include "SampleArt.h"
#include "UnitDecors.h"
#include "UnitScene.h"

#ifdef RPG_HAVE_SDL2
#include <SDL.h>
#endif

namespace {

constexpr int ViewWidth = 1920;
constexpr int ViewHeight = 1080;

std::string DecorsCode(int n)
{
    std::string code = std::to_string(n);
    code.insert(code.begin(), 'D');
    return code;
}

std::vector<TArtPicture> SpriteArt()
{
    return {MakeTreeSprite(), MakePineSprite(), MakeRockSprite(), MakeHouseSprite(), MakeTorchSprite(), MakeFountainSprite()};
}

std::vector<TArtPicture> TextureArt()
{
    return {MakeGrassTexture(), MakeSandTexture(), MakeWaterTexture(), MakePavingTexture()};
}

// A library with one decors per sprite, written once to the temporary folder.
const std::string& LibraryFile()
{
    static std::string file;
    if (!file.empty())
        return file;
    file = (std::filesystem::temp_directory_path() / "rpg-bench-render.dec").string();
    TDecorsLibrarySource lib;
    int n = 0;
    for (const TArtPicture& art : SpriteArt()) {
        lib.SpriteBlocks.push_back(EncodeSpriteArt(art));
        TDecorsSource d;
        d.Code = DecorsCode(n++);
        for (int c = -1; c <= 1; ++c)
            d.ColumnLength[size_t(c + 10)] = 1;
        TAtomSource a;
        a.Code = art.Name;
        a.X = -12;
        a.LastFrame = uint8_t(art.Frames - 1);
        d.Atoms.push_back(a);
        lib.Decors.push_back(d);
    }
    for (const TArtPicture& art : TextureArt())
        lib.TextureBlocks.push_back(EncodeTextureArt(art));
    WriteDecorsFile(file, lib);
    return file;
}

// A fully painted 200 x 200 scene with objects spread over the area around
// the view at steps (ViewX, ViewY).
struct TBenchScene {
    static constexpr int ViewX = 400;
    static constexpr int ViewY = 500;
    TObjetScenario Scenario;
    TObjetScene* Scene;
    TSceneBuffer Buffer;

    TBenchScene(int objects, int spreadX, int spreadY, int width = ViewWidth, int height = ViewHeight)
    {
        std::mt19937 rng(7);
        Scene = Scenario.AddScene("BENCH", "");
        // Named as the editor stores it, found beside the scenario's file.
        Scenario.FileName = (std::filesystem::path(LibraryFile()).parent_path() / "bench.sco").string();
        Scene->DecorsFile = std::filesystem::path(LibraryFile()).filename().string();
        Scene->SetSize(200, 200);
        for (uint16_t& cell : Scene->Cells)
            cell = uint16_t((rng() % 4) << 14 | (rng() % 4) << 8 | (1 + rng() % 3));
        for (int i = 0; i < objects; ++i) {
            auto o = std::make_unique<TObjetDecors>(Scene);
            o->DecorsCode = DecorsCode(int(rng() % 6));
            o->X = uint16_t(ViewX - 4 + int(rng() % uint32_t(spreadX)));
            o->Y = uint16_t(ViewY - 8 + int(rng() % uint32_t(spreadY)));
            o->Reversed = rng() % 2;
            Scene->DecorsObjects.push_back(std::move(o));
        }
        Scene->LoadDecorsLibrary();
        Buffer.SetSize(width, height);
    }
    void Render() { Buffer.Render(*Scene, -ViewX * 24, -ViewY * 12); }
};

// 300 objects over a full-HD view, or four times as many over a 4K view.
void BM_RenderView(benchmark::State& state)
{
    const int scale = int(state.range(0)) / ViewWidth;
    TBenchScene bench(300 * scale * scale, scale * ViewWidth / 24 + 8, scale * ViewHeight / 12 + 16, scale * ViewWidth,
                      scale * ViewHeight);
    for (auto _ : state) {
        bench.Render();
        benchmark::DoNotOptimize(bench.Buffer.Bitmap.Bits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderView)->Arg(ViewWidth)->Arg(2 * ViewWidth)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

// Every frame of every sprite and texture of the library drawn into a bitmap
// of one kind in all four orientations, which prepares them all; the
// counters give the bytes prepared and their ratio to the pixel bytes of
// the library (band data and texture pixels).
void BM_PreparedFrames(benchmark::State& state)
{
    const TPixelFormat format = TPixelFormat(state.range(0));
    for (auto _ : state) {
        TDecorsContainer library;
        library.LoadFromFile(LibraryFile(), true, true);
        TBitmap bitmap(format);
        bitmap.SetSize(256, 256);
        for (const TDrawFlags flags : {TDrawFlags(dfDefault), TDrawFlags(dfUnrotated), TDrawFlags(dfUnrotated | dfLeftToRight),
                                       TDrawFlags(dfUnrotated | dfTopToBottom)}) {
            for (const auto& s : library.FSprites)
                for (int f = 0; f < s->FFrameCount; ++f)
                    s->DrawEx(&bitmap, 0, 0, uint16_t(f), TDrawMode{0, flags, 0}, nullptr);
            for (const auto& t : library.FTextures)
                for (int f = 0; f < t->FFrameCount; ++f)
                    t->DrawEx(&bitmap, 0, 0, uint16_t(f), TDrawMode{0, flags, 0}, nullptr);
        }
        size_t prepared = 0, own = 0;
        for (const auto& s : library.FSprites) {
            prepared += s->PreparedBytes(format);
            own += s->FData.size();
        }
        for (const auto& t : library.FTextures) {
            prepared += t->PreparedBytes(format);
            own += t->FPixels.size();
        }
        state.counters["prepared_bytes"] = double(prepared);
        state.counters["library_pixel_bytes"] = double(own);
        state.counters["ratio"] = double(prepared) / double(own);
    }
    const char* names[] = {"8-bit", "15-bit", "16-bit", "24-bit", "32-bit"};
    state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_PreparedFrames)->DenseRange(int(TPixelFormat::pf8bit), int(TPixelFormat::pf32bit))->Iterations(1)->Unit(benchmark::kMillisecond);

// A scenario file of one painted 200 x 200 scene with 65,535 decors objects,
// all on one step of the view or at random steps over the whole scene,
// written once to the temporary folder.
const std::string& CrowdFile(bool OneStep)
{
    static std::string files[2];
    std::string& file = files[OneStep ? 1 : 0];
    if (!file.empty())
        return file;
    file = (std::filesystem::temp_directory_path() / (OneStep ? "rpg-bench-crowd-step.sco" : "rpg-bench-crowd-spread.sco")).string();
    std::mt19937 rng(OneStep ? 17 : 19);
    TObjetScenario scenario;
    TObjetScene* scene = scenario.AddScene("FOULE", "");
    // Found beside the scenario's file, in the same folder.
    scene->DecorsFile = std::filesystem::path(LibraryFile()).filename().string();
    scene->SetSize(200, 200);
    for (uint16_t& cell : scene->Cells)
        cell = uint16_t((rng() % 4) << 14 | (rng() % 4) << 8 | (1 + rng() % 3));
    const int stepsX = 200 * 142 / 24, stepsY = 200 * 72 / 12;
    for (int i = 0; i < 65535; ++i) {
        auto o = std::make_unique<TObjetDecors>(scene);
        o->DecorsCode = DecorsCode(int(rng() % 6));
        o->X = uint16_t(OneStep ? TBenchScene::ViewX + 40 : int(rng() % stepsX));
        o->Y = uint16_t(OneStep ? TBenchScene::ViewY + 45 : int(rng() % stepsY));
        o->Reversed = rng() % 2;
        scene->DecorsObjects.push_back(std::move(o));
    }
    scenario.SaveToFile(file);
    return file;
}

// Opening such a file as the editor does (the scenario, then the scene's
// library, which links and sorts the objects) and rendering one full-HD view.
void BM_OpenAndRenderCrowd(benchmark::State& state)
{
    const bool oneStep = state.range(0) != 0;
    const std::string& file = CrowdFile(oneStep);
    for (auto _ : state) {
        auto scenario = std::make_unique<TObjetScenario>();
        scenario->LoadFromFile(file);
        TObjetScene* scene = scenario->GetScene(0);
        scene->LoadDecorsLibrary();
        TSceneBuffer buffer;
        buffer.SetSize(ViewWidth, ViewHeight);
        buffer.Render(*scene, -TBenchScene::ViewX * 24, -TBenchScene::ViewY * 12);
        benchmark::DoNotOptimize(buffer.Bitmap.Bits());
        state.PauseTiming();
        scenario.reset();
        state.ResumeTiming();
    }
    state.SetLabel(oneStep ? "65,535 objects on one step" : "65,535 objects at random steps");
}
BENCHMARK(BM_OpenAndRenderCrowd)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);

// One step of dragging an object: move it one step, which re-sorts, then render.
void DragStep(benchmark::State& state, bool render)
{
    const int objects = int(state.range(0));
    TBenchScene bench(objects, ViewWidth / 24 + 8, ViewHeight / 12 + 16);
    TObjetDecors* dragged = bench.Scene->GetDecorsObject(objects / 2);
    int direction = 1;
    for (auto _ : state) {
        bench.Scene->MoveDecorsObject(dragged, dragged->X + direction, dragged->Y + direction);
        direction = -direction;
        if (render)
            bench.Render();
    }
}

void BM_DragStep(benchmark::State& state)
{
    DragStep(state, true);
}
void BM_DragStepSortOnly(benchmark::State& state)
{
    DragStep(state, false);
}
BENCHMARK(BM_DragStep)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepSortOnly)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

#ifdef RPG_HAVE_SDL2

// The same composition with SDL: every texture frame and sprite frame as an
// SDL surface of the same 8-bit colour indices and palette (sprites with a
// colour key and RLE), blitted into a 5-6-5 surface; mirrored copies are made
// beforehand, since SDL's blit cannot mirror.
struct TSdlComposition {
    SDL_Surface* Target = nullptr;
    // [texture][frame][orientation 0..3]
    std::vector<std::vector<std::array<SDL_Surface*, 4>>> Tiles;
    // [sprite][frame][mirrored]
    std::vector<std::vector<std::array<SDL_Surface*, 2>>> Sprites;

    // Converted: to 5-6-5, sprites keyed on a magenta that no picture uses.
    static SDL_Surface* Make(const TArtPicture& art, int frame, bool mirror, bool flip, bool keyed, bool converted)
    {
        SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, art.Width, art.Height, 8, SDL_PIXELFORMAT_INDEX8);
        SDL_Color colors[256] = {};
        if (converted)
            colors[0] = {255, 0, 255, 255};
        for (size_t i = 0; i < art.Palette.size(); ++i)
            colors[i + 1] = {art.Palette[i][0], art.Palette[i][1], art.Palette[i][2], 255};
        SDL_SetPaletteColors(indexed->format->palette, colors, 0, 256);
        for (int y = 0; y < art.Height; ++y)
            for (int x = 0; x < art.Width; ++x) {
                const int sx = mirror ? art.Width - 1 - x : x, sy = flip ? art.Height - 1 - y : y;
                static_cast<uint8_t*>(indexed->pixels)[y * indexed->pitch + x] =
                    const_cast<TArtPicture&>(art).At(frame, sx, sy);
            }
        SDL_Surface* surface = indexed;
        if (converted) {
            surface = SDL_ConvertSurfaceFormat(indexed, SDL_PIXELFORMAT_RGB565, 0);
            SDL_FreeSurface(indexed);
        }
        if (keyed) {
            SDL_SetColorKey(surface, SDL_TRUE, converted ? SDL_MapRGB(surface->format, 255, 0, 255) : 0);
            SDL_SetSurfaceRLE(surface, 1);
        }
        return surface;
    }

    explicit TSdlComposition(bool converted)
    {
        Target = SDL_CreateRGBSurfaceWithFormat(0, ViewWidth, ViewHeight, 16, SDL_PIXELFORMAT_RGB565);
        // Orientation index: bit 1 the cell's left-to-right bit, bit 0 its top-to-bottom bit.
        for (const TArtPicture& art : TextureArt()) {
            Tiles.emplace_back();
            for (int f = 0; f < art.Frames; ++f)
                Tiles.back().push_back({Make(art, f, true, true, false, converted), Make(art, f, true, false, false, converted),
                                        Make(art, f, false, true, false, converted),
                                        Make(art, f, false, false, false, converted)});
        }
        for (const TArtPicture& art : SpriteArt()) {
            Sprites.emplace_back();
            for (int f = 0; f < art.Frames; ++f)
                Sprites.back().push_back({Make(art, f, false, false, true, converted), Make(art, f, true, false, true, converted)});
        }
    }

    void Render(const TObjetScene& scene, int tick)
    {
        const int ox = -TBenchScene::ViewX * 24, oy = -TBenchScene::ViewY * 12;
        for (int row = -oy / 72 - 1; row <= (ViewHeight - oy) / 72 + 1; ++row)
            for (int col = -ox / 142 - 1; col <= (ViewWidth - ox) / 142 + 1; ++col) {
                const uint16_t w = scene.CellWord(col, row);
                SDL_Rect at{ox + col * 142, oy + row * 72, 142, 72};
                SDL_BlitSurface(Tiles[(w >> 8) & 3][size_t((w & 0xFF) - 1)][w >> 14], nullptr, Target, &at);
            }
        for (const auto& o : scene.DecorsObjects) {
            const TAtome* atom = o->Decors->GetAtom(0);
            const auto& frames = Sprites[size_t(o->DecorsCode[1] - '0')];
            SDL_Surface* s = frames[size_t(tick) % frames.size()][o->Reversed];
            SDL_Rect at{ox + o->X * 24 + 12 + 12 - s->w / 2 + atom->FX, oy + o->Y * 12 + 6 + 12 - s->h, s->w, s->h};
            SDL_BlitSurface(s, nullptr, Target, &at);
        }
    }
};

// Arg 1: from surfaces converted to 5-6-5.
void BM_RenderViewSdl(benchmark::State& state)
{
    TBenchScene bench(300, ViewWidth / 24 + 8, ViewHeight / 12 + 16);
    TSdlComposition sdl(state.range(0) != 0);
    int tick = 0;
    for (auto _ : state) {
        sdl.Render(*bench.Scene, ++tick);
        benchmark::DoNotOptimize(sdl.Target->pixels);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderViewSdl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

#endif

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, "Ratios, time of the other over ours (above 1: ours is faster):", [](const TRatioReporter& r) {
        r.PrintRatio("1920 x 1080 render", "BM_RenderViewSdl/0", "BM_RenderView/1920");
        r.PrintRatio("1920 x 1080 render", "BM_RenderViewSdl/1", "BM_RenderView/1920");
    });
}
