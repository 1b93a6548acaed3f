/*
 * Keeps a map from finger id to the one Touch that stands for it while it is down. A report goes
 * to the input observer first, raw and before any check; then the Touch is created, moved or
 * retired and passed to the dispatcher as a set of one. The map entry owns a reference to its
 * Touch. Entries are erased before the end and cancel handlers run, so those handlers already see
 * the finger as up.
 */
#include "engine/TouchInput.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/InputObserver.h"
#include "engine/Log.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"

namespace engine {
namespace {
bool isFinite(const Vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
TouchDispatcher* dispatcher() { return Director::getInstance()->getTouchDispatcher(); }
GLView* view() { return Director::getInstance()->getOpenGLView(); }
void observe(InputObserver::Touch phase, int id, const Vec2& point) {
    if (InputObserver* observer = InputObserver::installed()) observer->touch(phase, id, point);
}
}  // namespace

TouchInput::~TouchInput() {
    for (auto& entry : active_) entry.second.touch->release();
}

void TouchInput::began(int id, const Vec2& canvasPoint) {
    observe(InputObserver::Touch::Began, id, canvasPoint);
    // The first touch ends where it last was, since the new point belongs to the second one. This
    // comes before the canvas check, so a second down outside still ends the first.
    if (active_.count(id)) {
        log("touch %d came down again while down; the first one ends", id);
        finish(id, nullptr);
    }
    if (!isFinite(canvasPoint) || !view()->isInsideCanvas(canvasPoint)) {
        log("touch %d at (%g, %g) is outside the canvas; ignored", id, static_cast<double>(canvasPoint.x),
            static_cast<double>(canvasPoint.y));
        return;
    }
    Touch* touch = new Touch(id, canvasPoint);
    active_[id] = Finger{touch, false};
    // Held for the call: a handler may cancel every finger from inside it.
    touch->retain();
    dispatcher()->touchesBegan(TouchSet{touch});
    touch->release();
}

void TouchInput::moved(int id, const Vec2& canvasPoint) {
    observe(InputObserver::Touch::Moved, id, canvasPoint);
    auto it = active_.find(id);
    if (it == active_.end()) return;  // came down outside, or already lifted
    if (!isFinite(canvasPoint)) {
        log("touch %d moved to a point that is not a number; ignored", id);
        return;
    }
    Touch* touch = it->second.touch;
    touch->moveTo(keepOnCanvas(id, it->second, canvasPoint));
    // A handler may lift or cancel this finger, which erases the entry and drops its reference, so
    // the iterator must not be used after the dispatch.
    touch->retain();
    dispatcher()->touchesMoved(TouchSet{touch});
    touch->release();
}

void TouchInput::ended(int id, const Vec2& canvasPoint) {
    observe(InputObserver::Touch::Ended, id, canvasPoint);
    if (!active_.count(id)) return;
    finish(id, &canvasPoint);
}

void TouchInput::cancelled(int id) {
    observe(InputObserver::Touch::Cancelled, id, Vec2());
    auto it = active_.find(id);
    if (it == active_.end()) return;
    Touch* touch = it->second.touch;
    active_.erase(it);
    dispatcher()->touchesCancelled(TouchSet{touch});
    touch->release();
}

void TouchInput::beganInFrame(int id, const Vec2& framePixel) { began(id, view()->frameToCanvas(framePixel)); }
void TouchInput::movedInFrame(int id, const Vec2& framePixel) { moved(id, view()->frameToCanvas(framePixel)); }
void TouchInput::endedInFrame(int id, const Vec2& framePixel) { ended(id, view()->frameToCanvas(framePixel)); }

// Takes the first entry afresh each time, because a handler may change the map while it runs.
void TouchInput::cancelAll() {
    while (!active_.empty()) cancelled(active_.begin()->first);
}

// On a 480 by 320 canvas a finger at (500, -10) is held at (480, 0). The flag stays set when the
// finger comes back, so leaving is logged once per touch.
Vec2 TouchInput::keepOnCanvas(int id, Finger& finger, const Vec2& canvasPoint) {
    if (view()->isInsideCanvas(canvasPoint)) return canvasPoint;
    if (!finger.leftCanvas) {
        log("touch %d left the canvas at (%g, %g); held at its edge", id, static_cast<double>(canvasPoint.x),
            static_cast<double>(canvasPoint.y));
        finger.leftCanvas = true;
    }
    Size canvas = view()->getCanvasSize();
    return Vec2(std::clamp(canvasPoint.x, 0.0f, canvas.width), std::clamp(canvasPoint.y, 0.0f, canvas.height));
}

// The id must be in the map: the lookup is not checked here, both callers check first. With a null
// or non-finite point the touch ends at its last position.
void TouchInput::finish(int id, const Vec2* canvasPoint) {
    auto it = active_.find(id);
    Finger finger = it->second;
    active_.erase(it);
    if (canvasPoint && isFinite(*canvasPoint)) finger.touch->moveTo(keepOnCanvas(id, finger, *canvasPoint));
    dispatcher()->touchesEnded(TouchSet{finger.touch});
    finger.touch->release();
}

}  // namespace engine
