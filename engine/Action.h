#pragma once
#include "engine/Ref.h"

namespace engine {

class Node;

// Base of every action. The action manager calls step(dt) once per frame on each
// running action of a running node, and stop() when it is done or removed.
// Concrete actions (move, fade, sequence, animate, ...) live in engine/actions/.
// An action instance runs on one target at a time.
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

// An action with a known length (0 for instant ones): what sequences, spawns and
// repeats are made of. Time is handed on exactly: advance() reports how much of
// dt was left over after the action reached its end, so the next action of a
// sequence starts that far in.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

    // Runs the action on by dt seconds; returns the part of dt past its end
    // (0 while it has not ended, all of dt when it had ended before).
    virtual double advance(double dt) = 0;
    void step(float dt) override { advance(dt); }

protected:
    float duration_ = 0;
};

}  // namespace engine
