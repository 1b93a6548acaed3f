#include "data/UserOptions.h"
#include "game/GameLayer.h"
#include "hosts/desktop/tour/GameTour.h"
#include "hosts/desktop/tour/MenuTour.h"

namespace {

constexpr int kTourCard = 10;  // a KROCA card

// A game for a player who owns the tour's card at `cardLevel`, played a moment.
GameLayer* startGameWithCard(TourRun& run, int cardLevel) {
    if (!reachMenu(run)) return nullptr;
    UserOptions::getInstance()->setDanceCard(kTourCard, cardLevel);
    GameLayer* game = startGame(run);
    if (!game) return nullptr;
    playFor(run, 1.0f);
    // The owned card comes first (the list is the card and the basic dance).
    for (int i = 0; i < game->cardCount; ++i) game->cardList[i] = kTourCard;
    return game;
}

// Puts a dance card beside row 0's step and taps it.
bool tapDanceCard(TourRun& run, GameLayer* game) {
    const int lane = 1 - game->wantedLane();
    game->rows[0][lane] = DanceCard;
    game->initIconList();
    game->initIconListPos();
    run.driver.tap(game->laneTapPoint(lane));
    run.driver.step(1);
    return game->isDanceCardInput || run.fail("the dance card did not start the mission");
}

bool openPopup(TourRun& run, GameLayer* game) {
    return tapDanceCard(run, game) && run.until([game] { return game->isDanceSkillShow; }, 60 * 5, "the direction popup");
}

void press(TourRun& run, GameLayer* game, int direction) {
    run.driver.tap(game->danceButtonTapPoint(direction));
    run.driver.step(1);
}

void enterRight(TourRun& run, GameLayer* game, int count) {
    for (int k = game->inputIndex; k < count && k < GameLayer::kMissionInputs; ++k) press(run, game, game->inputSeq[k]);
}

// The card art, name and level mark fully shown over the show effect.
bool cardShow(TourRun& run) {
    GameLayer* game = startGameWithCard(run, 5);
    if (!game || !tapDanceCard(run, game)) return false;
    if (!run.until([game] { return game->effects[1].isRunning(); }, 120, "the card show")) return false;
    run.driver.stepSeconds(0.6f);
    return true;
}

// Four arrows entered, a finger on the next button, the clock still white.
bool popupWhiteClock(TourRun& run) {
    GameLayer* game = startGameWithCard(run, 5);
    if (!game || !openPopup(run, game)) return false;
    enterRight(run, game, 4);
    run.driver.touchDown(game->danceButtonTapPoint(game->inputSeq[4]));
    run.driver.step(8);
    return !game->isInputRedTime || run.fail("the clock is red at level 0");
}

// At the last level the clock is red from its first frame.
bool popupRedClock(TourRun& run) {
    GameLayer* game = startGameWithCard(run, 5);
    if (!game) return false;
    game->level = 21;
    if (!openPopup(run, game)) return false;
    enterRight(run, game, 6);
    return game->isInputRedTime || run.fail("the clock is not red at level 21");
}

// A wrong button: the wrong arrow and the failure text.
bool missionFailed(TourRun& run) {
    GameLayer* game = startGameWithCard(run, 5);
    if (!game || !openPopup(run, game)) return false;
    enterRight(run, game, 3);
    press(run, game, (game->inputSeq[3] + 2) % GameLayer::kDirections);
    run.driver.step(20);
    return game->effects[4].isRunning() || run.fail("no failure text");
}

bool missionWon(TourRun& run) {
    GameLayer* game = startGameWithCard(run, 11);
    if (!game || !openPopup(run, game)) return false;
    enterRight(run, game, GameLayer::kMissionInputs);
    run.driver.step(20);
    return game->effects[3].isRunning() || run.fail("no success text");
}

// Fever fired by a won mission: the card's (gold) dance, fever rows and stage.
bool fever(TourRun& run) {
    GameLayer* game = startGameWithCard(run, 11);
    if (!game || !openPopup(run, game)) return false;
    enterRight(run, game, GameLayer::kMissionInputs);
    if (!run.until([game] { return game->feverTime > 0 && !game->isDanceCardInput; }, 60 * 5, "fever")) return false;
    playFor(run, 1.0f);
    return game->feverTime > 0 || run.fail("the fever ended early");
}

}  // namespace

void addMissionStates(std::vector<TourState>& states) {
    states.push_back({"game-card-show", cardShow});
    states.push_back({"game-mission-popup", popupWhiteClock});
    states.push_back({"game-mission-red-clock", popupRedClock});
    states.push_back({"game-mission-failed", missionFailed});
    states.push_back({"game-mission-won", missionWon});
    states.push_back({"game-fever", fever});
}
