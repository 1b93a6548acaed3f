#include "app/ScreenLayout.h"
#include "app/Screens.h"
#include "app/host/NativeUtils.h"
#include "engine/AudioEngine.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "engine/actions/Actions.h"
#include "game/BoosterItems.h"
#include "game/GameLayer.h"
#include "game/ItemPopupLayout.h"
#include "game/ItemStock.h"
#include "services/BGMManager.h"

using namespace engine;

// The item popup before every game: choosing items from the stock, free items
// after an advert, home and play. Its nodes are built in GameLayerItemPopup.cpp.

namespace {
constexpr float kChoiceTurnPerSecond = 100.0f;

int hitIndex(Sprite* const (&sprites)[ItemSelectNodes::kSlots], const Vec2& point) {
    for (int k = 0; k < ItemSelectNodes::kSlots; ++k)
        if (sprites[k] && sprites[k]->getBoundingBox().containsPoint(point)) return k;
    return -1;
}
}  // namespace

void GameLayer::showPopupItemSelect(bool show) {
    if (!show) {
        if (itemSelect.layer) itemSelect.layer->removeFromParentAndCleanup(true);
        itemSelect = ItemSelectNodes();
        popups.pop(kItemSelectPopup);
        isFreeItemVideoAsked = false;
        return;
    }
    if (itemSelect.layer) return;
    popups.push({kItemSelectPopup, [this] { callBackPopupItemSelectHome(nullptr); }, &isItemSelectShow});
    pickedEntry = -1;
    openKind = -1;
    openStartId = 0;
    for (int& id : itemId) id = -1;
    buildItemSelectFrame();
    buildItemSelectSlots();
    buildItemSelectButtons();
    buildItemSelectList();
    buildItemSelectHighlight();
    popupItemSelectRefreshMsg();
}

// A kind's slot: opens its level list; tapped again while open, gives its chosen item back.
void GameLayer::clickItemSelectSetItem(const Vec2& point) {
    if (!itemSelect.layer) return;
    const int kind = hitIndex(itemSelect.slots, point);
    if (kind < 0) return;
    BGMManager::getInstance()->playEffect("sound/itemUnUse.mp3");
    // The highlight belongs to the list as it was; a stale pick would let one tap choose.
    for (Sprite* choice : itemSelect.choice) choice->setVisible(false);
    pickedEntry = -1;
    itemSelect.listBoard->setVisible(true);
    if (openKind != kind) {
        openKind = kind;
        openStartId = BoosterItems::idOf(kind, 0);
        itemSelect.slotMarker->setPosition(itemSelect.slots[kind]->getPosition());
        itemSelect.slotMarker->setVisible(true);
    } else if (itemId[kind] >= 0) {
        returnChosenItem(kind);
    }
    popupItemSelectRefreshMyItemList();
    popupItemSelectRefreshMsg();
}

// A level of the open list: the first tap highlights it, the second chooses it,
// a third gives it back.
void GameLayer::clickItemSelectMyItem(const Vec2& point) {
    if (!isItemListShown() || openKind < 0) return;
    Sprite* frames[ItemSelectNodes::kSlots];
    for (int k = 0; k < ItemSelectNodes::kSlots; ++k) frames[k] = itemSelect.entries[k].frame;
    const int entry = hitIndex(frames, point);
    if (entry < 0) return;
    const int id = openStartId + entry;
    BGMManager::getInstance()->playEffect("sound/itemUse.mp3");
    if (pickedEntry != entry) {
        if (ItemStock::count(id) == 0) return;
        pickedEntry = entry;
        for (Sprite* choice : itemSelect.choice) {
            choice->setPosition(itemSelect.entries[entry].frame->getPosition());
            choice->setVisible(true);
        }
    } else if (itemId[openKind] < 0) {
        if (ItemStock::take(id)) {
            itemId[openKind] = id;
            popupItemSelectRefreshSetItemList();
        }
    } else if (itemId[openKind] == id) {
        returnChosenItem(openKind);
    }
    popupItemSelectRefreshMyItemList();
    popupItemSelectRefreshMsg();
    popupItemSelectShowStarEffect(entry == 3);
}

void GameLayer::returnChosenItem(int kind) {
    ItemStock::giveBack(itemId[kind]);
    itemId[kind] = -1;
    popupItemSelectRefreshSetItemList();
}

void GameLayer::popupItemSelectShowStarEffect(bool on) {
    for (Sprite* sparkle : itemSelect.sparkles) {
        if (!sparkle) continue;
        sparkle->stopAllActions();
        sparkle->setVisible(on);
        if (!on) continue;
        const float half = (300 + randomBelow(201)) / 1000.0f;
        sparkle->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(half, 1.0f),
                                                                  ScaleTo::create(half, 0.2f))));
    }
}

void GameLayer::runcheckItemSelectEffect(float dt) {
    Sprite* turning = itemSelect.choice[1];
    if (turning && turning->isVisible()) turning->setRotation(turning->getRotation() + kChoiceTurnPerSecond * dt);
}

// The popup's buttons wait while the tutorial or the guide lies over it.
bool GameLayer::isItemPopupBusy() const { return !itemSelect.layer || isTutorialShow || isItemGuideShow; }

void GameLayer::callBackPopupItemSelectFreeItem(Ref*) {
    if (isItemPopupBusy()) return;
    if (isFreeItemVideoAsked) {
        log("GameLayer: a free-item advert is already playing");
        return;
    }
    BGMManager::getInstance()->playEffect("sound/click.mp3");
    AudioEngine::getInstance()->setBackgroundMusicVolume(0);
    isFreeItemVideoAsked = true;
    NativeUtils::showChartboost();
}

// A watched advert: the free items of the item popup, or the continue of the game-over popup.
void GameLayer::setVedioViewReard() {
    if (isItemSelectShow && isFreeItemVideoAsked) {
        isFreeItemVideoAsked = false;
        rewardFreeItems();
    } else if (isItemSelectShow) {
        log("GameLayer: a watched advert came that the item popup did not ask for; no free items");
    } else if (setGameOverContinue()) {
        return;
    } else {
        log("GameLayer: a watched advert came with no popup waiting for it; nothing given");
    }
    isVideoWait = false;
}

// Every empty kind gets an item of a drawn level, outside the stock.
void GameLayer::rewardFreeItems() {
    const int total = BoosterItems::freeItemWeightTotal();
    for (int kind = 0; kind < kItemKinds; ++kind) {
        if (itemId[kind] >= 0) continue;
        const int level = BoosterItems::freeItemLevel(randomBelow(total + 1));
        itemId[kind] = BoosterItems::idOf(kind, level);
        log("GameLayer: free item %d for kind %d", itemId[kind], kind);
    }
    popupItemSelectRefreshSetItemList();
    popupItemSelectRefreshMsg();
}

// The game is given up; items taken stay taken (each take was saved).
void GameLayer::callBackPopupItemSelectHome(Ref*) {
    if (isItemPopupBusy() || isLeaving) return;
    BGMManager::getInstance()->playEffect("sound/click.mp3");
    BGMManager::getInstance()->playBackgroundMusic("sound/bgmMain.mp3", true);
    isLeaving = true;
    showScreen(ScreenId::Menu, 0.6f);
}

void GameLayer::callBackPopupItemSelectPlay(Ref*) {
    if (isItemPopupBusy() || isLeaving) return;
    BGMManager::getInstance()->playEffect("sound/click.mp3");
    applyPlayStart();
    buildItemDisplay();
    showPopupItemSelect(false);
    BGMManager::getInstance()->playNextIngameBGM();
    if (UserDefault::getInstance()->getIntegerForKey("tutorialGamePlay", 0) >= 0) showPopupTutorial(true, 1);
    // The popup's pictures are no longer drawn; the ones in use stay cached.
    TextureCache::getInstance()->removeUnusedTextures();
}
