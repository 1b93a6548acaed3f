// Frame cost of the dance-card mission and fever at the 720 x 1280 canvas, with
// the plain game frame of the same run beside it:
//  (a) update plus submission through a recording renderer,
//  (b) the whole frame rasterised by the off-screen software renderer,
//  (c) the card's dance load at fever start (cache purge, sheet, frame build) for
//      every card in both looks, with the sheet decoded ahead as the game does and
//      decoded on the spot for comparison.
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "app/AppDelegate.h"
#include "app/bots/SessionBot.h"
#include "bench/DriverStart.h"
#include "bench/FrameFigures.h"
#include "bench/Reached.h"
#include "data/UserOptions.h"
#include "engine/testing/HeadlessDriver.h"
#include "game/GameFace.h"
#include "game/GameRules.h"
#include "menu/SceneMenu.h"

using namespace engine;

namespace {

void print(const char* what, const std::vector<double>& ms) {
    if (ms.empty()) {
        std::printf("    %-28s no frames\n", what);
        return;
    }
    const Figures f = summarise(ms);
    std::printf("    %-28s median %.4f ms, p99 %.4f ms, max %.3f ms (%zu frames)\n", what, f.median, f.p99, f.max,
                ms.size());
}

struct Run {
    std::vector<double> plain, cardShow, popup, fever;
    // The single frames where a stage begins.
    std::vector<double> cardShowOpens, popupOpens, feverStart;
    int missions = 0, fevers = 0;
};

// The owned cards of the bench's player: each family, both looks.
const std::vector<std::pair<int, int>> kOwnedCards = {{2, 3}, {10, 11}, {18, 5}, {22, 12}, {23, 7}};

double timed(HeadlessDriver& driver) {
    auto start = BenchClock::now();
    driver.step(1);
    return msSince(start);
}

// From launch through the menu (where the player is given `cards`) into a game.
GameFace* reachGame(HeadlessDriver& driver, SessionBot& bot, const std::vector<std::pair<int, int>>& cards) {
    Vec2 tap;
    driver.stepUntil([&] { return driver.runningLayer<SceneMenu>() != nullptr; }, 600);
    for (const auto& card : cards) UserOptions::getInstance()->setDanceCard(card.first, card.second);
    driver.stepUntil(
        [&] {
            if (bot.decide(driver.contentScene(), driver.dt(), tap)) driver.tap(tap);
            return driver.runningLayer<GameFace>() != nullptr && !driver.isInTransition() &&
                   !driver.runningLayer<GameFace>()->isOpen("item-select");
        },
        1200);
    return driver.runningLayer<GameFace>();
}

// A bot game: `plainFrames` frames of plain play, then `missions` missions played
// by the bot (a dance card put in row 0 after each, once play is plain again).
Run play(DriverRenderer renderer, int plainFrames, int missions) {
    DriverOptions options;
    options.renderer = renderer;
    options.language = "en";
    HeadlessDriver driver(options);
    AppDelegate app;
    startBenchDriverOrStop(driver, app, "mission frame bench");
    SessionBot bot(11);
    Vec2 tap;
    GameFace* game = requireReached(reachGame(driver, bot, kOwnedCards), "mission frame bench", "a game");
    Run run;
    const GameRules& rules = game->rules();
    auto inPopup = [game] { return game->isOpen("dance-skill"); };

    auto decide = [&] {
        if (rules.time < 2.0f) game->stageRules().time = rules.maxTime;
        if (bot.decide(driver.contentScene(), driver.dt(), tap)) driver.tap(tap);
    };
    for (int i = 0; i < plainFrames; ++i) {
        decide();
        const bool plain = !rules.isDanceCardInput && !inPopup() && rules.feverTime <= 0;
        const double ms = timed(driver);
        if (plain) run.plain.push_back(ms);
    }
    int calm = 0;
    bool popupBefore = false, showBefore = false;
    for (int guard = 0; run.missions < missions && guard < missions * 60 * 30; ++guard) {
        const bool plain = !rules.isDanceCardInput && !inPopup() && rules.feverTime <= 0;
        calm = plain ? calm + 1 : 0;
        if (calm > 60 && rules.rows[0][LaneLeft] != DanceCard && rules.rows[0][LaneRight] != DanceCard) {
            game->stageDanceCard();
            ++run.missions;
            calm = 0;
        }
        // The bench steps far faster than real time. The 0.2 s from the tap to the
        // card, and the card show's 1.9 s, in which the worker decodes what comes
        // next, get a little wall time to stand for them.
        const bool showing = rules.isDanceCardInput && !inPopup() && rules.feverTime <= 0;
        if ((showing && !showBefore) || (inPopup() && !popupBefore))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        showBefore = showing;
        popupBefore = inPopup();
        decide();
        const bool popup = inPopup();
        const bool cardShown = game->isEffectRunning(1);
        const bool feverBefore = rules.feverTime > 0;
        const double ms = timed(driver);
        if (!feverBefore && rules.feverTime > 0) {
            run.feverStart.push_back(ms);
            ++run.fevers;
        } else if (!popup && inPopup()) {
            run.popupOpens.push_back(ms);
        } else if (!cardShown && game->isEffectRunning(1)) {
            run.cardShowOpens.push_back(ms);
        } else if (popup) {
            run.popup.push_back(ms);
        } else if (feverBefore) {
            run.fever.push_back(ms);
        } else if (plain) {
            run.plain.push_back(ms);
        } else {
            run.cardShow.push_back(ms);
        }
    }
    // Let the last fever run out.
    for (int i = 0; i < 60 * 12 && (rules.feverTime > 0 || inPopup()); ++i) {
        decide();
        const bool fever = rules.feverTime > 0 && !inPopup();
        const double ms = timed(driver);
        if (fever) run.fever.push_back(ms);
    }
    return run;
}

void report(const char* title, const Run& run, double targetP99) {
    std::printf("%s: %d missions, %d fevers\n", title, run.missions, run.fevers);
    print("plain game frame", run.plain);
    print("card show", run.cardShow);
    print("direction popup open", run.popup);
    print("during fever", run.fever);
    print("card show starts (frame)", run.cardShowOpens);
    print("popup opens (frame)", run.popupOpens);
    print("fever starts (frame)", run.feverStart);
    if (run.plain.empty()) stopUnreached("mission frame bench", std::string(title) + ": plain play");
    if (run.cardShow.empty()) stopUnreached("mission frame bench", std::string(title) + ": a card show");
    if (run.popup.empty()) stopUnreached("mission frame bench", std::string(title) + ": a direction popup");
    if (run.fever.empty()) stopUnreached("mission frame bench", std::string(title) + ": a fever");
    const Figures plain = summarise(run.plain), popup = summarise(run.popup), fever = summarise(run.fever);
    if (targetP99 > 0) {
        std::printf("    target p99 <= %.2f ms: popup %s, fever %s\n", targetP99, popup.p99 <= targetP99 ? "met" : "MISSED",
                    fever.p99 <= targetP99 ? "met" : "MISSED");
    } else {
        std::printf("    p99 against the plain frame: popup %.2fx, fever %.2fx (target <= 1.5x)\n",
                    popup.p99 / plain.p99, fever.p99 / plain.p99);
    }
}

// The card's dance load of the fever start, on its own, for every card.
void danceLoads() {
    DriverOptions options;
    options.language = "en";
    HeadlessDriver driver(options);
    AppDelegate app;
    startBenchDriverOrStop(driver, app, "mission frame bench");
    SessionBot bot(3);
    GameFace* game = requireReached(reachGame(driver, bot, {}), "mission frame bench", "a game for the dance loads");
    std::vector<double> ahead, onTheSpot;
    for (int pass = 0; pass < 2; ++pass) {
        for (int card = -1; card <= 23; ++card) {
            for (int level : {5, 11}) {
                if (card >= 0) UserOptions::getInstance()->setDanceCard(card, level);
                // As the card show does: decoding starts a mission's length before the load.
                game->stageFeverDance(card, pass == 0);
                if (pass == 0) {
                    driver.step(60 * 3);
                    // Wall time too: the bench steps far faster than a real mission runs.
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                auto start = BenchClock::now();
                game->loadFeverDance();
                const double ms = msSince(start);
                (pass == 0 ? ahead : onTheSpot).push_back(ms);
                driver.step(1);
            }
        }
    }
    std::printf("(c) the card's dance load at fever start (purge, sheet, frame build), 50 cards and looks:\n");
    print("decoded ahead (as played)", ahead);
    print("decoded on the spot", onTheSpot);
    std::printf("    target: worst < 50 ms, decoded ahead: %s\n", summarise(ahead).max < 50 ? "met" : "MISSED");
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::printf("dance-card mission and fever frame cost at 720x1280\n");
    report("(a) update + submission (recording renderer)", play(DriverRenderer::Recording, 3600, 20), 0.05);
    report("(b) rasterised off-screen", play(DriverRenderer::OffScreen, 3600, 10), 0);
    danceLoads();
    return 0;
}
