// Frame cost of the dance game played by the bot at the 720 x 1280 canvas:
//  (a) update plus the scene graph's submission through a recording renderer,
//  (b) the whole frame rasterised by the off-screen software renderer,
//  (c) a 120-second game under the null renderer, end to end,
// and the peak resident memory of the process.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/AppDelegate.h"
#include "app/AppManager.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/testing/HeadlessDriver.h"
#include "app/SessionBot.h"
#include "game/GameLayer.h"
#include "menu/SceneMenu.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

struct Figures {
    double median, p99, max;
};

Figures summarise(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[static_cast<size_t>(ms.size() * 0.99)], ms.back()};
}

// Reaches a running game, then plays `frames` frames with the bot, keeping the
// timer topped up so the whole run is play. Returns each frame's milliseconds.
std::vector<double> playFrames(DriverRenderer renderer, int frames) {
    DriverOptions options;
    options.renderer = renderer;
    options.language = "en";
    HeadlessDriver driver(options);
    AppDelegate app;
    driver.start(app, 720, 1280);
    SessionBot bot(11);
    Vec2 tap;
    driver.stepUntil(
        [&] {
            if (bot.decide(driver.contentScene(), driver.dt(), tap)) driver.tap(tap);
            return driver.runningLayer<GameLayer>() != nullptr && !driver.isInTransition();
        },
        600);
    GameLayer* game = driver.runningLayer<GameLayer>();
    std::printf("  start-up to a running game: %d frames\n", driver.framesStepped());
    std::vector<double> ms;
    ms.reserve(frames);
    for (int i = 0; i < frames && game; ++i) {
        if (game->time < 2.0f) game->time = game->maxTime;
        if (bot.decide(driver.contentScene(), driver.dt(), tap)) driver.tap(tap);
        auto start = Clock::now();
        driver.step(1);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    if (auto* recorder = dynamic_cast<RecordingRenderer*>(driver.renderer()))
        std::printf("  last frame: %d draw calls, %d triangles\n", recorder->drawCalls(), recorder->triangles());
    std::printf("  bot: %d taps, %d misses, score %.0f, level %d\n", bot.tapsMade(), bot.missesMade(),
                game ? game->score : 0.0, game ? game->level : 0);
    return ms;
}

}  // namespace

int main() {
    std::printf("game frame cost, 3600 frames of a bot game at 720x1280\n");
    Figures recording = summarise(playFrames(DriverRenderer::Recording, 3600));
    std::printf("(a) update + submission (recording renderer): median %.3f ms, p99 %.3f ms, max %.3f ms (target p99 <= 0.5)\n",
                recording.median, recording.p99, recording.max);
    Figures offscreen = summarise(playFrames(DriverRenderer::OffScreen, 3600));
    std::printf("(b) rasterised off-screen: median %.3f ms, p99 %.3f ms, max %.3f ms (target p99 <= 16.7)\n",
                offscreen.median, offscreen.p99, offscreen.max);

    auto start = Clock::now();
    std::vector<double> null = playFrames(DriverRenderer::Null, 120 * 60);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    double playSeconds = 0;
    for (double frame : null) playSeconds += frame / 1000.0;
    std::printf("(c) 120 s of play under the null renderer: %.3f s of frames, %.0fx real time (target < 0.2 s); "
                "%.3f s with start-up and loading\n",
                playSeconds, 120.0 / playSeconds, seconds);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %.1f MB (target < 150)\n", usage.ru_maxrss / 1024.0);
    return 0;
}
