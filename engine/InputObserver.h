#pragma once
#include "engine/Geometry.h"

namespace engine {

// Sees everything the app receives from its host as it arrives, before the
// engine acts on it: each finger, back key, advert answer, pause and resume, and
// each frame's time. A recording of a session is one; it is what makes a fault a
// player met reproducible. One at a time; the observer is not owned.
class InputObserver {
public:
    enum class Touch { Began, Moved, Ended, Cancelled };

    virtual ~InputObserver() = default;
    virtual void frame(float dt) = 0;
    // Canvas points; a cancel carries no point.
    virtual void touch(Touch phase, int id, const Vec2& canvasPoint) = 0;
    virtual void backKey() = 0;
    virtual void videoResult(int result) = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;

    // Null stops observing.
    static void install(InputObserver* observer);
    static InputObserver* installed();
};

}  // namespace engine
