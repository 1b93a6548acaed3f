#include "app/sound/BGMManager.h"
#include "engine/Log.h"
#include "game/GameLayer.h"

using namespace engine;

// The booster popup replaces this: until then play starts at once with no item
// and the in-game music.
void GameLayer::showPopupItemSelect(bool show) {
    log("GameLayer: booster popup is not built yet; starting with no item");
    if (show) startPlayWithoutItems();
}

void GameLayer::startPlayWithoutItems() {
    applyPlayStart();
    BGMManager::getInstance()->playNextIngameBGM();
}

void GameLayer::runcheckItemSelectEffect(float) { log("GameLayer: booster popup is not built yet"); }

void GameLayer::clickItemSelectSetItem(const Vec2&) { log("GameLayer: booster popup is not built yet"); }

void GameLayer::clickItemSelectMyItem(const Vec2&) { log("GameLayer: booster popup is not built yet"); }

void GameLayer::closePopupItemGuide() { log("GameLayer: booster guide is not built yet"); }

void GameLayer::callBackPopupItemSelectHome(Ref*) { log("GameLayer: booster popup is not built yet"); }

void GameLayer::setVedioViewReard() {
    if (setGameOverContinue()) return;
    log("GameLayer: rewarded video watched; its reward is not built yet");
    isVideoWait = false;
}
