#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/actions/Animation.h"

namespace engine {

Animate::Animate(Animation* animation) : animation_(animation) {
    animation_->retain();
    double start = 0;
    for (size_t i = 0; i < animation_->getFrameCount(); ++i) {
        starts_.push_back(start);
        start += double(animation_->getDelayUnits(i)) * animation_->getDelayPerUnit();
    }
    loopDuration_ = start;
    setDuration(float(loopDuration_ * animation_->getLoops()));
}

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        log("Animate: no animation");
        animation = Animation::create();
    }
    return static_cast<Animate*>((new Animate(animation))->autorelease());
}

Animate::~Animate() {
    if (original_) original_->release();
    animation_->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    currentFrame_ = -1;
    restoring_ = animation_->getRestoreOriginalFrame();
    if (restoring_) rememberOriginalFrame();
    show(frameAt(0));
}

void Animate::stop() {
    // A sprite being destroyed (its count already 0) stops its actions from the
    // node's destructor, when the sprite part is gone: leave it alone then.
    if (restoring_ && sprite_ && sprite_->getReferenceCount() > 0) restoreOriginalFrame();
    if (original_) original_->release();
    original_ = nullptr;
    restoring_ = false;
    sprite_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float progress) {
    show(progress >= 1.0f ? int(starts_.size()) - 1 : frameAt(getElapsed()));
}

int Animate::frameAt(double elapsed) const {
    if (starts_.empty()) return -1;
    int last = int(starts_.size()) - 1;
    if (loopDuration_ <= 0) return last;
    double loop = std::floor(elapsed / loopDuration_);
    double inLoop = elapsed - loop * loopDuration_;
    if (reachedDuration(inLoop, loopDuration_)) {
        loop += 1;
        inLoop = std::max(0.0, inLoop - loopDuration_);
    }
    if (loop >= animation_->getLoops()) return last;
    // The frames whose start has been reached, with the same forgiveness as the
    // end of an action.
    auto after = std::partition_point(starts_.begin(), starts_.end(),
                                      [&](double start) { return reachedDuration(inLoop, start); });
    return std::max(0, int(after - starts_.begin()) - 1);
}

void Animate::show(int index) {
    if (index < 0 || index == currentFrame_) return;
    currentFrame_ = index;
    if (!sprite_) return;
    SpriteFrame* frame = animation_->getFrame(size_t(index));
    if (frame) {
        sprite_->setDisplayFrame(frame);
    } else {
        sprite_->initWithTexture(nullptr, Rect());  // a missing frame (already reported) draws nothing
    }
}

void Animate::rememberOriginalFrame() {
    if (original_) original_->release();
    original_ = sprite_ ? sprite_->getSpriteFrame() : nullptr;
    if (original_) {
        original_->retain();
    } else if (sprite_ && sprite_->getTexture()) {
        // A sprite made from a picture or texture shows no sheet frame: make one of what it shows.
        original_ = SpriteFrame::create(sprite_->getTexture(), sprite_->getTextureRect(),
                                        sprite_->isTextureRectRotated(), Vec2(), sprite_->getContentSize());
        if (original_) original_->retain();
    }
}

void Animate::restoreOriginalFrame() {
    if (original_) {
        sprite_->setDisplayFrame(original_);
    } else {
        sprite_->initWithTexture(nullptr, Rect());
    }
}

}  // namespace engine
