#pragma once
// The plain game frame the frame benches measure: the session bot plays from
// launch into a game and on, its timer kept up.
#include <cstdio>
#include <vector>

#include "app/AppDelegate.h"
#include "app/bots/SessionBot.h"
#include "bench/DriverStart.h"
#include "bench/FrameFigures.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/testing/HeadlessDriver.h"
#include "game/GameFace.h"
#include "game/GameRules.h"

// Reaches a running game, then plays `frames` frames with the bot, keeping the
// timer topped up so the whole run is play. Returns each frame's milliseconds;
// none (and a line on stderr saying why) when the driver refused to start or no
// game was reached.
inline std::vector<double> botGameFrames(engine::DriverRenderer renderer, int frames) {
    engine::DriverOptions options;
    options.renderer = renderer;
    options.language = "en";
    engine::HeadlessDriver driver(options);
    AppDelegate app;
    if (!startBenchDriver(driver, app)) return {};
    SessionBot bot(11);
    engine::Vec2 tap;
    driver.stepUntil(
        [&] {
            if (bot.decide(driver.contentScene(), driver.dt(), tap)) driver.tap(tap);
            return driver.runningLayer<GameFace>() != nullptr && !driver.isInTransition();
        },
        1200);
    GameFace* game = driver.runningLayer<GameFace>();
    if (!game) {
        std::fprintf(stderr, "  no game was reached in %d frames\n", driver.framesStepped());
        return {};
    }
    std::printf("  start-up to a running game: %d frames\n", driver.framesStepped());
    std::vector<double> ms;
    ms.reserve(frames);
    for (int i = 0; i < frames && game; ++i) {
        if (game->rules().time < 2.0f) game->stageRules().time = game->rules().maxTime;
        if (bot.decide(driver.contentScene(), driver.dt(), tap)) driver.tap(tap);
        auto start = BenchClock::now();
        driver.step(1);
        ms.push_back(msSince(start));
    }
    if (auto* recorder = dynamic_cast<engine::RecordingRenderer*>(driver.renderer()))
        std::printf("  last frame: %d draw calls, %d triangles\n", recorder->drawCalls(), recorder->triangles());
    std::printf("  bot: %d taps, %d misses, score %.0f, level %d\n", bot.tapsMade(), bot.missesMade(),
                game ? game->rules().score : 0.0, game ? game->rules().level : 0);
    return ms;
}

