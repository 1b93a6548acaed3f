/*
 * Moves a node's opacity in a straight line from the value read at the start to a fixed end.
 */
#include "engine/actions/Fade.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

FadeTo::FadeTo(float duration, uint8_t opacity) : end_(opacity) { setDuration(duration); }

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return static_cast<FadeTo*>((new FadeTo(duration, opacity))->autorelease());
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float progress) {
    // Falls as well as rises: from 200 to 100, progress 0.25 gives 175.
    float value = float(start_) + (float(end_) - float(start_)) * progress;
    target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

// The fade begins at the current opacity, not at 0, so a node already at 255 shows no change.
FadeIn* FadeIn::create(float duration) { return static_cast<FadeIn*>((new FadeIn(duration))->autorelease()); }

FadeOut* FadeOut::create(float duration) { return static_cast<FadeOut*>((new FadeOut(duration))->autorelease()); }

}  // namespace engine
