// Frame cost of the item popup before a game, against the plain game frame of
// the same run, at the 720 x 1280 canvas: the popup with a level list open, its
// highlight turning and the sparkles running, then the game played by the bot.
//  (a) update plus submission through a recording renderer,
//  (b) the whole frame rasterised by the off-screen software renderer.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/bots/SessionBot.h"
#include "bench/DriverStart.h"
#include "bench/Reached.h"
#include "data/UserOptions.h"
#include "engine/MenuItemImage.h"
#include "engine/UserDefault.h"
#include "engine/testing/HeadlessDriver.h"
#include "game/GameLayer.h"
#include "menu/SceneMenu.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

struct Figures {
    double median, p99;
};

Figures summarise(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[static_cast<size_t>(ms.size() * 0.99)]};
}

double timedStep(HeadlessDriver& driver) {
    const auto start = Clock::now();
    driver.step(1);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void tapAt(HeadlessDriver& driver, const Vec2& point) {
    driver.tap(point);
    driver.step(1);
}

// The popup's frames, then the game's, from one app.
void measure(DriverRenderer renderer, const char* name, int frames) {
    DriverOptions options;
    options.renderer = renderer;
    options.language = "en";
    HeadlessDriver driver(options);
    AppDelegate app;
    startBenchDriverOrStop(driver, app, "item popup frame bench");
    driver.stepUntil([&] { return driver.runningLayer<SceneMenu>() != nullptr && !driver.isInTransition(); }, 600);
    SceneMenu* menu = requireReached(driver.runningLayer<SceneMenu>(), "item popup frame bench", "the menu");
    // A first launch opens on the menu's tutorial, whose shade takes the tap on start.
    Vec2 skip;
    if (menu->isOpen("tutorial") && menu->tapPoint("tutorial-skip", skip)) {
        driver.tap(skip);
        driver.step(1);
    }
    if (menu->isOpen("tutorial")) stopUnreached("item popup frame bench", "the menu without its tutorial");
    UserOptions* player = UserOptions::getInstance();
    for (int id = 0; id < 16; ++id) player->setItem(id, 2);
    player->saveData();
    // The game's tutorials seen, as a returning player has: nothing lies over the popup or the play.
    for (const char* seen : {"tutorialItemSelect", "tutorialGamePlay", "tutorialDanceCardInput"})
        UserDefault::getInstance()->setIntegerForKey(seen, -1);
    Vec2 start;
    if (!menu->tapPoint("start", start)) stopUnreached("item popup frame bench", "the menu's start button");
    driver.tap(start);
    driver.stepUntil([&] { return driver.runningLayer<GameLayer>() != nullptr && !driver.isInTransition(); }, 600);
    GameLayer* game = driver.runningLayer<GameLayer>();
    if (!game || !game->namedNode("item-play")) stopUnreached("item popup frame bench", std::string(name) + ": the item popup");
    tapAt(driver, ItemSelectPopup::slotTapPoint(0));
    tapAt(driver, ItemSelectPopup::entryTapPoint(3));
    tapAt(driver, ItemSelectPopup::entryTapPoint(3));
    tapAt(driver, ItemSelectPopup::slotTapPoint(1));
    tapAt(driver, ItemSelectPopup::entryTapPoint(3));  // highlighted and sparkling

    if (game->topPopup() != ItemSelectPopup::kName) stopUnreached("item popup frame bench", std::string(name) + ": the item popup on top");
    std::vector<double> popup;
    for (int i = 0; i < frames; ++i) popup.push_back(timedStep(driver));

    tapAt(driver, game->namedNode("item-play")->convertToWorldSpaceAR(Vec2()));
    SessionBot bot(11);
    Vec2 tap;
    if (!driver.stepUntil([&] { return !game->getIsPopupShow(); }, 600))
        stopUnreached("item popup frame bench", std::string(name) + ": play after the item popup");
    std::vector<double> play;
    for (int i = 0; i < frames; ++i) {
        if (game->time < 2.0f) game->time = game->maxTime;
        if (bot.decide(driver.contentScene(), driver.dt(), tap)) driver.tap(tap);
        play.push_back(timedStep(driver));
    }
    const Figures p = summarise(popup);
    const Figures g = summarise(play);
    std::printf("%s: item popup median %.3f ms, p99 %.3f ms; game median %.3f ms, p99 %.3f ms; popup p99 / game p99 "
                "%.2f\n",
                name, p.median, p.p99, g.median, g.p99, g.p99 > 0 ? p.p99 / g.p99 : 0.0);
}

}  // namespace

int main() {
    std::printf("item popup frame against the game frame, 1200 frames each at 720x1280\n");
    measure(DriverRenderer::Recording, "(a) update + submission (recording)", 1200);
    measure(DriverRenderer::OffScreen, "(b) rasterised off-screen", 1200);
    return 0;
}
