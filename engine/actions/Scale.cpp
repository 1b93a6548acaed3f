/*
 * Scales a node linearly between the scale it has at the start and an end scale. ScaleBy reuses
 * the whole of ScaleTo and differs only in working out the end scale when it starts.
 */
#include "engine/actions/Scale.h"

#include "engine/Node.h"

namespace engine {

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY) : endX_(scaleX), endY_(scaleY) {
    setDuration(duration);
}

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return static_cast<ScaleTo*>((new ScaleTo(duration, scaleX, scaleY))->autorelease());
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float progress) {
    // Sets the end values themselves, so the interpolation's float rounding does not remain in the
    // final scale.
    if (progress >= 1.0f) {
        target_->setScale(endX_, endY_);
        return;
    }
    target_->setScale(startX_ + (endX_ - startX_) * progress, startY_ + (endY_ - startY_) * progress);
}

ScaleBy::ScaleBy(float duration, float factorX, float factorY)
    : ScaleTo(duration, factorX, factorY), factorX_(factorX), factorY_(factorY) {}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return static_cast<ScaleBy*>((new ScaleBy(duration, factorX, factorY))->autorelease());
}

void ScaleBy::startWithTarget(Node* target) {
    // Must come first: it reads the start scale that the products below need.
    ScaleTo::startWithTarget(target);
    // Replaces the bare factors passed to the base constructor. Being redone at every start,
    // repeats compound: factor 1.5 takes scale 2 to 3, then to 4.5.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

}  // namespace engine
