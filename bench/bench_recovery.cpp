// The recovery copy of unsaved work: a scenario file of about 1.5 MB (10
// scenes of 200 x 200 cells with 500 decors objects, 100 actions and 100
// sound effects each) made in memory and written through the safe writer,
// against a plain save of the same scenario; and what an edit waits while a
// copy is written: the copy is made in memory between two events, then
// written on a worker. Wanted: the whole copy under 20 ms, an edit's wait
// under a frame (16 ms). The files go to RPG_BENCH_DIR, else the system's
// temporary folder: the folder of the user's state is on the same kind of disk.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>


#include "BenchScenarios.h"
#include "BenchStats.h"
#include "FileReplacement.h"
#include "UnitScene.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder()
{
    return BenchFolder("recovery");
}

TObjetScenario& Scenario()
{
    static TObjetScenario* scenario = [] {
        auto* s = new TObjetScenario;
        FillBenchScenario(*s);
        return s;
    }();
    return *scenario;
}

// The file of the editor's save without its backup: written, synced, renamed, the folder synced.
void BM_PlainSave(benchmark::State& state)
{
    const std::string out = (Folder() / "plain.sco").string();
    for (auto _ : state)
        Scenario().SaveToFile(out);
    state.counters["MB"] = double(fs::file_size(out)) / 1e6;
}

// The whole recovery copy on one thread: made in memory, then written the same way.
void BM_RecoveryWrite(benchmark::State& state)
{
    const std::string out = (Folder() / "copy.sco").string();
    for (auto _ : state) {
        const std::vector<uint8_t> bytes = Scenario().SaveToBytes();
        WriteFileWhole(out, bytes.data(), bytes.size(), 0600);
    }
}

// The part of the copy the event loop runs: the bytes made in memory.
void BM_RecoverySnapshot(benchmark::State& state)
{
    for (auto _ : state) {
        const std::vector<uint8_t> bytes = Scenario().SaveToBytes();
        benchmark::DoNotOptimize(bytes.data());
    }
}

// An edit asked for just as a copy starts: it waits for the bytes to be
// made, while the worker's write goes on beside it. The time is from the
// copy's start to the edit's end; "during_write_us" is an edit made while
// the worker writes.
void BM_EditDuringRecovery(benchmark::State& state)
{
    const std::string out = (Folder() / "edit.sco").string();
    TObjetScene& scene = *Scenario().GetScene(0);
    double during = 0;
    int word = 0;
    for (auto _ : state) {
        auto bytes = std::make_shared<const std::vector<uint8_t>>(Scenario().SaveToBytes());
        std::thread writer([bytes, &out] { WriteFileWhole(out, bytes->data(), bytes->size(), 0600); });
        scene.SetCell(word % 200, 7, 1, 1 + word % 8, true, true);
        ++word;
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        scene.SetCell(word % 200, 9, 2, 1 + word % 8, true, true);
        during = std::max(during, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        writer.join();
        state.ResumeTiming();
    }
    state.counters["during_write_us"] = during;
}

#define RPG_BENCH(name) \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", Fastest)

RPG_BENCH(BM_PlainSave);
RPG_BENCH(BM_RecoveryWrite);
RPG_BENCH(BM_RecoverySnapshot);
RPG_BENCH(BM_EditDuringRecovery);

} // namespace

int main(int argc, char** argv)
{
    const char* heading = "Ratios (wanted: the copy under 20 ms, an edit's wait under 16 ms):";
    return RunWithRatios(argc, argv, heading, [](const TRatioReporter& r) {
        r.PrintRatio("recovery copy / plain save", "BM_RecoveryWrite/repeats:5", "BM_PlainSave/repeats:5");
        r.PrintRatio("event loop's part / plain save", "BM_RecoverySnapshot/repeats:5", "BM_PlainSave/repeats:5");
        r.PrintRatio("edit's wait / plain save", "BM_EditDuringRecovery/repeats:5", "BM_PlainSave/repeats:5");
    });
}
