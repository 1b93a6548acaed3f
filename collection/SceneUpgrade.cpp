/*
 * Builds the character collection screen, drives it each frame and answers lookups of its buttons,
 * pictures and label texts by name. init requests the pictures first, then builds the stage, menus
 * and both list views, refreshes them from the player's data and at the end opens either the
 * tutorial or the check for dance cards. update then serves the back key, turns the lights and
 * advances the gacha's effects. The popups share one stack and four showing flags; closePopup also
 * records the frame, and the screen's own buttons consult both through isContentBlocked before
 * they act.
 */
#include "collection/SceneUpgrade.h"

#include <cstdlib>

#include "app/Screens.h"
#include "data/LevelManager.h"
#include "data/UserOptions.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/SheetPreload.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "ui/ClickSound.h"
#include "ui/Numbered.h"
#include "ui/ImageButton.h"
#include "ui/Placement.h"
#include "ui/RewardPopupMark.h"

using namespace engine;

namespace {
constexpr float kBackLightDegreesPerSecond = 150;
constexpr float kResultLightDegreesPerSecond = 100;

const Node* firstItem(const Menu* menu) { return imageButtonItem(menu); }

// "reward-7" -> 7 when the name starts with the prefix and a number in range follows.
int numberAfter(const std::string& name, const char* prefix, int count) {
    const std::string p(prefix);
    // A bare prefix fails here, since "reward-" alone carries no number.
    if (name.compare(0, p.size(), p) != 0 || name.size() == p.size()) return -1;
    char* end = nullptr;
    // For "reward-get" strtol stops at the 'g', so *end is not the terminator and the result is
    // -1; "reward-7x" fails the same way. namedNode relies on that -1 to try its next pattern.
    const long n = std::strtol(name.c_str() + p.size(), &end, 10);
    return end && *end == '\0' && n >= 0 && n < count ? static_cast<int>(n) : -1;
}

std::string textOf(const LabelTTF* label) { return label ? label->getString() : std::string(); }
}  // namespace

SceneUpgrade::SceneUpgrade() = default;
SceneUpgrade::~SceneUpgrade() = default;

bool SceneUpgrade::init() {
    if (!Layer::init()) return false;
    // The screen's many pictures decode together, on several threads, before the
    // nodes ask for them one by one (a fade in progress holds them back itself).
    TextureCache::getInstance()->preloadImages(picturesToLoad());
    // A request raised before this screen was built is dropped, so the first update does not act
    // on it.
    UserOptions::getInstance()->setCheckRewardThemeMsg(false);
    addMarginFiller(this);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("SceneUpgrade/UpgradeEffect.plist");
    seedRandomFromClock();
    isLeaving = false;
    isResultShowing = isGachaShowing = isMsgShowing = isTutorialShowing = false;
    // isClaimShowing tests this pointer, so null also means that no claim is on show.
    backLight = nullptr;
    pressedRow = -1;
    for (int t = 0; t < kThemeCount; ++t)
        rewardCard[t] = rewardShadow[t] = rewardButton[t] = rewardButtonPressed[t] = nullptr;
    setTouchEnabled(true);

    initStage();
    initBackEffects();
    initMenuNormal();

    initScrollViewIcon();
    initScrollViewList();
    refreshScrollViewIcon();
    refreshScrollViewList();
    // Must come before the tutorial step is read below, because popupTutorial receives its plan in
    // here.
    initPopups();
    refreshHero(-1);
    refreshCoin();
    refreshListType();
    refreshDanceCardCnt();
    refreshHero(0);

    // Only one of the two starts: at step 0 or above the tutorial opens and the dance card check
    // is not made here.
    if (popupTutorial.getStep() <= -1)
        setCheckRewardDanceCard();
    else
        showPopupTutorial(true);
    scheduleUpdate();
    return true;
}

void SceneUpgrade::initPopups() {
    popups.attach(this, [this] { callBackClose(nullptr); });
    popups.setBusy([this] { return isLeaving; });
    // The message and the tutorial both close through closePopup, so their closing frame is
    // recorded and the same tap cannot reach a button underneath.
    popupMsg.init({this, 125, 126, 125, [this] { closePopup("message"); }});
    PopupTutorialConfig tutorial{this, 500, 200, [] { return static_cast<Node*>(createRewardPopup()); }, {},
                                 [this] { closePopup("tutorial"); }, [this](int count) { afterTutorialReward(count); }};
    tutorial.prepareRewardPopup = prepareRewardPopup;
    popupTutorial.init(tutorial, collectionTutorial());
}

void SceneUpgrade::update(float dt) {
    UserOptions* options = UserOptions::getInstance();
    // The flag is cleared after the call, so a request raised again while setCheckRewardTheme runs
    // is cleared along with the first.
    if (options->getCheckRewardThemeMsg()) {
        setCheckRewardTheme();
        options->setCheckRewardThemeMsg(false);
    }
    // A reward popup over the screen stands on its stack like the screen's own popups.
    if (popups.runCheckBackKey()) return;
    // Scaling by dt keeps the speed independent of the frame rate: at 100 degrees per second a
    // frame of 0.02 s adds 2 degrees.
    if (isResultShowing && resultLight) resultLight->setRotation(resultLight->getRotation() + kResultLightDegreesPerSecond * dt);
    if (backLight) backLight->setRotation(backLight->getRotation() + kBackLightDegreesPerSecond * dt);
    // A spin's effect advances only while the gacha is open, so the popup has to stay until the
    // spin ends; canCloseGacha sees to that.
    if (isGachaShowing) runcheckGetTikocardEffet(dt);
}

// The wait before the card's effect is an action on this layer, so leaving the screen ends it too.
// The draw itself was stored at payment and does not depend on it.
void SceneUpgrade::onExit() {
    stopAllActions();
    Screen<SceneUpgrade>::onExit();
}

bool SceneUpgrade::getIsPopupShowing() const {
    return isResultShowing || isGachaShowing || isMsgShowing || isTutorialShowing;
}

// The pictures init is about to load: the sheet and stage, and each slot's
// character or silhouette as the player's slots stand.
std::vector<std::string> SceneUpgrade::picturesToLoad() const {
    std::vector<std::string> pictures = {"SceneUpgrade/UpgradeEffect.png",    "SceneUpgrade/chpage_stage.png",
                                         "SceneUpgrade/chpage_bot_bg.png",    "SceneUpgrade/chpage_bg_effect4.png",
                                         "SceneUpgrade/List/chpage_bot_box.png", "SceneUpgrade/chpage_box_card.png",
                                         "SceneUpgrade/TikoIcon/0.png"};
    LevelManager* levels = LevelManager::getInstance();
    const UserOptions* options = UserOptions::getInstance();
    for (int slot = 0; slot < kTikoSlotCount; ++slot) {
        const char* format = options->getTikoCard(slot) > 0 ? "SceneUpgrade/Tikocard/%d.png" : "SceneUpgrade/TikocardShadow/%d.png";
        pictures.push_back(numbered(format, levels->getTikocardTypeByLine(slot)));
    }
    return pictures;
}

// popupClosedFrame starts at ~0u, so nothing counts as just closed at first. A popup closed in
// frame 500 still blocks for the rest of frame 500 and no longer from frame 501.
bool SceneUpgrade::isContentBlocked() const {
    return getIsPopupShowing() || popupClosedFrame == Director::getInstance()->getTotalFrames();
}

void SceneUpgrade::closePopup(const char* name) {
    // Only a popup that really left the stack marks the frame; a call for one that was not removed
    // must not block the buttons.
    if (popups.pop(name)) popupClosedFrame = Director::getInstance()->getTotalFrames();
}

bool SceneUpgrade::getTikoCardAllOpen(int theme) const {
    LevelManager* levels = LevelManager::getInstance();
    const UserOptions* options = UserOptions::getInstance();
    const int first = levels->getTikocardStartNumByLine(theme);
    const int count = levels->getTikocardCntByLine(theme);
    if (theme < 0 || theme >= kThemeCount) return false;
    // A theme's slots are consecutive: a start of 8 and a count of 4 test slots 8 to 11, and the
    // first one not owned decides.
    for (int slot = first; slot < first + count; ++slot)
        if (options->getTikoCard(slot) <= 0) return false;
    return true;
}

void SceneUpgrade::callBackClose(Ref*) {
    if (isContentBlocked() || isLeaving) return;
    playClickSound();
    // Set before the screen change begins, so a second press finds it and returns instead of
    // requesting the change again.
    isLeaving = true;
    showScreen(ScreenId::Menu, 0.6f);
}

// A theme's reward button while pressing it claims the card: the theme complete,
// its card not owned, the button within the list on show.
const Node* SceneUpgrade::claimableButton(int theme) const {
    const Sprite* button = rewardButton[theme];
    if (!button || !listView || !listView->isVisible() || !getTikoCardAllOpen(theme)) return nullptr;
    const int card = LevelManager::getInstance()->getTikocardRewardDanceCard(theme);
    if (UserOptions::getInstance()->getDanceCard(card) > 0) return nullptr;
    const Rect box = boxOnScreen(button);
    // The button's centre decides: scrolled so far that its centre leaves the view, it is not
    // claimable even if an edge still shows.
    return listView->getViewRect().containsPoint(Vec2(box.getMidX(), box.getMidY())) ? button : nullptr;
}

std::vector<std::string> SceneUpgrade::openPopups() const { return popups.openNames(); }

const Node* SceneUpgrade::namedNode(const std::string& name) const {
    if (name == "close") return firstItem(closeMenu);
    if (name == "gacha") return firstItem(gachaMenu);
    if (name == "list-type") return firstItem(listTypeMenu);
    if (name == "hero") return hero;
    if (name == "gacha-1000") return firstItem(gachaCoin1Menu);
    if (name == "gacha-10000") return firstItem(gachaCoin2Menu);
    if (name == "gacha-close") return firstItem(gachaCloseMenu);
    if (name == "gacha-gift") return giftIcon && giftIcon->isVisible() ? firstItem(giftMenu) : nullptr;
    if (name == "result-get") return firstItem(resultGetMenu);
    if (name == "message-ok") return firstItem(popupMsg.getMenu());
    if (name == "tutorial-next") return firstItem(popupTutorial.getNextMenu());
    if (name == "tutorial-skip") return firstItem(popupTutorial.getSkipMenu());
    // Numbered names have to be tried before the general "reward-" test below, which hands names
    // such as "reward-get" to a reward popup. A theme number in range ends the search here, even
    // when that theme has no button.
    if (int t = numberAfter(name, "reward-", kThemeCount); t >= 0) return rewardButton[t];
    if (name.compare(0, 7, "reward-") == 0)
        if (const ScreenFace* reward = rewardPopupFaceOver(this)) return reward->namedNode(name);
    if (int t = numberAfter(name, "claim-", kThemeCount); t >= 0) return claimableButton(t);
    if (int t = numberAfter(name, "row-hint-", kThemeCount); t >= 0) return rowHint[t];
    if (int s = numberAfter(name, "list-card-", kTikoSlotCount); s >= 0) return listCard[s];
    if (int s = numberAfter(name, "icon-card-", kTikoSlotCount); s >= 0) return iconCard[s];
    if (int s = numberAfter(name, "icon-new-", kTikoSlotCount); s >= 0) return iconNew[s];
    // The names count from 1 and the array from 0: a limit of 6 admits 0 to 5, e >= 1 drops 0, and
    // "backdrop-5" gives backEffects[4].
    if (int e = numberAfter(name, "backdrop-", 6); e >= 1) return backEffects[e - 1];
    return nullptr;
}

// A label that does not exist at the moment gives the same empty string as an unknown name, so
// callers cannot tell the two apart.
std::string SceneUpgrade::labelText(const std::string& name) const {
    if (name == "owned") return textOf(ownedLabel);
    if (name == "total") return textOf(totalLabel);
    if (name == "coins") return coinBar.label() ? coinBar.label()->getString() : std::string();
    if (name == "hero-name") return textOf(heroName);
    if (name == "gacha-coins") return gachaCoinBar.label() ? gachaCoinBar.label()->getString() : std::string();
    if (name == "gift-gauge") return textOf(giftGaugeLabel);
    if (name == "message") return textOf(popupMsg.getLabel());
    if (name == "tutorial") return textOf(popupTutorial.getLabel());
    if (name == "result-name") return textOf(resultName);
    return std::string();
}
