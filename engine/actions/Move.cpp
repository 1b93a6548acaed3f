/*
 * Moves a node in a straight line, by an offset or to a point, from where it stands at the start.
 * MoveBy keeps shifts made by others while it runs; MoveTo overwrites them.
 */
#include "engine/actions/Move.h"

#include "engine/Node.h"

namespace engine {

MoveBy::MoveBy(float duration, const Vec2& delta) : delta_(delta) { setDuration(duration); }

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return static_cast<MoveBy*>((new MoveBy(duration, delta))->autorelease());
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float progress) {
    // Whatever moved the node since the last step shifts the start too, so two MoveBy of 10 and 5
    // running together end 15 away.
    start_ += target_->getPosition() - previous_;
    previous_ = start_ + delta_ * progress;
    target_->setPosition(previous_);
}

MoveTo::MoveTo(float duration, const Vec2& position) : end_(position) { setDuration(duration); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return static_cast<MoveTo*>((new MoveTo(duration, position))->autorelease());
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float progress) {
    target_->setPosition(progress >= 1.0f ? end_ : start_ + (end_ - start_) * progress);
}

}  // namespace engine
