#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "data/LevelManager.h"
#include "game/GameRules.h"

// The replacement operators pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts heap allocations made while `counting` is set, across this test program.
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The nothrow forms (std::stable_sort's buffer) too: any new this program does not
// replace would hand a deallocation below the sanitizer's memory to free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

TEST(RuleAllocationTest, TapsRowGenerationAndTheDrainAllocateNothing) {
    LevelManager::getInstance();  // the singleton itself is made once, before play
    srand48(7);
    GameRules rules;
    rules.initRuleFields();
    rules.setMakeNextIconType();
    rules.isWaitStart = false;

    counting = true;
    for (int frame = 0; frame < 5000; ++frame) {
        rules.time = 5.0f;
        rules.isGameOver = false;
        rules.isDanceCardInput = false;
        int correct = (rules.rows[0][0] == Step || rules.rows[0][0] == TimeBonus) ? 0 : 1;
        // Mostly correct taps, a miss every seventh frame.
        int lane = frame % 7 == 0 ? 1 - correct : correct;
        rules.resolveTap(TapPoint{lane == 0 ? 100.0f : 600.0f, 300.0f});
        rules.runCheckTImer(1 / 60.0f);
        rules.runFeverCountdown(1 / 60.0f);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(rules.level, 5);  // the loop really played through many rows and levels
}
