#pragma once
#include "engine/Action.h"

namespace engine {

// An action spread over a duration. Each step adds dt to the elapsed time (the
// first step already moves on: there is no zero-length first tick) and calls
// update() with the progress 0..1; the step that reaches the duration applies 1.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return finished_; }
    double advance(double dt) override;
    double getElapsed() const { return elapsed_; }

    // progress: 0 at the start, 1 at the end.
    virtual void update(float progress) {}

protected:
    void setDuration(float seconds);

private:
    double elapsed_ = 0;
    bool finished_ = false;
};

// Durations are floats and steps add up floats, so "reached the end" forgives a
// rounding error far below any frame length (1 µs per second of duration).
bool reachedDuration(double elapsed, double duration);

}  // namespace engine
