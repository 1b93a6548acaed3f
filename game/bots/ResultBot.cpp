#include "game/bots/ResultBot.h"

#include "app/bots/BotPace.h"
#include "engine/ShownScene.h"
#include "game/GameFace.h"
#include "game/GameOverPopup.h"
#include "game/ResultPopup.h"

using namespace engine;

bool ResultBot::firstLook(const GameFace* game, Seen what, BotPace& pace, float seconds) {
    if (game_ == game && seen_ == what) return false;
    game_ = game;
    seen_ = what;
    pace.holdFor(seconds);
    return true;
}

bool ResultBot::decide(Scene* scene, BotPace& pace, Vec2& tap) {
    GameFace* game = shownLayer<GameFace>(scene);
    if (!game || game->isLeavingScreen() || game->isAwaitingVideo()) return false;

    if (game->isOpen(GameOverPopup::kName) && game->namedNode("offer-advert")) {
        if (firstLook(game, Seen::Offer, pace, 1.0f + pace.uniform())) return false;
        const bool watch = pace.uniform() < continueChance_;
        game->tapPoint(watch ? "offer-advert" : "offer-pass", tap);
        ++(watch ? adverts_ : passes_);
        pace.holdFor(1.0f);
        return true;
    }

    if (game->isOpen(ResultPopup::kName) && game->namedNode("result-replay") && game->resultPopup().isCounted()) {
        if (firstLook(game, Seen::Result, pace, 1.5f + pace.uniform())) return false;
        // The menu button while a milestone character waits: each press gives one.
        const bool replay = !game->isMilestoneWaiting() && pace.uniform() < replayChance_;
        game->tapPoint(replay ? "result-replay" : "result-menu", tap);
        ++(replay ? replays_ : menus_);
        // This layer is done; the next game's layer may even reuse its address.
        game_ = nullptr;
        seen_ = Seen::Nothing;
        pace.holdFor(2.0f);  // the fade to the next screen takes over
        return true;
    }
    return false;
}
