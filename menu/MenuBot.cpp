/*
 * Chooses the one button to press on the menu and turns it into a tap point and a waiting time.
 * The choice runs through the open popups before it falls to the start button, so a game starts
 * only from a clear menu. With visitCollection set, a press meant for start goes to the character
 * book instead and clears the flag.
 */
#include "menu/MenuBot.h"

#include "app/BotPace.h"
#include "engine/Menu.h"
#include "engine/ShownScene.h"
#include "menu/SceneMenu.h"
#include "ui/RewardPopupMark.h"

using namespace engine;

namespace {
constexpr float kReadingSeconds = 0.6f;
constexpr float kFadeSeconds = 2.0f;  // the fade to the game takes over

Node* itemOf(const Menu* menu) {
    return menu && !menu->getChildren().empty() ? menu->getChildren().front() : nullptr;
}

// The GET button of a reward popup over the menu.
Node* rewardButton(const SceneMenu* menu) {
    for (Node* child : menu->getChildren()) {
        if (child->getName() != kRewardPopupName) continue;
        for (Node* inner : child->getChildren())
            if (const Menu* button = dynamic_cast<const Menu*>(inner)) return itemOf(button);
    }
    return nullptr;
}
}  // namespace

Node* MenuBot::nextButton(const SceneMenu* menu) {
    if (!menu || menu->isLeaving) return nullptr;
    if (isRewardPopupOver(menu)) return rewardButton(menu);
    if (menu->popupTutorial.isShowing()) return itemOf(menu->popupTutorial.getNextMenu());
    if (menu->isYesNoShowing) return itemOf(menu->noButton);
    // Languages are opened from the settings, so they are asked first in case both flags stand.
    if (menu->isLanShowing) return itemOf(menu->lanCloseButton);
    if (menu->isSetupShowing) return itemOf(menu->setupCloseButton);
    if (menu->isRankShowing) return itemOf(menu->rankCloseButton);
    return menu->startButton();
}

bool MenuBot::decide(Scene* scene, BotPace& pace, Vec2& tap) {
    SceneMenu* menu = shownLayer<SceneMenu>(scene);
    Node* button = nextButton(menu);
    if (!button) return false;
    // Decided before the button may be swapped, so the visit to the collection also waits the 2
    // seconds of a fade.
    const bool leaving = button == menu->startButton();
    if (leaving && visitCollection) {
        button = itemOf(menu->menus[SceneMenu::kCharacterBook]);
        visitCollection = false;
    }
    if (!button) return false;
    tap = button->convertToWorldSpaceAR(Vec2());
    pace.holdFor(leaving ? kFadeSeconds : kReadingSeconds);
    return true;
}
