/*
 * Gives the player's taps, combos, misses and banana passes their short visual answers. Most
 * effects are sprites added to the layer with an action sequence that ends in RemoveSelf, so no
 * pointer to them is kept. A miss also hands over to the dancer: onMiss sets the flag and frame
 * counters from which runCheckDanceMotion plays the stumble.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/ScreenLayout.h"
#include "data/ResourceMap.h"
#include "engine/LabelBMFont.h"
#include "engine/Sprite.h"
#include "engine/actions/Actions.h"
#include "game/GameLayer.h"
#include "services/AppManager.h"
#include "services/BGMManager.h"
#include "ui/FrameLoop.h"

using namespace engine;

namespace {
constexpr int kEffectZ = 112;

// Numbers run from 1 to last, and the format takes exactly one int. playOnce reads the first name,
// so last must be at least 1.
std::vector<std::string> numberedFiles(const char* format, int last) {
    std::vector<std::string> files;
    char name[128];
    for (int i = 1; i <= last; ++i) {
        std::snprintf(name, sizeof name, format, i);
        files.push_back(name);
    }
    return files;
}

// A one-shot picture animation that removes itself after its last frame.
void playOnce(Node* layer, const std::vector<std::string>& files, float secondsPerFrame, const Vec2& point, int z) {
    Sprite* sprite = Sprite::create(files.front());
    sprite->setPosition(point);
    layer->addChild(sprite, z);
    sprite->runAction(Sequence::create(imagesOnce(files, secondsPerFrame), RemoveSelf::create()));
}
}  // namespace

void GameLayer::addEffectClick(const Vec2& point) {
    playOnce(this, numberedFiles("SceneGame/game_effect_touch%d.png", 4), 0.0625f, point, kEffectZ);
}

// Six frames share 0.31 s, about 0.05 s each.
void GameLayer::addEffectClickFever(const Vec2& point) {
    playOnce(this, numberedFiles("SceneGame/Fever/game_fevereffect_touch_%d.png", 6), 0.31f / 6, point, kEffectZ);
}

// Drawn at z 1, below the touch effects at kEffectZ.
void GameLayer::addEffectSuccess(const Vec2& point) {
    playOnce(this, numberedFiles("SceneGame/3basic_effect_touch_%d.png", 3), 0.38f / 3, point, 1);
}

void GameLayer::addEffectPushIcon(const Vec2& point, int kind) {
    Sprite* pressed = getPushIconByType(kind);
    pressed->setPosition(point);
    addChild(pressed, kEffectZ);
    pressed->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
}

// Visible for 0.8 s: 0.1 growing, 0.1 shrinking back, 0.6 still.
void GameLayer::addEffectMissPass(const Vec2& point) {
    Sprite* banana = Sprite::create(ResourceMap::getInstance()->getLocalizedImg("game_icon_banana"));
    banana->setPosition(point);
    addChild(banana, kEffectZ);
    banana->runAction(Sequence::create(ScaleTo::create(0.1f, 1.05f), ScaleTo::create(0.1f, 1.0f),
                                       DelayTime::create(0.6f), RemoveSelf::create()));
}

void GameLayer::addEffectGetCombo() {
    for (Node* node : {static_cast<Node*>(comboLabel), static_cast<Node*>(comboSprite)}) {
        // Quick taps would otherwise run several scalings on one node; the new one ends at 1.0
        // whatever scale the stopped one left.
        node->stopAllActions();
        node->runAction(Sequence::create(ScaleTo::create(0.06f, 1.26f), ScaleTo::create(0.03f, 1.0f)));
    }
}

// The targets are absolute, not steps from the current place, so the layer ends at x 0 even if a
// shake begins while another runs. Five moves of 0.08 s take 0.4 s.
void GameLayer::shakeScreen() {
    const float y = getPositionY();
    runAction(Sequence::create(MoveTo::create(0.08f, Vec2(-8, y)), MoveTo::create(0.08f, Vec2(8, y)),
                               MoveTo::create(0.08f, Vec2(-8, y)), MoveTo::create(0.08f, Vec2(8, y)),
                               MoveTo::create(0.08f, Vec2(0, y))));
}

void GameLayer::refreshComboCnt() {
    char text[16];
    std::snprintf(text, sizeof text, "%d", comboCnt);
    comboLabel->setString(text);
}

void GameLayer::onComboCountChanged() { refreshComboCnt(); }

// Stops what runs on the layer itself, such as shakeScreen; the effect sprites run their actions
// on their own nodes.
void GameLayer::onTapStopsLayerActions() { stopAllActions(); }

void GameLayer::onStepSuccessBurst() { addEffectSuccess(designPos(dancerPos.x, dancerPos.y)); }

void GameLayer::onBananaPass(int lane) {
    // The other lane mirrors the left one: with a canvas 720 wide and rowPos[0].x at 100, it gets
    // 620.
    const float x = lane == LaneLeft ? rowPos[0].x : AppManager::getInstance()->canvasWidth - rowPos[0].x;
    addEffectMissPass(Vec2(x, 364 + AppManager::getInstance()->marginBottom));
    // The display reads bananaPassCnt, so the pass has to be counted off before this hook is
    // called.
    refreshItemDisplayShoes();
}

void GameLayer::onMiss() {
    shakeScreen();
    // The stumble's frames do not replace the basic ones by themselves; without this both dancers
    // would show.
    hideMotion(basicMotion());
    isMissMotion = true;
    motionFrame = 0;
    motionElapsed = 0;
    BGMManager::getInstance()->playEffect("sound/touch_fail.mp3");
}
