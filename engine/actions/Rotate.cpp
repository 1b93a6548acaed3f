/*
 * Turns a node by or to an angle. Both actions note the rotation at the start and compute each
 * update from it, not from the last update, so rounding errors do not pile up.
 */
#include "engine/actions/Rotate.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

RotateBy::RotateBy(float duration, float degrees) : delta_(degrees) { setDuration(duration); }

RotateBy* RotateBy::create(float duration, float degrees) {
    return static_cast<RotateBy*>((new RotateBy(duration, degrees))->autorelease());
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float progress) { target_->setRotation(start_ + delta_ * progress); }

RotateTo::RotateTo(float duration, float degrees) : end_(degrees) { setDuration(duration); }

RotateTo* RotateTo::create(float duration, float degrees) {
    return static_cast<RotateTo*>((new RotateTo(duration, degrees))->autorelease());
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    // From 350 to 10 the difference is -340, which becomes +20: the node turns on through 360
    // instead of back.
    delta_ = std::fmod(end_ - start_, 360.0f);
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}

void RotateTo::update(float progress) {
    // The turn above would finish at 370; setting end_ leaves the node at 10.
    target_->setRotation(progress >= 1.0f ? end_ : start_ + delta_ * progress);
}

}  // namespace engine
