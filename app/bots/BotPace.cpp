/*
 * Times a bot's taps with a countdown and seeded random jitter. Once due() is true it stays true
 * until next() or holdFor() sets a new wait.
 */
#include "app/bots/BotPace.h"

BotPace::BotPace(uint32_t seed, float tapsPerSecond) : state_(seed * 2654435761u + 1), interval_(1.0f / tapsPerSecond) {}

bool BotPace::due(float dt) {
    wait_ -= dt;
    return wait_ <= 0;
}

// Scales the interval by 0.6 up to 1.4: at 6 taps a second, waits run from 0.1 s to about 0.23 s.
void BotPace::next() { wait_ = interval_ * (0.6f + 0.8f * uniform()); }

float BotPace::uniform() {
    // xorshift64*: small, fast and reproducible from the seed.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<float>((state_ * 2685821657736338717ull) >> 40) / static_cast<float>(1u << 24);
}
