#pragma once
#include "engine/Action.h"

namespace engine {

// Runs an action a number of times; each round starts with the time the round
// before left over in the same step.
class Repeat : public FiniteTimeAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return done_ >= times_; }
    double advance(double dt) override;
    unsigned getRoundsDone() const { return done_; }

private:
    Repeat(FiniteTimeAction* action, unsigned times);
    FiniteTimeAction* inner_;  // retained
    unsigned times_;
    unsigned done_ = 0;
    bool innerStarted_ = false;
};

// Runs an action again and again until stopped, carrying the time left over
// from one round into the next. A round of no length runs once per step.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    unsigned long getRoundsDone() const { return done_; }

private:
    explicit RepeatForever(FiniteTimeAction* action);
    FiniteTimeAction* inner_;  // retained
    unsigned long done_ = 0;
    bool innerStarted_ = false;
};

}  // namespace engine
