#include "data/UserOptions.h"
#include "engine/MenuItemImage.h"
#include "game/DanceSkillPopup.h"
#include "game/GameFace.h"
#include "game/GameOverPopup.h"
#include "game/GameRules.h"
#include "game/GameTutorial.h"
#include "game/ItemSelectPopup.h"
#include "game/ResultPopup.h"
#include "hosts/desktop/tour/GameTour.h"
#include "hosts/desktop/tour/MenuTour.h"

namespace {

constexpr int kTourCard = 10;  // a KROCA card
constexpr int kStrongestGlowStick = 2 * 4 + 3;

// Chooses the item in the popup (its kind's slot, then its level twice) and plays.
bool playWithItem(TourRun& run, GameFace* game, int item) {
    for (int tap = 0; tap < 3; ++tap) {
        run.driver.tap(tap == 0 ? ItemSelectPopup::slotTapPoint(item / 4) : ItemSelectPopup::entryTapPoint(item % 4));
        run.driver.step(1);
    }
    if (game->itemSelectPopup().choice().itemId[item / 4] != item) return run.fail("the item popup did not choose the item");
    run.tapNode(game->namedNode("item-play"));
    return !game->isOpen("item-select") || run.fail("the item popup's play button did not start the game");
}

// A game for a player who owns the tour's card at `cardLevel` (and the strongest
// glow stick, chosen, when `glowStick`), played a moment.
GameFace* startGameWithCard(TourRun& run, int cardLevel, bool glowStick = false) {
    if (!reachMenu(run)) return nullptr;
    UserOptions::getInstance()->setDanceCard(kTourCard, cardLevel);
    if (glowStick) UserOptions::getInstance()->setItem(kStrongestGlowStick, 1);
    GameFace* game = glowStick ? openGame(run) : startGame(run);
    if (!game || (glowStick && !playWithItem(run, game, kStrongestGlowStick))) return nullptr;
    playFor(run, 1.0f);
    // The owned card comes first (the list is the card and the basic dance).
    game->stageCards(kTourCard);
    return game;
}

// Puts a dance card beside row 0's step and taps it.
bool tapDanceCard(TourRun& run, GameFace* game) {
    run.driver.tap(game->laneTapPoint(game->stageDanceCard()));
    run.driver.step(1);
    return game->rules().isDanceCardInput || run.fail("the dance card did not start the mission");
}

bool openPopup(TourRun& run, GameFace* game) {
    return tapDanceCard(run, game) && run.until([game] { return game->isOpen("dance-skill"); }, 60 * 5, "the direction popup");
}

void press(TourRun& run, GameFace* game, int direction) {
    run.driver.tap(game->danceSkillPopup().buttonTapPoint(direction));
    run.driver.step(1);
}

void enterRight(TourRun& run, GameFace* game, int count) {
    for (int k = game->danceSkillPopup().entered(); k < count && k < DanceSkillPopup::kInputs; ++k) press(run, game, game->danceSkillPopup().sequence()[k]);
}

// The card art, name and level mark fully shown over the show effect.
bool cardShow(TourRun& run) {
    GameFace* game = startGameWithCard(run, 5);
    if (!game || !tapDanceCard(run, game)) return false;
    if (!run.until([game] { return game->isEffectRunning(1); }, 120, "the card show")) return false;
    run.driver.stepSeconds(0.6f);
    return true;
}

// Four arrows entered, a finger on the next button, the clock still white.
bool popupWhiteClock(TourRun& run) {
    GameFace* game = startGameWithCard(run, 5);
    if (!game || !openPopup(run, game)) return false;
    enterRight(run, game, 4);
    run.driver.touchDown(game->danceSkillPopup().buttonTapPoint(game->danceSkillPopup().sequence()[4]));
    run.driver.step(8);
    return !game->danceSkillPopup().isRedClock() || run.fail("the clock is red at level 0");
}

// At the last level the clock is red from its first frame.
bool popupRedClock(TourRun& run) {
    GameFace* game = startGameWithCard(run, 5);
    if (!game) return false;
    game->stageRules().level = 21;
    if (!openPopup(run, game)) return false;
    enterRight(run, game, 6);
    return game->danceSkillPopup().isRedClock() || run.fail("the clock is not red at level 21");
}

// A wrong button: the wrong arrow and the failure text.
bool missionFailed(TourRun& run) {
    GameFace* game = startGameWithCard(run, 5);
    if (!game || !openPopup(run, game)) return false;
    enterRight(run, game, 3);
    press(run, game, (game->danceSkillPopup().sequence()[3] + 2) % DanceSkillPopup::kDirections);
    run.driver.step(20);
    return game->isEffectRunning(4) || run.fail("no failure text");
}

bool missionWon(TourRun& run) {
    GameFace* game = startGameWithCard(run, 11);
    if (!game || !openPopup(run, game)) return false;
    enterRight(run, game, DanceSkillPopup::kInputs);
    run.driver.step(20);
    return game->isEffectRunning(3) || run.fail("no success text");
}

// Fever fired by a won mission: the card's (gold) dance, fever rows and stage;
// with the glow stick its sparkle on the item's frame.
bool feverWith(TourRun& run, bool glowStick) {
    GameFace* game = startGameWithCard(run, 11, glowStick);
    if (!game || !openPopup(run, game)) return false;
    enterRight(run, game, DanceSkillPopup::kInputs);
    if (!run.until([game] { return game->rules().feverTime > 0 && !game->rules().isDanceCardInput; }, 60 * 5, "fever")) return false;
    playFor(run, 1.0f);
    if (glowStick && !game->namedNode("fever-glow-stick")) return run.fail("no glow-stick sparkle");
    return game->rules().feverTime > 0 || run.fail("the fever ended early");
}

bool fever(TourRun& run) { return feverWith(run, false); }
bool feverGlowStick(TourRun& run) { return feverWith(run, true); }

}  // namespace

void addMissionStates(std::vector<TourState>& states) {
    states.push_back({"game-card-show", cardShow});
    states.push_back({"game-mission-popup", popupWhiteClock});
    states.push_back({"game-mission-red-clock", popupRedClock});
    states.push_back({"game-mission-failed", missionFailed});
    states.push_back({"game-mission-won", missionWon});
    states.push_back({"game-fever", fever});
    states.push_back({"game-fever-glow-stick", feverGlowStick});
}
