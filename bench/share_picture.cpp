// The share picture at the 720 x 1280 canvas, over the game's result popup as a
// player shares it: the whole of it (drawn off-screen and written as a PNG, the
// target under 150 ms) and its parts, the drawing, the PNG written from the pixels
// and the file read back by our own decoder, which must give the same pixels.
// Exits non-zero when no result popup was reached or the file does not read back.
#include <cstdio>
#include <vector>

#include "app/AppDelegate.h"
#include "app/SharePicture.h"
#include "app/bots/SessionBot.h"
#include "bench/DriverStart.h"
#include "bench/FrameFigures.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/RenderTexture.h"
#include "engine/testing/HeadlessDriver.h"
#include "game/GameFace.h"
#include "game/GameLayer.h"

using namespace engine;

int main() {
    DriverOptions options;
    options.renderer = DriverRenderer::OffScreen;
    options.language = "en";
    HeadlessDriver driver(options);
    AppDelegate app;
    startBenchDriverOrStop(driver, app, "share picture bench");
    // A player who misses often: the game ends soon, on its result.
    SessionBot bot(5, 6.0f, 0.5f);
    Vec2 tap;
    auto resultOpen = [&] {
        const GameLayer* game = driver.runningLayer<GameLayer>();
        return game && !driver.isInTransition() && static_cast<const GameFace*>(game)->isOpen("result");
    };
    driver.stepUntil(
        [&] {
            if (resultOpen()) return true;
            if (bot.decide(driver.contentScene(), driver.dt(), tap)) driver.tap(tap);
            return false;
        },
        60 * 60 * 5);
    if (!resultOpen()) {
        std::printf("share picture bench: the result popup was not reached in %d frames; nothing measured\n",
                    driver.framesStepped());
        return 1;
    }
    driver.step(90);  // the popup in, its count under way

    constexpr int kSamples = 20;
    std::vector<double> whole, drawing, writing;
    const std::string path = sharePicturePath();
    for (int i = 0; i < kSamples; ++i) {
        auto start = BenchClock::now();
        saveSharePicture();
        whole.push_back(msSince(start));
        driver.step(1);
    }
    Image drawn;
    for (int i = 0; i < kSamples; ++i) {
        const Size window = Director::getInstance()->getWinSize();
        auto start = BenchClock::now();
        RenderTexture* shot = RenderTexture::create(int(window.width), int(window.height));
        shot->renderRunningScene();
        drawn = shot->getImage();
        drawing.push_back(msSince(start));
        start = BenchClock::now();
        drawn.savePNG(path);
        writing.push_back(msSince(start));
        driver.step(1);
    }
    Image readBack;
    const bool read = readBack.loadFromFile(path);
    bool same = read && readBack.width() == drawn.width() && readBack.height() == drawn.height();
    for (int y = 0; same && y < drawn.height(); ++y)
        for (int x = 0; same && x < drawn.width(); ++x) same = readBack.pixel(x, y) == drawn.pixel(x, y);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    long bytes = -1;
    if (file && std::fseek(file, 0, SEEK_END) == 0) bytes = std::ftell(file);
    if (file) std::fclose(file);

    const Figures w = summarise(whole), d = summarise(drawing), p = summarise(writing);
    std::printf("share picture at 720x1280 over the result popup, %d samples each\n", kSamples);
    std::printf("  whole (saveSharePicture): median %.1f ms, max %.1f ms (target < 150)\n", w.median, w.max);
    std::printf("  drawn off-screen and read back: median %.1f ms, max %.1f ms\n", d.median, d.max);
    std::printf("  PNG written from the pixels: median %.1f ms, max %.1f ms; file %ld bytes\n", p.median, p.max, bytes);
    if (!same) {
        std::printf("share picture bench: the written picture %s\n",
                    read ? "reads back with other pixels" : "does not read back");
        return 1;
    }
    std::printf("  read back by our decoder: the same %dx%d pixels\n", readBack.width(), readBack.height());
    return 0;
}
