/*
 * Runs one off-screen session through loading, a fresh game, mid-game play and the fever look,
 * saving a PNG at each stop and reading it back to check that it shows more than one colour. The
 * stops share the session and the game, so each starts from the state the one before left.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/bots/SessionBot.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "tests/e2e/GameSession.h"

using namespace engine;

namespace {

std::string shotPath(const std::string& name) {
    std::string dir = std::string(ZIBBO_TEST_BINARY_DIR) + "/screenshots/";
    FileUtils::createDirectories(dir);
    return dir + name;
}

// A screenshot that shows something: not one flat colour.
void expectPicture(const std::string& path) {
    Image image;
    ASSERT_TRUE(image.loadFromFile(path)) << path;
    uint32_t first = image.pixel(0, 0);
    int differing = 0;
    // Samples every 16th pixel both ways: a picture of 1080 by 1920 gives 68 x 120 = 8160 samples,
    // and more than 100 must differ from the corner pixel.
    for (int y = 0; y < image.height(); y += 16)
        for (int x = 0; x < image.width(); x += 16)
            if (image.pixel(x, y) != first) ++differing;
    EXPECT_GT(differing, 100) << path;
}

}  // namespace

TEST(ScreenshotsTest, LoadingFirstFrameMidGameAndFever) {
    GameSession session(DriverRenderer::OffScreen);
    session.start(1080, 1920);
    session.driver.step(30);
    ASSERT_TRUE(session.driver.screenshot(shotPath("loading.png")));
    expectPicture(shotPath("loading.png"));

    GameLayer* game = session.startGame();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(session.driver.screenshot(shotPath("game_first_frame.png")));
    expectPicture(shotPath("game_first_frame.png"));

    SessionBot bot(5);
    session.playBot(bot, [&] { return game->isGameOver; }, 60 * 6);
    ASSERT_TRUE(session.driver.screenshot(shotPath("game_mid.png")));
    expectPicture(shotPath("game_mid.png"));

    // The bot's run stops early when the game is over, so the flag is cleared and the clock
    // refilled before fever is staged.
    game->stageRules().isGameOver = false;
    game->stageRules().time = game->maxTime;
    game->stageFever(6.0f);
    session.driver.step(20);
    ASSERT_TRUE(session.driver.screenshot(shotPath("game_fever.png")));
    expectPicture(shotPath("game_fever.png"));
    session.expectNoMissingAssets();
}
