/*
 * Implements the scene tree: ownership of children, life on and off stage, transforms, and
 * drawing. A parent retains its children and passes enter, exit and cleanup calls down to them;
 * actions and updates are paused while a node is off stage and dropped by cleanup. Adding and
 * reordering only mark the child list as unsorted, and it is sorted when next needed. Drawing
 * walks down the tree carrying the transform, opacity and colour, while the getters work out the
 * same values by climbing the parents.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

namespace engine {
namespace {
// Shared by all nodes; a higher number means added or reordered later, which settles ties between
// equal z orders.
uint32_t arrivalCounter = 0;
uint32_t drawCounter = 0;
constexpr float kPi = 3.14159265358979f;
}  // namespace

uint32_t Node::nextDrawOrder() { return ++drawCounter; }

Node* Node::create() {
    Node* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

Node::Node() = default;

Node::~Node() {
    // The managers hold plain pointers: a node must leave them before it dies.
    Director* director = Director::getInstance();
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleUpdate(this);
    // A child may outlive this node if something else retains it, so its parent pointer is cleared
    // before the release.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::setPosition(const Vec2& position) {
    position_ = position;
    transformChanged();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    transformChanged();
}

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    transformChanged();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    transformChanged();
}

void Node::setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
void Node::setScaleY(float scaleY) { setScale(scaleX_, scaleY); }

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformChanged();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition_ = ignore;
    transformChanged();
}

// Climbs until an ancestor that does not cascade, matching visit, which hands 255 to the children
// of such a node. Division truncates: 128 under a parent of 128 gives 16384 / 255 = 64.
uint8_t Node::getDisplayedOpacity() const {
    unsigned value = opacity_;
    for (const Node* p = parent_; p; p = p->parent_) {
        if (!p->cascadeOpacity_) break;
        value = value * p->opacity_ / 255;
    }
    return static_cast<uint8_t>(value);
}

Color3B Node::getDisplayedColor() const {
    unsigned r = color_.r, g = color_.g, b = color_.b;
    for (const Node* p = parent_; p; p = p->parent_) {
        if (!p->cascadeColor_) break;
        r = r * p->color_.r / 255;
        g = g * p->color_.g / 255;
        b = b * p->color_.b / 255;
    }
    return Color3B(uint8_t(r), uint8_t(g), uint8_t(b));
}

// Keeps the z order and tag the child already has; a null child is passed on to be logged and
// ignored.
void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : INVALID_TAG); }
void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : INVALID_TAG); }

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    if (child->parent_) {
        log("Node::addChild: child already has a parent; ignored");
        return;
    }
    if (child == this) {
        log("Node::addChild: a node cannot hold itself; ignored");
        return;
    }
    // This is the parent's own reference, given back in detachChild or the destructor.
    child->retain();
    child->tag_ = tag;
    insertChild(child, zOrder);
    child->parent_ = this;
    // A running parent has already sent its enter calls, so the newcomer gets both here, after its
    // parent pointer is set.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    reorderDirty_ = true;
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = ++arrivalCounter;
    // Appended without sorting, so the list matches draw order only after sortAllChildren.
    children_.push_back(child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

// The index must be the child's place in children_. Exit and cleanup run while the parent is still
// linked, and release comes last because it may destroy the child. Without cleanup the child's
// actions and updates stay paused, and resume if it enters the stage again.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<long>(index));
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Looks at direct children only and returns the first match in the current list order.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    reorderDirty_ = true;
    // A new arrival number moves the child in front of its equals even when z is unchanged: with
    // A, B and C all at 0, reordering A to 0 draws B, C, A.
    child->orderOfArrival_ = ++arrivalCounter;
    child->zOrder_ = zOrder;
}

// Goes through the parent so that its list gets sorted again; without a parent the value waits for
// addChild(child).
void Node::setLocalZOrder(int zOrder) {
    if (parent_) {
        parent_->reorderChild(this, zOrder);
    } else {
        zOrder_ = zOrder;
    }
}

void Node::sortAllChildren() {
    if (!reorderDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: null action ignored");
        return nullptr;
    }
    // An action started off stage is added with !running_ true, and waits for onEnter to resume
    // this node.
    Director::getInstance()->getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Director::getInstance()->getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, const_cast<Node*>(this));
}

int Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(const_cast<Node*>(this));
}

void Node::scheduleUpdate() { Director::getInstance()->getScheduler()->scheduleUpdate(this, !running_); }
void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

void Node::onEnter() {
    // Set before the walk, so a child added by another child's onEnter is entered by addChild. The
    // running check below then skips a child that was taken out and put back meanwhile.
    running_ = true;
    Director* director = Director::getInstance();
    director->getScheduler()->resumeTarget(this);
    director->getActionManager()->resumeTarget(this);
    // A child's onEnter may add or remove siblings: walk a snapshot.
    std::vector<Node*> snapshot(children_);
    for (Node* child : snapshot) {
        // Keeps the child alive through its own onEnter, in which it may leave this node.
        child->retain();
        if (child->parent_ == this && !child->running_) child->onEnter();
        child->release();
    }
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> snapshot(children_);
    for (Node* child : snapshot) {
        child->retain();
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
        child->release();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> snapshot(children_);
    for (Node* child : snapshot) {
        child->retain();
        if (child->parent_ == this) child->onExitTransitionDidStart();
        child->release();
    }
}

// Pauses actions and updates without removing them, so a node that enters again carries on where
// it stopped. The running flag drops before the walk, so children added during it are not entered.
void Node::onExit() {
    Director* director = Director::getInstance();
    director->getScheduler()->pauseTarget(this);
    director->getActionManager()->pauseTarget(this);
    running_ = false;
    std::vector<Node*> snapshot(children_);
    for (Node* child : snapshot) {
        child->retain();
        if (child->parent_ == this && child->running_) child->onExit();
        child->release();
    }
}

// Drops actions and updates for the whole subtree, whether or not it is running.
void Node::cleanup() {
    stopAllActions();
    unscheduleUpdate();
    std::vector<Node*> snapshot(children_);
    for (Node* child : snapshot) child->cleanup();
}

// Scales, then rotates, then moves. Positive degrees turn clockwise with y pointing up: at 90 the
// point (1, 0) goes to (0, -1).
AffineTransform Node::nodeToParentTransform() const {
    float radians = rotation_ * kPi / 180.0f;
    float cs = 1, sn = 0;
    if (rotation_ != 0) {
        cs = std::cos(radians);
        sn = std::sin(radians);
    }
    AffineTransform t;
    t.a = scaleX_ * cs;
    t.b = -scaleX_ * sn;
    t.c = scaleY_ * sn;
    t.d = scaleY_ * cs;
    Vec2 anchor = ignoreAnchorPointForPosition_ ? Vec2() : getAnchorPointInPoints();
    // Chosen so that the anchor lands on the position. A 100 by 40 node with a centre anchor,
    // scale 2 and position (300, 200) has its anchor at (50, 20), so tx = 300 - 100 = 200 and ty =
    // 200 - 40 = 160. With the anchor ignored, the bottom left corner lands on the position
    // instead.
    t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each parent's transform is applied after the child's, so the order of the chain matters.
    for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->nodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return worldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }
// Measures from the anchor instead of the bottom left corner: in a 100 by 40 node with a centre
// anchor, the node point (60, 20) becomes (10, 0). The anchor counts here even when it is ignored
// for position.
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

// The box is in the parent's space and covers this node's content size only, not its children.
Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

void Node::visit(DrawQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                 const Color3B& parentColor) {
    // Hides the whole subtree, and lastDrawOrder_ keeps its old value.
    if (!visible_) return;
    AffineTransform world = nodeToParentTransform().then(parentToWorld);
    uint8_t displayedOpacity = static_cast<uint8_t>(unsigned(opacity_) * parentOpacity / 255);
    Color3B displayedColor(uint8_t(unsigned(color_.r) * parentColor.r / 255),
                           uint8_t(unsigned(color_.g) * parentColor.g / 255),
                           uint8_t(unsigned(color_.b) * parentColor.b / 255));
    // Without cascading, children start again from full opacity and white, whatever the ancestors
    // have.
    uint8_t childOpacity = cascadeOpacity_ ? displayedOpacity : 255;
    Color3B childColor = cascadeColor_ ? displayedColor : Color3B::WHITE;

    sortAllChildren();
    size_t i = 0;
    // Children with negative z draw behind this node and the rest in front; i carries on into the
    // second loop. With z orders -1, 0 and 2, the node draws after the first. This split needs the
    // sort above.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(queue, world, childOpacity, childColor);
    // Taken between the two loops, so the number is higher than those of the children behind and
    // lower than those of the children in front.
    lastDrawOrder_ = nextDrawOrder();
    draw(queue, world, displayedOpacity, displayedColor);
    for (; i < children_.size(); ++i) children_[i]->visit(queue, world, childOpacity, childColor);
}

}  // namespace engine
