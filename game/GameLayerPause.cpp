/*
 * Connects the pause popup, the message box and the tutorial to the game screen. All three are
 * given the same popup stack, and the button callbacks pass each press straight to the popup it
 * belongs to. The pause popup and the message box also read and set the screen's one isLeaving
 * flag.
 */
#include "services/BGMManager.h"
#include "game/GameLayer.h"
#include "ui/ClickSound.h"

using namespace engine;

void GameLayer::initPopupResume() {
    pausePopup.init({this, &popups, &isResumeShow, [this] { return isLeaving; }, [this] { isLeaving = true; }});
}

// The pause button: nothing while a popup shows, a card is being shown or the screen leaves.
void GameLayer::callBackMenu1(Ref*) {
    // isDanceCardInput is set when the card show starts and cleared once the card has been shown,
    // so a press in between is dropped, not remembered.
    if (getIsPopupShow() || isDanceCardInput || isLeaving) return;
    playClickSound();
    showPopupResume(true);
}

void GameLayer::showPopupResume(bool show) { pausePopup.show(show); }

void GameLayer::callBackPopupResumePlay(Ref*) { pausePopup.play(); }

void GameLayer::callBackPopupResumeRePlay(Ref*) { pausePopup.replay(); }

void GameLayer::callBackPopupResumeMain(Ref*) { pausePopup.main(); }

void GameLayer::initPopupMsg() {
    gameMessage.init({this, &popups, [this] { return isLeaving; }, [this] { isLeaving = true; }});
}

void GameLayer::showPopupMsg(bool show, const char* text) { gameMessage.show(show, text, isGoToCollection); }

void GameLayer::callBackPopupMsgClose(Ref*) { gameMessage.close(); }

void GameLayer::initPopupTutorial() { gameTutorial.init(this, &popups, &isTutorialShow); }

void GameLayer::showPopupTutorial(bool show, int type) {
    if (show)
        gameTutorial.show(type);
    else
        gameTutorial.hide();
}

void GameLayer::callBackMenuPopupTutorialOk(Ref*) { gameTutorial.next(); }

void GameLayer::callBackMenuPopupTutorialSkip(Ref*) { gameTutorial.skip(); }
