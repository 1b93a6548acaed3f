/*
 * Wraps a function as an instant action; an empty function is skipped and the action still counts
 * as done.
 */
#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return static_cast<CallFunc*>((new CallFunc(std::move(function)))->autorelease());
}

void CallFunc::execute() {
    if (function_) function_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return static_cast<CallFuncN*>((new CallFuncN(std::move(function)))->autorelease());
}

// target_ is not null here: advance() runs execute() only with a target.
void CallFuncN::execute() {
    if (function_) function_(target_);
}

}  // namespace engine
