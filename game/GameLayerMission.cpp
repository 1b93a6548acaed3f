#include "app/ScreenLayout.h"
#include "app/sound/BGMManager.h"
#include "data/SpriteManager.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "game/GameLayer.h"

using namespace engine;

namespace {
// The five effect players: catalogue effect, position, z order.
struct EffectPlayerPlace {
    int effect;
    float x, y;
    int z;
};
const EffectPlayerPlace kEffectPlacement[GameLayer::kEffectPlayers] = {
    {7, 360, 590, 111},  // dance-card show, base layer
    {8, 360, 590, 114},  // dance-card show, overlay
    {4, 360, 640, 200},  // fever title
    {5, 360, 620, 200},  // mission success text
    {6, 360, 620, 200},  // mission failure text
};
}  // namespace

void GameLayer::initEffectPlayers() {
    SpriteManager* catalogue = SpriteManager::getInstance();
    for (int p = 0; p < kEffectPlayers; ++p) {
        EffectAni& player = effects[p];
        const EffectPlayerPlace& place = kEffectPlacement[p];
        player.init();
        player.count = catalogue->getEffectCnt(place.effect);
        if (player.count > EffectAni::kMaxFrames) player.count = EffectAni::kMaxFrames;
        for (int i = 0; i < player.count; ++i) {
            player.frames[i] = catalogue->getSpEffect(place.effect, i, this, designPos(place.x, place.y), place.z);
            player.durations[i] = catalogue->getTimeEffect(place.effect, i);
        }
    }
}

void GameLayer::runcheckUpgradeEffect(float dt) {
    for (int p = 0; p < kEffectPlayers; ++p) {
        EffectAni& player = effects[p];
        if (!player.isRunning()) continue;
        player.update(dt);
        if (p == 0 && player.current == 4 && player.mark == 0) {
            player.mark = 1;
            effects[1].start();
            log("GameLayer: the dance-card show is not built yet");
        }
        if (!player.finished) continue;
        player.stop();
        if (p == 2) isDanceCardInput = false;
    }
}

// The mission (card show, direction input, success and failure) replaces this:
// until then a dance-card cell counts as a plain correct step.
// The dance-card mission replaces this: until then a card counts as a plain tap.
void GameLayer::setStartDanceCardInput() {
    isDanceCardInput = false;
    log("GameLayer: dance-card mission is not built yet");
}

void GameLayer::runCheckPopupDanceSkillTime(float) { log("GameLayer: dance-card input clock is not built yet"); }

void GameLayer::clickDanceSkill(const Vec2&) { log("GameLayer: dance-card input is not built yet"); }

void GameLayer::setDanceSkillFingerLift() { log("GameLayer: dance-card input is not built yet"); }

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
