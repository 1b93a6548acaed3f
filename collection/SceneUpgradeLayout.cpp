// The fixed elements of the collection: stage, backdrop effects, coin bar, counts,
// buttons, the hero and the view toggle.
#include <string>
#include <vector>

#include "services/AppManager.h"
#include "collection/UpgradeParts.h"
#include "collection/SceneUpgrade.h"
#include "data/LevelManager.h"
#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/actions/Actions.h"
#include "ui/FrameLoop.h"
#include "ui/ImageButton.h"
#include "ui/Numbered.h"
#include "ui/Placement.h"
#include "ui/ReducedEffects.h"

using namespace engine;

namespace {
// Four of the five backdrop effects use this same z, so whether they lie over or under the stage
// depends on which of initStage and initBackEffects runs first.
constexpr int kUpgradeStageZ = 1;
constexpr int kHeroZ = 11;
// Centre of the count bar in design coordinates. Both count labels are placed from it, so moving
// the bar moves them along.
constexpr Vec2 kCountBar{647, 467};
constexpr Color3B kOwnedColour{255, 224, 0};

// The backdrop: frames of the effect sheet (or a still picture), centred at x 360
// and hung by their top edge.
struct BackEffect {
    // Must not be empty, since initBackEffects takes the first entry for the starting picture.
    std::vector<std::string> frames;  // one entry: a still picture file
    // Also decides how the picture is loaded: above 0 the names are looked up as sheet frames, at
    // 0 the name is opened as a picture file.
    float secondsPerFrame;            // 0: still
    float top;
    int z;
};

const BackEffect kBackEffects[5] = {
    {{"chpage_bg_effect1_1.png", "chpage_bg_effect1_2.png"}, 0.155f, 611, 1},
    {{"chpage_bg_effect2_1.png", "chpage_bg_effect2_2.png", "chpage_bg_effect2_3.png"}, 0.10333333f, 941, 1},
    {{"chpage_bg_effect3_1.png", "chpage_bg_effect3_2.png"}, 0.155f, 737, 1},
    {{"SceneUpgrade/chpage_bg_effect4.png"}, 0, 1230, 1},
    {{"chpage_bg_effect5_1.png", "chpage_bg_effect5_2.png"}, 0.155f, 1280, 0},
};

// The text sits in a fixed box of 370 by 40, so a label's position is the centre of that box and
// not of the text. A right-aligned text therefore ends 185 to the right of the position, and a
// left-aligned one starts 185 to the left.
LabelTTF* hudLabel(const std::string& text, float size, TextHAlignment align) {
    return LabelTTF::create(text, kUpgradeFont, size, Size(370, 40), align, TextVAlignment::CENTER);
}
}  // namespace

// Creates heroName, ownedLabel, totalLabel and the coin bar. refreshHero and refreshDanceCardCnt
// use these labels without a null check, so this has to run before them.
void SceneUpgrade::initStage() {
    Sprite* panel = imageSprite("SceneUpgrade/chpage_bot_bg.png");
    placeSprite(this, panel, 360, 0, kHudZ, Vec2(0.5f, 0));
    Sprite* stage = imageSprite("SceneUpgrade/chpage_stage.png");
    placeSprite(this, stage, 360, 1180, kUpgradeStageZ, Vec2(0.5f, 1));

    heroName = hudLabel("", 32, TextHAlignment::CENTER);
    heroName->setPosition(designPos(360, 1055));
    addChild(heroName, kHudZ);

    CoinBarLook look;
    look.barPicture = "SceneUpgrade/chpage_bar_coin.png";
    look.endWidth = 34;
    look.iconPicture = "SceneUpgrade/main_icon_coin.png";
    look.sparkleFormat = nullptr;
    coinBar.build(this, look);

    placeSprite(this, imageSprite("SceneUpgrade/chpage_bar_count.png"), kCountBar.x, kCountBar.y, kHudZ);
    ownedLabel = hudLabel("0", 22, TextHAlignment::RIGHT);
    ownedLabel->setColor(kOwnedColour);
    // The box centre is 647 - 11 - 185 = 451, so the right-aligned number ends at 451 + 185 = 636
    // and grows to the left as it gains digits.
    ownedLabel->setPosition(designPos(kCountBar.x - 11 - 185, kCountBar.y));
    addChild(ownedLabel, kHudZ);
    totalLabel = hudLabel("/ 0", 22, TextHAlignment::LEFT);
    // The box centre is 647 - 6 + 185 = 826, so the text starts at 826 - 185 = 641, which leaves 5
    // units after the owned count whatever the length of either number.
    totalLabel->setPosition(designPos(kCountBar.x - 6 + 185, kCountBar.y));
    addChild(totalLabel, kHudZ);
}

void SceneUpgrade::initBackEffects() {
    // With reduced effects the animated backdrops are still created but stay on their first frame.
    const bool loop = !isReducedEffects();
    for (int i = 0; i < 5; ++i) {
        const BackEffect& e = kBackEffects[i];
        const bool still = e.secondsPerFrame <= 0;
        Sprite* sprite = still ? imageSprite(e.frames.front().c_str()) : frameSprite(e.frames.front().c_str());
        placeSprite(this, sprite, 360, e.top, e.z, Vec2(0.5f, 1));
        if (!still && loop) sprite->runAction(frameLoop(e.frames, e.secondsPerFrame));
        backEffects[i] = sprite;
    }
}

void SceneUpgrade::initMenuNormal() {
    closeMenu = addImageButton(this, "SceneUpgrade/setting_btn_cancle.png", "SceneUpgrade/setting_btn_cancle_on.png",
                                    designPos(659, 1117), kHudZ, [this](Ref* sender) { callBackClose(sender); });
    gachaMenu = addImageButton(this, "SceneUpgrade/chpage_btn_gacha.png", "SceneUpgrade/chpage_btn_gacha_on.png",
                                    designPos(419, 585), kHudZ, [this](Ref* sender) { callBackGather(sender); });
    // Only cleared here: the button's picture depends on the saved view, so refreshListType builds
    // it and must be called once for it to appear.
    listTypeMenu = nullptr;
}

// Brings the toggle button and both views in line with the saved "listType"; a missing key counts
// as 1, the list. The views may still be null, in which case only the button is made. Neither
// view's init method sets its visibility, so a call is needed after they exist to hide one of
// them.
void SceneUpgrade::refreshListType() {
    const bool list = UserDefault::getInstance()->getIntegerForKey("listType", 1) != 0;
    const char* picture = list ? "SceneUpgrade/chpage_btn_list_2.png" : "SceneUpgrade/chpage_btn_list_1.png";
    // The old button is taken away first, because addImageButton adds a new node each time and the
    // two would otherwise pile up.
    if (listTypeMenu) listTypeMenu->removeFromParentAndCleanup(true);
    listTypeMenu = addImageButton(this, picture, picture, designPos(84, 471), kHudZ,
                                       [this](Ref* sender) { callBackListType(sender); });
    if (listView) listView->setVisible(list);
    if (iconView) iconView->setVisible(!list);
}

void SceneUpgrade::callBackListType(Ref*) {
    UserDefault* defaults = UserDefault::getInstance();
    // The new value has to be stored before refreshListType, which reads it back. With no key
    // saved yet the read gives 1, so the first tap stores 0 and shows the icon grid.
    defaults->setIntegerForKey("listType", defaults->getIntegerForKey("listType", 1) != 0 ? 0 : 1);
    flushDefaults("listType");
    refreshListType();
}

// Replaces the hero with the character of a slot. A slot outside 0 to kTikoSlotCount - 1, such as
// -1, gives picture 0, an empty name and heroSlot -1, so callers can pass -1 for no hero.
void SceneUpgrade::refreshHero(int slot) {
    if (hero) hero->removeFromParentAndCleanup(true);
    hero = nullptr;
    const bool none = slot < 0 || slot >= kTikoSlotCount;
    const int type = none ? 0 : LevelManager::getInstance()->getTikocardTypeByLine(slot);
    heroSlot = none ? -1 : slot;
    hero = placeSprite(this, imageSprite(numbered("SceneUpgrade/TikoIcon/%d.png", type).c_str()), 360, 700, kHeroZ,
                       Vec2(0.5f, 0));
    // The sprite is anchored at its bottom edge, so stretching y to 1.04 and back lifts the head
    // while the feet stay put. One cycle takes a second. The action belongs to the sprite, so each
    // new hero needs its own.
    hero->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, 1.0f, 1.04f), ScaleTo::create(0.5f, 1.0f, 1.0f))));
    heroName->setString(none ? "" : ResourceMap::getInstance()->getStr(numbered("eLocalizeTikoname%d", type).c_str()));
}

void SceneUpgrade::refreshDanceCardCnt() {
    ownedLabel->setString(numbered("%d", UserOptions::getInstance()->getTikoCardTotal()));
    totalLabel->setString(numbered("/ %d", kTikoSlotCount));
}

void SceneUpgrade::refreshCoin() {
    const double coins = UserOptions::getInstance()->GetCoin();
    coinBar.refresh(coins);
    // The gacha has a coin bar of its own, which is touched only while isGachaShowing is set.
    if (isGachaShowing) gachaCoinBar.refresh(coins);
}

void SceneUpgrade::refreshCoinBar() { coinBar.layout(); }
