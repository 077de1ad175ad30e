// Rendering a full-HD view of a large painted scene with decors objects,
// against the same composition made with SDL2's software blits (from 8-bit
// surfaces, and from surfaces converted to 5-6-5 beforehand, SDL's fastest
// path), and a 4K view of the same density; the same for a scene of noise
// textures and blob sprites, some translucent; each kind of draw of both
// scenes on its own (terrain, opaque sprites, translucent at the half level
// and at another), the terrain also against a memcpy of the frame; the
// memory of the frames the blitters prepare, per destination kind, against
// the library's own pixel bytes; one drag step of an object (move, re-sort,
// render) on scenes of 300 and 1,000 objects; and opening and rendering files
// of 65,535 objects. Ratios to the peers are printed at the end, from the
// fastest repetition.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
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

// What a bench scene is made of: its sprites and textures, one decors per
// sprite (its one atom drawn at Translucency[sprite]), and the share of
// mirrored objects in percent.
struct TBenchContent {
    std::string Name;
    std::vector<TArtPicture> Sprites;
    std::vector<TArtPicture> Textures;
    std::vector<uint8_t> Translucency;
    int MirroredPercent = 50;
};

// The village: the sample's pictures, every object opaque, half of them mirrored.
const TBenchContent& Village()
{
    static const TBenchContent content{"village",
                                       {MakeTreeSprite(), MakePineSprite(), MakeRockSprite(), MakeHouseSprite(), MakeTorchSprite(),
                                        MakeFountainSprite()},
                                       {MakeGrassTexture(), MakeSandTexture(), MakeWaterTexture(), MakePavingTexture()},
                                       std::vector<uint8_t>(6, 0),
                                       50};
    return content;
}

// 255 random colours.
std::vector<TRgb> NoisePalette(std::mt19937& rng)
{
    std::vector<TRgb> palette(255);
    for (TRgb& c : palette)
        c = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
    return palette;
}

// A texture of four frames of random image bytes.
TArtPicture NoiseTexture(std::mt19937& rng, int n)
{
    TArtPicture p{"Bruit" + std::to_string(n), 142, 72, 4, {}, NoisePalette(rng)};
    p.Pixels.resize(size_t(p.Width) * p.Height * p.Frames);
    for (uint8_t& v : p.Pixels)
        v = uint8_t(1 + rng() % 255);
    return p;
}

// A sprite of two frames, each a blob: a few overlapping discs of noise
// that leave about 40 % of the box transparent.
TArtPicture BlobSprite(std::mt19937& rng, int n)
{
    const int w = 56 + int(rng() % 80), h = 64 + int(rng() % 96);
    TArtPicture p{"Tache" + std::to_string(n), w, h, 2, {}, NoisePalette(rng)};
    p.Pixels.assign(size_t(w) * h * 2, 0);
    for (int f = 0; f < 2; ++f) {
        struct TDisc {
            double X, Y, R;
        };
        std::vector<TDisc> discs;
        for (int i = 0; i < 5; ++i)
            discs.push_back({w * (0.3 + 0.4 * (rng() % 100) / 100.0), h * (0.3 + 0.4 * (rng() % 100) / 100.0),
                             std::min(w, h) * (0.25 + 0.1 * (rng() % 100) / 100.0)});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (const TDisc& d : discs) {
                    const double dx = (x + 0.5 - d.X) / d.R / (w / double(std::min(w, h))),
                                 dy = (y + 0.5 - d.Y) / d.R / (h / double(std::min(w, h)));
                    if (dx * dx + dy * dy <= 1) {
                        p.At(f, x, y) = uint8_t(1 + rng() % 255);
                        break;
                    }
                }
    }
    return p;
}

// Noise: six textures of four noise frames, twelve blob sprites of which one
// is drawn at translucency 64 (the half) and one at 37, 30 % mirrored.
const TBenchContent& Noise()
{
    static const TBenchContent content = [] {
        std::mt19937 rng(11);
        TBenchContent c;
        c.Name = "noise";
        for (int i = 0; i < 12; ++i)
            c.Sprites.push_back(BlobSprite(rng, i));
        for (int i = 0; i < 6; ++i)
            c.Textures.push_back(NoiseTexture(rng, i));
        c.Translucency.assign(12, 0);
        c.Translucency[10] = 64;
        c.Translucency[11] = 37;
        c.MirroredPercent = 30;
        return c;
    }();
    return content;
}

// The share of transparent pixels of the content's sprites.
double Transparency(const TBenchContent& Content)
{
    size_t zero = 0, all = 0;
    for (const TArtPicture& s : Content.Sprites) {
        zero += size_t(std::count(s.Pixels.begin(), s.Pixels.end(), 0));
        all += s.Pixels.size();
    }
    return all ? double(zero) / double(all) : 0;
}

// The content's library, written once to the temporary folder.
const std::string& LibraryFile(const TBenchContent& Content)
{
    static std::map<std::string, std::string> files;
    std::string& file = files[Content.Name];
    if (!file.empty())
        return file;
    file = (std::filesystem::temp_directory_path() / ("rpg-bench-render-" + Content.Name + ".dec")).string();
    TDecorsLibrarySource lib;
    for (size_t n = 0; n < Content.Sprites.size(); ++n) {
        const TArtPicture& art = Content.Sprites[n];
        lib.SpriteBlocks.push_back(EncodeSpriteArt(art));
        TDecorsSource d;
        d.Code = DecorsCode(int(n));
        for (int c = -1; c <= 1; ++c)
            d.ColumnLength[size_t(c + 10)] = 1;
        TAtomSource a;
        a.Code = art.Name;
        a.X = -12;
        a.LastFrame = uint8_t(art.Frames - 1);
        a.Translucency = Content.Translucency[n];
        d.Atoms.push_back(a);
        lib.Decors.push_back(d);
    }
    for (const TArtPicture& art : Content.Textures)
        lib.TextureBlocks.push_back(EncodeTextureArt(art));
    WriteDecorsFile(file, lib);
    return file;
}

const std::string& LibraryFile()
{
    return LibraryFile(Village());
}

// A fully painted 200 x 200 scene with objects spread over the area around
// the view at steps (ViewX, ViewY).
struct TBenchScene {
    static constexpr int ViewX = 400;
    static constexpr int ViewY = 500;
    static constexpr int OriginX = -ViewX * 24, OriginY = -ViewY * 12;
    const TBenchContent& Content;
    TObjetScenario Scenario;
    TObjetScene* Scene;
    TSceneBuffer Buffer;

    TBenchScene(const TBenchContent& content, int objects, int spreadX, int spreadY, int width = ViewWidth, int height = ViewHeight)
        : Content(content)
    {
        std::mt19937 rng(7);
        Scene = Scenario.AddScene("BENCH", "");
        // Named as the editor stores it, found beside the scenario's file.
        const std::filesystem::path library = LibraryFile(content);
        Scenario.FileName = (library.parent_path() / "bench.sco").string();
        Scene->DecorsFile = library.filename().string();
        Scene->SetSize(200, 200);
        const uint32_t textures = uint32_t(content.Textures.size());
        for (uint16_t& cell : Scene->Cells)
            cell = uint16_t((rng() % 4) << 14 | (rng() % textures) << 8 | (1 + rng() % 3));
        for (int i = 0; i < objects; ++i) {
            auto o = std::make_unique<TObjetDecors>(Scene);
            o->DecorsCode = DecorsCode(int(rng() % content.Sprites.size()));
            o->X = uint16_t(ViewX - 4 + int(rng() % uint32_t(spreadX)));
            o->Y = uint16_t(ViewY - 8 + int(rng() % uint32_t(spreadY)));
            o->Reversed = int(rng() % 100) < content.MirroredPercent;
            Scene->DecorsObjects.push_back(std::move(o));
        }
        Scene->LoadDecorsLibrary();
        Buffer.SetSize(width, height);
    }
    // 300 objects over a full-HD view.
    explicit TBenchScene(const TBenchContent& content) : TBenchScene(content, 300, ViewWidth / 24 + 8, ViewHeight / 12 + 16) {}
    void Render() { Buffer.Render(*Scene, OriginX, OriginY); }
};

const TBenchContent& ContentOf(int64_t Arg)
{
    return Arg == 0 ? Village() : Noise();
}

// 300 objects over a full-HD view, or four times as many over a 4K view.
void BM_RenderView(benchmark::State& state)
{
    const int scale = int(state.range(0)) / ViewWidth;
    TBenchScene bench(Village(), 300 * scale * scale, scale * ViewWidth / 24 + 8, scale * ViewHeight / 12 + 16,
                      scale * ViewWidth, scale * ViewHeight);
    for (auto _ : state) {
        bench.Render();
        benchmark::DoNotOptimize(bench.Buffer.Bitmap.Bits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderView)->Arg(ViewWidth)->Arg(2 * ViewWidth)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

// The noise scene's full-HD view.
void BM_RenderNoise(benchmark::State& state)
{
    TBenchScene bench(Noise());
    for (auto _ : state) {
        bench.Render();
        benchmark::DoNotOptimize(bench.Buffer.Bitmap.Bits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderNoise)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

// The kinds of draw of a render, measured one at a time: Arg 0 the terrain,
// 1 the opaque objects, 2 the objects at the half level, 3 the others that
// are translucent.
enum TDrawKind { dkTerrain, dkOpaque, dkHalf, dkOther };
const char* const DrawKindNames[] = {"terrain", "opaque sprites", "translucent half", "translucent other"};

TDrawKind KindOfTranslucency(uint8_t Translucency)
{
    return Translucency == 0 ? dkOpaque : Translucency / 2 == 32 ? dkHalf : dkOther;
}

// The objects of a scene whose draws are of Kind.
template <class TObject>
std::vector<const TObject*> ObjectsOfKind(const std::vector<std::unique_ptr<TObject>>& Objects, const TBenchContent& Content,
                                          TDrawKind Kind)
{
    std::vector<const TObject*> chosen;
    for (const auto& o : Objects)
        if (KindOfTranslucency(Content.Translucency[size_t(std::stoi(o->DecorsCode.substr(1)))]) == Kind)
            chosen.push_back(o.get());
    return chosen;
}

// Args: content (0 village, 1 noise), kind. Objects are drawn over the
// rendered view, again and again (which changes no cost).
void BM_DrawKind(benchmark::State& state)
{
    TBenchScene bench(ContentOf(state.range(0)));
    const TDrawKind kind = TDrawKind(state.range(1));
    bench.Render();
    const auto objects = ObjectsOfKind(bench.Scene->DecorsObjects, bench.Content, kind);
    TBitmap& bitmap = bench.Buffer.Bitmap;
    int tick = 0;
    for (auto _ : state) {
        if (kind == dkTerrain)
            bench.Scene->DrawTerrain(bitmap, TBenchScene::OriginX, TBenchScene::OriginY, 0, 0, bitmap.Width(), bitmap.Height());
        ++tick;
        for (const TObjetDecors* o : objects)
            o->Draw(bitmap, TBenchScene::OriginX, TBenchScene::OriginY, tick);
        benchmark::DoNotOptimize(bitmap.Bits());
    }
    state.SetLabel(bench.Content.Name + ", " + DrawKindNames[kind] + ", " + std::to_string(objects.size()) + " objects");
}
BENCHMARK(BM_DrawKind)
    ->ArgsProduct({{0}, {dkTerrain, dkOpaque}})
    ->ArgsProduct({{1}, {dkTerrain, dkOpaque, dkHalf, dkOther}})
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);

// One memcpy of a full-HD 5-6-5 frame: what writing the terrain's pixels
// from memory must cost at least.
void BM_FrameMemcpy(benchmark::State& state)
{
    std::vector<uint8_t> from(size_t(ViewWidth) * ViewHeight * 2, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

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
    TBenchScene bench(Village(), objects, ViewWidth / 24 + 8, ViewHeight / 12 + 16);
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
// beforehand, since SDL's blit cannot mirror. A translucent atom's surface
// gets the alpha of its level.
struct TSdlComposition {
    const TBenchContent& Content;
    SDL_Surface* Target = nullptr;
    // [texture][frame][orientation 0..3]
    std::vector<std::vector<std::array<SDL_Surface*, 4>>> Tiles;
    // [sprite][frame][mirrored]
    std::vector<std::vector<std::array<SDL_Surface*, 2>>> Sprites;

    // Converted: to 5-6-5, sprites keyed on a magenta that no picture uses.
    static SDL_Surface* Make(const TArtPicture& art, int frame, bool mirror, bool flip, bool keyed, bool converted,
                             uint8_t translucency)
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
        if (translucency > 0) {
            // The source weight of the level on a 5-6-5 destination.
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceAlphaMod(surface, Uint8(std::lround(255.0 * (64 - translucency / 2) / 64.0)));
        }
        return surface;
    }

    int Width, Height;

    TSdlComposition(const TBenchContent& content, bool converted, int width = ViewWidth, int height = ViewHeight)
        : Content(content), Width(width), Height(height)
    {
        Target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, SDL_PIXELFORMAT_RGB565);
        // Orientation index: bit 1 the cell's left-to-right bit, bit 0 its top-to-bottom bit.
        for (const TArtPicture& art : content.Textures) {
            Tiles.emplace_back();
            for (int f = 0; f < art.Frames; ++f)
                Tiles.back().push_back({Make(art, f, true, true, false, converted, 0), Make(art, f, true, false, false, converted, 0),
                                        Make(art, f, false, true, false, converted, 0),
                                        Make(art, f, false, false, false, converted, 0)});
        }
        for (size_t n = 0; n < content.Sprites.size(); ++n) {
            const TArtPicture& art = content.Sprites[n];
            const uint8_t t = content.Translucency[n];
            Sprites.emplace_back();
            for (int f = 0; f < art.Frames; ++f)
                Sprites.back().push_back({Make(art, f, false, false, true, converted, t), Make(art, f, true, false, true, converted, t)});
        }
        // The first blit of a keyed surface encodes its runs.
        for (const auto& frames : Sprites)
            for (const auto& pair : frames)
                for (SDL_Surface* s : pair) {
                    SDL_Rect at{0, 0, s->w, s->h};
                    SDL_BlitSurface(s, nullptr, Target, &at);
                }
    }

    void DrawTerrain(const TObjetScene& scene)
    {
        const int ox = TBenchScene::OriginX, oy = TBenchScene::OriginY;
        for (int row = -oy / 72 - 1; row <= (Height - oy) / 72 + 1; ++row)
            for (int col = -ox / 142 - 1; col <= (Width - ox) / 142 + 1; ++col) {
                const uint16_t w = scene.CellWord(col, row);
                SDL_Rect at{ox + col * 142, oy + row * 72, 142, 72};
                SDL_BlitSurface(Tiles[(w >> 8) & 0x3F][size_t((w & 0xFF) - 1)][w >> 14], nullptr, Target, &at);
            }
    }

    // The object's atom as TAtome::Draw places it.
    void DrawObject(const TObjetDecors& o, int tick)
    {
        const TAtome* atom = o.Decors->GetAtom(0);
        const auto& frames = Sprites[size_t(std::stoi(o.DecorsCode.substr(1)))];
        SDL_Surface* s = frames[size_t(tick) % frames.size()][o.Reversed];
        const int x = TBenchScene::OriginX + o.X * 24 + 12, y = TBenchScene::OriginY + o.Y * 12 + 6;
        SDL_Rect at{o.Reversed ? x - 12 - s->w / 2 - atom->FX : x + 12 - s->w / 2 + atom->FX, y + 12 - s->h + atom->FY, s->w, s->h};
        SDL_BlitSurface(s, nullptr, Target, &at);
    }

    void Render(const TObjetScene& scene, int tick)
    {
        DrawTerrain(scene);
        for (const auto& o : scene.DecorsObjects)
            DrawObject(*o, tick);
    }
};

// Arg 1: from surfaces converted to 5-6-5.
void BM_RenderViewSdl(benchmark::State& state)
{
    TBenchScene bench(Village());
    TSdlComposition sdl(Village(), state.range(0) != 0);
    int tick = 0;
    for (auto _ : state) {
        sdl.Render(*bench.Scene, ++tick);
        benchmark::DoNotOptimize(sdl.Target->pixels);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderViewSdl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

// BM_RenderView/3840 from surfaces converted to 5-6-5.
void BM_RenderView4KSdl(benchmark::State& state)
{
    TBenchScene bench(Village(), 1200, 2 * ViewWidth / 24 + 8, 2 * ViewHeight / 12 + 16, 2 * ViewWidth, 2 * ViewHeight);
    TSdlComposition sdl(Village(), true, 2 * ViewWidth, 2 * ViewHeight);
    int tick = 0;
    for (auto _ : state) {
        sdl.Render(*bench.Scene, ++tick);
        benchmark::DoNotOptimize(sdl.Target->pixels);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderView4KSdl)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

// The noise scene from surfaces converted to 5-6-5.
void BM_RenderNoiseSdl(benchmark::State& state)
{
    TBenchScene bench(Noise());
    TSdlComposition sdl(Noise(), true);
    int tick = 0;
    for (auto _ : state) {
        sdl.Render(*bench.Scene, ++tick);
        benchmark::DoNotOptimize(sdl.Target->pixels);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderNoiseSdl)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

// BM_DrawKind's draws from surfaces converted to 5-6-5.
void BM_DrawKindSdl(benchmark::State& state)
{
    TBenchScene bench(ContentOf(state.range(0)));
    const TDrawKind kind = TDrawKind(state.range(1));
    TSdlComposition sdl(bench.Content, true);
    sdl.Render(*bench.Scene, 0);
    const auto objects = ObjectsOfKind(bench.Scene->DecorsObjects, bench.Content, kind);
    int tick = 0;
    for (auto _ : state) {
        if (kind == dkTerrain)
            sdl.DrawTerrain(*bench.Scene);
        ++tick;
        for (const TObjetDecors* o : objects)
            sdl.DrawObject(*o, tick);
        benchmark::DoNotOptimize(sdl.Target->pixels);
    }
}
BENCHMARK(BM_DrawKindSdl)
    ->ArgsProduct({{0}, {dkTerrain, dkOpaque}})
    ->ArgsProduct({{1}, {dkTerrain, dkOpaque, dkHalf, dkOther}})
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);

#endif

} // namespace

int main(int argc, char** argv)
{
    std::printf("Sprites transparent: village %.1f %%, noise %.1f %%\n", 100 * Transparency(Village()), 100 * Transparency(Noise()));
    return RunWithRatios(argc, argv, "Ratios, time of the other over ours (above 1: ours is faster):", [](const TRatioReporter& r) {
        r.PrintRatio("1920 x 1080 render, village", "BM_RenderViewSdl/0", "BM_RenderView/1920");
        r.PrintRatio("1920 x 1080 render, village", "BM_RenderViewSdl/1", "BM_RenderView/1920");
        r.PrintRatio("3840 x 2160 render, village", "BM_RenderView4KSdl", "BM_RenderView/3840");
        r.PrintRatio("1920 x 1080 render, noise", "BM_RenderNoiseSdl", "BM_RenderNoise");
        for (int content : {0, 1})
            for (int kind = dkTerrain; kind <= (content == 0 ? dkOpaque : dkOther); ++kind) {
                const std::string args = "/" + std::to_string(content) + "/" + std::to_string(kind);
                r.PrintRatio(ContentOf(content).Name + ", " + DrawKindNames[kind], "BM_DrawKindSdl" + args, "BM_DrawKind" + args);
            }
        for (int content : {0, 1}) {
            const std::string args = "/" + std::to_string(content) + "/0";
            r.PrintRatio(ContentOf(content).Name + ", terrain", "BM_FrameMemcpy", "BM_DrawKind" + args);
        }
    });
}
