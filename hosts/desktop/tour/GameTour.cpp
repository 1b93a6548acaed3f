/*
 * Drives the app from launch into a running game and registers three states built on that. The
 * helpers build on each other: openGame passes the menu, startGame leaves the item popup, and
 * playFor lets a bot tap frame by frame. A null or false return ends a state early, so callers
 * test it before touching the game.
 */
#include "hosts/desktop/tour/GameTour.h"

#include "app/bots/SessionBot.h"
#include "engine/MenuItemImage.h"
#include "engine/UserDefault.h"
#include "game/DanceSkillPopup.h"
#include "game/GameFace.h"
#include "game/GameOverPopup.h"
#include "game/GameRules.h"
#include "game/GameTutorial.h"
#include "game/ItemSelectPopup.h"
#include "game/ResultPopup.h"
#include "game/GameTutorial.h"
#include "hosts/desktop/tour/MenuTour.h"
#include "menu/SceneMenu.h"

GameFace* openGame(TourRun& run, bool withTutorials) {
    if (!reachMenu(run)) return nullptr;
    if (!withTutorials) {
        engine::UserDefault* defaults = engine::UserDefault::getInstance();
        // Written and flushed before start is tapped, so the values are stored by the time the
        // game screen opens.
        for (int type = 0; type < GameTutorial::kTypes; ++type) defaults->setIntegerForKey(GameTutorial::keyOf(type), -1);
        defaults->flush();
    }
    const ScreenFace* menu = run.driver.runningLayer<SceneMenu>();
    if (!menu || !run.tapNamed(*menu, "start")) return nullptr;
    if (!run.reach<GameFace>("the game screen")) return nullptr;
    return run.driver.runningLayer<GameFace>();
}

GameFace* startGame(TourRun& run) {
    GameFace* game = openGame(run);
    if (!game) return nullptr;
    // The node may be absent, and then nothing is tapped; the check below still decides whether
    // the popup is gone.
    if (const engine::Node* play = game->namedNode("item-play")) run.tapNode(play);
    if (game->isOpen("item-select")) {
        run.fail("the item popup's play button did not start the game");
        return nullptr;
    }
    return game;
}

void playFor(TourRun& run, float seconds) {
    SessionBot bot(7);
    engine::Vec2 tap;
    const int frames = static_cast<int>(seconds / run.driver.dt());
    for (int frame = 0; frame < frames; ++frame) {
        // Looked up again each frame because a tap may leave the game screen. Below 2 seconds the
        // clock goes back to maxTime, so a long run does not end on time; a finished game is left
        // alone.
        if (GameFace* game = run.driver.runningLayer<GameFace>())
            if (!game->rules().isGameOver && game->rules().time < 2.0f) game->stageRules().time = game->rules().maxTime;
        if (bot.decide(run.driver.contentScene(), run.driver.dt(), tap)) run.driver.tap(tap);
        run.driver.step(1);
    }
}

namespace {

bool firstFrame(TourRun& run) { return startGame(run) != nullptr; }

bool playing(TourRun& run) {
    if (!startGame(run)) return false;
    playFor(run, 4.0f);
    return true;
}

// A banana taken: the dancer stumbles and the screen shakes.
bool miss(TourRun& run) {
    GameFace* game = startGame(run);
    if (!game) return false;
    playFor(run, 1.0f);
    // Lanes are 0 and 1, so a wanted lane of 1 gives the wrong lane 0.
    const int wrong = 1 - game->rules().wantedLane();
    if (game->rules().rows[0][wrong] != Banana) return run.fail("row 0 has no banana to miss");
    run.driver.tap(game->laneTapPoint(wrong));
    run.driver.step(6);
    return true;
}

}  // namespace

void addGameStates(std::vector<TourState>& states) {
    states.push_back({"game-first-frame", firstFrame});
    states.push_back({"game-playing", playing});
    states.push_back({"game-miss", miss});
}
