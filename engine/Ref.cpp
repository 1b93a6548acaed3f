/*
 * Counts references in a plain, non-atomic integer and deletes the object when the last one is
 * released.
 */
#include "engine/Ref.h"

#include <cassert>

#include "engine/AutoreleasePool.h"

namespace engine {

Ref::~Ref() {
    // Holders of the flag share its ownership, so they can still read it after the object is gone.
    if (alive_) *alive_ = false;
}

std::shared_ptr<const bool> Ref::aliveFlag() const {
    if (!alive_) alive_ = std::make_shared<bool>(true);
    return alive_;
}

void Ref::retain() { ++referenceCount_; }

void Ref::release() {
    assert(referenceCount_ > 0);
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

}  // namespace engine
