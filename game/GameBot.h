#pragma once
#include "engine/Geometry.h"

class BotPace;
namespace engine {
class Scene;
}

// The game screen's part of the bot: reads row 0 and taps the correct lane,
// missing now and then.
class GameBot {
public:
    explicit GameBot(float missChance = 0.04f) : missChance_(missChance) {}

    // False when the scene is not a game or the bot has nothing to do this frame.
    bool decide(engine::Scene* scene, BotPace& pace, engine::Vec2& tap);

    int missesMade() const { return misses_; }

private:
    float missChance_;
    int misses_ = 0;
};
