/*
 * Plays one retained inner action round after round, either a set number of times or without end.
 * Each pass of the loop starts the inner action if it is not running, gives it the time still left
 * and, once it is done, stops it and takes the unused time into the next round. A callback inside
 * a round may stop the outer action, so target_ is tested again after every advance.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/actions/Sequence.h"

namespace engine {

namespace {

// A step far longer than the round (the first frame after a long stall) does not
// replay thousands of rounds: past this many, whole rounds are skipped.
constexpr unsigned kMostRoundsPerStep = 100;

// An action that does nothing, standing in for a null one so callers never see null.
FiniteTimeAction* nothing() { return Sequence::create(std::vector<FiniteTimeAction*>()); }

}  // namespace

Repeat::Repeat(FiniteTimeAction* action, unsigned times) : inner_(action), times_(times) {
    inner_->retain();
    // Containers such as Sequence and Spawn read this total: 0.5 s repeated 3 times counts as 1.5
    // s.
    duration_ = inner_->getDuration() * float(times);
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat: null action");
        action = nothing();
    }
    return static_cast<Repeat*>((new Repeat(action, times))->autorelease());
}

Repeat::~Repeat() { inner_->release(); }

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = 0;
    // The inner action starts in the first advance(), not here, so it sees the target as it is at
    // that moment.
    innerStarted_ = false;
}

void Repeat::stop() {
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    FiniteTimeAction::stop();
}

double Repeat::advance(double dt) {
    double remaining = dt;
    double round = inner_->getDuration();
    for (unsigned rounds = 0; target_ && done_ < times_; ++rounds) {
        // Reached at most once per step, between rounds. With 1000 times, 100 done, 50 s remaining
        // and rounds of 0.25 s, min(200, 899) rounds are skipped, leaving 300 done and no time
        // over.
        if (rounds == kMostRoundsPerStep && round > 0) {
            // Keep the last round, which leaves the target in its final state.
            double skipped = std::min(std::floor(remaining / round), double(times_ - done_ - 1));
            done_ += static_cast<unsigned>(skipped);
            remaining -= skipped * round;
        }
        if (!innerStarted_) {
            innerStarted_ = true;
            inner_->startWithTarget(target_);
        }
        remaining = inner_->advance(remaining);
        if (!target_ || !inner_->isDone()) return 0;
        // Cleared before the inner stop(), so a stop() of this action from in there does not stop
        // the inner one twice.
        innerStarted_ = false;
        ++done_;
        inner_->stop();
    }
    return target_ ? remaining : 0;
}

RepeatForever::RepeatForever(FiniteTimeAction* action) : inner_(action) { inner_->retain(); }

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        log("RepeatForever: null action");
        action = nothing();
    }
    return static_cast<RepeatForever*>((new RepeatForever(action))->autorelease());
}

RepeatForever::~RepeatForever() { inner_->release(); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = 0;
    innerStarted_ = false;
}

void RepeatForever::stop() {
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    Action::stop();
}

void RepeatForever::step(float dt) {
    double remaining = dt;
    double round = inner_->getDuration();
    for (unsigned rounds = 0; target_; ++rounds) {
        // Without this a round of no length would loop here for good, and the division below would
        // be by zero.
        if (rounds > 0 && round <= 0) return;
        if (rounds == kMostRoundsPerStep) {
            double skipped = std::floor(remaining / round);
            done_ += static_cast<unsigned long>(skipped);
            remaining -= skipped * round;
        }
        if (!innerStarted_) {
            innerStarted_ = true;
            inner_->startWithTarget(target_);
        }
        remaining = inner_->advance(remaining);
        if (!target_ || !inner_->isDone()) return;
        innerStarted_ = false;
        ++done_;
        inner_->stop();
    }
}

}  // namespace engine
