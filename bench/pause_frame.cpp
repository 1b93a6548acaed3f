// The pause popup's and the game tutorials' cost at the 720 x 1280 canvas, in one
// run of the software renderer:
//  (a) the plain game frame, as the yardstick,
//  (b) the frame with the pause popup open over the game,
//  (c) the frame with the how-to-play page open, the busiest tutorial page,
//  (d) the frame with a dance-card tutorial page open over the game;
// each target p99 <= 1.5 x (a).
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/bots/SessionBot.h"
#include "bench/DriverStart.h"
#include "bench/FrameFigures.h"
#include "engine/UserDefault.h"
#include "engine/testing/HeadlessDriver.h"
#include "game/GameLayer.h"

using namespace engine;

namespace {

DriverOptions options() {
    DriverOptions o;
    o.renderer = DriverRenderer::OffScreen;
    o.language = "en";
    return o;
}

void print(const char* what, const std::vector<double>& ms, double yardstick) {
    const Figures f = summarise(ms);
    std::printf("%s: median %.3f ms, p99 %.3f ms, max %.3f ms over %zu frames", what, f.median, f.p99, f.max,
                ms.size());
    if (yardstick > 0) std::printf("; p99 %.2fx the plain game frame (target <= 1.5x)", f.p99 / yardstick);
    std::printf("\n");
}

}  // namespace

int main() {
    std::printf("pause popup and game tutorial cost at 720x1280, software renderer\n");
    AppDelegate app;
    HeadlessDriver driver(options());
    startBenchDriverOrStop(driver, app, "pause frame bench");
    SessionBot bot(11);
    Vec2 tap;
    // A new player: the bot reads the booster and how-to-play tutorials and plays.
    driver.stepUntil(
        [&] {
            if (bot.decide(driver.contentScene(), driver.dt(), tap)) driver.tap(tap);
            GameLayer* game = driver.runningLayer<GameLayer>();
            return game && !game->rules().isWaitStart && game->openPopups().empty() && !driver.isInTransition();
        },
        60 * 60);
    GameLayer* game = driver.runningLayer<GameLayer>();
    if (!game || game->rules().isWaitStart) {
        std::fprintf(stderr, "pause frame bench: no game in play was reached; stopping\n");
        return 1;
    }
    std::printf("  tutorial pages turned by the bot: %d\n", bot.pauseBot().pagesTurned());

    constexpr int kFrames = 1200;
    std::vector<double> plain, paused, howToPlay, danceCard;
    // Frames under a mission, its tutorial or the bot's own pause are not the plain frame.
    for (int i = 0; static_cast<int>(plain.size()) < kFrames && i < 6 * kFrames && !game->rules().isGameOver; ++i) {
        if (game->rules().time < 4.0f) game->stageRules().time = game->rules().maxTime;
        if (bot.decide(driver.contentScene(), driver.dt(), tap)) driver.tap(tap);
        if (!game->openPopups().empty()) {
            driver.step(1);
            continue;
        }
        const auto start = BenchClock::now();
        driver.step(1);
        plain.push_back(msSince(start));
    }

    auto measureOpen = [&](std::vector<double>& into) {
        for (int i = 0; i < kFrames && !game->openPopups().empty(); ++i) {
            const auto start = BenchClock::now();
            driver.step(1);
            into.push_back(msSince(start));
        }
    };
    // Opening a popup on the spot is the screen's own call: no face stages the pause or a tutorial page.
    game->showPopupResume(true);
    measureOpen(paused);
    game->showPopupResume(false);

    UserDefault::getInstance()->setIntegerForKey("tutorialGamePlay", 0);
    game->showPopupTutorial(true, 1);
    measureOpen(howToPlay);
    game->showPopupTutorial(false, 1);

    UserDefault::getInstance()->setIntegerForKey("tutorialDanceCardInput", 0);
    game->showPopupTutorial(true, 2);
    measureOpen(danceCard);
    game->showPopupTutorial(false, 2);

    std::printf("  %s after the plain frames\n", game->rules().isGameOver ? "game over" : "still in play");
    const double yardstick = summarise(plain).p99;
    print("(a) plain game frame", plain, 0);
    print("(b) pause popup open", paused, yardstick);
    print("(c) how-to-play page open", howToPlay, yardstick);
    print("(d) dance-card tutorial page open", danceCard, yardstick);
    return 0;
}
