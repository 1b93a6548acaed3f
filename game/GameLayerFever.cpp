#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/ScreenLayout.h"
#include "data/LevelManager.h"
#include "data/SpriteManager.h"
#include "data/UserOptions.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "game/BoosterItems.h"
#include "game/GameLayer.h"
#include "services/BGMManager.h"
#include "ui/FrameLoop.h"

using namespace engine;

namespace {
constexpr int kGlowStick = Stick;
constexpr int kItemEffectZ = 112;
constexpr int kLowDancerCard = 23;  // this card's art stands taller: its frames sit 30 lower
constexpr int kTiers = 4;

// What the fever's first frames draw: decoded ahead with the card's dance, since
// the cache purge of the fever start would drop them otherwise.
const char* const kFeverPictures[] = {
    "ScenePoupDanceSkill/game_effect_success1.png", "ScenePoupDanceSkill/game_effect_success2.png",
    "SceneGame/Fever/game_feverbar_bg.png",         "SceneGame/Fever/game_feverbar_gauge.png",
    "SceneGame/game_btn_3.png",                     "SceneGame/game_btn_on_3.png",
};
// The fever look: its sheets, held undecoded since the game began, and its stage,
// built with the game but not drawn before the first fever, by when it may have
// idled out of memory.
const char* const kFeverLookPictures[] = {"SceneGame/Fever/gameFever1.png", "SceneGame/Fever/gameFever2.png",
                                          "SceneGame/Fever/game_feverbg_stage.png"};
const char* const kGlowStickPictures[] = {
    "SceneGame/item/fever_effect_buster1.png",
    "SceneGame/item/fever_effect_buster2.png",
    "SceneGame/item/fever_effect_buster3.png",
};
}  // namespace

void GameLayer::startFeverPreload() {
    std::vector<std::string> pictures(std::begin(kFeverPictures), std::end(kFeverPictures));
    pictures.insert(pictures.end(), std::begin(kFeverLookPictures), std::end(kFeverLookPictures));
    if (itemId[kGlowStick] >= 0) pictures.insert(pictures.end(), std::begin(kGlowStickPictures), std::end(kGlowStickPictures));
    feverDancePreload = std::make_unique<SheetPreload>(
        std::vector<std::string>{SpriteManager::getInstance()->getMotionSheet(feverMotionId)}, std::move(pictures));
}

void GameLayer::setFireDanceSkill() {
    UserOptions* options = UserOptions::getInstance();
    options->countFever();
    BGMManager::getInstance()->playBackgroundMusic("sound/bgmFever.mp3", true);
    feverDanceEffect->setVisible(true);
    feverTime = feverLength;
    // Loaded before the fever look is built: the purge it starts with would drop
    // the look's pictures, decoded ahead with the card's dance.
    setPopupDanceSkillLoadNewDanceSkill();
    refreshGameBack(false);
    feverDanceEffect->stopAllActions();
    feverDanceEffect->runAction(imageLoop({kFeverPictures[0], kFeverPictures[1]}, 0.25f));
    setMakeAllFever();
    if (itemId[kGlowStick] >= 0) addEffectItemFever();
}

void GameLayer::setPopupDanceSkillLoadNewDanceSkill() {
    removeMotion(motions[MotionCard]);
    TextureCache::getInstance()->removeAllTextures();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    seedRandomFromClock();

    // Decoded while the mission ran; a preload of another card is dropped and the
    // sheet loads here.
    const std::string sheet = SpriteManager::getInstance()->getMotionSheet(feverMotionId);
    if (feverDancePreload && feverDancePreload->plistPaths() == std::vector<std::string>{sheet})
        feverDancePreload->addToCaches();
    feverDancePreload.reset();
    const Vec2 at = designPos(dancerPos.x, dancerPos.y - (feverMotionId == kLowDancerCard ? 30 : 0));
    buildMotion(motions[MotionCard], feverMotionId, at);
    showMotionFrame(motions[MotionCard], 0);
    // A stumble still on show from a miss before the card would dance beside it.
    isMissMotion = false;
    hideMotion(motions[MotionStumble]);

    hideMotion(basicMotion());
    motionFrame = 0;
    motionElapsed = 0;

    LevelManager* tables = LevelManager::getInstance();
    const int tier = tables->getCardLvType(feverMotionId);
    if (tier < 0 || tier >= kTiers) {
        log("GameLayer: card %d has tier %d outside 0..3; no bonus booked", feverMotionId, tier);
        return;
    }
    const double bonus = tables->getCardLvGetBonusCoinRate(feverMotionId);
    bonusRateByTier[tier] = static_cast<int>(std::trunc(static_cast<double>(bonusRateByTier[tier]) + bonus));
    feverCntByTier[tier] += 1;
}

void GameLayer::addEffectItemFever() {
    if (itemFeverEffect) itemFeverEffect->removeFromParentAndCleanup(true);
    itemFeverEffect = nullptr;
    Sprite* frame = glowStickItemFrame();
    if (!frame) {
        log("GameLayer: no glow-stick item frame on screen; its fever effect is not shown");
        return;
    }
    itemFeverEffect = imageSprite(kGlowStickPictures[0]);
    itemFeverEffect->setPosition(frame->getPosition());
    addChild(itemFeverEffect, kItemEffectZ);
    itemFeverEffect->runAction(
        imageLoop(std::vector<std::string>(std::begin(kGlowStickPictures), std::end(kGlowStickPictures)), 0.38f / 3));
}

Sprite* GameLayer::glowStickItemFrame() const { return itemDisplay[Stick].frame; }

void GameLayer::setFeverEnd() {
    refreshGameBack(false);
    motionFrame = 0;
    motionElapsed = 0;
    feverDanceEffect->stopAllActions();
    feverDanceEffect->setVisible(false);
    hideMotion(motions[MotionCard]);
    hideMotion(basicMotion());
    motionSlot = (motionSlot + 1) % 3;
    showMotionFrame(basicMotion(), 0);
    if (itemFeverEffect) {
        itemFeverEffect->removeFromParentAndCleanup(true);
        itemFeverEffect = nullptr;
    }
    BGMManager::getInstance()->playEffect("sound/fever_end.mp3");
    BGMManager::getInstance()->playIngameBGM();
}
