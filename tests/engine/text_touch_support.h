#pragma once
// A finger on the canvas, for the menu and scroll view tests.
#include "engine/Director.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"

namespace texttest {

class Finger {
public:
    explicit Finger(engine::Vec2 at, int id = 1) : touch_(new engine::Touch(id, at)) {}
    ~Finger() { touch_->release(); }
    void down() { dispatcher()->touchesBegan({touch_}); }
    void moveTo(engine::Vec2 to) {
        touch_->moveTo(to);
        dispatcher()->touchesMoved({touch_});
    }
    void moveBy(engine::Vec2 by) { moveTo(touch_->getLocation() + by); }
    void up() { dispatcher()->touchesEnded({touch_}); }
    void cancel() { dispatcher()->touchesCancelled({touch_}); }
    engine::Touch* touch() const { return touch_; }

private:
    static engine::TouchDispatcher* dispatcher() { return engine::Director::getInstance()->getTouchDispatcher(); }
    engine::Touch* touch_;
};

inline void tap(engine::Vec2 at) {
    Finger f(at);
    f.down();
    f.up();
}

}  // namespace texttest
