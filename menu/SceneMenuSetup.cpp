/*
 * Runs the settings popup: switches for music, sound and reduced effects, and the ways on to the
 * language picker and the tutorials. A switch stores its new value first and then redraws from the
 * state read back through BGMManager or isReducedEffects, so the picture follows the setting and
 * not the press. The popup consists of a shade and a layer on the scene, and setupShade tells
 * whether it is built. Language closes this popup before opening its own, so the two do not stand
 * together.
 */
#include <string>

#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/AudioEngine.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"
#include "menu/SceneMenu.h"
#include "services/AppManager.h"
#include "services/BGMManager.h"
#include "ui/ClickSound.h"
#include "ui/ImageButton.h"
#include "ui/PopupShade.h"
#include "ui/ReducedEffects.h"

using namespace engine;

namespace {
constexpr int kSetupZ = 125;
constexpr int kSetupButtonZ = 126;
constexpr const char* kSettingsPopup = "settings";
constexpr const char* kCheckPicture = "SceneSetup/setting_icon_check.png";

// Flips a switch from the state the game reads it as, and keeps it as 1 or 0: a
// stored 2 or -1 (an edited or old file) would otherwise flip between 2 and -1
// for ever. Returns the new state.
bool toggleKey(const char* key, bool wasOn) {
    UserDefault* defaults = UserDefault::getInstance();
    const bool on = !wasOn;
    defaults->setIntegerForKey(key, on ? 1 : 0);
    // A failed flush is only logged: the new value has already been set in UserDefault, and the
    // caller still gets it as the new state.
    if (!defaults->flush()) log("SceneMenu: \"%s\" = %d not flushed", key, on ? 1 : 0);
    return on;
}

// A button of the settings popup, on the popup's layer.
Menu* setupButton(SceneMenu* menu, Layer* layer, const std::string& normal, const std::string& pressed,
                  const Vec2& at, void (SceneMenu::*callback)(Ref*)) {
    // The lambda copies the menu pointer and the member pointer, so it does not depend on this
    // function's arguments once it has returned.
    return addImageButton(layer, normal, pressed, at, kSetupButtonZ, [menu, callback](Ref* sender) { (menu->*callback)(sender); });
}
}  // namespace

void SceneMenu::initPopupSetup() {
    isSetupShowing = false;
    setupShade = nullptr;
    setupLayer = nullptr;
    setupBox = nullptr;
    modeCheck = nullptr;
    bgmButton = soundButton = modeButton = languageButton = gameInfoButton = setupCloseButton = nullptr;
}

void SceneMenu::showSetupPopup(bool show) {
    if (!show) {
        popups.pop(kSettingsPopup);
        if (setupShade) setupShade->removeFromParentAndCleanup(true);
        // The buttons, the box and the tick are children of this layer and go with it, which is
        // why initPopupSetup has to clear their pointers right after.
        if (setupLayer) setupLayer->removeFromParentAndCleanup(true);
        initPopupSetup();
        return;
    }
    if (setupShade) return;
    setupLayer = Layer::create();
    setupShade = createPopupShade();
    addChild(setupShade, kSetupZ);
    addChild(setupLayer, kSetupZ);
    // The anchor is the middle of the bottom edge, so 290 is where the box's lower edge stands,
    // whatever the picture's height.
    setupBox = placeSprite(setupLayer, imageSprite("SceneSetup/setting_box.png"), 360, 290, kSetupZ, Vec2(0.5f, 0));

    ResourceMap* texts = ResourceMap::getInstance();
    const std::string sound = "SceneSetup/setting_btn_sound-effect_on.png";
    const std::string bgm = "SceneSetup/setting_btn_bgm_on.png";
    // This button and the sound button start with their "on" pictures just to mark their places.
    // The refresh calls at the end of the method swap in the picture of the stored state.
    bgmButton = setupButton(this, setupLayer, bgm, bgm, designPos(313, 715), &SceneMenu::callBackMenuBGM);
    soundButton = setupButton(this, setupLayer, sound, sound, designPos(414, 715), &SceneMenu::callBackMenuSound);
    const std::string mode = texts->getLocalizedImg("setting_btn_mode");
    modeButton = setupButton(this, setupLayer, mode, mode, designPos(360, 603), &SceneMenu::callBackMenuMode);
    languageButton = setupButton(this, setupLayer, texts->getLocalizedImg("setting_btn_languege"),
                                 texts->getLocalizedImg("setting_btn_languege_on"), designPos(360, 497),
                                 &SceneMenu::callBackMenuLanguage);
    gameInfoButton = setupButton(this, setupLayer, texts->getLocalizedImg("setting_btn_rule"),
                                 texts->getLocalizedImg("setting_btn_rule_on"), designPos(360, 391),
                                 &SceneMenu::callBackMenuGameInfo);
    setupCloseButton = setupButton(this, setupLayer, "SceneSetup/setting_btn_cancle.png",
                                   "SceneSetup/setting_btn_cancle_on.png", designPos(603, 822),
                                   &SceneMenu::callBackMenuClose);

    modeCheck = imageSprite(kCheckPicture);
    // Set beside the mode button, so that button must exist by now. On a canvas 720 wide the
    // tick's x is 360 + 97 = 457.
    modeCheck->setPosition(AppManager::getInstance()->canvasWidth * 0.5f + 97, modeButton->getPositionY() + 4);
    setupLayer->addChild(modeCheck, kSetupButtonZ);

    // These need the finished buttons: each refresh returns early without them, and reads the
    // position of the button it replaces.
    refreshPopupSettingBGM();
    refreshPopupSettingSound();
    refreshPopupSettingMode();
    openPopup(kSettingsPopup, &SceneMenu::showSetupPopup, &isSetupShowing, setupLayer, kSetupZ);
    UserOptions::getInstance()->setActionPopup(setupShade, setupLayer);
}

// Both switches are rebuilt with the picture of their state: one button, wherever it was.
void SceneMenu::refreshPopupSettingBGM() {
    if (!setupLayer || !bgmButton) return;
    // The position is taken before the old button is removed and handed to the new one, so
    // repeated switching does not move it.
    const Vec2 at = bgmButton->getPosition();
    bgmButton->removeFromParentAndCleanup(true);
    const char* picture =
        BGMManager::isMusicOn() ? "SceneSetup/setting_btn_bgm_on.png" : "SceneSetup/setting_btn_bgm_off.png";
    bgmButton = setupButton(this, setupLayer, picture, picture, at, &SceneMenu::callBackMenuBGM);
}

void SceneMenu::refreshPopupSettingSound() {
    if (!setupLayer || !soundButton) return;
    const Vec2 at = soundButton->getPosition();
    soundButton->removeFromParentAndCleanup(true);
    const char* picture = BGMManager::isSoundOn() ? "SceneSetup/setting_btn_sound-effect_on.png"
                                                    : "SceneSetup/setting_btn_sound-effect_of.png";
    soundButton = setupButton(this, setupLayer, picture, picture, at, &SceneMenu::callBackMenuSound);
}

void SceneMenu::refreshPopupSettingMode() {
    if (modeCheck) modeCheck->setVisible(isReducedEffects());
}

void SceneMenu::callBackMenuSetting(Ref*) {
    playClickSound();
    showSetupPopup(true);
}

void SceneMenu::callBackMenuBGM(Ref*) {
    playClickSound();
    // The key is written before the refresh, which asks isMusicOn again. The returned state then
    // decides whether the music is restored or stopped.
    const bool bgm = toggleKey("bgm", BGMManager::isMusicOn());
    refreshPopupSettingBGM();
    if (bgm)
        BGMManager::getInstance()->restoreBGM();
    else
        AudioEngine::getInstance()->stopBackgroundMusic();
}

// No click: the switch itself is the feedback.
void SceneMenu::callBackMenuSound(Ref*) {
    toggleKey("sound", BGMManager::isSoundOn());
    refreshPopupSettingSound();
}

void SceneMenu::callBackMenuMode(Ref*) {
    playClickSound();
    // Has to come before the rest: the tick is drawn from isReducedEffects, and runAllActions and
    // initBackEffect return without starting anything while it is still true.
    toggleKey(kReducedEffectsKey, isReducedEffects());
    refreshPopupSettingMode();
    if (!isReducedEffects()) {
        // The effects' sheet may have been purged since the menu opened.
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("SceneMenu/mainEffect.plist");
        runAllActions();
        initBackEffect();
    } else {
        stopAllStageActions();
    }
}

void SceneMenu::callBackMenuLanguage(Ref*) {
    playClickSound();
    // Takes "settings" off the popup stack before the picker puts "languages" on it.
    showSetupPopup(false);
    showLanPopup(true);
}

void SceneMenu::callBackMenuClose(Ref*) {
    playClickSound();
    showSetupPopup(false);
}
