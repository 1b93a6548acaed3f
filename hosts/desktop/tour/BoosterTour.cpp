#include <string>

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

// The item popup before a game, its guide, free items and the chosen items on the play field.

namespace {

// A player with some of every kind, none of a few levels, and coins to show on the menu.
void prepareStock() {
    static const int kStock[16] = {3, 1, 0, 2, 5, 0, 1, 1, 2, 2, 0, 1, 4, 2, 1, 0};
    UserOptions* options = UserOptions::getInstance();
    for (int id = 0; id < 16; ++id) options->setItem(id, kStock[id]);
    options->setCoin(12345);
    options->saveData();
}

GameFace* openWithStock(TourRun& run) {
    if (!reachMenu(run)) return nullptr;
    prepareStock();
    return openGame(run);
}

void tapAt(TourRun& run, const engine::Vec2& point) {
    run.driver.tap(point);
    run.driver.step(1);
}

// Chooses the level of the kind with its two taps.
void choose(TourRun& run, GameFace* game, int kind, int level) {
    tapAt(run, ItemSelectPopup::slotTapPoint(kind));
    tapAt(run, ItemSelectPopup::entryTapPoint(level));
    tapAt(run, ItemSelectPopup::entryTapPoint(level));
}

bool popup(TourRun& run) {
    if (!openWithStock(run)) return false;
    run.driver.step(20);
    return true;
}

// The hat chosen, the sunglasses' list open with level A highlighted and sparkling.
bool levelList(TourRun& run) {
    GameFace* game = openWithStock(run);
    if (!game) return false;
    choose(run, game, 0, 3);
    tapAt(run, ItemSelectPopup::slotTapPoint(1));
    tapAt(run, ItemSelectPopup::entryTapPoint(3));
    run.driver.step(20);
    if (game->itemSelectPopup().getPickedEntry() != 3 || game->itemSelectPopup().choice().itemId[0] != 3) return run.fail("the hat or the highlight did not take");
    return true;
}

bool guide(TourRun& run) {
    GameFace* game = openWithStock(run);
    if (!game) return false;
    run.tapNode(game->namedNode("item-guide"));
    if (!game->isOpen("item-guide")) return run.fail("the guide did not open");
    run.driver.step(5);
    return true;
}

// An advert watched with the shoes chosen: the other three kinds get free items.
bool freeItems(TourRun& run) {
    GameFace* game = openWithStock(run);
    if (!game) return false;
    choose(run, game, 3, 1);
    run.tapNode(game->namedNode("item-free"));
    run.driver.videoResult(1);
    run.driver.step(2);
    for (int kind = 0; kind < 4; ++kind)
        if (game->itemSelectPopup().choice().itemId[kind] < 0) return run.fail("a kind got no free item");
    return true;
}

// All four kinds on the play field; a banana stepped on counts the shoes down.
bool inGame(TourRun& run) {
    GameFace* game = openWithStock(run);
    if (!game) return false;
    choose(run, game, 0, 3);
    choose(run, game, 1, 2);
    choose(run, game, 2, 1);
    choose(run, game, 3, 1);
    run.tapNode(game->namedNode("item-play"));
    if (game->isOpen("item-select")) return run.fail("play did not start the game");
    playFor(run, 2.0f);
    return true;
}

// The shoes on the play field, then a banana stepped on: the slip tag shows on its lane
// under the combo, and the shoes count one pass down.
bool bananaPass(TourRun& run) {
    GameFace* game = openWithStock(run);
    if (!game) return false;
    choose(run, game, 3, 1);
    run.tapNode(game->namedNode("item-play"));
    if (game->isOpen("item-select")) return run.fail("play did not start the game");
    playFor(run, 1.0f);
    for (int taps = 0; game->rules().rows[0][1 - game->rules().wantedLane()] != Banana; ++taps) {
        if (taps == 200) return run.fail("no banana came beside the right step");
        run.driver.tap(game->laneTapPoint(game->rules().wantedLane()));
        run.driver.step(3);
        game->stageRules().time = game->rules().maxTime;
    }
    const int passes = game->rules().bananaPassCnt;
    run.driver.tap(game->laneTapPoint(1 - game->rules().wantedLane()));
    run.driver.step(6);
    if (game->rules().bananaPassCnt != passes - 1)
        return run.fail("the banana was not passed on the shoes (" + std::to_string(passes) + " -> " +
                        std::to_string(game->rules().bananaPassCnt) + ")");
    return true;
}

}  // namespace

void addBoosterStates(std::vector<TourState>& states) {
    states.push_back({"booster-popup", popup});
    states.push_back({"booster-level-list", levelList});
    states.push_back({"booster-guide", guide});
    states.push_back({"booster-free-items", freeItems});
    states.push_back({"booster-in-game", inGame});
    states.push_back({"booster-banana-pass", bananaPass});
}
