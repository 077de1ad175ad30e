#pragma once
// Statistics shared by the benchmarks.

#include <algorithm>
#include <vector>

// With repetitions, the fastest one is the figure least disturbed by other
// work on the machine; register it with ComputeStatistics("min", Fastest).
inline double Fastest(const std::vector<double>& Values)
{
    return Values.empty() ? 0 : *std::min_element(Values.begin(), Values.end());
}
