#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "game/GameLayer.h"
#include "services/BGMManager.h"

using namespace engine;

// The item popup and its guide are ItemSelectPopup and ItemGuidePopup; these are
// the screen's names for them, and what play starts.

void GameLayer::initItemPopups() {
    ItemSelectPopup::Hooks hooks;
    hooks.screen = this;
    hooks.stack = &popups;
    hooks.openFlag = &isItemSelectShow;
    hooks.isCovered = [this] { return isTutorialShow || isItemGuideShow; };
    hooks.isLeaving = [this] { return isLeaving; };
    hooks.leave = [this] { isLeaving = true; };
    hooks.play = [this](const ItemChoice& choice) { onPlay(choice); };
    hooks.openGuide = [this] { showPopupItemGuide(true); };
    itemPopup.init(std::move(hooks));
    itemGuidePopup.init(this, &popups, &isItemGuideShow);
}

void GameLayer::showPopupItemSelect(bool show) { itemPopup.show(show); }
void GameLayer::runcheckItemSelectEffect(float dt) { itemPopup.step(dt); }
void GameLayer::clickItemSelectSetItem(const Vec2& point) { itemPopup.clickSetItem(point); }
void GameLayer::clickItemSelectMyItem(const Vec2& point) { itemPopup.clickMyItem(point); }
void GameLayer::popupItemSelectRefreshSetItemList() { itemPopup.refreshSetItemList(); }
void GameLayer::popupItemSelectRefreshMyItemList() { itemPopup.refreshMyItemList(); }
void GameLayer::popupItemSelectRefreshMsg() { itemPopup.refreshMsg(); }
void GameLayer::popupItemSelectShowStarEffect(bool on) { itemPopup.showStarEffect(on); }
void GameLayer::callBackPopupItemSelectFreeItem(Ref*) { itemPopup.askFreeItems(); }
void GameLayer::callBackPopupItemSelectHome(Ref*) { itemPopup.home(); }
void GameLayer::callBackPopupItemSelectPlay(Ref*) { itemPopup.play(); }
void GameLayer::callBackPopupItemSelectGuide(Ref*) { itemPopup.guide(); }
void GameLayer::showPopupItemGuide(bool show) { itemGuidePopup.show(show); }
void GameLayer::callBackPopupItemGuideClose(Ref*) { itemGuidePopup.show(false); }

// The item popup has closed with its choice: the rules take it as it is.
void GameLayer::onPlay(const ItemChoice& choice) {
    applyPlayStart(choice);
    buildItemDisplay();
    BGMManager::getInstance()->playNextIngameBGM();
    if (UserDefault::getInstance()->getIntegerForKey("tutorialGamePlay", 0) >= 0) showPopupTutorial(true, 1);
    // The popup's pictures are no longer drawn; the ones in use stay cached.
    TextureCache::getInstance()->removeUnusedTextures();
}

// A watched advert: the free items of the item popup, or the continue of the
// game-over offer, each only for the request it made.
void GameLayer::setVedioViewReard() {
    if (itemPopup.videoWatched()) {
    } else if (isItemSelectShow) {
        log("GameLayer: a watched advert came that the item popup did not ask for; no free items");
    } else if (setGameOverContinue()) {
        return;
    } else {
        log("GameLayer: a watched advert came with no popup waiting for it; nothing given");
    }
    isVideoWait = false;
}
