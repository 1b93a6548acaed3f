#pragma once
#include "engine/Ref.h"

namespace engine {

class Node;

// Base of every action. The action manager calls step(dt) once per frame on each
// running action of a running node, and stop() when it is done or removed.
// Concrete actions (move, fade, sequence, animate, ...) live in engine/actions/.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    virtual bool isDone() const { return true; }
    virtual void step(float dt) {}

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    int tag_ = INVALID_TAG;
};

}  // namespace engine
