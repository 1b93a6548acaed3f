#pragma once
#include "engine/Action.h"

namespace engine {

// An action that happens at once: execute() runs in the first step it gets (in a
// sequence, the step in which its turn comes) and hands all of dt on.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    double advance(double dt) override;

protected:
    virtual void execute() = 0;

private:
    bool done_ = false;
};

}  // namespace engine
