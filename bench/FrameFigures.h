#pragma once
// The figures the frame benches print: a run of per-frame milliseconds summed up.
#include <algorithm>
#include <chrono>
#include <vector>

using BenchClock = std::chrono::steady_clock;

struct Figures {
    double median, p99, max;
};

inline Figures summarise(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[static_cast<size_t>(ms.size() * 0.99)], ms.back()};
}

inline double msSince(BenchClock::time_point start) {
    return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}
