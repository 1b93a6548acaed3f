#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/Action.h"

namespace engine {

// Runs actions side by side; done when the longest is. Made like a Sequence:
// Spawn::create(a, b, c), Spawn::create({a, b}), Spawn::create(list).
class Spawn : public FiniteTimeAction {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions) {
        return create(std::vector<FiniteTimeAction*>(actions));
    }
    template <typename... More>
    static Spawn* create(FiniteTimeAction* first, More... more) {
        return create(std::vector<FiniteTimeAction*>{first, more...});
    }
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return running_ == 0; }
    double advance(double dt) override;

private:
    Spawn() = default;
    std::vector<FiniteTimeAction*> actions_;  // retained
    std::vector<bool> started_;               // started and not yet stopped
    size_t running_ = 0;
};

}  // namespace engine
