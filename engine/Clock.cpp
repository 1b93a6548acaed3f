/*
 * Answers the time from the system clock or, while pinned, from a stored value; pin() stores the
 * value before raising the flag, so a reader seeing the flag finds a value.
 */
#include "engine/Clock.h"

#include <atomic>
#include <cstdlib>

namespace engine {
namespace {
std::atomic<bool> pinned{false};
std::atomic<long long> pinnedValue{0};
}  // namespace

std::time_t Clock::now() {
    if (pinned.load()) return static_cast<std::time_t>(pinnedValue.load());
    return std::time(nullptr);
}
void Clock::pin(std::time_t seconds) {
    pinnedValue = static_cast<long long>(seconds);
    pinned = true;
}
void Clock::unpin() { pinned = false; }
bool Clock::isPinned() { return pinned.load(); }

void seedRandomFromClock() { srand48(static_cast<long>(Clock::now())); }

}  // namespace engine
