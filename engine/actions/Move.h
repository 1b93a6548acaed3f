#pragma once
#include "engine/Geometry.h"
#include "engine/actions/ActionInterval.h"

namespace engine {

// Moves the target by a distance. Moves running together add up: a change of
// position made by someone else while it runs is kept.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    MoveBy(float duration, const Vec2& delta);
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

// Moves the target to a position, from wherever it is when the action starts;
// the last step puts it exactly there.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    MoveTo(float duration, const Vec2& position);
    Vec2 start_;
    Vec2 end_;
};

}  // namespace engine
