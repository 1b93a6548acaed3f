#pragma once
#include <cstdint>

#include "app/ScreenRecords.h"
#include "app/bots/BotPace.h"
#include "collection/bots/DanceListBot.h"
#include "collection/bots/UpgradeBot.h"
#include "engine/Geometry.h"
#include "game/bots/GameScreenBot.h"
#include "menu/bots/MenuBot.h"

namespace engine {
class Scene;
}

// The bot part of a screen that has none.
struct NoBot {
    bool decide(engine::Scene*, BotPace&, engine::Vec2&) { return false; }
};

// Plays a whole session by itself, for tests, benchmarks and the desktop
// program's autoplay: each screen's bot part (named by its screen record) answers
// on its own screen, at the pace of one player. Back on the menu after a game it
// visits the character collection, then starts the next game.
class SessionBot {
public:
    explicit SessionBot(uint32_t seed = 1, float tapsPerSecond = 6.0f, float missChance = 0.04f);

    // The desktop program's autoplay plays like a casual player, taking a banana now
    // and then, so its games end within a minute and a run shows the whole round.
    static constexpr float kAutoplayMissChance = 0.15f;

    // Called once per frame with the scene on show; true when the bot taps now at `tap`.
    bool decide(engine::Scene* scene, float dt, engine::Vec2& tap);

    int tapsMade() const { return taps_; }
    int missesMade() const { return GameBot_.gameBot().missesMade(); }
    const ResultBot& resultBot() const { return GameBot_.resultBot(); }
    const PauseBot& pauseBot() const { return GameBot_.pauseBot(); }
    const UpgradeBot& upgradeBot() const { return UpgradeBot_; }
    const DanceListBot& danceListBot() const { return DanceListBot_; }

private:
    BotPace pace_;
#define ZIBBO_SESSION_BOT_PART(id, name, layer, tour, bot) bot id##Bot_;
    ZIBBO_SCREENS(ZIBBO_SESSION_BOT_PART)
#undef ZIBBO_SESSION_BOT_PART
    int taps_ = 0;
};
