#pragma once
#include "engine/Node.h"
#include "engine/TouchDispatcher.h"

namespace engine {

enum class ScrollViewDirection { NONE, HORIZONTAL, VERTICAL, BOTH };

// A window of viewSize onto a larger container node. The scroll view sits with
// its bottom left corner on its position; the content offset is the container's
// position inside the view, between minContainerOffset() (the far end shown) and
// maxContainerOffset() (0, 0). A finger inside the view drags the container
// along the scrolling direction and lets it glide on after release; the touch is
// not swallowed, so the layer under the view sees it too. Drawing is clipped to
// the view.
class ScrollView : public Node, public TargetedTouchDelegate {
public:
    // A null container gets an empty node of the view's size.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;
    bool initWithViewSize(const Size& viewSize, Node* container);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    // The new container replaces the old one as the scroll view's child.
    void setContainer(Node* container);
    Node* getContainer() const { return container_; }

    void setDirection(ScrollViewDirection direction) { direction_ = direction; }
    ScrollViewDirection getDirection() const { return direction_; }
    // Off: the offset never leaves its limits. On: a drag may pull past them and
    // the container springs back when released.
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool isClippingToBounds() const { return clipping_; }

    // Clamped between the limits unless bounceable. Animated: a short slide.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    // Stops an animated slide or a glide where it is.
    void stopScrolling();

    // Registered with the touch dispatcher while running and enabled (the default).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }
    // The view in canvas space.
    Rect getViewRect() const;

    bool touchBegan(Touch* touch, Event* event) override;
    void touchMoved(Touch* touch, Event* event) override;
    void touchEnded(Touch* touch, Event* event) override;
    void touchCancelled(Touch* touch, Event* event) override;
    Node* touchOrderNode() override { return this; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(DrawQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               const Color3B& parentColor) override;

private:
    Vec2 clamped(const Vec2& offset) const;
    Vec2 alongDirection(const Vec2& delta) const;
    void setContainerPosition(const Vec2& offset);
    void glide(float dt);
    void slide(float dt);
    void endTouch();
    void unregister();
    bool ancestorsVisible() const;

    Node* container_ = nullptr;
    Size viewSize_;
    ScrollViewDirection direction_ = ScrollViewDirection::BOTH;
    bool bounceable_ = true;
    bool clipping_ = true;
    bool touchEnabled_ = true;

    Touch* touch_ = nullptr;
    bool dragging_ = false;
    bool touchMoved_ = false;
    Vec2 touchPoint_;      // last drag point, in the view's space
    Vec2 scrollDistance_;  // the last drag step, carried on as the glide

    bool gliding_ = false;
    bool sliding_ = false;
    Vec2 slideFrom_, slideTo_;
    float slideTime_ = 0, slideDuration_ = 0;
};

}  // namespace engine
