#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Waits: in a sequence, the next action starts this much later.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

private:
    explicit DelayTime(float duration) { setDuration(duration); }
};

}  // namespace engine
