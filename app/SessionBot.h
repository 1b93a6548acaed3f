#pragma once
#include <cstdint>

#include "app/BotPace.h"
#include "collection/UpgradeBot.h"
#include "engine/Geometry.h"
#include "game/GameBot.h"
#include "game/PauseBot.h"
#include "game/ResultBot.h"
#include "menu/MenuBot.h"

namespace engine {
class Scene;
}

// Plays a whole session by itself, for tests, benchmarks and the desktop
// program's autoplay: each screen's bot part answers on its own screen, at the
// pace of one player. Back on the menu after a game it visits the character
// collection, then starts the next game.
class SessionBot {
public:
    explicit SessionBot(uint32_t seed = 1, float tapsPerSecond = 6.0f, float missChance = 0.04f);

    // The desktop program's autoplay plays like a casual player, taking a banana now
    // and then, so its games end within a minute and a run shows the whole round.
    static constexpr float kAutoplayMissChance = 0.15f;

    // Called once per frame with the scene on show; true when the bot taps now at `tap`.
    bool decide(engine::Scene* scene, float dt, engine::Vec2& tap);

    int tapsMade() const { return taps_; }
    int missesMade() const { return game_.missesMade(); }
    const ResultBot& resultBot() const { return result_; }
    const PauseBot& pauseBot() const { return pause_; }
    const UpgradeBot& upgradeBot() const { return upgrade_; }

private:
    BotPace pace_;
    MenuBot menu_;
    PauseBot pause_;
    GameBot game_;
    ResultBot result_;
    UpgradeBot upgrade_;
    int taps_ = 0;
};
