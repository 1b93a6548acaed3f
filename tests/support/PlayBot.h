#pragma once
// The session bot playing under the headless driver, one frame at a time: `done`
// is asked before each frame (true ends it), the bot taps where it decides,
// `eachFrame` runs (a host's answer, a look at the screen), then the frame is
// stepped. True when `done` held within maxFrames; with no `done`, all frames run.
#include <functional>

#include "app/bots/SessionBot.h"
#include "engine/testing/HeadlessDriver.h"

inline bool playBot(engine::HeadlessDriver& driver, SessionBot& bot, const std::function<bool()>& done,
                    int maxFrames, const std::function<void()>& eachFrame = {}) {
    engine::Vec2 tap;
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done && done()) return true;
        if (bot.decide(driver.contentScene(), driver.dt(), tap)) driver.tap(tap);
        if (eachFrame) eachFrame();
        driver.step(1);
    }
    return !done || done();
}
