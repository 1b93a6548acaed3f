#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include "engine/WorkerPriority.h"

namespace engine {

// Runs decodeOne(i) for every i below count on a few threads at once, the calling
// thread among them: pictures decode one per thread, each independent of the rest.
// Ahead of need (the caller is itself a worker), the helpers leave a real-time
// priority as their caller did; where the main thread waits for them they keep its.
template <class DecodeOne>
void decodeOnSeveralThreads(size_t count, DecodeOne decodeOne, bool aheadOfNeed = false) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) decodeOne(i);
    };
    const size_t threads = std::min<size_t>(count, std::max(1u, std::min(4u, std::thread::hardware_concurrency())));
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back([&] {
            if (aheadOfNeed) leaveRealTimePriority();
            work();
        });
    work();
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace engine
