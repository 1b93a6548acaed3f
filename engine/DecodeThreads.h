#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace engine {

// Runs decodeOne(i) for every i below count on a few threads at once, the calling
// thread among them: pictures decode one per thread, each independent of the rest.
template <class DecodeOne>
void decodeOnSeveralThreads(size_t count, DecodeOne decodeOne) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) decodeOne(i);
    };
    const size_t threads = std::min<size_t>(count, std::max(1u, std::min(4u, std::thread::hardware_concurrency())));
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace engine
