#pragma once
#include <cstdint>

// The pace and the dice of the bots that play by themselves (tests, benchmarks,
// the desktop autoplay): a human rhythm of taps with jitter, from a random source
// of their own so the game's draws stay untouched.
class BotPace {
public:
    explicit BotPace(uint32_t seed = 1, float tapsPerSecond = 6.0f);

    // Counts the frame down; true when the bot may act now.
    bool due(float dt);
    // The next act after the usual interval, or after a pause of that many seconds.
    void next();
    void holdFor(float seconds) { wait_ = seconds; }
    // A uniform draw in [0, 1).
    float uniform();

private:
    uint64_t state_;
    float interval_;
    float wait_ = 0.5f;
};
