// The game screen's init at the 720 x 1280 canvas, from the menu: the sheets, the
// stage, the rows, the dancer's motions and the item popup built before the fade.
//  (a) warm: the pictures are cached from the game made before,
//  (b) cold: the caches emptied first, as a screen change leaves them.
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/AppDelegate.h"
#include "bench/DriverStart.h"
#include "bench/FrameFigures.h"
#include "bench/SceneInits.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "game/GameLayer.h"
#include "menu/SceneMenu.h"

using namespace engine;
using Clock = BenchClock;

namespace {
std::vector<double> gameInits(HeadlessDriver& driver, int samples, bool cold) {
    return sceneInits(driver, samples, [] { return GameLayer::scene(); }, cold);
}
}  // namespace

int main() {
    DriverOptions options;
    options.renderer = DriverRenderer::Null;
    options.language = "en";
    HeadlessDriver driver(options);
    AppDelegate app;
    startBenchDriverOrStop(driver, app, "game init bench");
    if (!driver.stepUntil([&] { return driver.runningLayer<SceneMenu>() && !driver.isInTransition(); }, 600)) {
        std::fprintf(stderr, "game init bench: the menu was not reached; stopping\n");
        return 1;
    }
    std::printf("game init at 720x1280, 40 samples each\n");
    gameInits(driver, 2, false);
    Figures warm = summarise(gameInits(driver, 40, false));
    std::printf("(a) warm: median %.2f ms, p99 %.2f ms, max %.2f ms\n", warm.median, warm.p99, warm.max);
    Figures cold = summarise(gameInits(driver, 40, true));
    std::printf("(b) cold, caches emptied: median %.2f ms, p99 %.2f ms, max %.2f ms\n", cold.median, cold.p99,
                cold.max);
    return 0;
}
