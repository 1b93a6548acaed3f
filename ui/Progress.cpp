/*
 * Shows a share of a value by cropping the gauge picture and moving the sprite to make up for the
 * cut. initProgress records the full width and position that setCur measures from, so it has to
 * come first.
 */
#include "ui/Progress.h"

#include "engine/Log.h"

Progress* Progress::create(const char* file) {
    Progress* gauge = new Progress();
    if (file == nullptr || !gauge->initWithFile(file)) {
        engine::log("Progress: no gauge picture %s", file ? file : "(null)");
        // Not yet autoreleased, so the reference from new is given up by hand.
        gauge->release();
        return nullptr;
    }
    gauge->autorelease();
    return gauge;
}

void Progress::initProgress(double maxValue) {
    max = maxValue;
    fullWidth = getContentSize().width;
    startPos = getPosition();
}

void Progress::setCur(double value) {
    if (value < 0) value = 0;
    cur = value;
    // A gauge without a maximum shows empty rather than a width of infinity.
    float fraction = max > 0 ? static_cast<float>(cur / max) : 0.0f;
    float width = fullWidth * fraction;
    // Half the cut width is taken off x to hold the left edge: at full width 200, x 100 and a
    // quarter full, the width is 50 and x is 100 - 75 = 25, so the edge stays at 0.
    setPosition(startPos.x - (fullWidth - width) * 0.5f, startPos.y);
    setTextureRect(engine::Rect(0, 0, width, getContentSize().height));
}
