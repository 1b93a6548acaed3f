#pragma once
// Timing a screen's set-up: each sample makes a new scene of it (its init runs),
// lets it go before the next, and steps one frame between, as a fade would.
#include <functional>
#include <vector>

#include "bench/FrameFigures.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/testing/HeadlessDriver.h"

// Milliseconds each make() took; cold empties the caches first, as a screen's exit leaves them.
inline std::vector<double> sceneInits(engine::HeadlessDriver& driver, int samples,
                                      const std::function<engine::Scene*()>& make, bool cold = true) {
    std::vector<double> ms;
    for (int i = 0; i < samples; ++i) {
        if (cold) engine::Director::getInstance()->purgeCachedData();
        auto start = BenchClock::now();
        engine::Scene* scene = make();
        ms.push_back(msSince(start));
        scene->retain();
        engine::AutoreleasePool::getInstance()->clear();
        scene->release();
        driver.step(1);
    }
    return ms;
}
