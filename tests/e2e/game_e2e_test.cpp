/*
 * Plays the game screen through simulated frames, taps and back keys, then checks the timer,
 * score, combo, rows, popups and labels against the layer's own state. The fixture starts a new
 * session and game for each test. The clock stands still until the first tap, so tests that need
 * it running begin with a correct one. Where real play would take too long, stageRules() writes
 * the time or score directly and the next tap carries on from that value.
 */
#include <gtest/gtest.h>

#include "app/bots/SessionBot.h"
#include "data/LevelManager.h"
#include "data/UserOptions.h"
#include "engine/AudioEngine.h"
#include "engine/LabelBMFont.h"
#include "engine/Sprite.h"
#include "tests/e2e/DriverChecks.h"
#include "tests/e2e/GameSession.h"

using namespace engine;

namespace {

class GameE2ETest : public ::testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, which is why the bodies use game
    // without a null check.
    void SetUp() override {
        session.start();
        game = session.startGame();
        ASSERT_NE(game, nullptr);
    }
    // Runs after every test, so a picture or frame missing at any point fails even a test that
    // never asks about assets.
    void TearDown() override { session.expectNoMissingAssets(); }
    GameSession session;
    GameLayer* game = nullptr;
};

}  // namespace

TEST_F(GameE2ETest, AfterPlayNoPopupShowsAndTheFirstTapStartsTheTimer) {
    EXPECT_TRUE(game->isWaitStart);
    EXPECT_FALSE(game->getIsPopupShow());
    const float before = game->time;
    session.driver.step(30);
    EXPECT_FLOAT_EQ(game->time, before);  // no drain while waiting

    session.tapLane(GameSession::correctLane(game));
    EXPECT_FALSE(game->isWaitStart);
    EXPECT_EQ(game->comboCnt, 1);
    EXPECT_DOUBLE_EQ(game->score, 1.0);
    EXPECT_EQ(game->labelText("score"), "1");
    EXPECT_EQ(game->labelText("combo"), "1");
    EXPECT_TRUE(playedEffect(session.driver, "sound/touch_success.mp3"));
    session.driver.step(60);
    EXPECT_LT(game->time, before);
    session.expectNoMissingAssets();
}

TEST_F(GameE2ETest, RowsSlideDownAndTheNewRowFadesIn) {
    session.tapLane(GameSession::correctLane(game));
    const Node* newest = game->namedNode("row-4-left");
    ASSERT_NE(newest, nullptr);
    EXPECT_LT(newest->getOpacity(), 255);
    EXPECT_GT(newest->getPositionY(), game->rowPlace(4, LaneLeft).point.y);
    // Six frames are 0.1 s at 60 frames a second, just past the 0.09 s slide and fade, so the row
    // must rest exactly on its place.
    session.driver.step(6);  // 0.09 s
    EXPECT_EQ(newest->getOpacity(), 255);
    EXPECT_FLOAT_EQ(newest->getPositionY(), game->rowPlace(4, LaneLeft).point.y);
    const Node* first = game->namedNode("row-0-left");
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->getPositionX(), game->rowPlace(0, LaneLeft).point.x);
    EXPECT_FLOAT_EQ(first->getScaleX(), game->rowPlace(0, LaneLeft).scale);
}

TEST_F(GameE2ETest, ABananaCostsTimeComboAndShakesAndStumbles) {
    for (int i = 0; i < 3; ++i) session.tapLane(GameSession::correctLane(game));
    ASSERT_EQ(game->comboCnt, 3);
    const int rowsBefore = game->rowCnt;
    const float timeBefore = game->time;
    // With two lanes numbered 0 and 1, one minus the correct lane is the wrong one. The miss
    // leaves rowCnt alone but still counts as a touch: three hits and this make the 4 checked
    // below.
    session.tapLane(1 - GameSession::correctLane(game));
    EXPECT_EQ(game->comboCnt, 0);
    EXPECT_EQ(game->rowCnt, rowsBefore);
    // The penalty is one second; the rest allows for two frames of normal drain at a rate of 1.05,
    // with a tolerance for the exact frame count.
    EXPECT_NEAR(game->time, timeBefore - 1.0f - 2 * (1 / 60.0f) * 1.05f, 0.02f);
    EXPECT_TRUE(game->dancer().stumbling);
    EXPECT_TRUE(playedEffect(session.driver, "sound/touch_fail.mp3"));
    session.driver.step(4);
    EXPECT_NE(game->getPositionX(), 0.0f);  // shaking
    session.driver.step(30);
    EXPECT_FLOAT_EQ(game->getPositionX(), 0.0f);
    EXPECT_FALSE(game->dancer().stumbling);  // the stumble played once (0.23 s)
    EXPECT_EQ(game->touchCnt, 4);
}

TEST_F(GameE2ETest, ATimeBonusAddsASecondUpToTheFullTime) {
    // Play correct taps until a time bonus comes up in row 0 (every 45 to 90 rows).
    int taps = 0;
    // Resetting the time before each tap keeps the game from ending during the search. The cap of
    // 200 taps ends the loop if no bonus comes, and the assertion after it tells the two exits
    // apart.
    while (game->rows[0][GameSession::correctLane(game)] != TimeBonus && taps < 200) {
        game->stageRules().time = 5.0f;
        session.tapLane(GameSession::correctLane(game));
        ++taps;
    }
    ASSERT_EQ(game->rows[0][GameSession::correctLane(game)], TimeBonus);
    game->stageRules().time = 5.0f;
    session.tapLane(GameSession::correctLane(game));
    // From 5 seconds the bonus gives 6, less one frame's drain at the current level's rate.
    EXPECT_NEAR(game->time, 6.0f - (1 / 60.0f) * LevelManager::getInstance()->getLevelReduceTimeRate(game->level),
                1e-3f);
}

TEST_F(GameE2ETest, TheLevelRisesOnThe101stTap) {
    for (int tap = 1; tap <= 100; ++tap) {
        // A full timer before each tap keeps a hundred taps from running out of time.
        game->stageRules().time = game->maxTime;
        session.tapLane(GameSession::correctLane(game));
    }
    EXPECT_EQ(game->touchCnt, 100);
    EXPECT_EQ(game->level, 0);
    session.tapLane(GameSession::correctLane(game));
    EXPECT_EQ(game->level, 1);
    EXPECT_EQ(game->bestComboCnt, 101);
}

TEST_F(GameE2ETest, TimeRunsOutOnceAndTheBackKeyPassesTheOfferThenLeavesForTheMenu) {
    session.tapLane(GameSession::correctLane(game));
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->isGameOver; }, 60 * 10));
    EXPECT_FLOAT_EQ(game->time, 0.0f);
    EXPECT_TRUE(game->isContinueUsed);
    EXPECT_TRUE(game->isGameOverShow);
    // The first back key only swaps the continue offer for the result; the second leaves for the
    // menu.
    session.driver.backKey();
    session.driver.step(1);
    EXPECT_FALSE(game->isGameOverShow);
    EXPECT_TRUE(game->isResultShow);
    session.driver.backKey();
    EXPECT_TRUE(session.driver.stepUntil([&] { return session.driver.runningLayer<SceneMenu>() != nullptr; }, 120));
    session.expectNoMissingAssets();
}

TEST_F(GameE2ETest, TheBotPlaysAWholeGame) {
    SessionBot bot(3);
    session.playBot(bot, [&] { return game->isGameOver; }, 60 * 120);
    EXPECT_TRUE(game->isGameOver);
    EXPECT_GT(game->score, 20);
    EXPECT_GT(bot.tapsMade(), 20);
    session.expectNoMissingAssets();
}

TEST_F(GameE2ETest, WhileAVideoIsAwaitedNothingRunsAndAClosedVideoReleasesTheScreen) {
    session.tapLane(GameSession::correctLane(game));
    game->stageAwaitingVideo();
    const float time = game->time;
    const int touches = game->touchCnt;
    session.driver.step(30);
    // This tap is correct, so an unchanged touchCnt shows that the wait blocked it.
    session.tapLane(GameSession::correctLane(game));
    EXPECT_FLOAT_EQ(game->time, time);
    EXPECT_EQ(game->touchCnt, touches);
    session.driver.videoResult(2);
    session.driver.step(1);
    EXPECT_FALSE(game->isAwaitingVideo());
    EXPECT_EQ(UserOptions::getInstance()->getVedioFlag(), 0);
    session.driver.step(10);
    EXPECT_LT(game->time, time);
}

TEST_F(GameE2ETest, BackgroundDuringAGameShowsThePausePopupOnTheNextFrame) {
    session.tapLane(GameSession::correctLane(game));
    session.driver.background();
    session.driver.foreground();
    // The pause travels as a flag: going to the background sets it, and the next frame clears it
    // and opens the popup.
    EXPECT_TRUE(UserOptions::getInstance()->getPause());
    session.driver.step(1);
    EXPECT_FALSE(UserOptions::getInstance()->getPause());
    EXPECT_TRUE(game->isResumeShow);
}

// The score label's text buffer must hold what the thousands formatting writes.
TEST_F(GameE2ETest, AScoreOfAThousandShowsItsSeparator) {
    session.tapLane(GameSession::correctLane(game));
    // A correct tap adds one, so 999 becomes 1,000, and 1234566 below gains a second separator.
    game->stageRules().score = 999;
    session.tapLane(GameSession::correctLane(game));
    EXPECT_EQ(game->labelText("score"), "1,000");
    game->stageRules().score = 1234566;
    session.tapLane(GameSession::correctLane(game));
    EXPECT_EQ(game->labelText("score"), "1,234,567");
}
