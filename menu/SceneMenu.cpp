#include "menu/SceneMenu.h"

#include "app/Screens.h"
#include "data/UserOptions.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/NotificationCenter.h"
#include "ui/ClickSound.h"

using namespace engine;

bool SceneMenu::init() {
    if (!Layer::init()) return false;
    UserOptions::getInstance()->setPause(false);
    addMarginFiller(this);
    initStage();
    initMenuNormal();
    runAllActions();
    initBackEffect();
    initPopupSetup();
    initPopupLan();
    initPopup();
    initPopupRank();
    initPopupTutorial();
    initBackKeys();
    refreshCoinBar();
    initMotion();
    scheduleUpdate();
    refreshCoin();
    if (popupTutorial.isPending()) showPopupTutorial(true);
    runCheckReview();
    return true;
}

// The back key closes the topmost popup; with none open it asks whether to quit.
void SceneMenu::initBackKeys() {
    backKeys = BackKeyTable(this,
                            {{[this] { return isYesNoShowing; }, [this] { hideYesNo(); }},
                             {[this] { return popupTutorial.isShowing(); }, [this] { callBackMenuPopupTutorialOk(nullptr); }},
                             {[this] { return isLanShowing; }, [this] { showLanPopup(false); }},
                             {[this] { return isSetupShowing; }, [this] { showSetupPopup(false); }},
                             {[this] { return isRankShowing; }, [this] { showPopupRank(false); }}},
                            [this] { showPopup(true); });
}

void SceneMenu::update(float dt) {
    if (backKeys.runCheckBackKey()) return;
    runCheckMotion(dt);
}

void SceneMenu::onExit() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    Screen<SceneMenu>::onExit();
}

bool SceneMenu::getIsPopupShowing() const {
    return popupTutorial.isShowing() || isSetupShowing || isLanShowing || isRankShowing || isYesNoShowing;
}

Node* SceneMenu::startButton() const {
    Menu* start = menus[kStart];
    return start && !start->getChildren().empty() ? start->getChildren().front() : nullptr;
}

void SceneMenu::callBackMenuStartGame(Ref*) {
    if (getIsPopupShowing() || isLeaving) return;
    playClickSound();
    UserOptions::getInstance()->setPause(false);
    isLeaving = true;
    showScreen(ScreenId::Game, 0.6f);
}

void SceneMenu::callBackMenuBookList(Ref*) {
    if (getIsPopupShowing() || isLeaving) return;
    playClickSound();
    isLeaving = true;
    showScreen(ScreenId::Upgrade, 0.6f);
}

void SceneMenu::callBackMenuCardList(Ref*) {
    if (getIsPopupShowing() || isLeaving) return;
    playClickSound();
    isLeaving = true;
    showScreen(ScreenId::DanceList, 0.6f);
}
