// Seeing the whole scene: a 1920 x 1080 view of a painted 200 x 200 scene
// with 1,000 objects drawn zoomed out from reduced frames (12.5 %, 25 %,
// 50 %), against the full-size render of the same view in the same run; the
// memory the reduced frames take; and the whole scene written as a picture
// (28,400 x 14,400 pixels) as PNG, against the same bands written raw and
// against libpng writing the same rows.

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdio>
#include <random>

#include "BenchStats.h"
#include "PngFile.h"
#include "ScenePicture.h"
#include "TBitmap.h"
#include "TScaledRenderer.h"
#include "UnitDecors.h"
#include "UnitScene.h"

namespace {

constexpr int ViewWidth = 1920;
constexpr int ViewHeight = 1080;

// The sample's village library, on a 200 x 200 scene painted at random in
// every orientation, with objects of every decors spread over all of it.
struct TWholeScene {
    TObjetScenario Scenario;
    TObjetScene* Scene;

    explicit TWholeScene(int Objects)
    {
        std::mt19937 rng(5);
        Scene = Scenario.AddScene("ZOOM", "");
        // Named as the editor stores it, found beside the scenario's file.
        Scenario.FileName = RPG_SAMPLE_DIR "/sample.sco";
        Scene->DecorsFile = "sample.dec";
        Scene->SetSize(200, 200);
        for (uint16_t& cell : Scene->Cells)
            cell = uint16_t((rng() % 4) << 14 | (rng() % 4) << 8 | (1 + rng() % 3));
        const char* codes[] = {"ARBRE", "SAPIN", "BOSQUET", "ROCHER", "MAISON", "TORCHE", "FONTAINE", "FLEURS", "OISEAUX"};
        for (int i = 0; i < Objects; ++i) {
            auto o = std::make_unique<TObjetDecors>(Scene);
            o->DecorsCode = codes[rng() % 9];
            o->X = uint16_t(1 + rng() % 1180);
            o->Y = uint16_t(1 + rng() % 1195);
            o->Reversed = rng() % 2;
            Scene->DecorsObjects.push_back(std::move(o));
        }
        if (!Scene->LoadDecorsLibrary())
            std::fprintf(stderr, "bench_zoom: %s not found\n", Scene->DecorsFile.c_str());
    }
};

TWholeScene& Shared()
{
    static TWholeScene scene(1000);
    return scene;
}

size_t ReducedBytes[8];
size_t ReducedCount[8];

// One repaint of the view at 1 / Factor from the scene's top-left corner,
// after a first one that makes the reduced frames.
void BM_RepaintZoomedOut(benchmark::State& state)
{
    const int factor = int(state.range(0));
    TObjetScene& scene = *Shared().Scene;
    TReducedFrames frames;
    TBitmap view(TPixelFormat::pf16bit);
    view.SetSize(ViewWidth, ViewHeight);
    int tick = 0;
    RenderSceneScaled(scene, view, factor, 0, 0, ++tick, frames);
    for (auto _ : state) {
        RenderSceneScaled(scene, view, factor, 0, 0, ++tick, frames);
        benchmark::DoNotOptimize(view.Bits());
    }
    const int level = std::countr_zero(unsigned(factor));
    ReducedBytes[level] = frames.ByteSize();
    ReducedCount[level] = frames.Count();
    state.counters["reduced_KB"] = double(frames.ByteSize()) / 1024;
}
BENCHMARK(BM_RepaintZoomedOut)->Arg(8)->Arg(4)->Arg(2)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

// The peer: the same view drawn at full size.
void BM_RepaintFullSize(benchmark::State& state)
{
    TObjetScene& scene = *Shared().Scene;
    TSceneBuffer view;
    view.SetSize(ViewWidth, ViewHeight);
    for (auto _ : state) {
        view.Render(scene, 0, 0);
        benchmark::DoNotOptimize(view.Bitmap.Bits());
    }
}
BENCHMARK(BM_RepaintFullSize)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

// The whole scene as a file, to a sink that only counts the bytes.
void WholePicture(benchmark::State& state, TPictureFileFormat Format)
{
    TObjetScene& scene = *Shared().Scene;
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        WriteScenePicture(scene, WholeScenePicture(scene), Format, [&](const void*, size_t Size) {
            bytes += Size;
            return true;
        });
    }
    state.counters["MB"] = double(bytes) / (1 << 20);
}

void BM_WholeScenePng(benchmark::State& state)
{
    WholePicture(state, TPictureFileFormat::Png);
}
void BM_WholeSceneRaw(benchmark::State& state)
{
    WholePicture(state, TPictureFileFormat::Raw565);
}
// The peer of the PNG encoder: libpng at the same level, fed the same bands
// row by row, as it writes (one thread).
void BM_WholeScenePngLibpng(benchmark::State& state)
{
    TObjetScene& scene = *Shared().Scene;
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        TPngWriter png(
            [&](const void*, size_t Size) {
                bytes += Size;
                return true;
            },
            ScenePicturePngLevel);
        const TScenePictureRequest request = WholeScenePicture(scene);
        png.BeginRgb(request.Width, request.Height);
        std::vector<uint8_t> row(size_t(request.Width) * 3);
        RenderPictureBands(scene, request, [&](const TBitmap& Band, int, int Rows) {
            for (int y = 0; y < Rows; ++y) {
                const uint16_t* in = reinterpret_cast<const uint16_t*>(Band.ScanLine(y));
                for (int x = 0; x < request.Width; ++x)
                    Rgb565To888(in[x], row[3 * size_t(x)], row[3 * size_t(x) + 1], row[3 * size_t(x) + 2]);
                png.Row(row.data());
            }
            return true;
        });
        png.Finish();
    }
    state.counters["MB"] = double(bytes) / (1 << 20);
}
BENCHMARK(BM_WholeScenePng)->Unit(benchmark::kMillisecond)->Iterations(1)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_WholeScenePngLibpng)->Unit(benchmark::kMillisecond)->Iterations(1)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_WholeSceneRaw)->Unit(benchmark::kMillisecond)->Iterations(1)->ComputeStatistics("min", Fastest);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int level : {3, 2, 1})
        if (ReducedCount[level])
            std::printf("reduced frames at 1/%d: %zu frames, %.1f KB\n", 1 << level, ReducedCount[level],
                        double(ReducedBytes[level]) / 1024);
    reporter.PrintRatio("12.5 % against full size", "BM_RepaintZoomedOut/8", "BM_RepaintFullSize");
    reporter.PrintRatio("25 % against full size", "BM_RepaintZoomedOut/4", "BM_RepaintFullSize");
    reporter.PrintRatio("50 % against full size", "BM_RepaintZoomedOut/2", "BM_RepaintFullSize");
    reporter.PrintRatio("whole scene PNG against raw", "BM_WholeScenePng/iterations:1", "BM_WholeSceneRaw/iterations:1");
    reporter.PrintRatio("whole scene PNG against libpng's", "BM_WholeScenePng/iterations:1",
                        "BM_WholeScenePngLibpng/iterations:1");
    benchmark::Shutdown();
    return 0;
}
