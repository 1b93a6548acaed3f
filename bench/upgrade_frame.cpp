// The character collection at the 720 x 1280 canvas:
//  (a) the frame with the backdrop effects looping and the gacha open (neon, gift
//      and hint loops), rasterised by the off-screen software renderer, beside the
//      plain game frame (the bot playing) measured the same way in the same run;
//      and the one frame the gacha first opens in (its sheets decoded on a worker since init),
//  (b) the collection's init, cold: right after the menu's exit emptied the caches,
//  (c) one draw of the gacha (odds, weights, the slots it marks), alone.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Screens.h"
#include "bench/BotGameFrames.h"
#include "bench/DriverStart.h"
#include "bench/FrameFigures.h"
#include "bench/SceneInits.h"
#include "collection/GachaDraw.h"
#include "collection/SceneUpgrade.h"
#include "data/UserOptions.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/testing/HeadlessDriver.h"
#include "menu/SceneMenu.h"

using namespace engine;
using Clock = BenchClock;

namespace {

DriverOptions optionsFor(DriverRenderer renderer) {
    DriverOptions options;
    options.renderer = renderer;
    options.language = "en";
    return options;
}

void tutorialsDone() {
    UserDefault* defaults = UserDefault::getInstance();
    for (const char* key : {"tutorialMenu", "tutorialUpgrade", "tutorialUpgradeGetCard"})
        defaults->setIntegerForKey(key, -1);
    defaults->setIntegerForKey("mode", 0);
    defaults->flush();
}

// The collection of a returning player with coins and a full gift gauge.
SceneUpgrade* reachCollection(HeadlessDriver& driver) {
    driver.stepUntil([&] { return driver.runningLayer<SceneMenu>() && !driver.isInTransition(); }, 600);
    UserOptions::getInstance()->setCoin(123456);
    UserOptions::getInstance()->setTikoCardSumCoin(10);
    showScreen(ScreenId::Upgrade, 0.6f);
    driver.stepUntil([&] { return driver.runningLayer<SceneUpgrade>() && !driver.isInTransition(); }, 200);
    return driver.runningLayer<SceneUpgrade>();
}

bool press(HeadlessDriver& driver, const ScreenFace* face, const char* name) {
    Vec2 at;
    if (!face->tapPoint(name, at)) return false;
    driver.tap(at);
    driver.step(1);
    return true;
}

double gachaOpeningMs = 0;

std::vector<double> gachaFrames(int frames) {
    HeadlessDriver driver(optionsFor(DriverRenderer::OffScreen));
    AppDelegate app;
    tutorialsDone();
    startBenchDriverOrStop(driver, app, "collection frame bench");
    SceneUpgrade* screen = reachCollection(driver);
    driver.step(30);
    auto opening = Clock::now();
    const bool pressed = screen && press(driver, screen, "gacha");
    gachaOpeningMs = msSince(opening);
    if (!pressed || !screen->isOpen("gacha")) {
        std::fprintf(stderr, "  the gacha did not open\n");
        return {};
    }
    driver.step(30);
    std::vector<double> ms;
    ms.reserve(frames);
    for (int i = 0; i < frames; ++i) {
        auto start = Clock::now();
        driver.step(1);
        ms.push_back(msSince(start));
    }
    return ms;
}

std::vector<double> coldInits(int samples) {
    HeadlessDriver driver(optionsFor(DriverRenderer::Null));
    AppDelegate app;
    tutorialsDone();
    startBenchDriverOrStop(driver, app, "collection frame bench");
    driver.stepUntil([&] { return driver.runningLayer<SceneMenu>() && !driver.isInTransition(); }, 600);
    return sceneInits(driver, samples, [] { return SceneUpgrade::scene(); });
}

// Nanoseconds per draw over many, from a new player's table each time; the miss
// counter runs through the limit, so some draws are the guarantee (which logs).
double drawNanoseconds(GachaOdds odds, int draws) {
    srand48(1700000000);
    setLogSink([](const std::string&) {});
    std::array<int, kTikoSlotCount> fresh{};
    fresh[0] = 1;
    long sink = 0;
    auto start = Clock::now();
    for (int i = 0; i < draws; ++i) {
        std::array<int, kTikoSlotCount> owned = fresh;
        sink += drawCharacter(odds, i % 7, owned).drawnType;
    }
    const double ns = msSince(start) * 1e6 / draws;
    setLogSink(nullptr);
    if (sink < 0) std::printf("%ld\n", sink);
    return ns;
}

}  // namespace

int main() {
    std::printf("character collection at 720x1280\n");
    std::vector<double> collection = gachaFrames(1200);
    std::vector<double> gameFrames = botGameFrames(DriverRenderer::OffScreen, 1200);
    if (collection.empty() || gameFrames.empty()) {
        std::fprintf(stderr, "collection frame bench: a run measured no frame; stopping\n");
        return 1;
    }
    Figures gacha = summarise(collection);
    Figures game = summarise(gameFrames);
    std::printf("(a) rasterised off-screen, backdrop effects and the gacha open: median %.3f ms, p99 %.3f ms; "
                "game median %.3f ms, p99 %.3f ms; collection / game p99 = %.2f (target <= 1.5)\n",
                gacha.median, gacha.p99, game.median, game.p99, gacha.p99 / game.p99);
    std::printf("    the frame the gacha first opens in (its effect sheets, decoded on a worker since init, join the caches): %.2f ms\n", gachaOpeningMs);

    Figures init = summarise(coldInits(30));
    std::printf("(b) collection init, cold after the menu's exit: median %.2f ms, p99 %.2f ms, max %.2f ms "
                "(target median < 120)\n",
                init.median, init.p99, init.max);

    const double standard = drawNanoseconds(GachaOdds::Standard, 200000);
    const double rare = drawNanoseconds(GachaOdds::Rare, 200000);
    std::printf("(c) one draw: standard odds %.3f us, rare odds %.3f us (target < 5 us)\n", standard / 1000,
                rare / 1000);
    return 0;
}
