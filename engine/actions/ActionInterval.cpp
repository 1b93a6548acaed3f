/*
 * Keeps the clock of a timed action: advance() adds up dt, turns it into progress for update(),
 * and returns the time left over once the duration is reached.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double kTimeTolerance = 1e-6;
}

bool reachedDuration(double elapsed, double duration) {
    return elapsed + kTimeTolerance * std::max(1.0, duration) >= duration;
}

void ActionInterval::setDuration(float seconds) {
    duration_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    finished_ = false;
}

double ActionInterval::advance(double dt) {
    if (!target_ || finished_) return dt;
    if (std::isfinite(dt) && dt > 0) elapsed_ += dt;
    if (!reachedDuration(elapsed_, duration_)) {
        update(float(elapsed_ / duration_));
        return 0;
    }
    finished_ = true;
    update(1.0f);
    // With a duration of 1, an elapsed 1.25 hands 0.25 on; an end reached just early, within the
    // tolerance, would give a negative rest, so it is cut to 0.
    return std::max(0.0, elapsed_ - duration_);
}

}  // namespace engine
