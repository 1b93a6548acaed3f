#include "engine/FramePacer.h"

#include <cmath>

namespace engine {

void FramePacer::setInterval(double interval) {
    if (interval == interval_) return;
    interval_ = interval;
    started_ = false;
}

double FramePacer::nextDeadline(double now) {
    if (!started_ || !(interval_ > 0)) {
        started_ = true;
        deadline_ = now + (interval_ > 0 ? interval_ : 0);
        return deadline_;
    }
    deadline_ += interval_;
    if (now > deadline_) {
        // Late by a whole frame or more: the frames in between are gone; the next
        // one keeps to the grid.
        double behind = std::floor((now - deadline_) / interval_) + 1;
        deadline_ += behind * interval_;
        skipped_ += static_cast<long>(behind);
    }
    return deadline_;
}

}  // namespace engine
