#pragma once
#include <cstdint>

#include "engine/Geometry.h"

namespace engine {
class Scene;
}

// Plays by itself, for tests, benchmarks and the desktop program's autoplay: on
// the menu it presses start; in a game it reads row 0 and taps the correct lane
// at a human pace (about six taps a second, with jitter), missing now and then.
// Its own random source leaves the game's untouched.
class GameBot {
public:
    explicit GameBot(uint32_t seed = 1, float tapsPerSecond = 6.0f, float missChance = 0.04f);

    // Called once per frame with the scene on show; true when the bot taps now at `tap`.
    bool decide(engine::Scene* scene, float dt, engine::Vec2& tap);

    int tapsMade() const { return taps_; }
    int missesMade() const { return misses_; }

private:
    float nextUniform();
    void scheduleNextTap();

    uint64_t state_;
    float interval_;
    float missChance_;
    float wait_ = 0.5f;
    int taps_ = 0;
    int misses_ = 0;
};
