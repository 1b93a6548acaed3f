/*
 * Builds the reward popup from the player state: the reward index gives the card type, the type
 * gives the portrait and the name, and the caption is the stored reward name. All of this is read
 * once, in init, so it must be written before the popup is created. onEnter then takes a place on
 * the parent's popup stack and onExit gives it up. The GET button, the stack's back key callback
 * and the polling in update all end in callBackMenuExit, which removes the popup and raises the
 * reward message flag.
 */
#include "menu/SceneRewardPopup.h"

#include <string>

#include "data/LevelManager.h"
#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "services/AppManager.h"
#include "services/BGMManager.h"
#include "ui/ClickSound.h"
#include "ui/FrameLoop.h"
#include "ui/ImageButton.h"
#include "ui/Numbered.h"
#include "ui/PopupShade.h"
#include "ui/PopupStack.h"
#include "ui/PopupText.h"
#include "ui/RewardPopupMark.h"
#include "ui/TouchBlocker.h"

using namespace engine;

namespace {
// Shade, touch blocker and rays share the back level; the box and what is drawn on it, the sparkle
// included, share the front one.
constexpr int kRewardBackZ = 120;
constexpr int kRewardFrontZ = 125;
constexpr float kSecondsPerFrame = 0.12f;
const char* const kRewardSheets[] = {"SceneTutorial/rewardPopup/rewardBack1.plist",
                               "SceneTutorial/rewardPopup/rewardBack2.plist"};
const char* const kShadePicture = "ScenePopupItemSelect/pop_shade_bg720x1180.png";
const char* const kBoxPicture = "SceneTutorial/rewardPopup/tutorial_box.png";
const char* const kGetPicture = "SceneTutorial/rewardPopup/tutorial_btn_get.png";
const char* const kGetPressedPicture = "SceneTutorial/rewardPopup/tutorial_btn_get_on.png";
const char* const kCharacterFormat = "SceneUpgrade/TikoIcon/%d.png";

LabelTTF* rewardLabel(const std::string& text, float size, float y) {
    LabelTTF* label = LabelTTF::create(text, kPopupFont, size, Size(720, 500), TextHAlignment::CENTER,
                                       TextVAlignment::CENTER);
    label->setPosition(360, y);
    return label;
}
}  // namespace

bool SceneRewardPopup::init() {
    if (!Layer::init()) return false;
    markRewardPopup(this);
    // Has to come before initEffects, which makes its sprites from frame names found in these
    // sheets.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(sheetsShown());
    UserOptions* options = UserOptions::getInstance();
    const int type = LevelManager::getInstance()->getTikocardTypeByLine(options->getRewardIndex());

    // Coordinates are the design area's: the giver puts this layer at its corner.
    Sprite* shade = createPopupShade(kShadePicture);
    shade->setPosition(360, 640);
    addChild(shade, kRewardBackZ);
    // The screen beneath knows nothing of this popup: nothing under it may be pressed.
    addChild(TouchBlocker::create(), kRewardBackZ);

    Sprite* box = box_ = Sprite::create(kBoxPicture);
    box->setPosition(360, 640);
    addChild(box, kRewardFrontZ);
    // The contents hang from the box's edges, not from fixed heights. A box picture 600 high would
    // give top 940 and bottom 340, and the character would stand at 340 + 458 = 798.
    const float top = 640 + box->getContentSize().height / 2;
    const float bottom = 640 - box->getContentSize().height / 2;

    Sprite* character = character_ = Sprite::create(numbered(kCharacterFormat, type));
    character->setScale(1.2f);
    character->setPosition(360, bottom + 458);
    addChild(character, kRewardFrontZ);
    initEffects(character->getPosition());
    initTexts(top, bottom, type);

    // Created at the origin and moved afterwards, because its place depends on its own height:
    // half of it is added so that the lower edge rests 52 above the box's bottom.
    Menu* get = getButton_ = addImageButton(this, kGetPicture, kGetPressedPicture, Vec2(), kRewardFrontZ,
                               [this](Ref* sender) { callBackMenuExit(sender); });
    get->setPosition(360, bottom + 52 + imageButtonItem(get)->getContentSize().height / 2);

    // Needed for the back key when no popup stack is found; update does nothing otherwise.
    scheduleUpdate();
    BGMManager::getInstance()->playEffect("sound/tikocard_getCard.mp3");
    return true;
}

std::vector<std::string> SceneRewardPopup::sheetsShown() { return {std::begin(kRewardSheets), std::end(kRewardSheets)}; }

// Repeats the type lookup and the picture names of init for a slot passed in, so it works before
// the reward index is written. A picture added to init belongs in this list too, or it won't be
// decoded ahead.
std::vector<std::string> SceneRewardPopup::picturesShown(int slot) {
    const int type = LevelManager::getInstance()->getTikocardTypeByLine(slot);
    return {kShadePicture, kBoxPicture, numbered(kCharacterFormat, type), kGetPicture, kGetPressedPicture};
}

void SceneRewardPopup::initEffects(const Vec2& at) {
    Sprite* sparkle = Sprite::createWithSpriteFrameName("01effect_120.png");
    sparkle->setPosition(at);
    addChild(sparkle, kRewardFrontZ);
    sparkle->runAction(frameLoop(numberedNames("%02deffect_120.png", 1, 4), kSecondsPerFrame));

    // At 0.12 s a frame, the twelve frames of the rays take 1.44 s a round against 0.48 s for the
    // four of the sparkle.
    Sprite* rays = Sprite::createWithSpriteFrameName("01bg_effect_120.png");
    rays->setPosition(at);
    addChild(rays, kRewardBackZ);
    rays->runAction(frameLoop(numberedNames("%02dbg_effect_120.png", 1, 12), kSecondsPerFrame));
}

void SceneRewardPopup::initTexts(float top, float bottom, int type) {
    const std::string caption = UserOptions::getInstance()->getRewardName();
    // The caption twice, 2 apart, reads as one heavier line.
    caption_ = rewardLabel(caption, 28, top - 125 - 14);
    addChild(caption_, kRewardFrontZ);
    captionShadow_ = rewardLabel(caption, 28, top - 125 - 14 - 2);
    addChild(captionShadow_, kRewardFrontZ);
    // The type completes the text key: type 3 asks for "eLocalizeTikoname3".
    const char* name = ResourceMap::getInstance()->getStr(numbered("eLocalizeTikoname%d", type).c_str());
    name_ = rewardLabel(name, 40, bottom + 218);
    addChild(name_, kRewardFrontZ);
}

void SceneRewardPopup::onEnter() {
    Screen<SceneRewardPopup>::onEnter();
    // The parent is known only once the popup has been added, so this can't be done in init.
    stack_ = popupStackOf(getParent());
    if (!stack_) {
        log("SceneRewardPopup: no screen stack beneath; the popup takes the back key itself");
        return;
    }
    entryName_ = kPopupName;
    // Each popup needs a name of its own, or onExit could pop the entry of another reward popup on
    // the same stack.
    for (int n = 2; stack_->isOpen(entryName_); ++n) entryName_ = std::string(kPopupName) + "-" + std::to_string(n);
    PopupEntry entry;
    entry.name = entryName_;
    // The callback holds a bare this, which stays valid because onExit pops the entry before the
    // popup goes.
    entry.onBackKey = [this] { callBackMenuExit(nullptr); };
    stack_->push(std::move(entry));
}

void SceneRewardPopup::onExit() {
    if (stack_) stack_->pop(entryName_);
    stack_ = nullptr;
    Screen<SceneRewardPopup>::onExit();
}

// Only over something that keeps no popup stack does the popup poll the key itself.
void SceneRewardPopup::update(float) {
    // The stack delivers the back key in this case; polling as well would handle one press twice.
    if (stack_) return;
    UserOptions* options = UserOptions::getInstance();
    if (!options->getShowExit()) return;
    callBackMenuExit(nullptr);
    // Cleared so that the same press doesn't close something else on a later poll.
    options->setShowExit(false);
}

void SceneRewardPopup::callBackMenuExit(Ref*) {
    // A second call, such as GET and the back key in the same frame, finds the popup already
    // detached and stops here, so the sound and the removal happen once.
    if (!getParent()) return;
    playClickSound();
    // Removing the popup may free it; it lives on until the frame's pool drains.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
    UserOptions::getInstance()->setCheckRewardThemeMsg(true);
}

const Node* SceneRewardPopup::namedNode(const std::string& name) const {
    // Hands out the item inside the menu, whose size is the button's, and not the menu around it.
    if (name == "reward-get") return imageButtonItem(getButton_);
    if (name == "reward-box") return box_;
    if (name == "reward-character") return character_;
    if (name == "reward-caption") return caption_;
    if (name == "reward-caption-shadow") return captionShadow_;
    if (name == "reward-name") return name_;
    return nullptr;
}

std::string SceneRewardPopup::labelText(const std::string& name) const {
    if (name == "reward-caption" && caption_) return caption_->getString();
    if (name == "reward-name" && name_) return name_->getString();
    return {};
}
