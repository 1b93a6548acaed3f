/*
 * Takes the target out of its parent at once, handing over the clean-up choice given at creation.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return static_cast<RemoveSelf*>((new RemoveSelf(cleanup))->autorelease());
}

void RemoveSelf::execute() { target_->removeFromParentAndCleanup(cleanup_); }

}  // namespace engine
