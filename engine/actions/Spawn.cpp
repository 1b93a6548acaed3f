/*
 * Runs a list of retained actions side by side, giving each the same time step. started_ marks
 * those still to be advanced and stopped, and running_ counts them; the group is done when the
 * count reaches zero.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>
#include <limits>

#include "engine/actions/Sequence.h"

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    Spawn* spawn = new Spawn();
    spawn->actions_ = retainActionList(actions, "Spawn");
    for (FiniteTimeAction* action : spawn->actions_)
        spawn->duration_ = std::max(spawn->duration_, action->getDuration());
    spawn->started_.assign(spawn->actions_.size(), false);
    return static_cast<Spawn*>(spawn->autorelease());
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : actions_) action->release();
}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    running_ = actions_.size();
    // Starting one action may stop the whole group; target_ is then null and the rest are not
    // started.
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        started_[i] = true;
        actions_[i]->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!started_[i]) continue;
        started_[i] = false;
        actions_[i]->stop();
    }
    running_ = 0;
    FiniteTimeAction::stop();
}

double Spawn::advance(double dt) {
    if (!target_) return dt;
    // An empty or finished group uses no time.
    if (running_ == 0) return dt;
    // What is left over is the time past the end of the last one to finish.
    double leftover = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!started_[i]) continue;
        double remaining = actions_[i]->advance(dt);
        if (!target_) return 0;  // stopped by a callback in one of them
        if (!actions_[i]->isDone()) continue;
        // Cleared before stop(), so a nested stop() of the group passes this action over.
        started_[i] = false;
        --running_;
        // If two actions end in this step with 0.25 and 0.75 s unused, the later one to end left
        // 0.25, and that is returned.
        leftover = std::min(leftover, remaining);
        actions_[i]->stop();
    }
    return running_ == 0 ? leftover : 0;
}

}  // namespace engine
