// Colour reduction and packing. The quantizer of rpg-tool pack reduces
// photographic-like and painted pictures of 512 x 512 and 2048 x 2048 pixels,
// generated here, to 255 colours; Debian's pngquant reduces the same pictures
// (when installed), and both results are measured as drawn in 5-6-5 (PSNR
// against the picture drawn in 5-6-5 without reduction). Then rpg-tool pack's
// work on the bundled sample's sources against encoding the same sources
// from memory.

#include <benchmark/benchmark.h>


#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "BenchStats.h"
#include "ColorQuantizer.h"
#include "DecorsFileWriter.h"
#include "LibraryFolder.h"
#include "PngPicture.h"

namespace {

uint32_t Quad(int R, int G, int B)
{
    auto c = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    return 0xFF000000u | c(R) << 16 | c(G) << 8 | c(B);
}

double Hash(int X, int Y, int Seed)
{
    uint32_t h = uint32_t(X) * 374761393u + uint32_t(Y) * 668265263u + uint32_t(Seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFFFF) / double(0x1000000);
}

double ValueNoise(double X, double Y, int Seed)
{
    const int ix = int(std::floor(X)), iy = int(std::floor(Y));
    double tx = X - ix, ty = Y - iy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = Hash(ix, iy, Seed) + (Hash(ix + 1, iy, Seed) - Hash(ix, iy, Seed)) * tx;
    const double b = Hash(ix, iy + 1, Seed) + (Hash(ix + 1, iy + 1, Seed) - Hash(ix, iy + 1, Seed)) * tx;
    return a + (b - a) * ty;
}

double Fractal(double X, double Y, int Seed)
{
    double v = 0, amplitude = 0.5;
    for (int o = 0; o < 6; ++o, X *= 2, Y *= 2, amplitude /= 2)
        v += amplitude * ValueNoise(X, Y, Seed + o);
    return v;
}

// Like a photograph of a landscape: a graded sky with a sun, hills of
// textured foliage, a lake reflecting the sky, and sensor grain.
std::vector<uint32_t> PhotographicPicture(int Size)
{
    std::mt19937 rng{uint32_t(Size)};
    std::normal_distribution<double> grain(0, 4);
    std::vector<uint32_t> q(size_t(Size) * size_t(Size));
    const double s = 8.0 / Size;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const double u = double(x) / Size, v = double(y) / Size;
            const double horizon = 0.45 + 0.12 * Fractal(x * s * 0.3, 0.5, 7);
            double r, g, b;
            if (v < horizon) {
                const double sun = std::exp(-((u - 0.7) * (u - 0.7) + (v - 0.2) * (v - 0.2)) * 60);
                const double cloud = std::max(0.0, Fractal(x * s * 0.6, y * s * 1.5, 3) - 0.45) * 2;
                r = 90 + 120 * v + 165 * sun + 150 * cloud;
                g = 140 + 80 * v + 140 * sun + 150 * cloud;
                b = 230 - 40 * v + 60 * sun + 120 * cloud;
            } else if (v < 0.8) {
                const double leaf = Fractal(x * s * 4, y * s * 4, 11);
                const double shade = 0.4 + 1.0 * Fractal(x * s * 0.5, y * s * 0.5, 13);
                const double autumn = Fractal(x * s * 0.8, y * s * 0.8, 19);
                r = (40 + 90 * leaf + 160 * autumn * autumn) * shade;
                g = (70 + 130 * leaf) * shade;
                b = (30 + 60 * leaf * (1 - autumn)) * shade;
            } else {
                // Water: the sky's colours, broken up by ripples.
                const double ripple = Fractal(x * s * 0.5, y * s * 6, 17);
                r = 60 + 80 * ripple;
                g = 100 + 70 * ripple;
                b = 150 + 80 * ripple;
            }
            q[size_t(y) * size_t(Size) + size_t(x)] = Quad(int(r + grain(rng)), int(g + grain(rng)), int(b + grain(rng)));
        }
    return q;
}

// Like a painted game picture: flat and softly graded shapes of a few dozen
// colours with smoothed edges.
std::vector<uint32_t> PaintedPicture(int Size)
{
    struct TShape {
        double X, Y, Rx, Ry;
        int R, G, B;
    };
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<TShape> shapes;
    for (int i = 0; i < 60; ++i)
        shapes.push_back({unit(rng), unit(rng), 0.03 + 0.15 * unit(rng), 0.03 + 0.15 * unit(rng), int(255 * unit(rng)),
                          int(255 * unit(rng)), int(255 * unit(rng))});
    std::vector<uint32_t> q(size_t(Size) * size_t(Size));
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            double r = 0, g = 0, b = 0;
            // Four samples a pixel smooth the edges.
            for (int k = 0; k < 4; ++k) {
                const double u = (x + 0.25 + 0.5 * (k & 1)) / Size, v = (y + 0.25 + 0.5 * (k >> 1)) / Size;
                double cr = 200 - 60 * v, cg = 180 - 40 * v, cb = 140 + 60 * v;
                for (const TShape& sh : shapes) {
                    const double dx = (u - sh.X) / sh.Rx, dy = (v - sh.Y) / sh.Ry, d = dx * dx + dy * dy;
                    if (d < 1) {
                        const double light = 1.1 - 0.3 * d - 0.2 * dy;
                        cr = sh.R * light, cg = sh.G * light, cb = sh.B * light;
                    }
                }
                r += cr / 4, g += cg / 4, b += cb / 4;
            }
            q[size_t(y) * size_t(Size) + size_t(x)] = Quad(int(r), int(g), int(b));
        }
    return q;
}

const std::vector<uint32_t>& Picture(const std::string& Kind, int Size)
{
    static std::map<std::pair<std::string, int>, std::vector<uint32_t>> cache;
    auto& p = cache[{Kind, Size}];
    if (p.empty())
        p = Kind == "photo" ? PhotographicPicture(Size) : PaintedPicture(Size);
    return p;
}

std::vector<uint32_t> Drawn(const std::vector<uint8_t>& Bytes, const std::vector<uint32_t>& Palette)
{
    std::vector<uint32_t> out;
    for (uint8_t v : Bytes)
        out.push_back(v < Palette.size() ? Palette[v] : 0);
    return out;
}

// PSNR of each picture and mode, ours and pngquant's, printed at the end.
struct TQuality {
    double Ours = NAN, Pngquant = NAN;
};
std::map<std::string, TQuality> Qualities;

std::string Label(const std::string& Kind, int Size, bool Dither)
{
    return (Dither ? "Dither/" : "") + Kind + "/" + std::to_string(Size);
}

void Quantize(benchmark::State& State, const std::string& Kind, int Size, bool Dither)
{
    const std::vector<uint32_t>& q = Picture(Kind, Size);
    TQuantizeOptions o;
    o.Dither = Dither;
    TIndexedPicture result;
    for (auto _ : State) {
        result = QuantizePicture(q.data(), Size, Size, Size, o);
        benchmark::DoNotOptimize(result.Bytes.data());
    }
    std::vector<uint32_t> palette{0};
    for (const TRgbColor& c : result.Palette)
        palette.push_back(Quad(c.R, c.G, c.B));
    State.counters["PSNR"] = Qualities[Label(Kind, Size, Dither)].Ours =
        Psnr565(q.data(), Drawn(result.Bytes, palette).data(), q.size());
    State.counters["colours"] = double(result.Palette.size());
}

// Debian's pngquant at 255 colours on the same picture, timed as a process
// (reading and writing its PNG files included).
void Pngquant(benchmark::State& State, const std::string& Kind, int Size, bool Dither)
{
    if (std::system("command -v pngquant >/dev/null 2>&1") != 0) {
        State.SkipWithError("pngquant is not installed (apt-get install pngquant); no comparison");
        return;
    }
    const std::vector<uint32_t>& q = Picture(Kind, Size);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bench_pack-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string in = (dir / "in.png").string(), out = (dir / "out.png").string();
    {
        std::ofstream file(in, std::ios::binary);
        TPngWriter png([&](const void* Data, size_t Bytes) { return bool(file.write(static_cast<const char*>(Data), long(Bytes))); });
        png.BeginRgb(Size, Size);
        std::vector<uint8_t> row(size_t(Size) * 3);
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                const uint32_t c = q[size_t(y) * size_t(Size) + size_t(x)];
                row[3 * size_t(x)] = uint8_t(c >> 16), row[3 * size_t(x) + 1] = uint8_t(c >> 8), row[3 * size_t(x) + 2] = uint8_t(c);
            }
            png.Row(row.data());
        }
        png.Finish();
    }
    const std::string command = "pngquant --force " + std::string(Dither ? "" : "--nofs ") + "--output " + out + " 255 " + in;
    for (auto _ : State) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            State.SkipWithError("pngquant failed");
            break;
        }
        State.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    TPngPicture p;
    if (ReadPngPicture(out, p).empty() && p.Indexed)
        State.counters["PSNR"] = Qualities[Label(Kind, Size, Dither)].Pngquant =
            Psnr565(q.data(), Drawn(p.Indices, p.Palette).data(), q.size());
    std::filesystem::remove_all(dir);
}

const std::string SampleManifest = RPG_SAMPLE_SOURCES "/library.json";

// rpg-tool pack's work: the manifest and pictures read, the library written.
void BM_PackSample(benchmark::State& State)
{
    const std::string out = (std::filesystem::temp_directory_path() / "bench_pack_sample.dec").string();
    for (auto _ : State) {
        const TManifestReadResult read = ReadLibraryManifest(SampleManifest, {});
        if (!read.Errors.empty()) {
            State.SkipWithError("the sample's sources are not there (build the target sample)");
            break;
        }
        WriteDecorsFile(out, EncodeLibrary(read.Sources));
    }
    std::filesystem::remove(out);
}

// The peer: the same library encoded and written from sources in memory.
void BM_EncodeSampleFromMemory(benchmark::State& State)
{
    const std::string out = (std::filesystem::temp_directory_path() / "bench_pack_memory.dec").string();
    const TManifestReadResult read = ReadLibraryManifest(SampleManifest, {});
    if (!read.Errors.empty()) {
        State.SkipWithError("the sample's sources are not there (build the target sample)");
        return;
    }
    for (auto _ : State)
        WriteDecorsFile(out, EncodeLibrary(read.Sources));
    std::filesystem::remove(out);
}

} // namespace

int main(int argc, char** argv)
{
    for (const char* kind : {"photo", "painted"})
        for (int size : {512, 2048}) {
            for (bool dither : {false, true}) {
                const std::string label = Label(kind, size, dither);
                benchmark::RegisterBenchmark(("Quantize/" + label).c_str(), Quantize, kind, size, dither)
                    ->Unit(benchmark::kMillisecond)
                    ->ComputeStatistics("min", Fastest);
                benchmark::RegisterBenchmark(("Pngquant/" + label).c_str(), Pngquant, kind, size, dither)
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->ComputeStatistics("min", Fastest);
            }
        }
    benchmark::RegisterBenchmark("PackSample", BM_PackSample)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
    benchmark::RegisterBenchmark("EncodeSampleFromMemory", BM_EncodeSampleFromMemory)
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", Fastest);
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nQuality as drawn in 5-6-5, PSNR in dB:\n");
    for (const auto& [label, q] : Qualities) {
        if (std::isnan(q.Pngquant))
            std::printf("  %-20s ours %6.2f  (pngquant not measured)\n", label.c_str(), q.Ours);
        else
            std::printf("  %-20s ours %6.2f  pngquant %6.2f  ours - pngquant %+5.2f\n", label.c_str(), q.Ours, q.Pngquant,
                        q.Ours - q.Pngquant);
    }
    std::printf("\nTime ratios:\n");
    for (const char* kind : {"photo", "painted"})
        for (int size : {512, 2048})
            for (bool dither : {false, true}) {
                const std::string label = Label(kind, size, dither);
                reporter.PrintRatio("quantizer against pngquant", "Quantize/" + label, "Pngquant/" + label + "/manual_time");
            }
    reporter.PrintRatio("pack of the sample against encoding it from memory", "PackSample", "EncodeSampleFromMemory");
    return 0;
}
