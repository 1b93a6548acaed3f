/*
 * Moves a container node inside a clipped window, by finger, by glide or by timed slide. Touches
 * set the container's position directly and leave their last step in scrollDistance_; on release,
 * update carries that step on as a glide, and a glide that overshoots hands over to a slide back
 * to the limit. The offset is not stored apart: it is the container's position. Touch registration
 * and the per-frame update start in onEnter and stop in onExit.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Touch.h"
#include "engine/render/DrawQueue.h"

namespace engine {
namespace {
// A finger must travel this far (points) before the view starts to follow it,
// so a tap on the content does not nudge it.
constexpr float kDragThreshold = 7.0f;
// The glide keeps the last drag step and loses this share of it per 1/60 s.
constexpr float kGlideDecay = 0.95f;
// A glide ends once its step is this short (points): a step of 10 takes 45 frames of 1/60 s to
// fall to 0.99.
constexpr float kGlideStop = 1.0f;
constexpr float kSpringBackSeconds = 0.15f;

TouchDispatcher* touchDispatcher() { return Director::getInstance()->getTouchDispatcher(); }
}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    ScrollView* view = new ScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

// The dispatcher must not be left with a pointer to a destroyed view.
ScrollView::~ScrollView() { unregister(); }

void ScrollView::unregister() {
    if (touchDispatcher()->hasDelegate(static_cast<TargetedTouchDelegate*>(this)))
        touchDispatcher()->removeDelegate(static_cast<TargetedTouchDelegate*>(this));
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0, 0));
    setViewSize(viewSize);
    if (!container) {
        container = Node::create();
        container->setContentSize(viewSize);
    }
    setContainer(container);
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = Size(std::max(0.0f, size.width), std::max(0.0f, size.height));
    Node::setContentSize(viewSize_);
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_) return;
    // A node can have only one parent, so a container in use elsewhere is refused and the old one
    // stays.
    if (container->getParent()) {
        log("ScrollView::setContainer: the container already has a parent; ignored");
        return;
    }
    if (container_) removeChild(container_, true);
    container_ = container;
    // The offset is the container's bottom left corner, whatever node it is.
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2(0, 0));
    container_->setPosition(Vec2(0, 0));
    addChild(container_);
}

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

Vec2 ScrollView::maxContainerOffset() const { return Vec2(0, 0); }

// With a view 300 wide, content 1000 wide at scale 1 gives -700, while content 200 wide gives
// +100, which lies above the maximum of 0.
Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return Vec2();
    const Size& content = container_->getContentSize();
    return Vec2(viewSize_.width - content.width * container_->getScaleX(),
                viewSize_.height - content.height * container_->getScaleY());
}

// Content smaller than the view rests at the minimum: its top at the view's top.
Vec2 ScrollView::clamped(const Vec2& offset) const {
    // The lower limit is applied last, so it wins when the two cross: with limits 100 and 0, an
    // offset of 50 becomes 0 and then 100.
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return Vec2(std::max(lo.x, std::min(hi.x, offset.x)), std::max(lo.y, std::min(hi.y, offset.y)));
}

Vec2 ScrollView::alongDirection(const Vec2& delta) const {
    switch (direction_) {
        case ScrollViewDirection::HORIZONTAL: return Vec2(delta.x, 0);
        case ScrollViewDirection::VERTICAL: return Vec2(0, delta.y);
        case ScrollViewDirection::BOTH: return delta;
        case ScrollViewDirection::NONE: break;
    }
    return Vec2();
}

void ScrollView::setContainerPosition(const Vec2& offset) {
    if (!container_) return;
    // Drags and glides add to the current offset, so a NaN let in once would stay in every sum
    // after it.
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        log("ScrollView: offset (%f, %f) ignored", offset.x, offset.y);
        return;
    }
    container_->setPosition(bounceable_ ? offset : clamped(offset));
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kSpringBackSeconds);
        return;
    }
    // A slide still running would overwrite the new offset at the next update.
    sliding_ = false;
    setContainerPosition(offset);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    if (!container_) return;
    // Written as a negation so that NaN is caught along with zero and negative times; slide
    // divides by this duration.
    if (!(seconds > 0)) {
        setContentOffset(offset, false);
        return;
    }
    gliding_ = false;
    sliding_ = true;
    slideFrom_ = getContentOffset();
    slideTo_ = bounceable_ ? offset : clamped(offset);
    slideTime_ = 0;
    slideDuration_ = seconds;
}

void ScrollView::stopScrolling() {
    gliding_ = false;
    sliding_ = false;
}

void ScrollView::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (!enabled) {
        // The drag is dropped along with the registration, so touch_ does not go on pointing at a
        // touch whose end may not be reported here.
        endTouch();
        unregister();
    } else if (isRunning()) {
        touchDispatcher()->addTargetedDelegate(this, 0, false);
    }
}

Rect ScrollView::getViewRect() const {
    return nodeToWorldTransform().applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height));
}

bool ScrollView::ancestorsVisible() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool ScrollView::touchBegan(Touch* touch, Event*) {
    // One finger is followed at a time: while touch_ is set, a second one is refused.
    if (!touchEnabled_ || !isRunning() || touch_ || !ancestorsVisible()) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    touch_ = touch;
    dragging_ = true;
    touchMoved_ = false;
    touchPoint_ = convertTouchToNodeSpace(touch);
    scrollDistance_ = Vec2();
    // A finger put down on a moving view catches the content where it is.
    stopScrolling();
    return true;
}

void ScrollView::touchMoved(Touch* touch, Event*) {
    if (touch != touch_ || !dragging_) return;
    Vec2 point = convertTouchToNodeSpace(touch);
    Vec2 step = alongDirection(point - touchPoint_);
    if (!touchMoved_) {
        // touchPoint_ is left at the start until the threshold is reached, so small moves add up:
        // 3 points and then 5 the same way count as 8 and pass 7. Only movement along the
        // scrolling direction counts.
        if (step.length() < kDragThreshold) return;
        step = Vec2();  // the threshold itself is not scrolled
    }
    touchMoved_ = true;
    // Updated even when the finger is outside the view, so the content does not jump by the
    // distance travelled out there when the finger comes back.
    touchPoint_ = point;
    // A finger outside the view holds the content where it is.
    if (!getViewRect().containsPoint(touch->getLocation())) return;
    scrollDistance_ = step;
    setContainerPosition(getContentOffset() + step);
}

void ScrollView::touchEnded(Touch* touch, Event*) {
    if (touch != touch_) return;
    // Read before endTouch clears it; a tap that never passed the threshold starts no glide.
    bool glide = touchMoved_;
    endTouch();
    if (glide) gliding_ = true;
}

void ScrollView::touchCancelled(Touch* touch, Event* event) { touchEnded(touch, event); }

void ScrollView::endTouch() {
    touch_ = nullptr;
    dragging_ = false;
    touchMoved_ = false;
}

void ScrollView::update(float dt) {
    if (!container_ || !(dt > 0)) return;
    // The glide goes first: if it ends past a limit, the slide back takes its first step in this
    // same call.
    if (gliding_) glide(dt);
    if (sliding_) slide(dt);
}

void ScrollView::glide(float dt) {
    // Time is counted in frames of 1/60 s, so the decay follows time and not the frame rate: a dt
    // of 1/30 s moves two steps and keeps 0.95 squared, about 0.90, of the step.
    float frames = dt * 60.0f;
    Vec2 target = getContentOffset() + scrollDistance_ * frames;
    Vec2 limited = clamped(target);
    scrollDistance_ = scrollDistance_ * std::pow(kGlideDecay, frames);
    setContainerPosition(target);
    // Without bounce the position was already clamped, so reaching a limit just ends the glide;
    // with bounce the container has overshot and must be brought back.
    bool outside = limited != target;
    if (scrollDistance_.length() > kGlideStop && !outside) return;
    gliding_ = false;
    if (bounceable_ && outside) setContentOffsetInDuration(limited, kSpringBackSeconds);
}

void ScrollView::slide(float dt) {
    // Capped at the duration so that t stops at 1 and the slide does not run past slideTo_.
    slideTime_ = std::min(slideDuration_, slideTime_ + dt);
    float t = slideTime_ / slideDuration_;
    container_->setPosition(slideFrom_ + (slideTo_ - slideFrom_) * t);
    if (slideTime_ >= slideDuration_) sliding_ = false;
}

void ScrollView::onEnter() {
    Node::onEnter();
    scheduleUpdate();
    if (touchEnabled_) touchDispatcher()->addTargetedDelegate(this, 0, false);
}

void ScrollView::onExit() {
    unregister();
    endTouch();
    stopScrolling();
    unscheduleUpdate();
    Node::onExit();
}

void ScrollView::visit(DrawQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                       const Color3B& parentColor) {
    if (!isVisible()) return;
    if (!clipping_) {
        Node::visit(queue, parentToWorld, parentOpacity, parentColor);
        return;
    }
    // This transform serves the clip alone; Node::visit is still given the parent's. The invisible
    // case returns before the push, so each push meets its pop.
    AffineTransform world = nodeToParentTransform().then(parentToWorld);
    queue.pushClip(world.applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height)));
    Node::visit(queue, parentToWorld, parentOpacity, parentColor);
    queue.popClip();
}

}  // namespace engine
