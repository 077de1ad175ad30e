// The check of a whole scenario: 10 scenes of 200 x 200 cells with 1,000
// decors objects, 100 actions and 100 sound effects each, sharing two decors
// libraries, against the load of the same scenario file and libraries (the
// least a check from the files could cost), and against the two library
// loads alone (what the check spends before its own work).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "AssetEncoders.h"
#include "BenchStats.h"
#include "DecorsFileWriter.h"
#include "UnitDecors.h"
#include "UnitScene.h"

namespace {

namespace fs = std::filesystem;

constexpr int DecorsPerLibrary = 40;
constexpr int TexturesPerLibrary = 8;
constexpr int FramesPerTexture = 16;
const char* const LibraryNames[] = {"foret.dec", "ville.dec"};
const char* const SoundNames[] = {"vent.wav", "eau.wav", "oiseau.wav", "cloche.wav"};

const fs::path& BenchFolder()
{
    static const fs::path folder = fs::temp_directory_path() / "rpg-bench-check";
    return folder;
}

std::string Numbered(const char* Prefix, int N)
{
    std::string text(Prefix);
    text += std::to_string(N);
    return text;
}

TPaletteSource Palette(std::mt19937& Rng)
{
    TPaletteSource p;
    p.ColorCount = 64;
    for (int i = 0; i < p.ColorCount; ++i)
        p.Colors.push_back({uint8_t(Rng()), uint8_t(Rng()), uint8_t(Rng())});
    return p;
}

// A library of DecorsPerLibrary decors of two atoms, one sprite of 4 frames of
// 48 x 64 each, and TexturesPerLibrary textures of FramesPerTexture tiles.
TDecorsLibrarySource Library(std::mt19937& Rng)
{
    TDecorsLibrarySource lib;
    for (int d = 0; d < DecorsPerLibrary; ++d) {
        TDecorsSource decors;
        decors.Code = Numbered("DECORS", d);
        decors.ColumnStart[10] = -1;
        decors.ColumnLength[10] = 2;
        const std::string name = Numbered("SPRITE", d);
        decors.Atoms = {{name, -24, -60, 0, 3, 0, 0, 2}, {name, 0, -30, 0, 0, 0, 1, 0}};
        lib.Decors.push_back(decors);
        TSpriteSource sprite;
        sprite.Name = name;
        sprite.Width = 48;
        sprite.Height = 64;
        sprite.BandWidth = 16;
        sprite.Frames = 4;
        sprite.Palette = Palette(Rng);
        for (int i = 0; i < sprite.Width * sprite.Height * sprite.Frames; ++i)
            sprite.Pixels.push_back(i % 48 < 8 || i % 48 > 40 ? 0 : uint8_t(1 + Rng() % 64));
        lib.SpriteBlocks.push_back(EncodeSpriteBlock(sprite));
    }
    for (int t = 0; t < TexturesPerLibrary; ++t) {
        TTextureSource texture;
        texture.Name = Numbered("TEXTURE", t);
        texture.Width = 142;
        texture.Height = 72;
        texture.Frames = FramesPerTexture;
        texture.Palette = Palette(Rng);
        for (int i = 0; i < texture.Width * texture.Height * texture.Frames; ++i)
            texture.Pixels.push_back(uint8_t(1 + Rng() % 64));
        lib.TextureBlocks.push_back(EncodeTextureBlock(texture));
    }
    return lib;
}

// The scenario, with nothing to find in it, written once into BenchFolder
// beside its libraries and sound files.
const std::string& ScenarioFile()
{
    static const std::string name = [] {
        std::mt19937 rng(5);
        fs::create_directories(BenchFolder());
        for (const char* library : LibraryNames)
            WriteDecorsFile((BenchFolder() / library).string(), Library(rng));
        for (const char* sound : SoundNames)
            std::ofstream((BenchFolder() / sound).string(), std::ios::binary) << "RIFF";
        TObjetScenario scenario;
        for (int s = 0; s < 10; ++s) {
            TObjetScene* scene = scenario.AddScene(Numbered("SCENE", s), "Une sc\xE8ne de test");
            scene->DecorsFile = LibraryNames[s % 2];
            scene->StartX = 100;
            scene->StartY = 100;
            scene->SetSize(200, 200);
            for (uint16_t& cell : scene->Cells)
                cell = uint16_t(0xC000 | (rng() % TexturesPerLibrary) << 8 | (1 + rng() % FramesPerTexture));
            for (int i = 0; i < 1000; ++i) {
                auto obj = std::make_unique<TObjetDecors>(scene);
                obj->Code = Numbered("Objet-", i);
                obj->DecorsCode = Numbered("DECORS", int(rng() % DecorsPerLibrary));
                obj->X = uint16_t(1 + rng() % 1180);
                obj->Y = uint16_t(1 + rng() % 1190);
                scene->DecorsObjects.push_back(std::move(obj));
            }
            for (int i = 0; i < 100; ++i) {
                TAction* a = scene->AddAction();
                scene->UpdateAction(a, Numbered("ACT", i), "Porte", Numbered("Objet-", i * 7), dirUp);
                a->X = uint16_t(rng() % 1100);
                a->Y = uint16_t(rng() % 1100);
                a->Width = 3;
                a->Height = 2;
            }
            for (int i = 0; i < 100; ++i) {
                TBruitage* b = scene->AddBruitage();
                b->Code = Numbered("B", i);
                b->FileName = SoundNames[i % 4];
                b->X = uint16_t(rng() % 1180);
                b->Y = uint16_t(rng() % 1190);
            }
        }
        const std::string file = (BenchFolder() / "check.sco").string();
        scenario.SaveToFile(file);
        return file;
    }();
    return name;
}

void BM_CheckScenario(benchmark::State& state)
{
    TObjetScenario scenario;
    scenario.LoadFromFile(ScenarioFile());
    size_t findings = 0;
    for (auto _ : state)
        findings = CheckScenario(scenario).size();
    if (findings != 0)
        state.SkipWithError("the bench scenario is not clean");
}

void LoadLibraries()
{
    for (const char* library : LibraryNames) {
        TDecorsContainer container;
        container.LoadFromFile((BenchFolder() / library).string(), true, true);
        container.ResolveSprites();
        benchmark::DoNotOptimize(container.TextureCount());
    }
}

void BM_LoadLibraries(benchmark::State& state)
{
    ScenarioFile();
    for (auto _ : state)
        LoadLibraries();
}

// The peer: the scenario file and its two libraries read as the editor reads them.
void BM_LoadScenarioAndLibraries(benchmark::State& state)
{
    ScenarioFile();
    std::optional<TObjetScenario> scenario;
    for (auto _ : state) {
        state.PauseTiming();
        scenario.reset();
        scenario.emplace();
        state.ResumeTiming();
        scenario->LoadFromFile(ScenarioFile());
        LoadLibraries();
    }
}

#define RPG_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest)

RPG_BENCH(BM_CheckScenario);
RPG_BENCH(BM_LoadScenarioAndLibraries);
RPG_BENCH(BM_LoadLibraries);

} // namespace

int main(int argc, char** argv)
{
    const char* heading = "Ratios (the check of the loaded scenario, its libraries read by the check itself):";
    return RunWithRatios(argc, argv, heading, [](const TRatioReporter& r) {
        r.PrintRatio("check / load of the scenario and libraries", "BM_CheckScenario", "BM_LoadScenarioAndLibraries");
        r.PrintRatio("check / load of the libraries alone", "BM_CheckScenario", "BM_LoadLibraries");
    });
}
