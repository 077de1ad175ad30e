// A scenario as JSON text and back, as rpg-tool dump, dump --lines and build
// do it: a scenario file of about 1.5 MB (10 scenes of 200 x 200 cells with
// 500 decors objects, 100 actions and 100 sound effects each) loaded and
// written as text, against its text parsed, read and saved as a scenario file.
// Wanted: build within 3 x dump, dump --lines within 1.5 x dump.

#include <benchmark/benchmark.h>

#include <filesystem>


#include "BenchScenarios.h"
#include "BenchStats.h"
#include "JsonParser.h"
#include "ScenarioJson.h"
#include "UnitScene.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder()
{
    return BenchFolder("json");
}

const std::string& ScenarioFile()
{
    static const std::string file = [] {
        TObjetScenario scenario;
        FillBenchScenario(scenario);
        const std::string name = (Folder() / "bench.sco").string();
        scenario.SaveToFile(name);
        return name;
    }();
    return file;
}

const std::string& ScenarioText()
{
    static const std::string text = [] {
        TObjetScenario scenario;
        scenario.LoadFromFile(ScenarioFile());
        return ScenarioToJson(scenario);
    }();
    return text;
}

// rpg-tool dump: the file loaded and written as one JSON object.
void BM_Dump(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        TObjetScenario scenario;
        scenario.LoadFromFile(ScenarioFile());
        const std::string text = ScenarioToJson(scenario);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["sco_MB"] = double(fs::file_size(ScenarioFile())) / 1e6;
    state.counters["json_MB"] = double(bytes) / 1e6;
}

// rpg-tool dump --lines.
void BM_DumpLines(benchmark::State& state)
{
    for (auto _ : state) {
        TObjetScenario scenario;
        scenario.LoadFromFile(ScenarioFile());
        const std::string text = ScenarioToJsonLines(scenario);
        benchmark::DoNotOptimize(text.data());
    }
}

// rpg-tool build: the text parsed, read into a model and saved as a file.
void BM_Build(benchmark::State& state)
{
    const std::string& text = ScenarioText();
    const std::string out = (Folder() / "built.sco").string();
    for (auto _ : state) {
        TJsonRefusal error;
        const auto document = ParseJson(text, error);
        TObjetScenario scenario;
        if (!document || !ScenarioFromJson(document->Root(), scenario).empty())
            state.SkipWithError("the text was refused");
        scenario.SaveToFile(out);
    }
}

// The parts of build: the parse alone, and the parse with the reading.
void BM_BuildParse(benchmark::State& state)
{
    const std::string& text = ScenarioText();
    for (auto _ : state) {
        TJsonRefusal error;
        const auto document = ParseJson(text, error);
        benchmark::DoNotOptimize(document.get());
    }
}

void BM_BuildModel(benchmark::State& state)
{
    const std::string& text = ScenarioText();
    for (auto _ : state) {
        TJsonRefusal error;
        const auto document = ParseJson(text, error);
        TObjetScenario scenario;
        benchmark::DoNotOptimize(ScenarioFromJson(document->Root(), scenario).size());
    }
}

// The save alone, which build ends with.
void BM_Save(benchmark::State& state)
{
    TObjetScenario scenario;
    scenario.LoadFromFile(ScenarioFile());
    const std::string out = (Folder() / "saved.sco").string();
    for (auto _ : state)
        scenario.SaveToFile(out);
}

#define RPG_BENCH(name) \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", Fastest)

RPG_BENCH(BM_Dump);
RPG_BENCH(BM_DumpLines);
RPG_BENCH(BM_Build);
RPG_BENCH(BM_BuildParse);
RPG_BENCH(BM_BuildModel);
RPG_BENCH(BM_Save);

} // namespace

int main(int argc, char** argv)
{
    const char* heading = "Ratios (wanted: build within 3 x dump, dump --lines within 1.5 x dump):";
    return RunWithRatios(argc, argv, heading, [](const TRatioReporter& r) {
        r.PrintRatio("build / dump", "BM_Build/repeats:5", "BM_Dump/repeats:5");
        r.PrintRatio("dump --lines / dump", "BM_DumpLines/repeats:5", "BM_Dump/repeats:5");
        r.PrintRatio("parse / dump", "BM_BuildParse/repeats:5", "BM_Dump/repeats:5");
        r.PrintRatio("parse and read / dump", "BM_BuildModel/repeats:5", "BM_Dump/repeats:5");
        r.PrintRatio("save / dump", "BM_Save/repeats:5", "BM_Dump/repeats:5");
    });
}
