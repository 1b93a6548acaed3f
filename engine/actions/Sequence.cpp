/*
 * Plays a list of retained actions in order, with current_ marking the one whose turn it is. One
 * step may finish several actions, each receiving the time the one before did not use. An empty
 * list is done from the start and gives back all its time.
 */
#include "engine/actions/Sequence.h"

#include "engine/Log.h"

namespace engine {

std::vector<FiniteTimeAction*> retainActionList(const std::vector<FiniteTimeAction*>& actions,
                                                const char* owner) {
    std::vector<FiniteTimeAction*> kept;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            // Only a null before the last position is logged; one in last place is taken as the
            // end marker.
            if (i + 1 < actions.size()) log("%s: null action at %zu skipped", owner, i);
            continue;
        }
        actions[i]->retain();
        kept.push_back(actions[i]);
    }
    return kept;
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    Sequence* sequence = new Sequence();
    sequence->actions_ = retainActionList(actions, "Sequence");
    for (FiniteTimeAction* action : sequence->actions_) sequence->duration_ += action->getDuration();
    return static_cast<Sequence*>(sequence->autorelease());
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : actions_) action->release();
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    FiniteTimeAction::stop();
}

double Sequence::advance(double dt) {
    double remaining = dt;
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_];
        if (!currentStarted_) {
            // Set before the start call, so a stop() made from inside it still reaches this
            // action.
            currentStarted_ = true;
            action->startWithTarget(target_);
        }
        remaining = action->advance(remaining);
        // A callback in the action may have stopped this sequence.
        if (!target_ || !action->isDone()) return 0;
        // The flag and the index move on before stop(), so stopping the sequence from in there
        // does not stop this action again.
        currentStarted_ = false;
        ++current_;
        action->stop();
    }
    // The time left after the last action goes to the caller, which may be another Sequence or a
    // Repeat.
    return target_ ? remaining : 0;
}

}  // namespace engine
