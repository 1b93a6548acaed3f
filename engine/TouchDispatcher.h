#pragma once
#include <vector>

#include "engine/Touch.h"

namespace engine {

class Node;

// A handler that claims single touches (menus, scroll views). It sees each touch
// on its own; returning true from touchBegan claims the touch, so the later
// moves and the end come to it, and a swallowing handler hides it from the rest.
class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    virtual bool touchBegan(Touch* touch, Event* event) = 0;
    virtual void touchMoved(Touch* touch, Event* event) {}
    virtual void touchEnded(Touch* touch, Event* event) {}
    virtual void touchCancelled(Touch* touch, Event* event) {}
    // The node whose place in the drawing order breaks ties of equal priority
    // (the one on top, as the running scene's tree stands, is asked first). Null: asked last.
    virtual Node* touchOrderNode() { return nullptr; }
};

// A handler that receives every touch not swallowed, all at once (layers).
class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void touchesBegan(const TouchSet& touches, Event* event) {}
    virtual void touchesMoved(const TouchSet& touches, Event* event) {}
    virtual void touchesEnded(const TouchSet& touches, Event* event) {}
    virtual void touchesCancelled(const TouchSet& touches, Event* event) {}
};

// Lower priority numbers are asked first; menus use MENU_PRIORITY so they go
// before layers and scroll views. Delegates may be added or removed while a
// touch is being dispatched.
class TouchDispatcher {
public:
    static constexpr int MENU_PRIORITY = -128;

    void addStandardDelegate(StandardTouchDelegate* delegate, int priority = 0);
    void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(StandardTouchDelegate* delegate);
    void removeDelegate(TargetedTouchDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const StandardTouchDelegate* delegate) const;
    bool hasDelegate(const TargetedTouchDelegate* delegate) const;

    // Off (during a transition): no handler hears a touch, except that a touch
    // ending that a targeted handler claimed earlier reaches it as a cancel.
    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
    bool isDispatchEvents() const { return dispatchEvents_; }

    void touchesBegan(const TouchSet& touches);
    void touchesMoved(const TouchSet& touches);
    void touchesEnded(const TouchSet& touches);
    void touchesCancelled(const TouchSet& touches);

private:
    struct Targeted {
        TargetedTouchDelegate* delegate;
        int priority;
        bool swallows;
        std::vector<Touch*> claimed;
        bool removed;
    };
    struct Standard {
        StandardTouchDelegate* delegate;
        int priority;
        bool removed;
    };
    enum class Phase { Began, Moved, Ended, Cancelled };
    void dispatch(const TouchSet& touches, Phase phase);
    void dropClaims(const TouchSet& touches);
    void purgeRemoved();
    static void destroy(Targeted* t);

    std::vector<Targeted*> targeted_;
    std::vector<Standard*> standard_;
    bool dispatchEvents_ = true;
    int dispatchDepth_ = 0;
};

}  // namespace engine
