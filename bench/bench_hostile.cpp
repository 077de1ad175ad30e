// Hostile files, made by the benchmark itself: a 1 MB scenario whose every
// texture name lookup misses among 90,000 fields, a 0.9 MB library whose
// every atom misses its sprite among 27,000, and ZIP entries through the
// archive fallback. Each load is measured against reading the same bytes
// into memory (the floor of any load). Budgets on this machine, Release
// build: the scenario under 0.1 s, the library under 0.3 s, the fallback's
// peak memory at most 1.1 x the entry's size plus a constant.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

#include "BenchStats.h"
#include "HostileFiles.h"
#include "UnitDecors.h"
#include "UnitDivers.h"
#include "UnitScene.h"
#include "UnitUnzip.h"

namespace {

std::string BenchFile(const char* Name)
{
    return (std::filesystem::temp_directory_path() / (std::string("rpg-bench-hostile-") + Name)).string();
}

// A name whose file-name part is Entry, in a folder that has no such file:
// the archive fallback opens it from the archive.
std::string MissingFile(const char* Entry)
{
    return (std::filesystem::temp_directory_path() / "rpg-bench-hostile-missing" / Entry).string();
}

const std::string& Written(const char* Name, const std::vector<uint8_t>& Bytes)
{
    static std::map<std::string, std::string> files;
    std::string& file = files[Name];
    if (file.empty()) {
        file = BenchFile(Name);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()),
                                                    std::streamsize(Bytes.size()));
    }
    return file;
}

const std::string& LookupFile()
{
    static const std::string& file = Written("lookups.sco", ManyMissingFieldsScenario());
    return file;
}

const std::string& AtomsFile()
{
    static const std::string& file = Written("atoms.dec", ManyAtomsLibrary());
    return file;
}

// The floor: the file read into memory, as every load starts.
void ReadWhole(benchmark::State& state, const std::string& File)
{
    for (auto _ : state) {
        OpenRecordFile(File);
        benchmark::DoNotOptimize(RecordStream()->Size());
        CloseRecordFile();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * std::filesystem::file_size(File)));
}

void BM_ReadLookupFile(benchmark::State& state)
{
    ReadWhole(state, LookupFile());
}

void BM_LoadLookupFile(benchmark::State& state)
{
    for (auto _ : state) {
        TObjetScenario scenario;
        scenario.LoadFromFile(LookupFile());
        benchmark::DoNotOptimize(scenario.GetScene(0)->TextureNames.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * std::filesystem::file_size(LookupFile())));
}

void BM_ReadAtomsLibrary(benchmark::State& state)
{
    ReadWhole(state, AtomsFile());
}

void BM_LoadAtomsLibrary(benchmark::State& state)
{
    for (auto _ : state) {
        TDecorsContainer library;
        library.LoadFromFile(AtomsFile(), true, true);
        library.ResolveSprites();
        benchmark::DoNotOptimize(library.DecorsByIndex(0));
    }
    state.SetBytesProcessed(int64_t(state.iterations() * std::filesystem::file_size(AtomsFile())));
}

constexpr uint64_t FallbackEntry = uint64_t(64) << 20;

const std::string& ZerosFile()
{
    static const std::string& file = Written("zeros.zip", ZerosArchive("zeros.sco", FallbackEntry));
    return file;
}

// The extraction alone, into a buffer the caller holds: the peer of the fallback.
void BM_ExtractZeros(benchmark::State& state)
{
    std::vector<uint8_t> buffer(FallbackEntry);
    for (auto _ : state) {
        int32_t size = int32_t(buffer.size());
        benchmark::DoNotOptimize(ExtractToMemory(ZerosFile(), buffer.data(), size, 0));
    }
    state.SetBytesProcessed(int64_t(state.iterations() * FallbackEntry));
}

void BM_FallbackZeros(benchmark::State& state)
{
    ArchiveFileName = ZerosFile();
    const std::string missing = MissingFile("zeros.sco");
    for (auto _ : state) {
        OpenRecordFile(missing);
        benchmark::DoNotOptimize(RecordStream()->Size());
        CloseRecordFile();
    }
    ArchiveFileName.clear();
    state.SetBytesProcessed(int64_t(state.iterations() * FallbackEntry));
}

// 2 GiB of zeros in a 2 MB archive: refused before anything is inflated.
void BM_FallbackRefusesBomb(benchmark::State& state)
{
    static const std::string& bomb = Written("bomb.zip", ZerosArchive("bomb.sco", uint64_t(2) << 30));
    ArchiveFileName = bomb;
    const std::string missing = MissingFile("bomb.sco");
    for (auto _ : state)
        benchmark::DoNotOptimize(OpenRecordFile(missing));
    ArchiveFileName.clear();
}

#define RPG_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest)

RPG_BENCH(BM_ReadLookupFile);
RPG_BENCH(BM_LoadLookupFile);
RPG_BENCH(BM_ReadAtomsLibrary);
RPG_BENCH(BM_LoadAtomsLibrary);
RPG_BENCH(BM_ExtractZeros);
RPG_BENCH(BM_FallbackZeros);
RPG_BENCH(BM_FallbackRefusesBomb);

long PeakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The growth of the process's peak resident memory over one open of an entry
// at the cap through the fallback, as a share of the entry's size. Measured
// first, while the peak is still that of a small process.
void PrintFallbackPeak()
{
    const uint64_t size = ArchiveEntryCap;
    ArchiveFileName = Written("cap.zip", ZerosArchive("cap.sco", size));
    const long before = PeakResidentKiB();
    const bool opened = OpenRecordFile(MissingFile("cap.sco"));
    CloseRecordFile();
    const long after = PeakResidentKiB();
    ArchiveFileName.clear();
    std::printf("archive fallback of a %llu MiB entry: %s, peak resident memory grew by %.3f x the entry "
                "(at most 1.1 wanted)\n\n",
                (unsigned long long)(size >> 20), opened ? "opened" : "NOT OPENED",
                double(after - before) * 1024.0 / double(size));
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    PrintFallbackPeak();
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios to reading the same bytes (budgets: lookups 0.1 s, atoms 0.3 s in absolute time):\n");
    reporter.PrintRatio("scenario of missing texture names", "BM_LoadLookupFile", "BM_ReadLookupFile");
    reporter.PrintRatio("library of atoms without sprites", "BM_LoadAtomsLibrary", "BM_ReadAtomsLibrary");
    reporter.PrintRatio("archive fallback, 64 MiB of zeros", "BM_FallbackZeros", "BM_ExtractZeros");
    for (const char* name : {"lookups.sco", "atoms.dec", "zeros.zip", "bomb.zip", "cap.zip"})
        std::filesystem::remove(BenchFile(name));
    return 0;
}
