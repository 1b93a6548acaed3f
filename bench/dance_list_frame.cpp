// The card book at the 720 x 1280 canvas, every card owned, both previews dancing,
// the book gliding from flick to flick:
//  (a) update plus the scene graph's submission through a recording renderer,
//  (b) the whole frame rasterised by the off-screen software renderer, beside the
//      plain game frame (the bot playing) measured the same way in the same run,
//  (c) the book's init, cold: the caches emptied as the menu's exit leaves them.
#include <cstdio>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Screens.h"
#include "bench/BotGameFrames.h"
#include "bench/DriverStart.h"
#include "bench/Reached.h"
#include "bench/FrameFigures.h"
#include "bench/SceneInits.h"
#include "data/UserOptions.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/testing/HeadlessDriver.h"
#include "menu/SceneMenu.h"
#include "ui/ScreenFace.h"

using namespace engine;
using Clock = BenchClock;

namespace {

constexpr int kFlickEvery = 24;  // frames: a new flick before the last glide has slowed

DriverOptions optionsFor(DriverRenderer renderer) {
    DriverOptions options;
    options.renderer = renderer;
    options.language = "en";
    return options;
}

ScreenFace* bookOn(HeadlessDriver& driver) {
    Scene* scene = driver.contentScene();
    if (!scene || driver.isInTransition()) return nullptr;
    for (Node* child : scene->getChildren())
        if (auto* face = dynamic_cast<ScreenFace*>(child))
            if (face->namedNode("book")) return face;
    return nullptr;
}

// A returning player with every card, at levels across the four tiers, in the book.
ScreenFace* openFullBook(HeadlessDriver& driver, AppDelegate& app) {
    UserDefault::getInstance()->setIntegerForKey("tutorialMenu", -1);
    UserDefault::getInstance()->setIntegerForKey("tutorialDanceList", -1);
    UserDefault::getInstance()->setIntegerForKey("mode", 0);
    UserDefault::getInstance()->flush();
    startBenchDriverOrStop(driver, app, "card book bench");
    driver.stepUntil([&] { return driver.runningLayer<SceneMenu>() && !driver.isInTransition(); }, 600);
    for (int id = 0; id < 24; ++id) UserOptions::getInstance()->setDanceCard(id, 1 + id % 12);
    UserOptions::getInstance()->setCoin(1234567);
    showScreen(ScreenId::DanceList, 0.6f);
    driver.stepUntil([&] { return bookOn(driver) != nullptr; }, 200);
    return bookOn(driver);
}

// Frames of the book while it glides: a flick between two rows of cards every
// kFlickEvery frames, alternately left and right.
std::vector<double> glidingFrames(DriverRenderer renderer, int frames) {
    HeadlessDriver driver(optionsFor(renderer));
    AppDelegate app;
    ScreenFace* book = requireReached(openFullBook(driver, app), "card book bench", "the card book");
    std::vector<double> ms;
    ms.reserve(frames);
    bool left = true;
    float travelled = 0;
    float last = book->namedNode("book")->getPositionX();
    for (int i = 0; i < frames; ++i) {
        const int phase = i % kFlickEvery;
        if (phase == 0) driver.touchDown(Vec2(left ? 420 : 300, 729));
        if (phase == 3) {
            driver.touchUp(Vec2(left ? 380 : 340, 729));
            left = !left;
        }
        auto start = Clock::now();
        driver.step(1);
        ms.push_back(msSince(start));
        const float now = book->namedNode("book")->getPositionX();
        travelled += now > last ? now - last : last - now;
        last = now;
    }
    if (auto* recorder = dynamic_cast<RecordingRenderer*>(driver.renderer()))
        std::printf("  book, last frame: %d draw calls, %d triangles\n", recorder->drawCalls(), recorder->triangles());
    std::printf("  the book glided %.0f points over %d frames; previews %s\n", travelled, frames,
                book->namedNode("preview-book") && book->namedNode("preview-cat") ? "dancing" : "missing");
    return ms;
}

std::vector<double> coldBookInits(int samples) {
    HeadlessDriver driver(optionsFor(DriverRenderer::Null));
    AppDelegate app;
    requireReached(openFullBook(driver, app), "card book bench", "the card book");
    // From the menu, whose pictures share none with the book's.
    showScreen(ScreenId::Menu);
    requireReached(driver.stepUntil([&] { return driver.runningLayer<SceneMenu>() && !driver.isInTransition(); }, 200),
                   "card book bench", "the menu the book's cold inits start from");
    driver.step(2);
    return sceneInits(driver, samples, [] { return sceneOf(ScreenId::DanceList); });
}

}  // namespace

int main() {
    std::printf("card book frame cost at 720x1280, gliding, both previews\n");
    std::vector<double> recorded = glidingFrames(DriverRenderer::Recording, 3600);
    if (recorded.empty()) return 1;
    Figures recording = summarise(recorded);
    std::printf("(a) update + submission (recording renderer): median %.4f ms, p99 %.4f ms, max %.4f ms "
                "(target p99 <= 0.05)\n",
                recording.median, recording.p99, recording.max);

    Figures book = summarise(glidingFrames(DriverRenderer::OffScreen, 1200));
    std::vector<double> gameFrames = botGameFrames(DriverRenderer::OffScreen, 1200);
    if (gameFrames.empty()) {
        std::fprintf(stderr, "card book bench: the game run measured no frame; stopping\n");
        return 1;
    }
    Figures game = summarise(gameFrames);
    std::printf("(b) rasterised off-screen: book median %.3f ms, p99 %.3f ms; game median %.3f ms, p99 %.3f ms; "
                "book / game p99 = %.2f (target <= 1.5)\n",
                book.median, book.p99, game.median, game.p99, book.p99 / game.p99);

    Figures init = summarise(coldBookInits(40));
    std::printf("(c) book init, cold after the menu's exit: median %.2f ms, p99 %.2f ms, max %.2f ms "
                "(target median < 100)\n",
                init.median, init.p99, init.max);
    return 0;
}
