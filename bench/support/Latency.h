#pragma once

// Latency counters for manual-time benchmarks: median, 95th percentile and
// maximum of the samples, in microseconds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

inline void reportLatencies(benchmark::State &state, std::vector<double> &us)
{
    std::sort(us.begin(), us.end());
    if (us.empty()) return;
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p95_us"] = us[us.size() * 95 / 100];
    state.counters["max_us"] = us.back();
}
