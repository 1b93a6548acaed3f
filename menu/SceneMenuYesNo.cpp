/*
 * Shows the menu's two yes/no questions, leaving the game and reviewing it, with a single set of
 * nodes held in members. Both show calls pass through showYesNo, which builds the nodes and then
 * registers the popup under the name of its question. Both answers pass through hideYesNo, which
 * pops that name, removes the nodes and resets the members for the next show. Because the two
 * questions share isYesNoShowing and the node pointers, they can't be up together.
 */
#include "app/host/NativeUtils.h"
#include "app/host/StorePage.h"
#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "menu/SceneMenu.h"
#include "services/AppManager.h"
#include "ui/ClickSound.h"
#include "ui/ImageButton.h"
#include "ui/PopupShade.h"
#include "ui/PopupText.h"

using namespace engine;

namespace {
constexpr const char* kExitPopup = "exit";
constexpr const char* kReviewPopup = "review";
constexpr int kYesNoZ = 125;
// One level above the box, so the buttons are drawn over it.
constexpr int kYesNoButtonZ = 126;
constexpr float kExitTextSize = 30;

// The review text runs longer in some languages.
float reviewTextSize() {
    switch (ResourceMap::getInstance()->getNowLan()) {
        case ResourceMap::kFrench: return 28;
        case ResourceMap::kEnglish:
        case ResourceMap::kSpanish: return 27;
        case ResourceMap::kVietnamese: return 25;
        default: return 30;
    }
}
}  // namespace

// Forgets the nodes without removing them: called while a question is up, it would leave that
// question on screen with no pointer left to take it down.
void SceneMenu::initPopup() {
    isYesNoShowing = false;
    yesNoShade = nullptr;
    yesNoBox = nullptr;
    yesButton = noButton = nullptr;
    yesNoLabel = nullptr;
}

void SceneMenu::showPopup(bool show) {
    if (show)
        showYesNo(kExitPopup, "eLocalizeMsgExitMsg", kExitTextSize, 0, &SceneMenu::callBackMenuPopupYes);
    else
        hideYesNo();
}

void SceneMenu::showPopupReviewYn(bool show) {
    if (show)
        showYesNo(kReviewPopup, "eLocalizeMsgReview", reviewTextSize(), 20, &SceneMenu::callBackMenuPopupReviewYes);
    else
        hideYesNo();
}

// The exit confirmation and the review prompt are one popup with two texts: one at a
// time, on the stack under the question it asks.
void SceneMenu::showYesNo(const char* popup, const char* textKey, float fontSize, float raise,
                          void (SceneMenu::*onYes)(Ref*)) {
    // A second request, for either question, would overwrite the members and strand the first set
    // of nodes.
    if (isYesNoShowing) return;
    const float middle = AppManager::getInstance()->canvasWidth * 0.5f;
    yesNoShade = createPopupShade();
    addChild(yesNoShade, kYesNoZ);
    yesNoBox = placeSprite(this, imageSprite("ScenePopup/popup_box_m_506x285.png"), 360, 632, kYesNoZ);
    // Read back from the placed box, so the buttons follow it. On a canvas 720 wide the middle is
    // 360, which puts yes at 452 and no at 268.
    const float buttonY = yesNoBox->getPositionY() - 132;
    yesButton = addImageButton(this, "ScenePopup/popup_btn_ok.png", "ScenePopup/popup_btn_ok_on.png",
                              Vec2(middle + 92, buttonY), kYesNoButtonZ,
                              [this, onYes](Ref* sender) { (this->*onYes)(sender); });
    noButton = addImageButton(this, "ScenePopup/popup_btn_cancle.png", "ScenePopup/popup_btn_cancle_on.png",
                             Vec2(middle - 92, buttonY), kYesNoButtonZ,
                             [this](Ref* sender) { callBackMenuPopupNo(sender); });
    yesNoLabel = createPopupLabel(ResourceMap::getInstance()->getStr(textKey), fontSize, Size(400, 260));
    yesNoLabel->setPosition(yesNoBox->getPosition() + Vec2(0, raise));
    addChild(yesNoLabel, kYesNoZ);
    // showPopup is handed over for the review prompt too: its false branch ends in hideYesNo,
    // which closes whichever question is up.
    openPopup(popup, &SceneMenu::showPopup, &isYesNoShowing, this, kYesNoZ);
}

void SceneMenu::hideYesNo() {
    if (!popups.pop(kExitPopup)) popups.pop(kReviewPopup);
    for (Node* node : {static_cast<Node*>(yesNoShade), static_cast<Node*>(yesNoBox), static_cast<Node*>(yesNoLabel),
                       static_cast<Node*>(yesButton), static_cast<Node*>(noButton)})
        if (node) node->removeFromParentAndCleanup(true);
    // The removed nodes must not stay referenced; with the members null, a repeated hide finds
    // nothing to remove.
    initPopup();
}

void SceneMenu::callBackMenuPopupYes(Ref*) {
    hideYesNo();
    playClickSound();
    log("SceneMenu: exit confirmed");
    NativeUtils::exitapp();
    Director::getInstance()->end();
}

void SceneMenu::callBackMenuPopupReviewYes(Ref*) {
    hideYesNo();
    playClickSound();
    NativeUtils::openUrl(storePageAddress());
}

void SceneMenu::callBackMenuPopupNo(Ref*) {
    playClickSound();
    hideYesNo();
}

// Once in the player's life, after a positive moment, when nothing else is open;
// "review" is kept before the prompt shows, so any answer (or none) ends it.
void SceneMenu::runCheckReview() {
    UserDefault* defaults = UserDefault::getInstance();
    if (defaults->getIntegerForKey("review", 0) != 0 || getIsPopupShowing()) return;
    // Returns before "review" is written, so a later check can still ask.
    if (!UserOptions::getInstance()->getPossitiveEnd()) return;
    defaults->setIntegerForKey("review", 1);
    showPopupReviewYn(true);
    if (!defaults->flush()) log("SceneMenu: \"review\" not flushed");
}
