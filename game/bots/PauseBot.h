#pragma once
#include <cstdint>

#include "engine/Geometry.h"

class BotPace;
namespace engine {
class Scene;
}

// The bot's part for what interrupts a game: it reads each tutorial page and
// turns it, pauses now and then in play and plays on after a moment, takes the
// character of a reward popup over the result and closes the theme message.
class PauseBot {
public:
    explicit PauseBot(float pauseChance = 0.004f, uint32_t seed = 5) : pauseChance_(pauseChance), dice_(seed) {}

    // False when none of these is on show and no pause is due.
    bool decide(engine::Scene* scene, BotPace& pace, engine::Vec2& tap);

    int pausesMade() const { return pauses_; }
    int pagesTurned() const { return pages_; }
    int rewardsTaken() const { return rewards_; }

private:
    // Dice of its own, so the other bots' draws are the same with or without pauses.
    float uniform();

    float pauseChance_;
    uint64_t dice_;
    int pauses_ = 0, pages_ = 0, rewards_ = 0;
};
