// Frame cost of the dance-card mission and fever at the 720 x 1280 canvas, with
// the plain game frame of the same run beside it:
//  (a) update plus submission through a recording renderer,
//  (b) the whole frame rasterised by the off-screen software renderer,
//  (c) the card's dance load at fever start (cache purge, sheet, frame build) for
//      every card in both looks, with the sheet decoded ahead as the game does and
//      decoded on the spot for comparison.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/AppDelegate.h"
#include "app/SessionBot.h"
#include "data/SpriteManager.h"
#include "data/UserOptions.h"
#include "engine/SheetPreload.h"
#include "engine/testing/HeadlessDriver.h"
#include "game/GameLayer.h"
#include "menu/SceneMenu.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

struct Figures {
    double median = 0, p99 = 0, max = 0;
    size_t count = 0;
};

Figures summarise(std::vector<double> ms) {
    if (ms.empty()) return {};
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[static_cast<size_t>(ms.size() * 0.99)], ms.back(), ms.size()};
}

void print(const char* what, const Figures& f) {
    std::printf("    %-28s median %.4f ms, p99 %.4f ms, max %.3f ms (%zu frames)\n", what, f.median, f.p99, f.max,
                f.count);
}

struct Run {
    std::vector<double> plain, cardShow, popup, fever;
    // The single frames where a stage begins.
    std::vector<double> cardShowOpens, popupOpens, feverStart;
    int missions = 0, fevers = 0;
};

// The owned cards of the bench's player: each family, both looks.
const int kOwnedCards[][2] = {{2, 3}, {10, 11}, {18, 5}, {22, 12}, {23, 7}};

double timed(HeadlessDriver& driver) {
    auto start = Clock::now();
    driver.step(1);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A bot game: `plainFrames` frames of plain play, then `missions` missions played
// by the bot (a dance card put in row 0 after each, once play is plain again).
Run play(DriverRenderer renderer, int plainFrames, int missions) {
    DriverOptions options;
    options.renderer = renderer;
    options.language = "en";
    HeadlessDriver driver(options);
    AppDelegate app;
    driver.start(app, 720, 1280);
    SessionBot bot(11);
    Vec2 tap;
    driver.stepUntil([&] { return driver.runningLayer<SceneMenu>() != nullptr; }, 600);
    for (const auto& card : kOwnedCards) UserOptions::getInstance()->setDanceCard(card[0], card[1]);
    driver.stepUntil(
        [&] {
            if (bot.decide(driver.contentScene(), driver.dt(), tap)) driver.tap(tap);
            return driver.runningLayer<GameLayer>() != nullptr && !driver.isInTransition();
        },
        600);
    GameLayer* game = driver.runningLayer<GameLayer>();
    Run run;
    if (!game) return run;

    auto decide = [&] {
        if (game->time < 2.0f) game->time = game->maxTime;
        if (bot.decide(driver.contentScene(), driver.dt(), tap)) driver.tap(tap);
    };
    for (int i = 0; i < plainFrames; ++i) {
        decide();
        const bool plain = !game->isDanceCardInput && !game->isDanceSkillShow && game->feverTime <= 0;
        const double ms = timed(driver);
        if (plain) run.plain.push_back(ms);
    }
    int calm = 0;
    bool popupBefore = false, showBefore = false;
    for (int guard = 0; run.missions < missions && guard < missions * 60 * 30; ++guard) {
        const bool plain = !game->isDanceCardInput && !game->isDanceSkillShow && game->feverTime <= 0;
        calm = plain ? calm + 1 : 0;
        if (calm > 60 && game->rows[0][LaneLeft] != DanceCard && game->rows[0][LaneRight] != DanceCard) {
            game->rows[0][1 - game->wantedLane()] = DanceCard;
            game->initIconList();
            game->initIconListPos();
            ++run.missions;
            calm = 0;
        }
        // The bench steps far faster than real time. The 0.2 s from the tap to the
        // card, and the card show's 1.9 s, in which the worker decodes what comes
        // next, get a little wall time to stand for them.
        const bool showing = game->isDanceCardInput && !game->isDanceSkillShow && game->feverTime <= 0;
        if ((showing && !showBefore) || (game->isDanceSkillShow && !popupBefore))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        showBefore = showing;
        popupBefore = game->isDanceSkillShow;
        decide();
        const bool popup = game->isDanceSkillShow;
        const bool cardShown = game->effects[1].isRunning();
        const bool feverBefore = game->feverTime > 0;
        const double ms = timed(driver);
        if (!feverBefore && game->feverTime > 0) {
            run.feverStart.push_back(ms);
            ++run.fevers;
        } else if (!popup && game->isDanceSkillShow) {
            run.popupOpens.push_back(ms);
        } else if (!cardShown && game->effects[1].isRunning()) {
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
    for (int i = 0; i < 60 * 12 && (game->feverTime > 0 || game->isDanceSkillShow); ++i) {
        decide();
        const bool fever = game->feverTime > 0 && !game->isDanceSkillShow;
        const double ms = timed(driver);
        if (fever) run.fever.push_back(ms);
    }
    return run;
}

void report(const char* title, const Run& run, double targetP99) {
    const Figures plain = summarise(run.plain), popup = summarise(run.popup), fever = summarise(run.fever);
    std::printf("%s: %d missions, %d fevers\n", title, run.missions, run.fevers);
    print("plain game frame", plain);
    print("card show", summarise(run.cardShow));
    print("direction popup open", popup);
    print("during fever", fever);
    print("card show starts (frame)", summarise(run.cardShowOpens));
    print("popup opens (frame)", summarise(run.popupOpens));
    print("fever starts (frame)", summarise(run.feverStart));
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
    driver.start(app, 720, 1280);
    SessionBot bot(3);
    Vec2 tap;
    driver.stepUntil(
        [&] {
            if (bot.decide(driver.contentScene(), driver.dt(), tap)) driver.tap(tap);
            return driver.runningLayer<GameLayer>() != nullptr && !driver.isInTransition();
        },
        600);
    GameLayer* game = driver.runningLayer<GameLayer>();
    if (!game) return;
    std::vector<double> ahead, onTheSpot;
    for (int pass = 0; pass < 2; ++pass) {
        for (int card = -1; card <= 23; ++card) {
            for (int level : {5, 11}) {
                if (card >= 0) UserOptions::getInstance()->setDanceCard(card, level);
                game->feverMotionId = card;
                const std::string sheet = SpriteManager::getInstance()->getMotionSheet(card);
                if (pass == 0) {
                    // As the card show does: decoding starts a mission's length before the load.
                    game->feverDancePreload = std::make_unique<SheetPreload>(std::vector<std::string>{sheet});
                    driver.step(60 * 3);
                    // Wall time too: the bench steps far faster than a real mission runs.
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                auto start = Clock::now();
                game->setPopupDanceSkillLoadNewDanceSkill();
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                (pass == 0 ? ahead : onTheSpot).push_back(ms);
                driver.step(1);
            }
        }
    }
    std::printf("(c) the card's dance load at fever start (purge, sheet, frame build), 50 cards and looks:\n");
    print("decoded ahead (as played)", summarise(ahead));
    print("decoded on the spot", summarise(onTheSpot));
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
