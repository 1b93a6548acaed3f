/*
 * Passes the layer's calls, button callbacks and frame steps on to gameOver, which acts on the
 * layer through the flags and two callbacks given in initGameOverPopup.
 */
#include "game/GameLayer.h"

// The game-over offer is GameOverPopup; these are the screen's names for it.

void GameLayer::showGameOverOffer() { showPopupGameOver(true); }

void GameLayer::showPopupGameOver(bool show) { gameOver.show(show); }

void GameLayer::runCheckPopupGameOver(float dt) { gameOver.step(dt); }

void GameLayer::callBackPopupGameOverAd(engine::Ref*) { gameOver.askAdvert(); }

void GameLayer::callBackPopupGameOverPass(engine::Ref*) { gameOver.pass(); }

// True tells setVedioViewReard that the offer took the advert; it then returns without clearing
// isVideoWait itself.
bool GameLayer::setGameOverContinue() { return gameOver.videoWatched(); }

void GameLayer::initGameOverPopup() {
    gameOver.init({this, &popups, &isGameOverShow, &isVideoWait, [this] { showPopupResult(true); },
                   [this] {
                       result.letGoOfPrepared();
                       continueAfterVideo();
                   }});
}
