/*
 * Builds each dancer motion as a stack of frame sprites at one point and animates it by making a
 * single frame visible. initDancer loads the stumble, the waiting motion and three shuffled
 * dances; runCheckDanceMotion then picks a motion from the game's state and steps it. The motions
 * share motionFrame and motionElapsed, so a switch of motion zeroes both.
 */
#include <utility>

#include "app/ScreenLayout.h"
#include "data/SpriteManager.h"
#include "engine/Clock.h"
#include "engine/Sprite.h"
#include "game/GameLayer.h"

using namespace engine;

void GameLayer::initDancer() {
    dancerPos = Vec2(360, 648);
    const Vec2 point = designPos(dancerPos.x, dancerPos.y);
    buildMotion(motions[MotionStumble], -5, point);
    waitMotionId = -4;
    buildMotion(motions[MotionWait], waitMotionId, point);
    showMotionFrame(motions[MotionWait], 0);

    danceMotionIds[0] = -1;
    danceMotionIds[1] = -3;
    danceMotionIds[2] = -2;
    seedRandomFromClock();
    // Swaps only reorder the ids, so the three slots still hold three different dances.
    for (int i = 0; i < 3; ++i) std::swap(danceMotionIds[i], danceMotionIds[randomBelow(3)]);
    for (int slot = 0; slot < 3; ++slot) buildMotion(motions[MotionBasic0 + slot], danceMotionIds[slot], point);
}

void GameLayer::buildMotion(Motion& motion, int id, const Vec2& point) {
    SpriteManager* catalogue = SpriteManager::getInstance();
    catalogue->loadSprite(id);
    motion.id = id;
    motion.count = catalogue->getMotionCnt(id);
    // The frame arrays end at kMotionFrames; a longer motion loses its tail.
    if (motion.count > kMotionFrames) motion.count = kMotionFrames;
    for (int i = 0; i < motion.count; ++i) {
        motion.frames[i] = catalogue->getSpMotion(id, i, this, point);
        motion.durations[i] = catalogue->getTimeMotion(id, i);
    }
}

// Must run before a motion is rebuilt, as buildMotion overwrites the frame pointers without taking
// the old sprites off the layer.
void GameLayer::removeMotion(Motion& motion) {
    for (int i = 0; i < kMotionFrames; ++i) {
        if (motion.frames[i]) motion.frames[i]->removeFromParentAndCleanup(true);
        motion.frames[i] = nullptr;
        motion.durations[i] = 0;
    }
    motion.count = 0;
}

void GameLayer::hideMotion(Motion& motion) {
    for (int i = 0; i < motion.count; ++i)
        if (motion.frames[i]) motion.frames[i]->setVisible(false);
}

void GameLayer::showMotionFrame(Motion& motion, int frame) {
    for (int i = 0; i < motion.count; ++i)
        if (motion.frames[i]) motion.frames[i]->setVisible(i == frame);
}

// The order is the priority: a stumble during a fever hides behind neither the card's dance nor
// the basic one.
GameLayer::Motion& GameLayer::activeMotion() {
    if (isWaitStart) return motions[MotionWait];
    if (isMissMotion) return motions[MotionStumble];
    if (feverTime > 0) return motions[MotionCard];
    return basicMotion();
}

void GameLayer::runCheckDanceMotion(float dt) {
    motionElapsed += dt;
    Motion& motion = activeMotion();
    if (motion.count == 0) return;
    // motionFrame may come from a longer motion: frame 5 carried into a motion of 4 frames starts
    // again at 0.
    if (motionFrame >= motion.count) motionFrame = 0;
    if (motionElapsed > motion.durations[motionFrame]) {
        if (motionFrame + 1 < motion.count) {
            ++motionFrame;
            motionElapsed = 0;
        } else {
            motionFrame = 0;
            motionElapsed = 0;
            // The last frame has had its time, so a stumble plays once and gives way. Its sprites
            // are hidden here because showMotionFrame touches only the motion it is given.
            isMissMotion = false;
            hideMotion(motions[MotionStumble]);
        }
    }
    // Asked again rather than reusing motion, since the flag cleared above can change the answer.
    showMotionFrame(activeMotion(), motionFrame);
}

// The emptied waiting motion has a count of 0, so runCheckDanceMotion returns early for as long as
// isWaitStart holds.
void GameLayer::onFirstTap() {
    removeMotion(motions[MotionWait]);
    motionFrame = 0;
    motionElapsed = 0;
    showMotionFrame(basicMotion(), 0);
}
