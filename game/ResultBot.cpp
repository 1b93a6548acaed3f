#include "game/ResultBot.h"

#include "app/BotPace.h"
#include "data/MilestoneRewards.h"
#include "data/UserOptions.h"
#include "engine/Menu.h"
#include "engine/ShownScene.h"
#include "game/GameLayer.h"

using namespace engine;

namespace {
// A one-button menu holds its button centred on its origin.
Vec2 buttonPoint(const Menu* menu) { return menu->convertToWorldSpace(Vec2()); }

bool isMilestoneWaiting(const GameLayer& game) {
    const UserOptions* options = UserOptions::getInstance();
    const MilestoneStats stats{game.bestComboCnt, game.score, options->getPlayCnt(), options->getFeverCnt()};
    return nextMilestone(stats, game.milestonesGranted) >= 0;
}
}  // namespace

bool ResultBot::firstLook(const GameLayer* game, Seen what, BotPace& pace, float seconds) {
    if (game_ == game && seen_ == what) return false;
    game_ = game;
    seen_ = what;
    pace.holdFor(seconds);
    return true;
}

bool ResultBot::decide(Scene* scene, BotPace& pace, Vec2& tap) {
    GameLayer* game = shownLayer<GameLayer>(scene);
    if (!game || game->isLeaving || game->isVideoWait) return false;

    if (game->isOpen(GameOverPopup::kName) && game->namedNode("offer-advert")) {
        if (firstLook(game, Seen::Offer, pace, 1.0f + pace.uniform())) return false;
        const bool watch = pace.uniform() < continueChance_;
        game->tapPoint(watch ? "offer-advert" : "offer-pass", tap);
        ++(watch ? adverts_ : passes_);
        pace.holdFor(1.0f);
        return true;
    }

    const bool counted = game->score == 0 || game->countStage == 12;
    if (game->isResultShow && game->resultNodes.replayMenu && counted) {
        if (firstLook(game, Seen::Result, pace, 1.5f + pace.uniform())) return false;
        // The menu button while a milestone character waits: each press gives one.
        const bool replay = !isMilestoneWaiting(*game) && pace.uniform() < replayChance_;
        tap = buttonPoint(replay ? game->resultNodes.replayMenu : game->resultNodes.menuMenu);
        ++(replay ? replays_ : menus_);
        // This layer is done; the next game's layer may even reuse its address.
        game_ = nullptr;
        seen_ = Seen::Nothing;
        pace.holdFor(2.0f);  // the fade to the next screen takes over
        return true;
    }
    return false;
}
