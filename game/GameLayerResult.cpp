#include "app/Screens.h"
#include "app/sound/BGMManager.h"
#include "engine/Log.h"
#include "game/GameLayer.h"

using namespace engine;

// The game-over popup with its continue offer and the result popup replace these.
void GameLayer::showGameOverOffer() { log("GameLayer: game over; the continue offer is not built yet"); }

void GameLayer::showResultNow() { log("GameLayer: game over; the result popup is not built yet"); }

void GameLayer::runCheckPopupGameOver(float) { log("GameLayer: game-over popup is not built yet"); }

void GameLayer::runCheckPopupResultBackEffect(float) { log("GameLayer: result popup is not built yet"); }

void GameLayer::callBackPopupGameOverPass(Ref*) { log("GameLayer: game-over popup is not built yet"); }

// Leaves the game for the main menu.
void GameLayer::callBackPopupResultMenu(Ref*) {
    if (isLeaving) return;
    isLeaving = true;
    BGMManager::getInstance()->playBackgroundMusic("sound/bgmMain.mp3", true);
    showScreen(ScreenId::Menu, 0.6f);
}
