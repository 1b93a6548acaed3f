/*
 * Registers the continue offer at game over and the result screen for three staged outcomes. Each
 * state plays briefly, stages its score and lets the time run out in playUntilGameOver;
 * reachResult then passes the offer to open the result. The stored best score is written by a
 * setup step that must run before the app launches.
 */
#include <string>

#include "engine/Menu.h"
#include "engine/UserDefault.h"
#include "game/DanceSkillPopup.h"
#include "game/GameFace.h"
#include "game/GameOverPopup.h"
#include "game/GameRules.h"
#include "game/GameTutorial.h"
#include "game/ItemSelectPopup.h"
#include "game/ResultPopup.h"
#include "hosts/desktop/tour/GameTour.h"

namespace {

// One of the result's three characters and the game that earns it.
struct ResultVariant {
    const char* name;
    double score;
    double storedBest;  // "highScore" before launch
};

// Only 1240 against 300 beats the stored best. The other two fall short, and 36 of 100 is a larger
// share than 860 of 5000 (36% against about 17%), so a low share of the best is not what makes a
// result sad.
const ResultVariant kVariants[] = {
    {"sad", 36, 100},
    {"normal", 860, 5000},
    {"best", 1240, 300},
};

// A short game played by the bot, then the time left to run out at the chosen
// score with fevers of every tier booked, as a game with dance cards would.
GameFace* playUntilGameOver(TourRun& run, double score) {
    GameFace* game = startGame(run);
    if (!game) return nullptr;
    playFor(run, 2.0f);
    const int fevers[4] = {2, 1, 0, 1};
    const int rates[4] = {14, 9, 0, 23};
    // Both arrays are indexed by tier, so tier 0 gets 2 fevers at 14 and tier 2 gets none. They
    // are staged after playFor, as is the score.
    game->stageFevers(fevers, rates);
    game->stageRules().score = score;
    if (!run.until([game] { return game->rules().isGameOver; }, 20 * 60, "game over")) return nullptr;
    return game;
}

GameFace* reachResult(TourRun& run, double score) {
    GameFace* game = playUntilGameOver(run, score);
    if (!game) return nullptr;
    if (!game->isOpen("game-over")) {
        run.fail("no continue offer at the first game over");
        return nullptr;
    }
    engine::Vec2 pass;
    // tapPoint fills pass only for the tap below, so a false return must stop here.
    if (!game->tapPoint("offer-pass", pass)) {
        run.fail("the offer has no pass button");
        return nullptr;
    }
    run.driver.tap(pass);
    run.driver.step(1);
    if (!game->isOpen("result")) {
        run.fail("pass did not open the result");
        return nullptr;
    }
    return game;
}

bool offerMidCountdown(TourRun& run) {
    GameFace* game = playUntilGameOver(run, 120);
    if (!game) return false;
    return run.until([game] { return game->gameOverPopup().secondsLeft() < 3.2f; }, 6 * 60, "the countdown at 3");
}

void addVariantStates(std::vector<TourState>& states, const ResultVariant& variant) {
    // The variant is captured by value, because this runs long after the function has returned.
    auto setup = [variant] {
        engine::UserDefault* defaults = engine::UserDefault::getInstance();
        defaults->setDoubleForKey("highScore", variant.storedBest);
        defaults->flush();
    };
    // Mid-count: tier 0's fevers and percent are up, its coins on their way.
    states.push_back({std::string("result-counting-") + variant.name,
                      [variant](TourRun& run) {
                          GameFace* game = reachResult(run, variant.score);
                          // At least 8 rather than exactly 8, so the wait also ends if the count
                          // has already moved past that stage.
                          return game && run.until([game] { return game->resultPopup().getCountStage() >= 8; }, 10 * 60,
                                                   "the coins of tier 0 counting");
                      },
                      setup});
    states.push_back({std::string("result-end-") + variant.name,
                      [variant](TourRun& run) {
                          GameFace* game = reachResult(run, variant.score);
                          if (!game || !run.until([game] { return game->resultPopup().getCountStage() == 12; }, 30 * 60, "the count's end"))
                              return false;
                          run.driver.step(60);
                          return true;
                      },
                      setup});
}

}  // namespace

// Three variants with two states each, plus the offer, make seven states.
void addResultStates(std::vector<TourState>& states) {
    states.push_back({"game-over-offer", offerMidCountdown});
    for (const ResultVariant& variant : kVariants) addVariantStates(states, variant);
}
