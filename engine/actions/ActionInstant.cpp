#include "engine/actions/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

double ActionInstant::advance(double dt) {
    if (!target_ || done_) return dt;
    done_ = true;  // before execute: the callback may stop this action
    execute();
    return dt;
}

}  // namespace engine
