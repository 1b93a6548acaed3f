#pragma once
#include <ctime>

namespace engine {

// Wall-clock seconds since the epoch. The headless driver pins it so that every
// seeding of the random source, and so every scripted session, is repeatable.
class Clock {
public:
    static std::time_t now();
    static void pin(std::time_t seconds);
    static void unpin();
    static bool isPinned();
};

// srand48 seeded with Clock::now(): the one way the game seeds its random source.
void seedRandomFromClock();

}  // namespace engine
