// What a game's result leaves in the save: counts at the top of their range, and
// the best score never ahead of the coins when the save fails.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "app/host/NativeUtils.h"
#include "app/host/RecordingHost.h"
#include "data/PlayerDatabase.h"
#include "data/UserOptions.h"
#include "engine/UserDefault.h"
#include "tests/data/FailingDisk.h"
#include "tests/e2e/DriverChecks.h"
#include "tests/e2e/GameSession.h"

using namespace engine;

namespace {

class ResultSaveE2ETest : public ::testing::Test {
protected:
    void SetUp() override { NativeUtils::setHost(&host); }
    void TearDown() override {
        FailingDisk::uninstall();
        session.expectNoMissingAssets();
        NativeUtils::setHost(nullptr);
    }

    void startGame() {
        session.start();
        game = session.startGame();
        ASSERT_NE(game, nullptr);
    }
    void timeOutAt(double score) {
        session.tapLane(GameSession::correctLane(game));
        game->stageRules().score = score;
        ASSERT_TRUE(session.driver.stepUntil([&] { return game->isGameOver; }, 20 * kSecond));
        ASSERT_TRUE(game->isGameOverShow);
        session.tapNamed("offer-pass");
        ASSERT_TRUE(game->isResultShow);
    }

    // A dance card in row 0 tapped, the mission's directions entered right, and
    // the fever it fires played out.
    void winMissionAndFever() {
        session.tapLane(GameSession::correctLane(game));
        session.openMission(game);
        session.enterDirections(game);
        ASSERT_TRUE(session.driver.stepUntil([&] { return game->feverTime > 0; }, 5 * kSecond));
        ASSERT_TRUE(session.driver.stepUntil([&] { return game->feverTime <= 0 && !game->isDanceCardInput; },
                                             15 * kSecond));
    }

    // A one-button menu: the button sits centred on the menu's origin.
    void press(const Node* menu) {
        ASSERT_NE(menu, nullptr);
        session.driver.tap(menu->convertToWorldSpace(Vec2()));
        session.driver.step(1);
    }

    static std::string dbPath() { return UserOptions::getInstance()->getUserDBFilePath(); }
    static void exec(const std::string& sql) {
        PlayerDatabase db;
        ASSERT_EQ(db.open(dbPath()), PlayerDatabase::kOk);
        ASSERT_EQ(db.exec(sql), PlayerDatabase::kOk) << sql << ": " << db.errorMessage();
    }
    // The game saves on the storage writer's thread: what the file holds is read once it is done.
    static double cell(const std::string& table, const std::string& column) {
        UserOptions::getInstance()->finishSaves();
        PlayerDatabase db;
        if (db.open(dbPath()) != PlayerDatabase::kOk) return -1;
        PlayerStatement select(db, "SELECT " + column + " FROM " + table);
        return select.nextRow() ? select.columnDouble(0) : -1;
    }

    RecordingHost host;
    GameSession session;
    GameLayer* game = nullptr;
};

}  // namespace

// An edited save, or loading's clamp of a larger number, leaves a count at its top:
// one more game or fever keeps it there, in memory and in the file.
TEST_F(ResultSaveE2ETest, PlayAndFeverCountsAtTheirTopStayThere) {
    startGame();
    UserOptions* options = UserOptions::getInstance();
    options->setPlayCnt(INT_MAX);
    options->setFeverCnt(INT_MAX);
    winMissionAndFever();
    EXPECT_EQ(options->getFeverCnt(), INT_MAX);
    timeOutAt(120);
    EXPECT_EQ(options->getPlayCnt(), INT_MAX);
    EXPECT_EQ(options->getFeverCnt(), INT_MAX);
    EXPECT_EQ(cell("DATA1", "int1_11"), INT_MAX);
    EXPECT_EQ(cell("DATA1", "int1_12"), INT_MAX);
}

// With the disk full, or the save refused, the result's coins are not in the file:
// neither is its best score. The result still shows the new best, and both go out
// together with the next save that lands.
class ResultBestSaveE2ETest : public ResultSaveE2ETest {
protected:
    void playANewBestWhileSavesFail(const std::function<void()>& fail, const std::function<void()>& mend) {
        startGame();
        UserOptions* options = UserOptions::getInstance();
        UserDefault* defaults = UserDefault::getInstance();
        const double coinsInFile = cell("DATA1", "double1_0");
        fail();
        timeOutAt(300);
        EXPECT_NE(game->namedNode("result-best-icon"), nullptr) << "the player sees the new best";
        EXPECT_EQ(options->getHighScore(), 300);
        EXPECT_GT(options->GetCoin(), coinsInFile);
        options->finishSaves();
        mend();
        EXPECT_EQ(cell("DATA1", "double1_0"), coinsInFile) << "the coins were not saved";
        defaults->reload();
        EXPECT_EQ(defaults->getDoubleForKey("highScore", 0), 0) << "nor was the best";

        ASSERT_TRUE(options->saveData());
        EXPECT_EQ(cell("DATA1", "double1_0"), options->GetCoin());
        defaults->reload();
        EXPECT_EQ(defaults->getDoubleForKey("highScore", 0), 300) << "the best went out with them";
    }
};

TEST_F(ResultBestSaveE2ETest, WithTheDiskFullTheBestScoreWaitsForItsCoins) {
    playANewBestWhileSavesFail(
        [] {
            FailingDisk::install();
            FailingDisk::writesLeft = 0;
        },
        [] { FailingDisk::heal(); });
}

TEST_F(ResultBestSaveE2ETest, WithTheSaveRefusedTheBestScoreWaitsForItsCoins) {
    playANewBestWhileSavesFail(
        [] { exec("CREATE TRIGGER refuse BEFORE UPDATE ON DATA1 BEGIN SELECT RAISE(ABORT, 'refused'); END"); },
        [] { exec("DROP TRIGGER refuse"); });
}
