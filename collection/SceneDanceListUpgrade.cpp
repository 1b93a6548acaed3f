/*
 * Lays the upgrade popup over the card detail and spends coins on a chance of raising the card one
 * level. Opening builds the nodes directly on the scene and fills them through the refresh
 * methods; pressing the button draws and saves the outcome at once and starts one of two effects.
 * runcheckUpgradeEffect advances the running effect by the time passed, and the new art appears
 * when it ends. The popup needs an open detail, and isUpgradeShowing and hasUpgradeCoin tell
 * refresh methods whether there is anything to fill.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "services/AppManager.h"
#include "services/BGMManager.h"
#include "collection/SceneDanceList.h"
#include "data/LevelManager.h"
#include "data/ResourceMap.h"
#include "data/SpriteManager.h"
#include "data/UserOptions.h"
#include "engine/Clock.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "ui/ClickSound.h"
#include "ui/ImageButton.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
constexpr int kUpgradeBackZ = 200;
// Above the popup's pictures, below its buttons: nothing under the popup hears a touch.
constexpr int kUpgradeBlockerZ = 205;
constexpr int kUpgradeFrontZ = 210;
constexpr int kMaxUpgradeLevel = 11;  // a card above this is at its maximum
constexpr int kDrawValues = 101;      // the draw is 0 … 100
constexpr const char* kPriceFont = "fonts/JELLEE-ROMAN.ttf";
constexpr const char* kRateFont = "fonts/NanumGothicExtraBold.ttf";

Menu* addButton(Node* parent, const std::string& normal, const std::string& pressed, float x, float y,
                const MenuItem::Callback& callback) {
    return addImageButton(parent, normal, pressed, designPos(x, y), kUpgradeFrontZ, callback);
}

void playIfSoundOn(const char* sound) { BGMManager::getInstance()->playEffect(sound); }
}  // namespace

void SceneDanceList::initPopupDetailUpgrade() {
    // Forgets the pointers without removing nodes, so the closing branch calls it only after the
    // removals.
    isUpgradeShowing = false;
    upgradeBack = upgradeCardBack = upgradeCoinBox = upgradeCoinBoxIcon = nullptr;
    upgradeButton = upgradeCloseButton = nullptr;
    priceLabel = rateLabel = nullptr;
    upgradeCoin = CoinBar();
    hasUpgradeCoin = false;
    upgradeLvBack = upgradeCardImage = upgradeLvMark = nullptr;
    upgradeTitle = nullptr;
}

void SceneDanceList::callBackPopupDetailUpgrade(Ref*) {
    // Tests the age of the detail popup here; opening the upgrade restarts the count for its own
    // button.
    if (isUpgradeShowing || !isDetailShowing || !isPopupArmed()) return;
    playClickSound();
    showPopupDetailUpgrade(true);
}

void SceneDanceList::showPopupDetailUpgrade(bool show) {
    if (!show) {
        if (!isUpgradeShowing) return;
        // The effects are built once for the scene and reused, so they are stopped rather than
        // removed; the popup's other nodes hang on the scene itself and go one by one.
        for (UpgradeEffect& effect : upgradeEffects) effect.player.stop();
        for (Node* node : {static_cast<Node*>(upgradeCoin.icon()), static_cast<Node*>(upgradeCoin.middle()),
                           static_cast<Node*>(upgradeCoin.end()), static_cast<Node*>(upgradeCoin.label()),
                           static_cast<Node*>(upgradeBack), static_cast<Node*>(upgradeCoinBoxIcon),
                           static_cast<Node*>(upgradeCoinBox), static_cast<Node*>(upgradeCardBack),
                           static_cast<Node*>(priceLabel), static_cast<Node*>(rateLabel),
                           static_cast<Node*>(upgradeButton), static_cast<Node*>(upgradeCloseButton)})
            if (node) node->removeFromParentAndCleanup(true);
        // Has to come before the reset below, which would lose the pointers and leave the card on
        // the scene.
        removeUpgradeCardArt();
        initPopupDetailUpgrade();
        popups.pop("upgrade");
        return;
    }
    if (isUpgradeShowing || !isDetailShowing) return;
    if (!popups.push({"upgrade", [this] { closeUpgradeQuietly(); }, &isUpgradeShowing, this, kUpgradeBlockerZ})) return;
    popupAge = 0;

    AppManager* m = AppManager::getInstance();
    upgradeBack = placeSprite(this, imageSprite("SceneDanceCardDetail/Upgrade/upgrade_bg.png"), 360, 590, kUpgradeBackZ);
    upgradeCardBack = imageSprite("SceneDanceCardDetail/Upgrade/upgrade_card_bg.png");
    // Lines up with the card of the detail underneath; without that art it falls back to 716, the
    // height given to the detail's card frame.
    upgradeCardBack->setPosition(m->canvasWidth * 0.5f, detailLvBack ? detailLvBack->getPositionY() : designPos(0, 716).y);
    addChild(upgradeCardBack, kUpgradeBackZ);
    upgradeCoinBox =
        placeSprite(this, imageSprite("SceneDanceCardDetail/Upgrade/upgrade_bar_coin.png"), 360, 363, kUpgradeFrontZ);
    upgradeCoinBoxIcon = imageSprite("SceneDanceCardDetail/Upgrade/upgrade_icon_coin.png");
    upgradeCoinBoxIcon->setPosition(m->canvasWidth * 0.5f - 149, upgradeCoinBox->getPositionY());
    addChild(upgradeCoinBoxIcon, kUpgradeFrontZ);

    ResourceMap* texts = ResourceMap::getInstance();
    upgradeButton = addButton(this, texts->getLocalizedImg("cardpage_btn_strength"),
                              texts->getLocalizedImg("cardpage_btn_strength_on"), 360, 212,
                              [this](Ref* sender) { callBackPopupDetailUpgradeDo(sender); });
    upgradeCloseButton = addButton(this, "SceneUpgrade/setting_btn_cancle.png", "SceneUpgrade/setting_btn_cancle_on.png",
                                   657, 1117, [this](Ref* sender) { callBackPopupDetailUpgradeClose(sender); });

    priceLabel = LabelTTF::create("", kPriceFont, 41, Size(335, 500), TextHAlignment::CENTER, TextVAlignment::CENTER);
    priceLabel->setPosition(upgradeCoinBox->getPosition());
    addChild(priceLabel, kUpgradeFrontZ);
    rateLabel = LabelTTF::create("", kRateFont, 26, Size(335, 500), TextHAlignment::CENTER, TextVAlignment::CENTER);
    rateLabel->setPosition(upgradeCoinBox->getPositionX(), upgradeCoinBox->getPositionY() - 66);
    addChild(rateLabel, kUpgradeFrontZ);

    CoinBarLook look;  // the menu's bar, drawn over the book's
    look.sparkleFormat = nullptr;
    look.z = kUpgradeFrontZ;
    upgradeCoin.build(this, look);
    // Set after the build, since the two coin refreshes do nothing until it is true.
    hasUpgradeCoin = true;

    refreshPopupDetailUpgradeCoin();
    refreshPopupDetailUpgradeNeedCoin();
    refreshPopupDetailUpgradeRate();
    // At level 12 the price reads MAX and there is nothing to press; the close button stays.
    if (selectedLevel() > kMaxUpgradeLevel) {
        upgradeButton->setVisible(false);
        rateLabel->setVisible(false);
    }
    refreshPopupDetailUpgradeCard();
}

void SceneDanceList::removeUpgradeCardArt() {
    for (Node* node : {static_cast<Node*>(upgradeLvBack), static_cast<Node*>(upgradeCardImage),
                       static_cast<Node*>(upgradeLvMark), static_cast<Node*>(upgradeTitle)})
        if (node) node->removeFromParentAndCleanup(true);
    upgradeLvBack = upgradeCardImage = upgradeLvMark = nullptr;
    upgradeTitle = nullptr;
}

void SceneDanceList::refreshPopupDetailUpgradeCard() {
    // The opening call has to pass this test too, so the flag must be up by then; its address went
    // to the popup stack with the push.
    if (!isUpgradeShowing) return;
    removeUpgradeCardArt();
    buildCardArt(this, upgradeCardBack->getPositionY(), upgradeLvBack, upgradeCardImage, upgradeLvMark, upgradeTitle);
}

void SceneDanceList::refreshPopupDetailUpgradeNeedCoin() {
    if (!priceLabel) return;
    const int level = selectedLevel();
    if (level > kMaxUpgradeLevel) {
        priceLabel->setString("MAX");
        return;
    }
    char price[64];
    std::snprintf(price, sizeof price, "%0.0lf", LevelManager::getInstance()->getCardUpgradePrice(level));
    priceLabel->setString(price);
}

void SceneDanceList::refreshPopupDetailUpgradeRate() {
    if (!rateLabel) return;
    char rate[256];
    std::snprintf(rate, sizeof rate, ResourceMap::getInstance()->getStr("eLocalizeMsgSuccessRate"),
                  LevelManager::getInstance()->getCardUpgradeRate(selectedLevel()));
    rateLabel->setString(rate);
}

void SceneDanceList::refreshPopupDetailUpgradeCoin() {
    if (hasUpgradeCoin) upgradeCoin.refresh(UserOptions::getInstance()->GetCoin());
}

void SceneDanceList::refreshPopupDetailUpgradeCoinBar() {
    if (hasUpgradeCoin) upgradeCoin.layout();
}

bool SceneDanceList::isUpgradeEffectRunning() const {
    return upgradeEffects[0].player.isRunning() || upgradeEffects[1].player.isRunning();
}

// The draw is made the moment the button is pressed: the level is stored and
// saved then, the effect only shows it.
void SceneDanceList::callBackPopupDetailUpgradeDo(Ref*) {
    // One draw at a time: a running effect, a message on top or a popup younger than
    // kPopupArmSeconds swallows the press.
    if (!isUpgradeShowing || popupMsg.isShowing() || isUpgradeEffectRunning() || !isPopupArmed()) return;
    seedRandomFromClock();
    UserOptions* options = UserOptions::getInstance();
    const double balance = options->GetCoin();
    const int level = selectedLevel();
    // The popup stays open after a success from level 11 to 12, and this return stops another
    // draw.
    if (level > kMaxUpgradeLevel) return;
    LevelManager* levels = LevelManager::getInstance();
    const double price = levels->getCardUpgradePrice(level);
    // A balance equal to the price is enough and leaves 0; when short, nothing is drawn or spent.
    if (balance < price) {
        showPopupMsg(true, ResourceMap::getInstance()->getStr("eLocalizeMsgNeedCoin"));
        return;
    }
    playIfSoundOn("sound/dancecard_upgrade.mp3");
    const double rate = levels->getCardUpgradeRate(level);
    const int draw = static_cast<int>(lrand48() % kDrawValues);
    // Both ends count, so a rate of 30 wins on draws 0 to 30, 31 of the 101 values, and a rate of
    // 100 wins on them all.
    if (draw <= rate) {
        setPopupDetailUpgradeResult(0);
        // The level is stored before the labels are refreshed so they show the next step; the card
        // art waits for the effect to end.
        options->setDanceCard(selectedCard, level + 1);
        refreshPopupDetailUpgradeNeedCoin();
        refreshPopupDetailUpgradeRate();
    } else {
        setPopupDetailUpgradeResult(1);
    }
    log("SceneDanceList: card %d upgrade from level %d drew %d against %.0f%%: %s", selectedCard, level, draw, rate,
        draw <= rate ? "success" : "failure");
    // Charged on success and failure alike, at the price read before the level rose. One save then
    // covers level and coins; a failed save is logged and nothing is rolled back.
    options->setCoin(balance - price);
    if (!options->saveData()) log("SceneDanceList: the upgrade of card %d was not saved", selectedCard);
    refreshPopupDetailUpgradeCoin();
}

void SceneDanceList::setPopupDetailUpgradeResult(int result) { upgradeEffects[result == 0 ? 0 : 1].player.start(); }

void SceneDanceList::runcheckUpgradeEffect(float dt) {
    for (int k = 0; k < 2; ++k) {
        EffectAni& player = upgradeEffects[k].player;
        if (!player.isRunning()) continue;
        player.update(dt);
        if (!player.finished) continue;
        // Stopped before the art is rebuilt, which also lets the button answer again.
        player.stop();
        if (k == 0) {
            playIfSoundOn("sound/dancecard_upgrade_success.mp3");
            // The detail underneath is rebuilt too, so it shows the new level once this popup
            // closes.
            refreshPopupDetailCard();
            refreshPopupDetailUpgradeCard();
        } else {
            playIfSoundOn("sound/dancecard_upgrade_fail.mp3");
        }
    }
}

void SceneDanceList::callBackPopupDetailUpgradeClose(Ref*) {
    if (popupMsg.isShowing() || !isUpgradeShowing) return;
    playClickSound();
    closeUpgradeQuietly();
}

void SceneDanceList::closeUpgradeQuietly() {
    // The draws refreshed only this popup's own coin bar, so the book's catches up after the popup
    // is gone.
    showPopupDetailUpgrade(false);
    refreshCoin();
}
