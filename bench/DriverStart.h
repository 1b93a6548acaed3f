#pragma once
// Starting the headless driver for a bench: a driver that refuses to start has
// nothing to measure, so the bench says why and stops instead of printing
// figures of nothing.
#include <cstdio>
#include <cstdlib>

#include "engine/Application.h"
#include "engine/testing/HeadlessDriver.h"

// False (and a line on stderr saying why) when the driver refused to start.
inline bool startBenchDriver(engine::HeadlessDriver& driver, engine::Application& app) {
    if (driver.start(app, 720, 1280)) return true;
    std::fprintf(stderr, "  the headless driver refused to start%s%s\n", driver.writableProblem().empty() ? "" : ": ",
                 driver.writableProblem().c_str());
    return false;
}

// Starts the driver or ends the bench with exit status 1.
inline void startBenchDriverOrStop(engine::HeadlessDriver& driver, engine::Application& app, const char* bench) {
    if (startBenchDriver(driver, app)) return;
    std::fprintf(stderr, "%s: nothing to measure; stopping\n", bench);
    std::exit(1);
}
