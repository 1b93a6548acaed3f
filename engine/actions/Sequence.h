#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/Action.h"

namespace engine {

// Runs actions one after the other. Each starts when its turn comes (so a MoveBy
// starts from where the one before left the target) and gets the time the one
// before did not use in the same step.
//   Sequence::create(MoveTo::create(0.2f, p), DelayTime::create(1), CallFunc::create(f))
//   Sequence::create({a, b, c});  Sequence::create(list);
// A trailing nullptr is accepted as an end marker.
class Sequence : public FiniteTimeAction {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions) {
        return create(std::vector<FiniteTimeAction*>(actions));
    }
    template <typename... More>
    static Sequence* create(FiniteTimeAction* first, More... more) {
        return create(std::vector<FiniteTimeAction*>{first, more...});
    }
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return current_ >= actions_.size(); }
    double advance(double dt) override;
    size_t getActionCount() const { return actions_.size(); }

private:
    Sequence() = default;
    std::vector<FiniteTimeAction*> actions_;  // retained
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// The actions of a list without its null entries, each retained; a null other
// than a trailing end marker is logged under the owner's name.
std::vector<FiniteTimeAction*> retainActionList(const std::vector<FiniteTimeAction*>& actions,
                                                const char* owner);

}  // namespace engine
