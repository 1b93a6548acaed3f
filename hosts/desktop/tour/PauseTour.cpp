/*
 * Registers the states for pausing, the in-game tutorials and the popups that follow a result.
 * Each starts from openGame or startGame, stages the stored keys or rule values that lead to one
 * popup, and fails unless that popup is open at the end. The result states share countedResult,
 * which plays a game out and waits for its count to finish.
 */
#include <string>

#include "data/UserOptions.h"
#include "engine/Menu.h"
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
#include "ui/Placement.h"

namespace {

constexpr int kSecond = 60;

// The pause popup over a game in play, from its button.
bool pausePopup(TourRun& run) {
    GameFace* game = startGame(run);
    if (!game) return false;
    playFor(run, 2.0f);
    // The button is tapped by its design position, not by name, so moving it breaks this state.
    run.driver.tap(designPos(647, 1121));
    run.driver.step(10);
    return game->isOpen("pause") || run.fail("the pause button did not open the pause");
}

// The pause popup after the app came back from the background.
bool pauseAfterBackground(TourRun& run) {
    GameFace* game = startGame(run);
    if (!game) return false;
    playFor(run, 2.0f);
    run.driver.background();
    run.driver.foreground();
    run.driver.step(1);
    return game->isOpen("pause") || run.fail("no pause popup on the first frame back");
}

// A new player's game behind its booster tutorial, on `page`.
bool boosterTutorial(TourRun& run, int page) {
    GameFace* game = openGame(run, true);
    if (!game) return false;
    if (!game->isOpen("tutorial")) return run.fail("no booster tutorial for a new player");
    // Page 0 takes no tap and page 1 takes one, so the tutorial's step should equal the page.
    for (int p = 0; p < page; ++p)
        if (!run.tapNamed(*game, "tutorial-next")) return false;
    run.driver.step(10);
    return game->gameTutorialPopup().getStep() == page || run.fail("the tutorial is not on its page");
}

// How to play, at the start of a new player's first game.
bool howToPlay(TourRun& run) {
    GameFace* game = openGame(run, true);
    if (!game) return false;
    // Two taps go through the booster tutorial's pages 0 and 1, leaving the item popup's play
    // button to press.
    for (int p = 0; p < 2; ++p)
        if (!run.tapNamed(*game, "tutorial-next")) return false;
    run.tapNode(game->namedNode("item-play"));
    run.driver.step(10);
    return (game->isOpen("tutorial") && game->gameTutorialPopup().getType() == GameTutorial::GamePlay) ||
           run.fail("no how-to-play page when play started");
}

// The dance-card tutorial over the first mission's direction popup.
bool danceCardTutorial(TourRun& run) {
    if (!reachMenu(run)) return false;
    // These two tutorials are marked done and the dance-card one is left pending. openGame gets
    // true below, or it would write -1 for every type and the dance-card tutorial would count as
    // done too.
    setKey("tutorialItemSelect", -1);
    setKey("tutorialGamePlay", -1);
    GameFace* game = openGame(run, true);
    if (!game) return false;
    run.tapNode(game->namedNode("item-play"));
    playFor(run, 1.0f);
    run.driver.tap(game->laneTapPoint(game->stageDanceCard()));
    run.driver.step(1);
    if (!run.until([game] { return game->isOpen("dance-skill"); }, 5 * kSecond, "the direction popup")) return false;
    run.driver.step(10);
    return (game->isOpen("tutorial") && game->gameTutorialPopup().getType() == GameTutorial::DanceCardInput) ||
           run.fail("no dance-card tutorial at the first mission");
}

// A result of `score` and `bestCombo`, counted to its end.
GameFace* countedResult(TourRun& run, double score, int bestCombo) {
    // The staged values replace what the bot earned, so they are set after playFor. That call also
    // refills the clock, so time is left to run out only once it has returned.
    GameFace* game = startGame(run);
    if (!game) return nullptr;
    playFor(run, 1.0f);
    game->stageRules().score = score;
    game->stageRules().bestComboCnt = bestCombo;
    if (!run.until([game] { return game->rules().isGameOver; }, 20 * kSecond, "game over")) return nullptr;
    // The continue offer is passed only when it is open; otherwise the wait for the count starts
    // at once.
    if (game->isOpen("game-over") && !run.tapNamed(*game, "offer-pass")) return nullptr;
    if (!run.until([game] { return game->resultPopup().getCountStage() == 12; }, 30 * kSecond, "the count's end")) return nullptr;
    return game;
}

// Marks the milestones as already given, so that their popups stay away from the result. It must
// run before the game whose result should be free of them.
void finishMilestones() {
    for (const char* key : {"comboReward0", "comboReward1", "scoreReward0", "scoreReward1", "playCntReward0",
                            "playCntReward1", "feverCntReward0", "feverCntReward1"})
        setKey(key, 1);
}

// The banner of a combo record of 300, hanging over the counted result.
bool comboRecordBanner(TourRun& run) {
    finishMilestones();
    // A combo of 372 lies past the record of 300 but also past the 150 milestone, hence the keys
    // set above.
    GameFace* game = countedResult(run, 820, 372);
    if (!game) return false;
    run.driver.step(kSecond);
    return game->namedNode("combo-record") || run.fail("no combo record banner");
}

// The first milestone character's popup over the result.
bool milestoneReward(TourRun& run) {
    GameFace* game = countedResult(run, 1200, 160);
    if (!game) return false;
    run.driver.step(kSecond);
    run.tapNamed(*game, "result-menu");
    run.driver.step(40);
    return game->isOpen("reward") || run.fail("no milestone character for combo 160");
}

// Winter's message, once its fourth character is taken.
bool themeMessage(TourRun& run) {
    // Three of the four first milestones count as taken, which leaves playCntReward0 to give the
    // fourth character.
    for (const char* key : {"comboReward0", "scoreReward0", "feverCntReward0"}) setKey(key, 1);
    GameFace* game = countedResult(run, 60, 0);
    if (!game) return false;
    // Set after the count has ended and just before the tap that leads to the reward, so the
    // number is three whatever was stored earlier.
    UserOptions::getInstance()->setPlayCnt(3);
    run.tapNamed(*game, "result-menu");
    run.driver.step(20);
    if (!game->isOpen("reward")) return run.fail("no reward popup for three games played");
    // The back key leaves the reward popup, and the message is expected only after that.
    run.driver.backKey();
    run.driver.step(10);
    return game->isOpen("message") || run.fail("no theme message after the reward popup");
}

}  // namespace

void addPauseStates(std::vector<TourState>& states) {
    states.push_back({"pause-popup", pausePopup});
    states.push_back({"pause-after-background", pauseAfterBackground});
    states.push_back({"tutorial-boosters-0", [](TourRun& run) { return boosterTutorial(run, 0); }});
    states.push_back({"tutorial-boosters-1", [](TourRun& run) { return boosterTutorial(run, 1); }});
    states.push_back({"tutorial-how-to-play", howToPlay});
    states.push_back({"tutorial-dance-card", danceCardTutorial});
    states.push_back({"combo-record-banner", comboRecordBanner});
    states.push_back({"milestone-reward", milestoneReward});
    states.push_back({"theme-message", themeMessage});
}
