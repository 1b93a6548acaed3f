// Keys and answers that arrive at the wrong moment in a game, and the mission's
// end: a back key is taken in the frame it arrives (dropped while the screen waits
// for an advert, plays a scripted step or fades), an advert's answer counts only
// at the popup that asked for it, a failed mission is over, one dancer at a time.
#include <gtest/gtest.h>

#include "app/SceneGameRePlay.h"
#include "app/host/NativeUtils.h"
#include "app/host/RecordingHost.h"
#include "data/UserOptions.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "tests/e2e/DriverChecks.h"
#include "tests/e2e/GameSession.h"

using namespace engine;

namespace {

class GameKeysE2ETest : public ::testing::Test {
protected:
    void SetUp() override { NativeUtils::setHost(&host); }
    void TearDown() override {
        session.expectNoMissingAssets();
        NativeUtils::setHost(nullptr);
    }

    void openGame() {
        session.start();
        game = session.openGame();
        ASSERT_NE(game, nullptr);
    }
    void startGame() {
        openGame();
        session.pressPlay(game);
        ASSERT_FALSE(game->isItemSelectShow);
        session.tapLane(game->wantedLane());
    }
    void timeOutAt(double score) {
        game->stageRules().score = score;
        ASSERT_TRUE(session.driver.stepUntil([&] { return game->isGameOver; }, 20 * kSecond));
        ASSERT_TRUE(game->isGameOverShow);
    }
    void press(const Node* menu) {
        ASSERT_NE(menu, nullptr);
        session.driver.tap(buttonPoint(menu));
        session.driver.step(1);
    }

    // Row 0 gets a dance card beside its step; tapping it runs the card show up to the popup.
    void openMission() { session.openMission(game); }
    void pressDirection(int direction) { session.pressDirection(game, direction); }

    bool stillPlaying() const { return session.driver.runningLayer<GameLayer>() == game && !game->isLeavingScreen(); }

    RecordingHost host;
    GameSession session;
    GameLayer* game = nullptr;
};

}  // namespace

// Was: the key was held over the advert and, once "watched" closed the offer,
// taken as a back key in play: the game left for the menu with no result.
TEST_F(GameKeysE2ETest, ABackKeyWhileTheContinueAdvertPlaysIsDroppedAndTheGamePlaysOn) {
    startGame();
    timeOutAt(10);
    session.tapNamed("offer-advert");
    ASSERT_TRUE(game->isAwaitingVideo());
    session.driver.backKey();
    session.driver.step(kSecond);
    EXPECT_FALSE(UserOptions::getInstance()->getShowExit());
    ASSERT_TRUE(host.finishVideo(1));
    session.driver.step(kSecond);
    EXPECT_TRUE(stillPlaying());
    EXPECT_FALSE(game->isGameOver);
    EXPECT_FALSE(game->getIsPopupShow());
}

// The same key in the very frame the answer comes.
TEST_F(GameKeysE2ETest, ABackKeyInTheFrameTheAdvertIsWatchedIsDroppedToo) {
    startGame();
    timeOutAt(10);
    session.tapNamed("offer-advert");
    session.driver.backKey();
    ASSERT_TRUE(host.finishVideo(1));
    session.driver.step(kSecond);
    EXPECT_TRUE(stillPlaying());
    EXPECT_FALSE(game->isGameOver);
}

// Was: held over the success text and the fever title, then taken "in play".
TEST_F(GameKeysE2ETest, ABackKeyDuringTheMissionsSuccessTextIsDroppedAndTheFeverRuns) {
    startGame();
    openMission();
    session.enterDirections(game);
    ASSERT_TRUE(game->isDanceCardInput);
    session.driver.backKey();
    session.driver.step(1);
    EXPECT_FALSE(UserOptions::getInstance()->getShowExit());
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->feverTime > 0 && !game->isDanceCardInput; }, 5 * kSecond));
    session.driver.step(kSecond);
    EXPECT_TRUE(stillPlaying());
    EXPECT_GT(game->feverTime, 0);
}

// The card show and the open popup refuse it as well; in play it still leaves.
TEST_F(GameKeysE2ETest, TheMissionRefusesTheBackKeyAndPlayLeavesWithIt) {
    startGame();
    session.tapLane(GameSession::bringDanceCard(game));
    ASSERT_TRUE(game->isDanceCardInput);
    session.driver.backKey();
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->isDanceSkillShow; }, 5 * kSecond));
    session.driver.backKey();
    session.driver.step(1);
    EXPECT_TRUE(game->isDanceSkillShow);
    pressDirection((game->danceSkillPopup().sequence()[0] + 1) % GameLayer::kDirections);
    ASSERT_TRUE(session.driver.stepUntil([&] { return !game->isDanceSkillShow; }, 5 * kSecond));
    session.driver.step(kSecond);
    EXPECT_TRUE(stillPlaying());
    session.driver.backKey();
    session.driver.step(1);
    EXPECT_TRUE(game->isLeavingScreen());
}

// Was: held over the replay fade and the replay screen, then used by the new
// game's item popup as "home".
TEST_F(GameKeysE2ETest, ABackKeyDuringTheReplayFadeBelongsToNobody) {
    startGame();
    timeOutAt(60);
    session.tapNamed("offer-pass");
    ASSERT_TRUE(game->isResultShow);
    session.driver.step(kSecond / 2);
    session.tapNamed("result-replay");
    ASSERT_TRUE(game->isLeavingScreen());
    session.driver.step(5);
    session.driver.backKey();
    ASSERT_TRUE(session.driver.stepUntil([&] { return session.driver.runningLayer<SceneGameRePlay>() != nullptr; },
                                         2 * kSecond));
    session.driver.backKey();
    ASSERT_TRUE(session.driver.stepUntil(
        [&] { return session.driver.runningLayer<GameLayer>() != nullptr && !session.driver.isInTransition(); },
        5 * kSecond));
    game = session.driver.runningLayer<GameLayer>();
    session.driver.step(kSecond);
    EXPECT_TRUE(stillPlaying());
    EXPECT_TRUE(game->isItemSelectShow);
}

// Was: any "watched" while the offer showed gave the continue.
TEST_F(GameKeysE2ETest, AWatchedAnswerTheOfferDidNotAskForGivesNoContinue) {
    startGame();
    timeOutAt(10);
    session.driver.videoResult(1);
    session.driver.step(1);
    EXPECT_TRUE(game->isGameOver);
    EXPECT_TRUE(game->isGameOverShow);
    EXPECT_TRUE(session.driver.stepUntil([&] { return game->isResultShow; }, 6 * kSecond));
}

// Was: the free-item advert answering after play, with the offer up, gave the
// continue and no free items.
TEST_F(GameKeysE2ETest, TheFreeItemAdvertAnsweringLateGivesNeitherItemsNorAContinue) {
    openGame();
    session.tapNamed("item-free");
    ASSERT_TRUE(host.isVideoPending());
    session.pressPlay(game);
    ASSERT_FALSE(game->isItemSelectShow);
    session.tapLane(game->wantedLane());
    timeOutAt(10);
    ASSERT_TRUE(host.finishVideo(1));
    session.driver.step(1);
    EXPECT_TRUE(game->isGameOver);
    EXPECT_TRUE(game->isGameOverShow);
    for (int kind = 0; kind < kItemKindCount; ++kind) EXPECT_EQ(game->itemId[kind], -1) << kind;
    EXPECT_TRUE(session.driver.stepUntil([&] { return game->isResultShow; }, 6 * kSecond));
}

// Was: the clock's failure left the inputs open, so a last right input during the
// failure text started the fever.
TEST_F(GameKeysE2ETest, AMissionWhoseClockRanOutIsOverAndStartsNoFever) {
    startGame();
    game->stageRules().level = 21;
    openMission();
    session.enterDirections(game, GameLayer::kMissionInputs - 1);
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->danceSkillPopup().secondsLeft() <= 0; }, 10 * kSecond));
    const int fevers = UserOptions::getInstance()->getFeverCnt();
    pressDirection(game->danceSkillPopup().sequence()[GameLayer::kMissionInputs - 1]);
    ASSERT_TRUE(session.driver.stepUntil([&] { return !game->isDanceSkillShow; }, 5 * kSecond));
    session.driver.step(2 * kSecond);
    EXPECT_FLOAT_EQ(game->feverTime, 0);
    EXPECT_EQ(UserOptions::getInstance()->getFeverCnt(), fevers);
    EXPECT_FALSE(game->isDanceCardInput);
}

// Was: a miss just before the card left the stumble on show beside the card's
// dance for the fever title's length.
TEST_F(GameKeysE2ETest, AfterALateMissTheFeverShowsOneDancer) {
    startGame();
    const int wrong = 1 - game->wantedLane();
    ASSERT_EQ(game->rows[0][wrong], Banana);
    session.tapLane(wrong);
    ASSERT_TRUE(game->dancer().stumbling);
    openMission();
    session.enterDirections(game);
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->feverTime > 0; }, 5 * kSecond));
    for (int frame = 0; frame < kSecond && game->isDanceCardInput; ++frame) {
        ASSERT_EQ(game->dancer().framesShown, 1) << "frame " << frame;
        session.driver.step(1);
    }
}
