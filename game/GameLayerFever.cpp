#include <algorithm>
#include <cmath>

#include "app/ScreenLayout.h"
#include "app/sound/BGMManager.h"
#include "data/LevelManager.h"
#include "data/SpriteManager.h"
#include "data/UserOptions.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "game/GameLayer.h"
#include "ui/FrameLoop.h"

using namespace engine;

namespace {
constexpr int kGlowStick = 2;
constexpr int kItemEffectZ = 112;
constexpr int kLowDancerCard = 23;  // this card's art stands taller: its frames sit 30 lower
constexpr int kTiers = 4;
}  // namespace

void GameLayer::setFireDanceSkill() {
    UserOptions* options = UserOptions::getInstance();
    options->setFeverCnt(options->getFeverCnt() + 1);
    BGMManager::getInstance()->playBackgroundMusic("sound/bgmFever.mp3", true);
    feverDanceEffect->setVisible(true);
    feverTime = feverLength;
    refreshGameBack(false);
    feverDanceEffect->stopAllActions();
    feverDanceEffect->runAction(
        imageLoop({"ScenePoupDanceSkill/game_effect_success1.png", "ScenePoupDanceSkill/game_effect_success2.png"},
                  0.25f));
    setMakeAllFever();
    setPopupDanceSkillLoadNewDanceSkill();
    if (itemId[kGlowStick] >= 0) addEffectItemFever();
}

void GameLayer::setPopupDanceSkillLoadNewDanceSkill() {
    removeMotion(motions[MotionCard]);
    TextureCache::getInstance()->removeAllTextures();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    seedRandomFromClock();

    // The sheet was decoded while the mission ran; without that it loads here.
    const std::string sheet = SpriteManager::getInstance()->getMotionSheet(feverMotionId);
    if (feverDancePreload && feverDancePreload->plistPaths() == std::vector<std::string>{sheet})
        feverDancePreload->addToCaches();
    feverDancePreload.reset();
    const Vec2 at = designPos(dancerPos.x, dancerPos.y - (feverMotionId == kLowDancerCard ? 30 : 0));
    buildMotion(motions[MotionCard], feverMotionId, at);
    showMotionFrame(motions[MotionCard], 0);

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
    itemFeverEffect = imageSprite("SceneGame/item/fever_effect_buster1.png");
    itemFeverEffect->setPosition(frame->getPosition());
    addChild(itemFeverEffect, kItemEffectZ);
    itemFeverEffect->runAction(imageLoop({"SceneGame/item/fever_effect_buster1.png",
                                          "SceneGame/item/fever_effect_buster2.png",
                                          "SceneGame/item/fever_effect_buster3.png"},
                                         0.38f / 3));
}

// The in-game item display of the boosters places the glow stick's frame; until
// it is on screen there is none.
Sprite* GameLayer::glowStickItemFrame() const { return nullptr; }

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
