/*
 * Makes a timed action that leaves its target unchanged and only takes up time.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    return static_cast<DelayTime*>((new DelayTime(duration))->autorelease());
}

}  // namespace engine
