#pragma once
#include "engine/Geometry.h"

class BotPace;
class GameFace;
namespace engine {
class Scene;
}

// The game screen's part of the bot: reads row 0 and taps the correct lane (a
// dance card when there is one), missing now and then; in the dance-card mission
// it reads the arrows and presses their buttons, wrong now and then.
class GameBot {
public:
    explicit GameBot(float missChance = 0.04f, float missionMissChance = 0.01f)
        : missChance_(missChance), missionMissChance_(missionMissChance) {}

    // False when the scene is not a game or the bot has nothing to do this frame.
    bool decide(engine::Scene* scene, BotPace& pace, engine::Vec2& tap);

    int missesMade() const { return misses_; }
    int missionMissesMade() const { return missionMisses_; }

private:
    bool decideMission(const GameFace& game, BotPace& pace, engine::Vec2& tap);

    float missChance_;
    float missionMissChance_;
    int misses_ = 0;
    int missionMisses_ = 0;
};
