// The result popup's cost at the 720 x 1280 canvas, in one run:
//  (a) the plain game frame rasterised by the software renderer, as the yardstick,
//  (b) the result popup's frame while it counts, the same way (target p99 <= 1.5 x (a)),
//  (c) the share picture: the running scene drawn off-screen and written as a PNG
//      (target < 150 ms).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/AppDelegate.h"
#include "app/SharePicture.h"
#include "app/bots/SessionBot.h"
#include "bench/DriverStart.h"
#include "bench/Reached.h"
#include "engine/Menu.h"
#include "engine/testing/HeadlessDriver.h"
#include "game/GameFace.h"
#include "game/GameRules.h"
#include "game/ResultPopup.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

struct Figures {
    double median, p99, max;
    size_t count;
};

Figures summarise(std::vector<double> ms) {
    if (ms.empty()) return {0, 0, 0, 0};
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[static_cast<size_t>(ms.size() * 0.99)], ms.back(), ms.size()};
}

double millisecondsOf(const std::function<void()>& work) {
    auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A driver at 720 x 1280 drawing every frame in software, with a game running.
struct Run {
    Run() : driver(options()) {
        startBenchDriverOrStop(driver, app, "result frame bench");
        driver.stepUntil(
            [&] {
                if (bot.decide(driver.contentScene(), driver.dt(), tap)) driver.tap(tap);
                return driver.runningLayer<GameFace>() != nullptr && !driver.isInTransition();
            },
            600);
        game = requireReached(driver.runningLayer<GameFace>(), "result frame bench", "a running game");
        // The bot takes the game past its item popup.
        driver.stepUntil(
            [&] {
                if (bot.decide(driver.contentScene(), driver.dt(), tap)) driver.tap(tap);
                return game && game->openPopups().empty();
            },
            600);
    }
    static DriverOptions options() {
        DriverOptions o;
        o.renderer = DriverRenderer::OffScreen;
        o.language = "en";
        return o;
    }
    AppDelegate app;
    HeadlessDriver driver;
    SessionBot bot{11};
    Vec2 tap;
    GameFace* game = nullptr;
};

std::vector<double> plainGameFrames(int frames) {
    Run run;
    std::vector<double> ms;
    for (int i = 0; i < frames && run.game; ++i) {
        if (run.game->rules().time < 2.0f) run.game->stageRules().time = run.game->rules().maxTime;
        if (run.bot.decide(run.driver.contentScene(), run.driver.dt(), run.tap)) run.driver.tap(run.tap);
        ms.push_back(millisecondsOf([&] { run.driver.step(1); }));
    }
    return ms;
}

// A long count: many fevers in every tier and a large score, so the coins count
// for thousands of frames; the first second's wait is not measured.
void countingAndShare(int maxFrames, std::vector<double>& counting, std::vector<double>& share) {
    Run run;
    GameFace* game = run.game;
    if (!game) return;
    run.driver.tap(game->laneTapPoint(game->rules().wantedLane()));
    run.driver.step(1);
    const int fevers[4] = {12, 12, 12, 12}, rates[4] = {60, 70, 80, 90};
    game->stageFevers(fevers, rates);
    game->stageRules().score = 45000;
    run.driver.stepUntil([&] { return game->rules().isGameOver; }, 20 * 60);
    Vec2 pass;
    if (!game->tapPoint("offer-pass", pass)) stopUnreached("result frame bench", "the continue offer");
    run.driver.tap(pass);
    run.driver.step(1);
    run.driver.stepUntil([&] { return !game->resultPopup().isCountWaiting(); }, 120);
    while (game->isOpen("result") && game->resultPopup().getCountStage() < 12 && static_cast<int>(counting.size()) < maxFrames)
        counting.push_back(millisecondsOf([&] { run.driver.step(1); }));
    if (counting.empty()) stopUnreached("result frame bench", "the result's count");
    std::printf("  counted to stage %d, coin label %s\n", game->resultPopup().getCountStage(),
                !game->labelText("result-coins").empty() ? "shown" : "missing");
    for (int i = 0; i < 20; ++i) {
        share.push_back(millisecondsOf([] { saveSharePicture(); }));
        run.driver.step(1);
    }
}

}  // namespace

int main() {
    std::printf("result popup cost at 720x1280, software renderer\n");
    Figures plain = summarise(plainGameFrames(1800));
    std::printf("(a) plain game frame: median %.3f ms, p99 %.3f ms, max %.3f ms over %zu frames\n", plain.median,
                plain.p99, plain.max, plain.count);
    std::vector<double> counting, share;
    countingAndShare(3000, counting, share);
    Figures result = summarise(counting);
    std::printf("(b) result frame while counting: median %.3f ms, p99 %.3f ms, max %.3f ms over %zu frames; "
                "p99 %.2fx the plain game frame (target <= 1.5x)\n",
                result.median, result.p99, result.max, result.count, plain.p99 > 0 ? result.p99 / plain.p99 : 0.0);
    Figures picture = summarise(share);
    std::printf("(c) share picture rendered and written: median %.1f ms, max %.1f ms over %zu (target < 150)\n",
                picture.median, picture.max, picture.count);
    return 0;
}
