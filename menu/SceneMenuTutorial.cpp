/*
 * Connects the shared tutorial popup to the main menu and raises the button that the current page
 * talks about. PopupTutorial keeps the step and calls back on a refresh, which lifts the matching
 * button, and at the end, which puts the buttons back. The settings popup's rule button also ends
 * up here to replay the tutorials from their start.
 */
#include "app/Screens.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/SheetPreload.h"
#include "engine/UserDefault.h"
#include "menu/MenuTutorial.h"
#include "menu/SceneMenu.h"
#include "ui/ClickSound.h"

using namespace engine;

namespace {
constexpr int kMenuTutorialZ = 500;
constexpr int kLiftedZ = 501;  // above the tutorial's shade
constexpr int kMenuRewardPopupZ = 120;

struct LiftedButton {
    int step;
    SceneMenu::MenuButton button;
};
// The button each page talks about.
const LiftedButton kLifted[] = {
    {2, SceneMenu::kStart}, {3, SceneMenu::kCharacterBook}, {4, SceneMenu::kDanceCard}, {6, SceneMenu::kRanking}};
}  // namespace

void SceneMenu::initPopupTutorial() {
    PopupTutorialConfig config;
    config.screen = this;
    config.layerZ = kMenuTutorialZ;
    config.rewardPopupZ = kMenuRewardPopupZ;
    config.createRewardPopup = [] { return createRewardPopup(); };
    config.prepareRewardPopup = prepareRewardPopup;
    config.onRefresh = [this](int) { refreshTutorialMenu(); };
    config.onEnded = [this] { setTutorialHideMenu(); };
    // The tutorial stands on the same stack as the other popups, so pressMenuButton ignores a
    // lifted button while the tutorial is open.
    config.stack = &popups;
    popupTutorial.init(config, menuTutorialPlan());
}

void SceneMenu::showPopupTutorial(bool show) {
    if (show) {
        const int step = popupTutorial.getStep();
        const int page = menuTutorialPageFor(popupTutorial.getTutorial(), step);
        // A stored step that has no page is replaced by the one menuTutorialPageFor picks, and
        // saved before show is called. A negative step is left as it is.
        if (step >= 0 && page != step) {
            log("SceneMenu: tutorial step %d is not a page of the menu tutorial; showing step %d", step, page);
            UserDefault* defaults = UserDefault::getInstance();
            defaults->setIntegerForKey(popupTutorial.getTutorial().key, page);
            if (!defaults->flush()) log("SceneMenu: tutorial step %d not flushed", page);
        }
    }
    popupTutorial.show(show);
}

void SceneMenu::refreshTutorial() { popupTutorial.refresh(); }

void SceneMenu::callBackMenuPopupTutorialOk(Ref*) { popupTutorial.next(); }

void SceneMenu::callBackMenuPopupTutorialSkip(Ref*) { popupTutorial.skip(); }

bool SceneMenu::setCheckTutorialReward() { return popupTutorial.grantReward(); }

void SceneMenu::refreshTutorialMenu() {
    // All buttons go back to kHudZ first, so the one lifted for the previous page comes down. Step
    // 5 has no entry in kLifted and leaves them all down.
    setTutorialHideMenu();
    const int step = popupTutorial.getStep();
    for (const LiftedButton& lifted : kLifted)
        if (lifted.step == step && menus[lifted.button]) menus[lifted.button]->setLocalZOrder(kLiftedZ);
}

void SceneMenu::setTutorialHideMenu() {
    for (Menu* menu : menus)
        if (menu) menu->setLocalZOrder(kHudZ);
}

void SceneMenu::callBackMenuGameInfo(Ref*) {
    playClickSound();
    showSetupPopup(false);
    UserDefault* defaults = UserDefault::getInstance();
    // Reset before showPopupTutorial, which looks at the step as soon as it is called.
    for (const char* key : kReplayedTutorialKeys) defaults->setIntegerForKey(key, 0);
    if (!defaults->flush()) log("SceneMenu: the tutorials' reset was not flushed");
    showPopupTutorial(true);
}
