/*
 * Builds, ticks and tears down the language picker of the menu scene. A static grid drives it: one
 * index picks a button's picture, its place, its tick and the values a press stores. A press
 * writes those values to UserDefault, calls loadData on ResourceMap and moves the tick, and the
 * popup stays up until the close button takes it down. The node pointers double as the popup's
 * state, with lanShade telling whether it is built, so initPopupLan must clear them before the
 * first opening as well as after a closing.
 */
#include <string>

#include "data/Languages.h"
#include "data/ResourceMap.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "menu/SceneMenu.h"
#include "ui/ClickSound.h"
#include "ui/ImageButton.h"
#include "ui/PopupShade.h"

using namespace engine;

namespace {
constexpr const char* kLanguagesPopup = "languages";
constexpr int kLanZ = 125;
constexpr int kLanButtonZ = 126;

// The grid, in button order 1 to 10: the language each button stores and where it sits.
struct LanguageButton {
    int code;
    int sub;  // "lanSub" for the two Chinese scripts, -1 for the others
    float x, y;
};

// The row order is part of the contract: a button's number is its index plus one, and lanButtons
// and lanChecks are walked with the same index.
const LanguageButton kLanguageGrid[SceneMenu::kLanguageButtons] = {
    {ResourceMap::kKorean, -1, 480, 761},
    {ResourceMap::kEnglish, -1, 240, 761},
    {ResourceMap::kChinese, ResourceMap::kTraditional, 480, 663},
    {ResourceMap::kJapanese, -1, 240, 565},
    {ResourceMap::kThai, -1, 240, 467},
    {ResourceMap::kSpanish, -1, 480, 565},
    {ResourceMap::kVietnamese, -1, 480, 467},
    {ResourceMap::kChinese, ResourceMap::kSimplified, 240, 663},
    {ResourceMap::kItalian, -1, 240, 369},
    {ResourceMap::kFrench, -1, 480, 369},
};

std::string buttonPicture(const LanguageButton& button) {
    return std::string("SceneLan/setting_btn_") + gameLanguage(button.code, button.sub).buttonName + ".png";
}

// A button with sub -1 matches on the code alone, so a script left in "lanSub" by an earlier
// Chinese choice does not affect it. Buttons 3 and 8 share kChinese and need sub to match too, or
// both would be ticked.
bool isStored(const LanguageButton& button, int code, int sub) {
    return button.code == code && (button.sub < 0 || button.sub == sub);
}
}  // namespace

void SceneMenu::initPopupLan() {
    isLanShowing = false;
    lanShade = lanBox = lanTitle = nullptr;
    lanCloseButton = nullptr;
    for (int i = 0; i < kLanguageButtons; ++i) {
        lanButtons[i] = nullptr;
        lanChecks[i] = nullptr;
    }
}

void SceneMenu::showLanPopup(bool show) {
    if (!show) {
        popups.pop(kLanguagesPopup);
        // The pieces hang on the scene itself and not on a layer of their own, so each has to be
        // removed by itself.
        for (Node* node : {static_cast<Node*>(lanShade), static_cast<Node*>(lanBox), static_cast<Node*>(lanTitle),
                           static_cast<Node*>(lanCloseButton)})
            if (node) node->removeFromParentAndCleanup(true);
        for (int i = 0; i < kLanguageButtons; ++i) {
            if (lanButtons[i]) lanButtons[i]->removeFromParentAndCleanup(true);
            if (lanChecks[i]) lanChecks[i]->removeFromParentAndCleanup(true);
        }
        initPopupLan();
        return;
    }
    if (lanShade) return;
    lanShade = createPopupShade();
    addChild(lanShade, kLanZ);
    lanBox = imageSprite("SceneLan/setting_box_language.png");
    const float boxHeight = lanBox->getContentSize().height;
    // The box hangs from a fixed line, 1280 - 358 = 922: a picture 600 high gets y 622, and 622 +
    // 300 is 922 again. The title reads the box's position back, so it stays 39 under that top
    // edge whatever the height.
    placeSprite(this, lanBox, 360, 1280 - 358 - boxHeight / 2, kLanZ);
    lanTitle = imageSprite(ResourceMap::getInstance()->getLocalizedImg("setting_title").c_str());
    lanTitle->setPosition(lanBox->getPositionX(), lanBox->getPositionY() + boxHeight / 2 - 39);
    addChild(lanTitle, kLanZ);

    for (int i = 0; i < kLanguageButtons; ++i) {
        const LanguageButton& button = kLanguageGrid[i];
        const std::string picture = buttonPicture(button);
        const int number = i + 1;
        lanButtons[i] = addImageButton(this, picture, picture, designPos(button.x, button.y), kLanButtonZ,
                                      [this, number](Ref*) { callBackMenuPopupLanSel(number); });
    }
    lanCloseButton = addImageButton(this, "SceneSetup/setting_btn_cancle.png", "SceneSetup/setting_btn_cancle_on.png",
                                   designPos(601, 908), kLanButtonZ,
                                   [this](Ref* sender) { callBackMenuPopupLanClose(sender); });
    for (int i = 0; i < kLanguageButtons; ++i) {
        const LanguageButton& button = kLanguageGrid[i];
        lanChecks[i] = placeSprite(this, imageSprite("SceneSetup/setting_icon_check.png"), button.x + 75,
                                   button.y + 4, kLanButtonZ);
    }
    openPopup(kLanguagesPopup, &SceneMenu::showLanPopup, &isLanShowing, this, kLanZ);
    refreshPopupLanSetting();
}

// A stored pair no button offers ("lan" 4, Chinese with an unknown script) marks nothing.
void SceneMenu::refreshPopupLanSetting() {
    const int code = ResourceMap::getInstance()->getNowLan();
    const int sub = UserDefault::getInstance()->getIntegerForKey("lanSub", ResourceMap::kTraditional);
    for (int i = 0; i < kLanguageButtons; ++i)
        if (lanChecks[i]) lanChecks[i]->setVisible(isStored(kLanguageGrid[i], code, sub));
}

void SceneMenu::callBackMenuPopupLanSel(int number) {
    // Tested before the row is looked up: 1 reads row 0 and 10 reads row 9, the last one.
    if (number < 1 || number > kLanguageButtons) return;
    playClickSound();
    const LanguageButton& button = kLanguageGrid[number - 1];
    UserDefault* defaults = UserDefault::getInstance();
    // A language without scripts leaves "lanSub" alone: after Simplified and then English, "lan"
    // holds English while "lanSub" still holds Simplified.
    if (button.sub >= 0) defaults->setIntegerForKey("lanSub", button.sub);
    defaults->setIntegerForKey("lan", button.code);
    if (!defaults->flush()) log("SceneMenu: language %d/%d not flushed", button.code, button.sub);
    ResourceMap::getInstance()->loadData();
    refreshPopupLanSetting();
}

void SceneMenu::callBackMenuPopupLanClose(Ref*) {
    playClickSound();
    showLanPopup(false);
}
