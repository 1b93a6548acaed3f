/*
 * Builds the menu, runs its frames and leaves it for other screens. Setup puts together the stage,
 * the buttons and the popups, and ties the back key to the popup stack. Each frame asks that stack
 * first and moves the mascot only when it reports nothing handled. A button that leaves sets
 * isLeaving before it shows the next screen, and the stack reads that flag as busy.
 */
#include "menu/SceneMenu.h"

#include "app/Screens.h"
#include "data/UserOptions.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/NotificationCenter.h"
#include "ui/ClickSound.h"
#include "ui/ImageButton.h"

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
    initPopupStack();
    initPopupTutorial();
    refreshCoinBar();
    initMotion();
    scheduleUpdate();
    refreshCoin();
    // Comes after the popup stack and the tutorial are set up, since opening the tutorial needs
    // both.
    if (popupTutorial.isPending()) showPopupTutorial(true);
    runCheckReview();
    return true;
}

// The back key goes to the popup on top; with none open it asks whether to quit.
// While the menu fades out (or is otherwise not the screen shown) it is dropped.
void SceneMenu::initPopupStack() {
    popups.attach(this, [this] { showPopup(true); });
    popups.setBusy([this] { return isLeaving; });
}

void SceneMenu::openPopup(const char* name, void (SceneMenu::*close)(bool), bool* flag, Node* blockerParent,
                          int blockerZ) {
    PopupEntry entry;
    entry.name = name;
    // The method passed in takes a show flag, so the back key closes the popup by calling it with
    // false.
    entry.onBackKey = [this, close] { (this->*close)(false); };
    entry.openFlag = flag;
    entry.blockerParent = blockerParent;
    entry.blockerZ = blockerZ;
    popups.push(std::move(entry));
}

void SceneMenu::update(float dt) {
    if (popups.runCheckBackKey()) return;
    runCheckMotion(dt);
}

void SceneMenu::onExit() {
    // Observers are removed before the base class exits, so no notification reaches a menu that
    // has left.
    NotificationCenter::getInstance()->removeAllObservers(this);
    Screen<SceneMenu>::onExit();
}

bool SceneMenu::getIsPopupShowing() const { return popups.isAnyOpen(); }

Node* SceneMenu::startButton() const { return imageButtonItem(menus[kStart]); }

void SceneMenu::callBackMenuStartGame(Ref*) {
    playClickSound();
    UserOptions::getInstance()->setPause(false);
    isLeaving = true;
    showScreen(ScreenId::Game, 0.6f);
}

void SceneMenu::callBackMenuBookList(Ref*) {
    playClickSound();
    isLeaving = true;
    showScreen(ScreenId::Upgrade, 0.6f);
}

void SceneMenu::callBackMenuCardList(Ref*) {
    playClickSound();
    isLeaving = true;
    showScreen(ScreenId::DanceList, 0.6f);
}
