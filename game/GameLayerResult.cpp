/*
 * Hands the result screen's calls to the result popup and gives it what it needs from the game.
 * initResultPopup installs the hooks, and showPopupResult then passes in the finished game's
 * numbers or closes the popup.
 */
#include "game/GameLayer.h"

// The result is ResultPopup; these are the screen's names for it.

void GameLayer::showResultNow() { showPopupResult(true); }

void GameLayer::showPopupResult(bool show) {
    if (!show) {
        result.close();
        return;
    }
    // Play gathers the score and, tier by tier, the fever count and bonus rate as they stand at
    // this moment; it is built anew for each showing.
    ResultPopup::Play play;
    play.score = score;
    for (int tier = 0; tier < kLevelTiers; ++tier) {
        play.feverCntByTier[tier] = feverCntByTier[tier];
        play.bonusRateByTier[tier] = bonusRateByTier[tier];
    }
    result.show(play);
}

void GameLayer::runCheckPopupResultBackEffect(float dt) { result.step(dt); }
void GameLayer::setPopupResultBest() { result.setPopupResultBest(); }
void GameLayer::setPopupResultNor() { result.setPopupResultNor(); }
void GameLayer::setPopupResultSad() { result.setPopupResultSad(); }
void GameLayer::refreshPopupResultCardCnt(int tier) { result.refreshPopupResultCardCnt(tier); }
void GameLayer::refreshPopupResultCardPercent(int tier) { result.refreshPopupResultCardPercent(tier); }
void GameLayer::addEffectResultCardEffect(int tier) { result.addEffectResultCardEffect(tier); }
void GameLayer::callBackPopupResultCardEffectEnd(engine::Ref*) { result.callBackPopupResultCardEffectEnd(); }
void GameLayer::addEffectResultGetCoin(int tier) { result.addEffectResultGetCoin(tier); }
void GameLayer::callBackPopupResultReplay(engine::Ref*) { result.replay(); }
// Also the back key, on the result and in play.
void GameLayer::callBackPopupResultGotoMenu(engine::Ref*) { result.gotoMenu(); }
void GameLayer::callBackPopupResultShareGame(engine::Ref*) { result.share(); }

void GameLayer::initResultPopup() {
    ResultPopup::Hooks hooks;
    hooks.screen = this;
    hooks.stack = &popups;
    hooks.openFlag = &isResultShow;
    // The pause popup and the message box get the same pair of hooks, so a leave begun in one of
    // the three can be seen by the others.
    hooks.isLeaving = [this] { return isLeaving; };
    hooks.leave = [this] { isLeaving = true; };
    // The achievement popup is opened by the screen, so the result popup needs no knowledge of it.
    hooks.handOver = [this] { showPopupAchivement(true); };
    hooks.checkAchievements = [this] { setCheckAcheivement(); };
    hooks.showTutorialReward = [this] { return setCheckTutorialReward(); };
    result.init(std::move(hooks));
}
