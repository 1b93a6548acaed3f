#include "engine/TouchDispatcher.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {
namespace {
// Claimed touches are held so a claim never outlives its touch.
void releaseClaims(std::vector<Touch*>& claimed) {
    for (Touch* touch : claimed) touch->release();
    claimed.clear();
}

// Where a handler's node stands in the drawing order; greater is drawn later, on
// top. Read from the tree as it is when the touch arrives, not from the last frame
// drawn: a popup opened in this frame, before its first draw, already covers what
// it will cover. Nodes of the running scene come above all others; the others
// (and handlers with no node) keep the order they were last drawn in.
struct DrawPlace {
    bool inScene = false;
    // From the root down: a child's slot among its parent's children sorted for
    // drawing is 2 * index + 1; the node's own drawing, between its children below
    // zero and the rest, ends the path as 2 * (children drawn before it).
    std::vector<uint32_t> path;
    uint32_t lastDrawn = 0;

    bool operator<(const DrawPlace& o) const {
        if (inScene != o.inScene) return !inScene;
        if (!inScene) return lastDrawn < o.lastDrawn;
        return path < o.path;
    }
};

DrawPlace drawPlaceOf(Node* node, Node* scene) {
    DrawPlace place;
    if (!node) return place;
    place.lastDrawn = node->getLastDrawOrder();
    Node* root = node;
    while (root->getParent()) root = root->getParent();
    if (!scene || root != scene) return place;
    place.inScene = true;
    uint32_t below = 0;
    for (const Node* child : node->getChildren())
        if (child->getLocalZOrder() < 0) ++below;
    place.path.push_back(2 * below);
    for (Node* n = node; n->getParent(); n = n->getParent()) {
        Node* parent = n->getParent();
        // The order the next draw will use, so a child added or moved since counts.
        parent->sortAllChildren();
        const std::vector<Node*>& siblings = parent->getChildren();
        const auto at = std::find(siblings.begin(), siblings.end(), n);
        place.path.push_back(2 * static_cast<uint32_t>(at - siblings.begin()) + 1);
    }
    std::reverse(place.path.begin(), place.path.end());
    return place;
}
}  // namespace

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
    if (!delegate || hasDelegate(delegate)) return;
    standard_.push_back(new Standard{delegate, priority, false});
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate || hasDelegate(delegate)) return;
    targeted_.push_back(new Targeted{delegate, priority, swallowsTouches, {}, false});
}

void TouchDispatcher::removeDelegate(StandardTouchDelegate* delegate) {
    for (Standard* s : standard_)
        if (s->delegate == delegate) s->removed = true;
    if (dispatchDepth_ == 0) {
        standard_.erase(std::remove_if(standard_.begin(), standard_.end(),
                                       [](Standard* s) { return s->removed ? (delete s, true) : false; }),
                        standard_.end());
    }
}

void TouchDispatcher::removeDelegate(TargetedTouchDelegate* delegate) {
    for (Targeted* t : targeted_)
        if (t->delegate == delegate) t->removed = true;
    if (dispatchDepth_ == 0) {
        targeted_.erase(std::remove_if(targeted_.begin(), targeted_.end(),
                                       [](Targeted* t) { return t->removed ? (destroy(t), true) : false; }),
                        targeted_.end());
    }
}

void TouchDispatcher::removeAllDelegates() {
    for (Standard* s : standard_) s->removed = true;
    for (Targeted* t : targeted_) t->removed = true;
    if (dispatchDepth_ == 0) {
        for (Standard* s : standard_) delete s;
        for (Targeted* t : targeted_) destroy(t);
        standard_.clear();
        targeted_.clear();
    }
}

bool TouchDispatcher::hasDelegate(const StandardTouchDelegate* delegate) const {
    for (const Standard* s : standard_)
        if (s->delegate == delegate && !s->removed) return true;
    return false;
}

bool TouchDispatcher::hasDelegate(const TargetedTouchDelegate* delegate) const {
    for (const Targeted* t : targeted_)
        if (t->delegate == delegate && !t->removed) return true;
    return false;
}

void TouchDispatcher::touchesBegan(const TouchSet& touches) { dispatch(touches, Phase::Began); }
void TouchDispatcher::touchesMoved(const TouchSet& touches) { dispatch(touches, Phase::Moved); }
void TouchDispatcher::touchesEnded(const TouchSet& touches) { dispatch(touches, Phase::Ended); }
void TouchDispatcher::touchesCancelled(const TouchSet& touches) { dispatch(touches, Phase::Cancelled); }

void TouchDispatcher::destroy(Targeted* t) {
    releaseClaims(t->claimed);
    delete t;
}

void TouchDispatcher::dropClaims(const TouchSet& touches) {
    ++dispatchDepth_;
    Event event;
    for (Targeted* t : std::vector<Targeted*>(targeted_)) {
        for (Touch* touch : touches) {
            auto c = std::find(t->claimed.begin(), t->claimed.end(), touch);
            if (c == t->claimed.end()) continue;
            t->claimed.erase(c);
            if (!t->removed) t->delegate->touchCancelled(touch, &event);
            touch->release();
        }
    }
    --dispatchDepth_;
    purgeRemoved();
}

void TouchDispatcher::purgeRemoved() {
    if (dispatchDepth_ != 0) return;
    standard_.erase(std::remove_if(standard_.begin(), standard_.end(),
                                   [](Standard* s) { return s->removed ? (delete s, true) : false; }),
                    standard_.end());
    targeted_.erase(std::remove_if(targeted_.begin(), targeted_.end(),
                                   [](Targeted* t) { return t->removed ? (destroy(t), true) : false; }),
                    targeted_.end());
}

void TouchDispatcher::dispatch(const TouchSet& touches, Phase phase) {
    if (touches.empty()) return;
    if (!dispatchEvents_) {
        // A touch claimed before dispatch went off still ends for its claimant, as a cancel.
        if (phase == Phase::Ended || phase == Phase::Cancelled) dropClaims(touches);
        return;
    }
    ++dispatchDepth_;
    Event event;

    // Targeted handlers first: by priority, then the one on top.
    std::vector<std::pair<Targeted*, DrawPlace>> ranked;
    ranked.reserve(targeted_.size());
    Node* scene = Director::getInstance()->getRunningScene();
    // A handler removed in a dispatch still running may be gone already: not asked.
    for (Targeted* t : targeted_)
        ranked.emplace_back(t, t->removed ? DrawPlace() : drawPlaceOf(t->delegate->touchOrderNode(), scene));
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        if (a.first->priority != b.first->priority) return a.first->priority < b.first->priority;
        return b.second < a.second;
    });
    std::vector<Targeted*> order;
    order.reserve(ranked.size());
    for (const auto& r : ranked) order.push_back(r.first);

    TouchSet remaining(touches);
    for (Targeted* t : order) {
        if (remaining.empty()) break;
        for (auto it = remaining.begin(); it != remaining.end();) {
            Touch* touch = *it;
            if (t->removed) break;
            bool claimed = false;
            if (phase == Phase::Began) {
                if (t->delegate->touchBegan(touch, &event)) {
                    claimed = true;
                    if (!t->removed) {
                        touch->retain();
                        t->claimed.push_back(touch);
                    }
                }
            } else {
                auto c = std::find(t->claimed.begin(), t->claimed.end(), touch);
                if (c != t->claimed.end()) {
                    claimed = true;
                    if (phase == Phase::Moved) {
                        t->delegate->touchMoved(touch, &event);
                    } else {
                        t->claimed.erase(c);
                        if (phase == Phase::Ended) t->delegate->touchEnded(touch, &event);
                        else t->delegate->touchCancelled(touch, &event);
                        touch->release();
                    }
                }
            }
            if (claimed && t->swallows) {
                it = remaining.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Standard handlers get what nobody swallowed, all at once.
    if (!remaining.empty()) {
        std::vector<Standard*> standardOrder(standard_);
        std::stable_sort(standardOrder.begin(), standardOrder.end(),
                         [](Standard* a, Standard* b) { return a->priority < b->priority; });
        for (Standard* s : standardOrder) {
            if (s->removed) continue;
            switch (phase) {
                case Phase::Began: s->delegate->touchesBegan(remaining, &event); break;
                case Phase::Moved: s->delegate->touchesMoved(remaining, &event); break;
                case Phase::Ended: s->delegate->touchesEnded(remaining, &event); break;
                case Phase::Cancelled: s->delegate->touchesCancelled(remaining, &event); break;
            }
        }
    }

    --dispatchDepth_;
    purgeRemoved();
}

}  // namespace engine
