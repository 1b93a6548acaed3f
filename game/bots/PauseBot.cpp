#include "game/bots/PauseBot.h"

#include "app/bots/BotPace.h"
#include "engine/Menu.h"
#include "engine/ShownScene.h"
#include "game/GameLayer.h"
#include "ui/Placement.h"
#include "ui/RewardPopupMark.h"

using namespace engine;

namespace {
constexpr float kReadingSeconds = 1.2f;
constexpr float kPauseSeconds = 1.5f;

// The GET button of a reward popup over the game.
const Node* rewardButton(const GameLayer& game) {
    for (Node* child : game.getChildren()) {
        if (child->getName() != kRewardPopupName) continue;
        for (Node* inner : child->getChildren())
            if (const Menu* menu = dynamic_cast<const Menu*>(inner))
                if (!menu->getChildren().empty()) return menu->getChildren().front();
    }
    return nullptr;
}

bool tapAt(const Node* node, BotPace& pace, float hold, Vec2& tap) {
    if (!node) return false;
    tap = node->convertToWorldSpace(Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    pace.holdFor(hold);
    return true;
}
}  // namespace

bool PauseBot::decide(Scene* scene, BotPace& pace, Vec2& tap) {
    GameLayer* game = shownLayer<GameLayer>(scene);
    if (!game || game->isLeaving || game->isVideoWait) return false;
    if (game->popupStack().isOpen("reward")) {
        if (!tapAt(rewardButton(*game), pace, kReadingSeconds, tap)) return false;
        ++rewards_;
        return true;
    }
    if (game->gameMessage.isShowing()) return tapAt(game->gameMessage.namedNode("message-ok"), pace, 2.0f, tap);
    if (game->isTutorialShow) {
        if (!tapAt(game->gameTutorial.namedNode("tutorial-next"), pace, kReadingSeconds, tap)) return false;
        ++pages_;
        return true;
    }
    if (game->isResumeShow) return tapAt(game->pausePopup.namedNode("pause-play"), pace, 0.5f, tap);
    // In play, now and then: the pause button, and a moment's rest before play goes on.
    const bool inPlay = !game->getIsPopupShow() && !game->isWaitStart && !game->isGameOver && !game->isDanceCardInput;
    if (!inPlay || uniform() >= pauseChance_) return false;
    tap = designPos(647, 1121);
    pace.holdFor(kPauseSeconds);
    ++pauses_;
    return true;
}

float PauseBot::uniform() {
    dice_ = dice_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>((dice_ >> 40) & 0xFFFFFF) / static_cast<float>(1 << 24);
}
