#pragma once
// The plain game frame the frame benches measure: the session bot plays from
// launch into a game and on, its timer kept up.
#include <cstdio>
#include <vector>

#include "app/AppDelegate.h"
#include "app/SessionBot.h"
#include "bench/FrameFigures.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/testing/HeadlessDriver.h"
#include "game/GameLayer.h"

// Reaches a running game, then plays `frames` frames with the bot, keeping the
// timer topped up so the whole run is play. Returns each frame's milliseconds.
inline std::vector<double> botGameFrames(engine::DriverRenderer renderer, int frames) {
    engine::DriverOptions options;
    options.renderer = renderer;
    options.language = "en";
    engine::HeadlessDriver driver(options);
    AppDelegate app;
    driver.start(app, 720, 1280);
    SessionBot bot(11);
    engine::Vec2 tap;
    driver.stepUntil(
        [&] {
            if (bot.decide(driver.contentScene(), driver.dt(), tap)) driver.tap(tap);
            return driver.runningLayer<GameLayer>() != nullptr && !driver.isInTransition();
        },
        1200);
    GameLayer* game = driver.runningLayer<GameLayer>();
    std::printf("  start-up to a running game: %d frames\n", driver.framesStepped());
    std::vector<double> ms;
    ms.reserve(frames);
    for (int i = 0; i < frames && game; ++i) {
        if (game->time < 2.0f) game->time = game->maxTime;
        if (bot.decide(driver.contentScene(), driver.dt(), tap)) driver.tap(tap);
        auto start = BenchClock::now();
        driver.step(1);
        ms.push_back(msSince(start));
    }
    if (auto* recorder = dynamic_cast<engine::RecordingRenderer*>(driver.renderer()))
        std::printf("  last frame: %d draw calls, %d triangles\n", recorder->drawCalls(), recorder->triangles());
    std::printf("  bot: %d taps, %d misses, score %.0f, level %d\n", bot.tapsMade(), bot.missesMade(),
                game ? game->score : 0.0, game ? game->level : 0);
    return ms;
}

