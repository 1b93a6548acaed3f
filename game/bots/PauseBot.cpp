/*
 * Picks the bot's tap when something interrupts a game. Open popups are tried in a fixed order,
 * and the first one found settles the frame even when its button is missing and no tap results.
 * Only with nothing open and play running does a dice draw decide whether to press pause.
 */
#include "game/bots/PauseBot.h"

#include "app/bots/BotPace.h"
#include "engine/ShownScene.h"
#include "game/GameFace.h"
#include "game/GameRules.h"
#include "ui/Placement.h"

using namespace engine;

namespace {
constexpr float kPauseReadingSeconds = 1.2f;
constexpr float kPauseSeconds = 1.5f;

bool tapAt(const Node* node, BotPace& pace, float hold, Vec2& tap) {
    if (!node) return false;
    tap = node->convertToWorldSpace(Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    pace.holdFor(hold);
    return true;
}
}  // namespace

bool PauseBot::decide(Scene* scene, BotPace& pace, Vec2& tap) {
    GameFace* game = shownLayer<GameFace>(scene);
    if (!game || game->isLeavingScreen() || game->isAwaitingVideo()) return false;
    if (game->isOpen("reward")) {
        if (!game->tapPoint("reward-get", tap)) return false;
        pace.holdFor(kPauseReadingSeconds);
        ++rewards_;
        return true;
    }
    if (game->isOpen("message")) return tapAt(game->namedNode("message-ok"), pace, 2.0f, tap);
    if (game->isOpen("tutorial")) {
        if (!tapAt(game->namedNode("tutorial-next"), pace, kPauseReadingSeconds, tap)) return false;
        ++pages_;
        return true;
    }
    if (game->isOpen("pause")) return tapAt(game->namedNode("pause-play"), pace, 0.5f, tap);
    // In play, now and then: the pause button, and a moment's rest before play goes on.
    const GameRules& rules = game->rules();
    const bool inPlay = game->openPopups().empty() && !rules.isWaitStart && !rules.isGameOver && !rules.isDanceCardInput;
    // The dice advance only on frames in play, and with a chance of 0 no draw passes, so the bot
    // does not pause.
    if (!inPlay || uniform() >= pauseChance_) return false;
    tap = designPos(647, 1121);
    pace.holdFor(kPauseSeconds);
    ++pauses_;
    return true;
}

// Keeps the top 24 bits of the generator's state, which a float holds exactly, so the largest
// result, 16777215 / 16777216, stays below 1.
float PauseBot::uniform() {
    dice_ = dice_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>((dice_ >> 40) & 0xFFFFFF) / static_cast<float>(1 << 24);
}
