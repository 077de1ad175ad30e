// Saving and loading a large scenario, against writing and reading the same
// number of bytes with one plain fwrite / fread, and the editor's save with
// its backup rotation against the save that replaces the file alone. The loads are measured from
// the page cache and, in the Cold variants, with the file dropped from it
// before each run, as when a scenario is opened for the first time.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <random>
#include <fcntl.h>
#include <unistd.h>

#include "BenchStats.h"
#include "UnitScene.h"

namespace {

const std::string& BenchFile()
{
    static const std::string name = (std::filesystem::temp_directory_path() / "rpg-bench-scenario.sco").string();
    return name;
}

std::string Numbered(const char* prefix, int n)
{
    std::string text(prefix);
    text += std::to_string(n);
    return text;
}

void FillLargeScenario(TObjetScenario& scenario)
{
    std::mt19937 rng(1);
    for (int s = 0; s < 10; ++s) {
        TObjetScene* scene = scenario.AddScene(Numbered("SCENE", s), "Une scene de test");
        scene->DecorsFile = "decors.dec";
        scene->SetSize(200, 200);
        for (uint16_t& cell : scene->Cells)
            cell = uint16_t(0xC000 | (rng() % 8) << 8 | (1 + rng() % 20));
        for (int i = 0; i < 500; ++i) {
            auto obj = std::make_unique<TObjetDecors>(scene);
            obj->Code = Numbered("Arbre-", i);
            obj->Group = "Foret";
            obj->DecorsCode = "ARBRE";
            obj->X = uint16_t(rng() % 1000);
            obj->Y = uint16_t(rng() % 1000);
            scene->DecorsObjects.push_back(std::move(obj));
        }
        for (int i = 0; i < 100; ++i) {
            TAction* a = scene->AddAction();
            a->Code = Numbered("ACT", i);
            a->Caption = "Porte de la maison";
        }
        for (int i = 0; i < 100; ++i) {
            TBruitage* b = scene->AddBruitage();
            b->Code = Numbered("B", i);
            b->FileName = "oiseau.wav";
        }
    }
}

TObjetScenario& LargeScenario()
{
    static TObjetScenario scenario;
    if (scenario.SceneCount() == 0)
        FillLargeScenario(scenario);
    return scenario;
}

void BM_SaveScenario(benchmark::State& state)
{
    TObjetScenario& scenario = LargeScenario();
    for (auto _ : state)
        scenario.SaveToFile(BenchFile());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(BenchFile())));
}

// The editor's Save: the same file written, then the rotation that keeps the
// file it replaces as its ".bak" by a hard link before the new file moves in.
void BM_SaveScenarioWithBackup(benchmark::State& state)
{
    TObjetScenario& scenario = LargeScenario();
    scenario.SaveToFile(BenchFile());
    for (auto _ : state)
        scenario.SaveWithBackup(BenchFile());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(BenchFile())));
    std::filesystem::remove(BenchFile() + ".bak");
}

// Asks the kernel to forget the cached pages of a file (written back first,
// since dirty pages stay).
void DropFromCache(const std::string& Name)
{
    const int fd = ::open(Name.c_str(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// The scenario of the previous iteration is destroyed, and the next one
// constructed, outside the timing: only the load is measured.
void LoadScenario(benchmark::State& state, bool Cold)
{
    LargeScenario().SaveToFile(BenchFile());
    std::optional<TObjetScenario> scenario;
    for (auto _ : state) {
        state.PauseTiming();
        scenario.reset();
        scenario.emplace();
        if (Cold)
            DropFromCache(BenchFile());
        state.ResumeTiming();
        scenario->LoadFromFile(BenchFile());
        benchmark::DoNotOptimize(scenario->SceneCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(BenchFile())));
}

void BM_LoadScenario(benchmark::State& state)
{
    LoadScenario(state, false);
}

void BM_LoadScenarioCold(benchmark::State& state)
{
    LoadScenario(state, true);
}

// What any load must do besides reading the bytes, with no parsing at all:
// build the same scenes, cells, objects and strings by copying them from a
// scenario in memory. Shows how far the plain fread is from a reachable floor.
void BM_BuildSameModel(benchmark::State& state)
{
    const TObjetScenario& source = LargeScenario();
    std::optional<TObjetScenario> scenario;
    for (auto _ : state) {
        state.PauseTiming();
        scenario.reset();
        scenario.emplace();
        state.ResumeTiming();
        for (int i = 0; i < source.SceneCount(); ++i) {
            const TObjetScene& from = *source.Scenes[size_t(i)];
            TObjetScene* to = scenario->AddScene(from.Code, from.Caption);
            to->DecorsFile = from.DecorsFile;
            to->SetSize(from.Width, from.Height);
            to->Cells = from.Cells;
            for (const auto& obj : from.DecorsObjects)
                to->DecorsObjects.push_back(std::make_unique<TObjetDecors>(*obj));
            for (const auto& action : from.Actions)
                *to->AddAction() = *action;
            for (const auto& bruitage : from.Bruitages)
                *to->AddBruitage() = *bruitage;
        }
        benchmark::DoNotOptimize(scenario->SceneCount());
    }
}

std::vector<char> SameSizeBytes()
{
    LargeScenario().SaveToFile(BenchFile());
    return std::vector<char>(std::filesystem::file_size(BenchFile()), 'x');
}

// The floor: one fwrite of as many bytes, flushed to disk like the save.
void BM_PlainFwrite(benchmark::State& state)
{
    const std::vector<char> bytes = SameSizeBytes();
    const std::string name = BenchFile() + ".plain";
    for (auto _ : state) {
        std::FILE* f = std::fopen(name.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fflush(f);
        fsync(fileno(f));
        std::fclose(f);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    std::filesystem::remove(name);
}

void PlainFread(benchmark::State& state, bool Cold)
{
    const std::vector<char> bytes = SameSizeBytes();
    std::vector<char> in(bytes.size());
    for (auto _ : state) {
        if (Cold) {
            state.PauseTiming();
            DropFromCache(BenchFile());
            state.ResumeTiming();
        }
        std::FILE* f = std::fopen(BenchFile().c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(in.data(), 1, in.size(), f));
        std::fclose(f);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_PlainFread(benchmark::State& state)
{
    PlainFread(state, false);
}

void BM_PlainFreadCold(benchmark::State& state)
{
    PlainFread(state, true);
}

// The ratios use the fastest repetition when repetitions are asked for.
#define RPG_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest)

RPG_BENCH(BM_SaveScenario);
RPG_BENCH(BM_SaveScenarioWithBackup);
RPG_BENCH(BM_PlainFwrite);
RPG_BENCH(BM_LoadScenario);
RPG_BENCH(BM_PlainFread);
RPG_BENCH(BM_BuildSameModel);
RPG_BENCH(BM_LoadScenarioCold);
RPG_BENCH(BM_PlainFreadCold);

} // namespace

int main(int argc, char** argv)
{
    const char* heading = "Ratios to the plain call on as many bytes (at most 2 wanted):";
    return RunWithRatios(argc, argv, heading, [](const TRatioReporter& r) {
        r.PrintRatio("save", "BM_SaveScenario", "BM_PlainFwrite");
        r.PrintRatio("save with the backup rotation, to the save (at most 1.2)", "BM_SaveScenarioWithBackup",
                     "BM_SaveScenario");
        r.PrintRatio("load", "BM_LoadScenario", "BM_PlainFread");
        r.PrintRatio("load, file not in the page cache", "BM_LoadScenarioCold", "BM_PlainFreadCold");
        r.PrintRatio("building the model alone", "BM_BuildSameModel", "BM_PlainFread");
        r.PrintRatio("load, to building its model (at most 2)", "BM_LoadScenario", "BM_BuildSameModel");
    });
}
