#pragma once
#include "engine/actions/ActionInstant.h"

namespace engine {

// Removes the target from its parent (by default with clean-up, which stops its
// actions, this one included). One-shot effects end their sequence with it.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

protected:
    void execute() override;

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    bool cleanup_;
};

}  // namespace engine
