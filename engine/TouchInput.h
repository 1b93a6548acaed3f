#pragma once
#include <map>

#include "engine/Geometry.h"

namespace engine {

class Touch;

// Turns fingers reported by the host (or the headless driver) into Touch objects
// and hands them to the director's touch dispatcher, one touch per call.
// Bad input is logged and never reaches the handlers: a finger that comes down
// outside the canvas is ignored until it lifts; one that leaves the canvas while
// down is held at the nearest edge (its end still arrives, so nobody waits for
// it); a move or lift of an unknown finger is dropped; a second down of a finger
// already down ends the first.
class TouchInput {
public:
    ~TouchInput();

    // Canvas points (origin bottom left, y up).
    void began(int id, const Vec2& canvasPoint);
    void moved(int id, const Vec2& canvasPoint);
    void ended(int id, const Vec2& canvasPoint);
    void cancelled(int id);
    // Frame pixels (origin top left), converted through the director's view.
    void beganInFrame(int id, const Vec2& framePixel);
    void movedInFrame(int id, const Vec2& framePixel);
    void endedInFrame(int id, const Vec2& framePixel);

    // Every finger still down is cancelled (focus loss, reset).
    void cancelAll();
    int activeCount() const { return static_cast<int>(active_.size()); }
    bool isDown(int id) const { return active_.count(id) != 0; }

private:
    struct Finger {
        Touch* touch;
        bool leftCanvas;
    };
    Vec2 keepOnCanvas(int id, Finger& finger, const Vec2& canvasPoint);
    void finish(int id, const Vec2* canvasPoint);
    std::map<int, Finger> active_;
};

}  // namespace engine
