#pragma once
// Statistics shared by the benchmarks.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

// With repetitions, the fastest one is the figure least disturbed by other
// work on the machine; register it with ComputeStatistics("min", Fastest).
inline double Fastest(const std::vector<double>& Values)
{
    return Values.empty() ? 0 : *std::min_element(Values.begin(), Values.end());
}

// Prints the usual table and remembers each benchmark's time per iteration
// (the fastest repetition when there are repetitions), so that the program
// can print ratios of two benchmarks at the end.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& Runs) override
    {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run& r : Runs) {
            const double seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !FTimes.count(r.run_name.str()))
                FTimes[r.run_name.str()] = seconds;
            else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "min")
                FTimes[r.run_name.str()] = seconds;
        }
    }
    // Prints time of Numerator / time of Denominator when both ran.
    void PrintRatio(const std::string& Label, const std::string& Numerator, const std::string& Denominator) const
    {
        const auto a = FTimes.find(Numerator), b = FTimes.find(Denominator);
        if (a != FTimes.end() && b != FTimes.end() && b->second > 0)
            std::printf("%-58s %6.2f\n", (Label + " (" + Numerator + " / " + Denominator + ")").c_str(),
                        a->second / b->second);
    }

    // Prints time of A - time of B in milliseconds when both ran.
    void PrintDifference(const std::string& Label, const std::string& A, const std::string& B) const
    {
        const auto a = FTimes.find(A), b = FTimes.find(B);
        if (a != FTimes.end() && b != FTimes.end())
            std::printf("%-58s %6.0f ms\n", (Label + " (" + A + " - " + B + ")").c_str(), (a->second - b->second) * 1e3);
    }

private:
    std::map<std::string, double> FTimes;
};

// Runs the benchmarks asked for on the command line with a TRatioReporter,
// then prints Heading and calls Ratios to print the ratios.
inline int RunWithRatios(int argc, char** argv, const char* Heading, const std::function<void(const TRatioReporter&)>& Ratios)
{
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%s\n", Heading);
    Ratios(reporter);
    benchmark::Shutdown();
    return 0;
}
