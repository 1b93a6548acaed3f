#include "ui/EffectAni.h"

#include "engine/Sprite.h"

void EffectAni::init() {
    for (int i = 0; i < kMaxFrames; ++i) {
        frames[i] = nullptr;
        durations[i] = 0;
    }
    current = -1;
    elapsed = 0;
    mark = 0;
    finished = false;
}

void EffectAni::start() {
    current = 0;
    elapsed = 0;
    finished = false;
}

void EffectAni::update(float dt) {
    if (finished || current < 0 || current >= kMaxFrames) return;
    elapsed += dt;
    // At most one frame per tick, overshoot dropped, so a slow tick never skips a frame.
    if (elapsed > durations[current]) {
        ++current;
        elapsed = 0;
        if (current >= framesInUse()) {
            finished = true;
            return;  // the last frame stays up until the owner stops the player
        }
    }
    for (int i = 0; i < framesInUse() && frames[i] != nullptr; ++i) frames[i]->setVisible(i == current);
}

void EffectAni::stop() {
    elapsed = 0;
    current = -1;
    mark = 0;
    for (int i = 0; i < framesInUse() && frames[i] != nullptr; ++i) frames[i]->setVisible(false);
}

int EffectAni::framesInUse() const { return count < kMaxFrames ? count : kMaxFrames; }
