#pragma once
#include "engine/Geometry.h"
#include "game/bots/GameBot.h"
#include "game/bots/PauseBot.h"
#include "game/bots/ResultBot.h"

class BotPace;
namespace engine {
class Scene;
}

// The game screen's bot part as its screen record names it: the pause bot first
// (rewards, messages, tutorials, the pause popup), then play, then the result.
class GameScreenBot {
public:
    explicit GameScreenBot(float missChance = 0.04f) : game_(missChance) {}

    bool decide(engine::Scene* scene, BotPace& pace, engine::Vec2& tap) {
        return pause_.decide(scene, pace, tap) || game_.decide(scene, pace, tap) || result_.decide(scene, pace, tap);
    }

    const PauseBot& pauseBot() const { return pause_; }
    const GameBot& gameBot() const { return game_; }
    const ResultBot& resultBot() const { return result_; }

private:
    PauseBot pause_;
    GameBot game_;
    ResultBot result_;
};
