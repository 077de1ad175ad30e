// Writes the seed corpora of the fuzz targets with the project's own writers,
// and copies the ZIP archives of the given folders.
//
// usage: fuzz_seeds OUT_FOLDER [ZIP_FOLDER...]

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "AssetEncoders.h"
#include "DecorsFileWriter.h"
#include "ScenarioJson.h"
#include "UnitScene.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TPaletteSource Palette(std::mt19937& rng, int colors, int palettes)
{
    TPaletteSource p;
    p.ColorCount = colors;
    p.PaletteCount = palettes;
    for (int i = 0; i < colors * palettes; ++i)
        p.Colors.push_back({uint8_t(rng()), uint8_t(rng()), uint8_t(rng())});
    return p;
}

TSpriteSource Sprite(std::mt19937& rng, int w, int h, int band, int frames)
{
    TSpriteSource s;
    s.Name = "SPR" + std::to_string(w);
    s.Width = w;
    s.Height = h;
    s.BandWidth = band;
    s.Frames = frames;
    s.Palette = Palette(rng, 12, 2);
    for (int i = 0; i < w * h * frames; ++i)
        s.Pixels.push_back(rng() % 3 ? uint8_t(1 + rng() % 12) : 0);
    return s;
}

TTextureSource Texture(std::mt19937& rng, int w, int h, int frames, bool older)
{
    TTextureSource t;
    t.Name = "TEX";
    t.OlderLayout = older;
    t.Width = older ? 96 : w;
    t.Height = older ? 48 : h;
    t.Frames = frames;
    t.Palette = Palette(rng, 20, 1);
    for (int i = 0; i < t.Width * t.Height * frames; ++i)
        t.Pixels.push_back(uint8_t(1 + rng() % 20));
    return t;
}

void ScenarioSeeds(const fs::path& out, const std::optional<fs::path>& Json = std::nullopt)
{
    std::mt19937 rng(1);
    for (int n = 0; n < 4; ++n) {
        TObjetScenario scenario;
        scenario.Title = "Seed " + std::to_string(n);
        for (int s = 0; s < n; ++s) {
            TObjetScene* scene = scenario.AddScene("S" + std::to_string(s), "Scene");
            scene->DecorsFile = "lib.dec";
            scene->SetSize(uint16_t(2 + s), uint16_t(3 + s));
            for (uint16_t& c : scene->Cells)
                c = uint16_t(rng());
            for (int i = 0; i < s + 1; ++i) {
                auto o = std::make_unique<TObjetDecors>(scene);
                o->DecorsCode = "D";
                o->X = uint16_t(i);
                scene->DecorsObjects.push_back(std::move(o));
            }
            for (int i = 0; i < s; ++i)
                scene->AddAction();
            for (int i = 0; i < 2 - s % 2; ++i)
                scene->AddBruitage();
        }
        scenario.SaveToFile((out / ("scenario" + std::to_string(n) + ".sco")).string());
        if (Json) {
            const std::string text = ScenarioToJson(scenario);
            WriteBytes(*Json / ("scenario" + std::to_string(n) + ".json"), std::vector<uint8_t>(text.begin(), text.end()));
        }
    }
}

void FragmentSeeds(const fs::path& out)
{
    std::mt19937 rng(3);
    for (int n = 0; n < 3; ++n) {
        TSceneFragment f;
        f.DecorsFile = "lib.dec";
        f.TextureNames = {"HERBE", "SABLE"};
        f.Column = n;
        f.Width = n;
        f.Height = n + 1;
        for (int i = 0; i < f.Width * f.Height; ++i)
            f.Cells.push_back(uint16_t(rng()));
        if (n == 2)
            f.Mask.assign(f.Cells.size(), 1), f.Mask[0] = 0;
        f.DecorsObjects.emplace_back(nullptr);
        f.Actions.resize(size_t(n));
        f.Bruitages.resize(1);
        const std::string text = SceneFragmentToJson(f);
        WriteBytes(out / ("fragment" + std::to_string(n) + ".json"), std::vector<uint8_t>(text.begin(), text.end()));
    }
}

void LibrarySeeds(const fs::path& out, std::vector<std::vector<uint8_t>>& blocks)
{
    std::mt19937 rng(2);
    for (int n = 0; n < 3; ++n) {
        TDecorsLibrarySource lib;
        for (int i = 0; i <= n; ++i) {
            lib.SpriteBlocks.push_back(EncodeSpriteBlock(Sprite(rng, 5 + 9 * i, 4 + 3 * i, 4 + i, 1 + i)));
            lib.TextureBlocks.push_back(EncodeTextureBlock(Texture(rng, 7 + i, 5, 1 + i, i == 2)));
            TDecorsSource d;
            d.Code = "D" + std::to_string(i);
            d.DepthMode = uint8_t(i % 3);
            d.ColumnLength[size_t(9 + i)] = 2;
            TAtomSource a;
            a.Code = "SPR" + std::to_string(5 + 9 * i);
            a.LastFrame = uint8_t(i);
            a.Delay = uint8_t(i);
            d.Atoms.push_back(a);
            lib.Decors.push_back(d);
        }
        blocks.insert(blocks.end(), lib.SpriteBlocks.begin(), lib.SpriteBlocks.end());
        blocks.insert(blocks.end(), lib.TextureBlocks.begin(), lib.TextureBlocks.end());
        const fs::path file = out / "library.tmp";
        WriteDecorsFile(file.string(), lib);
        // 32 bytes of drawing parameters come first.
        std::vector<uint8_t> seed(32);
        for (uint8_t& b : seed)
            b = uint8_t(rng());
        const std::vector<uint8_t> dec = ReadBytes(file);
        seed.insert(seed.end(), dec.begin(), dec.end());
        WriteBytes(out / ("library" + std::to_string(n) + ".bin"), seed);
        fs::remove(file);
    }
}

void AssetSeeds(const fs::path& out, const std::vector<std::vector<uint8_t>>& blocks)
{
    std::mt19937 rng(3);
    WriteBytes(out / "palette.bin", [&] {
        std::vector<uint8_t> b{0};
        const std::vector<uint8_t> p = EncodePaletteBlock(Palette(rng, 5, 3));
        b.insert(b.end(), p.begin(), p.end());
        return b;
    }());
    int n = 0;
    for (const std::vector<uint8_t>& block : blocks) {
        std::vector<uint8_t> b{uint8_t(block[1] == 'K' && block[4] == 'S' ? 1 : 2)};
        b.insert(b.end(), block.begin(), block.end());
        WriteBytes(out / ("block" + std::to_string(n++) + ".bin"), b);
    }
}

void ZipSeeds(const fs::path& out, const std::vector<fs::path>& folders)
{
    int n = 0;
    for (const fs::path& folder : folders) {
        if (!fs::is_directory(folder))
            continue;
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            std::string ext = e.path().extension().string();
            for (char& c : ext)
                c = char(std::tolower(c));
            if (e.is_regular_file() && ext == ".zip" && e.file_size() <= (256 << 10))
                fs::copy_file(e.path(), out / (std::to_string(n++) + "-" + e.path().filename().string()));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER [ZIP_FOLDER...]\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    for (const char* target :
         {"fuzz_scenario", "fuzz_resave", "fuzz_library", "fuzz_assets", "fuzz_zip", "fuzz_build", "fuzz_fragment"})
        fs::create_directories(out / target);
    ScenarioSeeds(out / "fuzz_scenario", out / "fuzz_build");
    FragmentSeeds(out / "fuzz_fragment");
    ScenarioSeeds(out / "fuzz_resave");
    std::vector<std::vector<uint8_t>> blocks;
    LibrarySeeds(out / "fuzz_library", blocks);
    AssetSeeds(out / "fuzz_assets", blocks);
    ZipSeeds(out / "fuzz_zip", std::vector<fs::path>(argv + 2, argv + argc));
    return 0;
}
