#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the target by an angle (degrees, clockwise).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    RotateBy(float duration, float degrees);
    float start_ = 0;
    float delta_;
};

// Turns the target to an angle the short way round (at most 180 degrees) and
// ends on exactly that angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    RotateTo(float duration, float degrees);
    float start_ = 0;
    float end_;
    float delta_ = 0;
};

}  // namespace engine
