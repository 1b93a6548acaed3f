// Frame cost of the main menu (seven stage loops and the dancing mascot) at the
// 720 x 1280 canvas:
//  (a) update plus the scene graph's submission through a recording renderer,
//  (b) the whole frame rasterised by the off-screen software renderer, beside the
//      plain game frame (the bot playing) measured the same way in the same run,
//  (c) the menu's init, cold: right after the game's exit emptied the caches.
#include <cstdio>
#include <functional>
#include <vector>

#include "app/AppDelegate.h"
#include "app/bots/SessionBot.h"
#include "bench/BotGameFrames.h"
#include "bench/DriverStart.h"
#include "bench/Reached.h"
#include "bench/FrameFigures.h"
#include "bench/SceneInits.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/testing/HeadlessDriver.h"
#include "game/GameFace.h"
#include "menu/SceneMenu.h"
#include "ui/ScreenFace.h"

using namespace engine;
using Clock = BenchClock;

namespace {

DriverOptions optionsFor(DriverRenderer renderer) {
    DriverOptions options;
    options.renderer = renderer;
    options.language = "en";
    return options;
}

// Taps a named button of the menu's face; false when it is not on show.
bool press(HeadlessDriver& driver, const ScreenFace* menu, const char* name) {
    Vec2 at;
    if (!menu || !menu->tapPoint(name, at)) return false;
    driver.tap(at);
    return true;
}

// The menu as a returning player sees it: the tutorial done.
const ScreenFace* reachMenu(HeadlessDriver& driver) {
    driver.stepUntil([&] { return driver.runningLayer<SceneMenu>() && !driver.isInTransition(); }, 600);
    const ScreenFace* menu = driver.runningLayer<SceneMenu>();
    if (menu && menu->isOpen("tutorial") && press(driver, menu, "tutorial-skip")) driver.step(1);
    return menu;
}

std::vector<double> menuFrames(DriverRenderer renderer, int frames) {
    HeadlessDriver driver(optionsFor(renderer));
    AppDelegate app;
    startBenchDriverOrStop(driver, app, "menu frame bench");
    const ScreenFace* menu = requireReached(reachMenu(driver), "menu frame bench", "the menu");
    std::vector<double> ms;
    ms.reserve(frames);
    for (int i = 0; i < frames && menu; ++i) {
        auto start = Clock::now();
        driver.step(1);
        ms.push_back(msSince(start));
    }
    if (auto* recorder = dynamic_cast<RecordingRenderer*>(driver.renderer()))
        std::printf("  menu, last frame: %d draw calls, %d triangles\n", recorder->drawCalls(), recorder->triangles());
    return ms;
}

// From a running game: the caches emptied as its exit leaves them, then a new menu.
std::vector<double> coldMenuInits(int samples) {
    HeadlessDriver driver(optionsFor(DriverRenderer::Null));
    AppDelegate app;
    startBenchDriverOrStop(driver, app, "menu frame bench");
    press(driver, requireReached(reachMenu(driver), "menu frame bench", "the menu"), "start");
    requireReached(driver.stepUntil([&] { return driver.runningLayer<GameFace>() && !driver.isInTransition(); }, 200),
                   "menu frame bench", "the game the menu's cold inits start from");
    return sceneInits(driver, samples, [] { return SceneMenu::scene(); });
}

}  // namespace

int main() {
    std::printf("menu frame cost at 720x1280\n");
    Figures recording = summarise(menuFrames(DriverRenderer::Recording, 3600));
    std::printf("(a) update + submission (recording renderer): median %.4f ms, p99 %.4f ms, max %.4f ms "
                "(target p99 <= 0.05)\n",
                recording.median, recording.p99, recording.max);

    Figures menu = summarise(menuFrames(DriverRenderer::OffScreen, 1200));
    std::vector<double> gameFrames = botGameFrames(DriverRenderer::OffScreen, 1200);
    if (gameFrames.empty()) {
        std::fprintf(stderr, "menu frame bench: the game run measured no frame; stopping\n");
        return 1;
    }
    Figures game = summarise(gameFrames);
    std::printf("(b) rasterised off-screen: menu median %.3f ms, p99 %.3f ms; game median %.3f ms, p99 %.3f ms; "
                "menu / game p99 = %.2f (target <= 1.5)\n",
                menu.median, menu.p99, game.median, game.p99, menu.p99 / game.p99);

    Figures init = summarise(coldMenuInits(40));
    std::printf("(c) menu init, cold after the game's exit: median %.2f ms, p99 %.2f ms, max %.2f ms "
                "(target median < 80)\n",
                init.median, init.p99, init.max);
    return 0;
}
