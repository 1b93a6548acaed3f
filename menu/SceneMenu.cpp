#include "menu/SceneMenu.h"

#include "app/ScreenLayout.h"
#include "app/Screens.h"
#include "app/host/NativeUtils.h"
#include "app/sound/BGMManager.h"
#include "data/UserOptions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "ui/RewardPopupMark.h"

using namespace engine;

bool SceneMenu::init() {
    if (!Layer::init()) return false;
    UserOptions::getInstance()->setPause(false);
    addMarginFiller(this);
    // The full hub (animated stage, mascot, coins, the other buttons, popups and
    // tutorial) replaces this plain stage with its start button.
    Sprite* back = Sprite::create("SceneMenu/main_bg1.png");
    back->setPosition(designPos(360, 590));
    addChild(back, 0);
    Sprite* front = Sprite::create("SceneMenu/main_bg2.png");
    front->setPosition(designPos(360, 640));
    addChild(front, 0);
    initMenuNormal();
    scheduleUpdate();
    return true;
}

void SceneMenu::initMenuNormal() {
    MenuItemImage* start = MenuItemImage::create("SceneMenu/main_btn_start.png", "SceneMenu/main_btn_start_on.png",
                                                 [this](Ref* sender) { callBackMenuStartGame(sender); });
    startItem = start;
    Menu* menu = Menu::create(start);
    menu->setPosition(designPos(360, 304));
    addChild(menu, kHudZ);
}

void SceneMenu::callBackMenuStartGame(Ref*) {
    if (getIsPopupShowing()) return;
    BGMManager::getInstance()->playEffect("sound/click.mp3");
    UserOptions::getInstance()->setPause(false);
    showScreen(ScreenId::Game, 0.6f);
}

void SceneMenu::update(float) {
    UserOptions* options = UserOptions::getInstance();
    // A received-character popup over the menu takes the key itself.
    if (options->getShowExit() && isRewardPopupOver(this)) return;
    if (options->getShowExit()) {
        // The exit confirmation replaces this direct exit.
        log("SceneMenu: back key, leaving the game");
        options->setShowExit(false);
        NativeUtils::exitapp();
        Director::getInstance()->end();
    }
}
