// Frame cost of the dance game played by the bot at the 720 x 1280 canvas:
//  (a) update plus the scene graph's submission through a recording renderer,
//  (b) the whole frame rasterised by the off-screen software renderer,
//  (c) a 120-second game under the null renderer, end to end,
// and the peak resident memory of the process.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/AppDelegate.h"
#include "app/bots/SessionBot.h"
#include "bench/BotGameFrames.h"
#include "bench/FrameFigures.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/testing/HeadlessDriver.h"
#include "game/GameLayer.h"
#include "menu/SceneMenu.h"
#include "services/AppManager.h"

using namespace engine;
using Clock = BenchClock;

namespace {
// A run that measured nothing has no figures to print: the bench stops there.
std::vector<double> measured(std::vector<double> frames, const char* run) {
    if (frames.empty()) {
        std::fprintf(stderr, "game frame bench: the %s run measured no frame; stopping\n", run);
        std::exit(1);
    }
    return frames;
}
}  // namespace

int main() {
    std::printf("game frame cost, 3600 frames of a bot game at 720x1280\n");
    Figures recording = summarise(measured(botGameFrames(DriverRenderer::Recording, 3600), "recording"));
    std::printf("(a) update + submission (recording renderer): median %.3f ms, p99 %.3f ms, max %.3f ms (target p99 <= 0.5)\n",
                recording.median, recording.p99, recording.max);
    Figures offscreen = summarise(measured(botGameFrames(DriverRenderer::OffScreen, 3600), "off-screen"));
    std::printf("(b) rasterised off-screen: median %.3f ms, p99 %.3f ms, max %.3f ms (target p99 <= 16.7)\n",
                offscreen.median, offscreen.p99, offscreen.max);

    auto start = Clock::now();
    std::vector<double> null = measured(botGameFrames(DriverRenderer::Null, 120 * 60), "null-renderer");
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
