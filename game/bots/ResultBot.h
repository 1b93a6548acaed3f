#pragma once
#include "engine/Geometry.h"

class BotPace;
class GameFace;
namespace engine {
class Scene;
}

// The bot's part past game over: on the continue offer it watches the advert now
// and then and passes otherwise; on the result it waits for the count to end,
// then leaves through replay or the menu. Each choice comes after a human pause.
class ResultBot {
public:
    explicit ResultBot(float continueChance = 0.4f, float replayChance = 0.5f)
        : continueChance_(continueChance), replayChance_(replayChance) {}

    // False when no offer or finished result is on show, or while it pauses.
    bool decide(engine::Scene* scene, BotPace& pace, engine::Vec2& tap);

    int advertsAsked() const { return adverts_; }
    int passes() const { return passes_; }
    int replays() const { return replays_; }
    int menus() const { return menus_; }

private:
    enum class Seen { Nothing, Offer, Result };
    // True the first time this popup is met: the bot takes its pause then.
    bool firstLook(const GameFace* game, Seen what, BotPace& pace, float seconds);

    float continueChance_;
    float replayChance_;
    const GameFace* game_ = nullptr;
    Seen seen_ = Seen::Nothing;
    int adverts_ = 0, passes_ = 0, replays_ = 0, menus_ = 0;
};
