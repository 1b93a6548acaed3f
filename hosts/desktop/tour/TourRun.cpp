/*
 * Steps the headless app until a condition holds and taps points found on nodes or on a screen's
 * face, storing a reason whenever a wait or a named tap fails.
 */
#include "hosts/desktop/tour/Tour.h"

#include "engine/Node.h"
#include "engine/UserDefault.h"
#include "ui/ScreenFace.h"

bool TourRun::until(const std::function<bool()>& done, int maxFrames, const char* what) {
    if (driver.stepUntil(done, maxFrames)) return true;
    return fail(std::string(what) + " not reached in " + std::to_string(maxFrames) + " frames");
}

void TourRun::tapNode(const engine::Node* node) {
    if (!node) return;
    driver.tap(node->convertToWorldSpaceAR(engine::Vec2()));
    driver.step(1);
}

bool TourRun::tapNamed(const ScreenFace& face, const std::string& name) {
    engine::Vec2 at;
    if (!face.tapPoint(name, at)) return fail(name + " is not on show");
    driver.tap(at);
    driver.step(1);
    return true;
}

// Returns false in every case, so a state can end in "check or fail": true on success, otherwise
// false with the reason stored. A later reason replaces an earlier one.
bool TourRun::fail(const std::string& why) {
    failure = why;
    return false;
}

void setKey(const char* key, int value) {
    engine::UserDefault::getInstance()->setIntegerForKey(key, value);
    engine::UserDefault::getInstance()->flush();
}
