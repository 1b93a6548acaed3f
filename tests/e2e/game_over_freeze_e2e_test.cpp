#include <gtest/gtest.h>

#include "tests/e2e/GameSession.h"

// Once the time has run out, the play field takes no more taps and the timer no
// more time, whatever is on screen, until the player continues or leaves.
TEST(GameOverFreezeE2ETest, TapsAfterTheTimeRanOutNeitherScoreNorRefillTheTimer) {
    GameSession session;
    session.start();
    GameLayer* game = session.startGame();
    ASSERT_NE(game, nullptr);
    session.tapLane(GameSession::correctLane(game));
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->isGameOver; }, 60 * 10));
    const double score = game->score;
    const int touches = game->touchCnt;
    for (int i = 0; i < 20; ++i) session.tapLane(GameSession::correctLane(game));
    EXPECT_DOUBLE_EQ(game->score, score);
    EXPECT_EQ(game->touchCnt, touches);
    EXPECT_FLOAT_EQ(game->time, 0.0f);
    EXPECT_TRUE(game->isGameOver);
    session.expectNoMissingAssets();
}
