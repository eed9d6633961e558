#pragma once
// Timing and reporting shared by the benchmarks: medians of repeated runs,
// printed as "name<TAB>median ms" lines for scripts/bench.sh.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace fwbench {

inline double MedianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

inline void Report(const char* name, double ms) { std::printf("%s\t%.2f\n", name, ms); }

}  // namespace fwbench
