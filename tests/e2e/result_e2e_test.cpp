/*
 * Plays games to their end and checks what follows: the offer to continue, the result with its
 * payment and count, and the ways out of it. Most tests set the score after one real tap, let the
 * timer run out, pass the offer and compare labels, stored coins and recorded host calls. Coins
 * are paid when the result opens, while the labels only catch up with them later, so payment and
 * display are checked apart. The host must be installed before a session acts and detached before
 * it is destroyed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/SceneGameRePlay.h"
#include "app/bots/SessionBot.h"
#include "app/host/NativeUtils.h"
#include "app/host/RecordingHost.h"
#include "data/UserOptions.h"
#include "engine/AudioEngine.h"
#include "engine/Image.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "tests/e2e/DriverChecks.h"
#include "tests/e2e/GameSession.h"
#include "tests/support/TestSandbox.h"

using namespace engine;

namespace {

// Counted in the driver's log to see how often the result hands over; it must match the words the
// game logs.
constexpr const char* kHandOverLine = "the result is counted";
// Where a finger presses a named button of the game's face.
Vec2 tapPointOf(const GameFace* game, const std::string& name) {
    Vec2 at;
    EXPECT_TRUE(game->tapPoint(name, at)) << name;
    return at;
}

// Compares texture objects, since the cache keeps one per picture. The check for a null texture
// matters: a sprite without one would otherwise match a picture that is not in the cache.
bool showsPicture(const Node* node, const std::string& picture) {
    const Sprite* sprite = dynamic_cast<const Sprite*>(node);
    return sprite && sprite->getTexture() && sprite->getTexture() == TextureCache::getInstance()->textureForKey(picture);
}

// The recording host answers the game's calls for the life of a test.
struct InstalledHost {
    // For tests without the fixture. Declared ahead of the session in a test, it is destroyed
    // after it, so the session has a host to the end.
    InstalledHost() { NativeUtils::setHost(&host); }
    ~InstalledHost() { NativeUtils::setHost(nullptr); }
    RecordingHost host;
};

// A game under the headless driver with a recording host: it ends the time at a
// chosen score, with fevers booked as the mission would.
class ResultE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        NativeUtils::setHost(&host);
        // Signed in by default, so that a missing score post is the game's choice and not the lack
        // of an account.
        host.setSignedIn(true);
    }
    void TearDown() override {
        if (started) session.expectNoMissingAssets();
        NativeUtils::setHost(nullptr);
    }

    void startGame() {
        started = true;
        session.start();
        game = session.startGame();
        ASSERT_NE(game, nullptr);
        // Taken once the game is running, so coinsEarned() and the play counts measure only what
        // the test's own games add.
        coinsBefore = UserOptions::getInstance()->GetCoin();
        playsBefore = UserOptions::getInstance()->getPlayCnt();
    }

    // Plays one row (a miss for a score of 0), sets the score and lets the time run out.
    void timeOutAt(double score) {
        if (score == 0) {
            // There are two lanes, 0 and 1, so the other one is 1 minus the wanted lane. The
            // assertion makes sure it holds a banana, which makes the tap a miss.
            const int wrong = 1 - game->wantedLane();
            ASSERT_EQ(game->rows[0][wrong], Banana);
            session.tapLane(wrong);
        } else {
            session.tapLane(GameSession::correctLane(game));
        }
        // Set after the tap, which may change the score by itself.
        game->stageRules().score = score;
        ASSERT_TRUE(session.driver.stepUntil([&] { return game->isGameOver; }, 20 * kSecond));
    }

    // Both vectors need four entries, one per tier, as only their data pointers are passed. A rate
    // is the sum for its tier: two fevers at 7 % are booked as count 2, rate 14.
    void bookFevers(std::vector<int> counts, std::vector<int> rates) {
        game->stageFevers(counts.data(), rates.data());
    }

    void press(const Node* menu) {
        ASSERT_NE(menu, nullptr);
        session.driver.tap(buttonPoint(menu));
        session.driver.step(1);
    }

    void passToResult() {
        ASSERT_TRUE(game->isGameOverShow);
        session.tapNamed("offer-pass");
        ASSERT_TRUE(game->isResultShow);
    }

    // Returns false if stage 12 is not reached within thirty seconds. A score of 0 stays at stage
    // 0, so this is no use for such a game.
    bool countToTheEnd() {
        return session.driver.stepUntil([&] { return game->resultPopup().getCountStage() == 12; }, 30 * kSecond);
    }

    double coinsEarned() const { return UserOptions::getInstance()->GetCoin() - coinsBefore; }

    RecordingHost host;
    GameSession session;
    GameLayer* game = nullptr;
    bool started = false;
    double coinsBefore = 0;
    int playsBefore = 0;
};

}  // namespace

// With nothing to count, the hand-over comes as the result opens instead of after the count.
TEST_F(ResultE2ETest, AScoreOfZeroPaysNothingCountsNothingAndHandsOverAtOnce) {
    startGame();
    timeOutAt(0);
    passToResult();
    EXPECT_DOUBLE_EQ(coinsEarned(), 0);
    // A game without a point still counts as played.
    EXPECT_EQ(UserOptions::getInstance()->getPlayCnt(), playsBefore + 1);
    EXPECT_EQ(linesContaining(session.driver, kHandOverLine), 1);
    EXPECT_TRUE(showsPicture(game->namedNode("result-character"), "ScenePopupResult/score_sad/1score_character_sad_80.png"));
    session.driver.step(5 * kSecond);
    // Five seconds later the stage has not moved, and the log check below shows that no second
    // hand-over followed.
    EXPECT_EQ(game->resultPopup().getCountStage(), 0);
    EXPECT_EQ(game->labelText("result-coins"), "0");
    for (int t = 0; t < 4; ++t) EXPECT_EQ(game->labelText("result-count-" + std::to_string(t)), "x 0");
    EXPECT_EQ(linesContaining(session.driver, kHandOverLine), 1);
    // Nothing beaten: no best icon and nothing posted.
    EXPECT_EQ(game->namedNode("result-best-icon"), nullptr);
    EXPECT_EQ(host.count("submitScore"), 0);
}

// A low score keeps the sad character even when it is a new best. Being signed out stops only the
// post; the best is still stored and shown.
TEST(ResultBestScoreE2ETest, FortyNineIsANewBestWithTheSadCharacterPostedOnlyWhenSignedIn) {
    InstalledHost installed;
    RecordingHost& host = installed.host;
    for (bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        host.clear();
        host.setSignedIn(signedIn);
        // Each pass has a session of its own and expects 49 to be a new best again, so the high
        // score of the first pass must not carry over.
        GameSession fresh;
        fresh.start();
        GameLayer* played = fresh.startGame();
        ASSERT_NE(played, nullptr);
        fresh.tapLane(GameSession::correctLane(played));
        played->stageRules().score = 49;
        ASSERT_TRUE(fresh.driver.stepUntil([&] { return played->isGameOver; }, 20 * kSecond));
        GameSession::tapNamed(fresh.driver, "offer-pass");
        ASSERT_TRUE(played->isResultShow);

        EXPECT_DOUBLE_EQ(UserDefault::getInstance()->getDoubleForKey("highScore", 0), 49);
        EXPECT_NE(played->namedNode("result-best-icon"), nullptr);
        EXPECT_EQ(played->labelText("result-best"), "Best Score 49");
        EXPECT_TRUE(showsPicture(played->namedNode("result-character"), "ScenePopupResult/score_sad/1score_character_sad_80.png"));
        std::vector<std::string> expected;
        // Signed out, the expected list stays empty, so the one comparison below covers both
        // passes.
        if (signedIn) expected.push_back("submitScore CgkIzibbo_board_score 49");
        std::vector<std::string> posted;
        for (const std::string& call : host.calls())
            if (call.rfind("submitScore", 0) == 0) posted.push_back(call);
        EXPECT_EQ(posted, expected);
        fresh.expectNoMissingAssets();
    }
}

// A stored best of 500 must survive a game of 120: no icon, no post and no overwriting.
TEST_F(ResultE2ETest, AScoreUnderTheBestShowsTheNormalCharacterAndTheStoredBest) {
    UserDefault::getInstance()->setDoubleForKey("highScore", 500);
    startGame();
    timeOutAt(120);
    passToResult();
    session.driver.step(1);
    EXPECT_TRUE(showsPicture(game->namedNode("result-character"), "ScenePopupResult/score_normal/1score_character_normal_110.png"));
    EXPECT_EQ(game->labelText("result-best"), "Best Score 500");
    EXPECT_EQ(game->namedNode("result-best-icon"), nullptr);
    EXPECT_DOUBLE_EQ(UserDefault::getInstance()->getDoubleForKey("highScore", 0), 500);
    EXPECT_EQ(host.count("submitScore"), 0);
}

// Each tier pays its rate on the score: 1000 x 14 % = 140 and 1000 x 23 % = 230, which with the
// 1000 itself makes 1370.
TEST_F(ResultE2ETest, MixedTiersPayThirteenHundredSeventyAndCountTierByTier) {
    startGame();
    // Two fevers of tier 0 at 7 % each, one of tier 3 at 23 %.
    bookFevers({2, 0, 0, 1}, {14, 0, 0, 23});
    timeOutAt(1000);
    passToResult();
    EXPECT_DOUBLE_EQ(coinsEarned(), 1370);
    EXPECT_DOUBLE_EQ(game->resultPopup().getTierCoins(0), 140);
    EXPECT_DOUBLE_EQ(game->resultPopup().getTierCoins(3), 230);
    // All 1370 coins are already in the store, but the label starts from the score alone and gains
    // the tiers as they are counted.
    EXPECT_EQ(game->labelText("result-coins"), "1,000");
    EXPECT_EQ(game->labelText("result-score"), "1,000");
    EXPECT_EQ(game->labelText("result-percent-" + std::to_string(0)), "+0%");
    // A tier without fevers has an empty percent label from the start, while one with fevers
    // begins at +0%.
    EXPECT_EQ(game->labelText("result-percent-" + std::to_string(1)), "");
    EXPECT_TRUE(showsPicture(game->namedNode("result-character"), "ScenePopupResult/score_character_best/1score_character_best_60.png"));
    EXPECT_TRUE(playedEffect(session.driver, "sound/result_show.mp3"));
    EXPECT_FALSE(AudioEngine::getInstance()->isBackgroundMusicPlaying());

    // Nothing moves during the first second.
    session.driver.step(kSecond - 2);
    EXPECT_EQ(game->labelText("result-count-0"), "x 0");
    std::set<int> stages;
    // Stepping one frame at a time notes each stage that lasts at least a frame. The limit is on
    // the frames of the whole session, not of this loop.
    while (game->resultPopup().getCountStage() != 12 && session.driver.framesStepped() < 60 * kSecond) {
        stages.insert(game->resultPopup().getCountStage());
        session.driver.step(1);
    }
    ASSERT_EQ(game->resultPopup().getCountStage(), 12);
    // Stages 5, 6, 9 and 10 do not appear in this game, whose tiers 1 and 2 are empty. 12 is
    // missing because the loop stops before it is noted.
    EXPECT_EQ(stages, (std::set<int>{0, 1, 2, 3, 4, 7, 8, 11}));
    const char* counts[] = {"x 2", "x 0", "x 0", "x 1"};
    const char* percents[] = {"+14%", "", "", "+23%"};
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(game->labelText("result-count-" + std::to_string(t)), counts[t]) << "tier " << t;
        EXPECT_EQ(game->labelText("result-percent-" + std::to_string(t)), percents[t]) << "tier " << t;
    }
    EXPECT_EQ(game->labelText("result-coins"), "1,370");
    EXPECT_TRUE(playedEffect(session.driver, "sound/Result_Card.mp3"));
    EXPECT_TRUE(playedEffect(session.driver, "sound/result_coin_effect.mp3"));
    session.driver.step(3 * kSecond);
    // Three more seconds must bring neither a second hand-over nor, as checked next, a second
    // payment.
    EXPECT_EQ(linesContaining(session.driver, kHandOverLine), 1);
    EXPECT_DOUBLE_EQ(coinsEarned(), 1370);
}

// Left alone, the offer must run out by itself and open the result without a press.
TEST_F(ResultE2ETest, TheOfferCountsDownFromFiveToZeroThenOpensTheResult) {
    startGame();
    timeOutAt(10);
    ASSERT_TRUE(game->isGameOverShow);
    std::vector<std::string> shown{game->labelText("offer-countdown")};
    int frames = 0;
    while (game->isGameOverShow && frames < 10 * kSecond) {
        session.driver.step(1);
        ++frames;
        const std::string countdown = game->labelText("offer-countdown");
        // Only changes are kept, so each number is listed once however many frames it stays. The
        // empty text read after the offer has closed is skipped.
        if (!countdown.empty() && countdown != shown.back()) shown.push_back(countdown);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    // The offer lasts five and a half seconds, give or take one frame.
    EXPECT_NEAR(frames, 5.5 * kSecond, 1);
    EXPECT_FLOAT_EQ(game->gameOverPopup().secondsLeft(), 0);
    EXPECT_TRUE(game->isResultShow);
    EXPECT_FALSE(game->gameOverPopup().isShowing());
}

// The advert may be taken once per game. The game that goes on is the same one, so it is paid and
// counted once, at its real end.
TEST_F(ResultE2ETest, AWatchedAdvertContinuesOnceAndTheNextTimeOutGoesStraightToTheResult) {
    startGame();
    timeOutAt(10);
    session.driver.step(kSecond);
    session.tapNamed("offer-advert");
    EXPECT_TRUE(game->isAwaitingVideo());
    EXPECT_TRUE(host.isVideoPending());
    // The music is silenced for the advert and must be back at full volume after it.
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), 0);
    // The countdown waits for the advert, and a second press asks for nothing more.
    const float left = game->gameOverPopup().secondsLeft();
    session.tapNamed("offer-advert");
    session.driver.step(2 * kSecond);
    EXPECT_FLOAT_EQ(game->gameOverPopup().secondsLeft(), left);
    EXPECT_EQ(host.count("showChartboost"), 1);

    // The host reports 1 for an advert watched to the end; 2, used in the next test, stands for
    // one closed early.
    ASSERT_TRUE(host.finishVideo(1));
    session.driver.step(1);
    EXPECT_FALSE(game->isAwaitingVideo());
    EXPECT_FALSE(game->isGameOver);
    EXPECT_FALSE(game->isGameOverShow);
    EXPECT_FALSE(game->gameOverPopup().isShowing());
    // The timer is refilled to its maximum; the tolerance covers the frame stepped since.
    EXPECT_NEAR(game->time, game->maxTime, 0.05f);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), 1);
    session.tapLane(GameSession::correctLane(game));
    // Play goes on from the old score of 10, and one right tap makes it 11.
    EXPECT_DOUBLE_EQ(game->score, 11);

    ASSERT_TRUE(session.driver.stepUntil([&] { return game->isGameOver; }, 20 * kSecond));
    EXPECT_FALSE(game->isGameOverShow);
    EXPECT_TRUE(game->isResultShow);
    EXPECT_DOUBLE_EQ(coinsEarned(), 11);
    // The time ran out twice, but only the second time opened a result, so one play is added.
    EXPECT_EQ(UserOptions::getInstance()->getPlayCnt(), playsBefore + 1);
}

// Closing the advert early must neither continue the game nor use up the offer's remaining time.
TEST_F(ResultE2ETest, AnAdvertClosedEarlyLeavesTheOfferRunningWhereItStopped) {
    startGame();
    timeOutAt(10);
    session.driver.step(2 * kSecond);
    session.tapNamed("offer-advert");
    const float left = game->gameOverPopup().secondsLeft();
    session.driver.step(kSecond);
    ASSERT_TRUE(host.finishVideo(2));
    session.driver.step(1);
    EXPECT_FALSE(game->isAwaitingVideo());
    EXPECT_TRUE(game->isGameOverShow);
    EXPECT_TRUE(game->isGameOver);
    // Up to two frames may pass between the reading and the pause and resume around it. A second
    // spent in the advert would show as a far bigger gap.
    EXPECT_NEAR(game->gameOverPopup().secondsLeft(), left, 2.0f / kSecond);
    // About 3.5 of the 5.5 seconds are left, so four seconds are enough for the offer to end.
    EXPECT_TRUE(session.driver.stepUntil([&] { return game->isResultShow; }, 4 * kSecond));
}

// Presses over the whole canvas while the result counts must not pay a second time, and a second
// start on the same directory must load the same coins and plays.
TEST(ResultPaymentE2ETest, ATapStormWhileCountingPaysOnceAndTheCoinsSurviveARestart) {
    InstalledHost installed;
    // One writable directory for both starts.
    testing_support::TestSandbox sandbox{"result"};
    DriverOptions options = GameSession::options(DriverRenderer::Null);
    options.writableDir = sandbox.dir();
    double expectedCoins = 0;
    int expectedPlays = 0;
    {
        // The session lives in a block of its own, so it is gone before the second start opens the
        // same directory.
        GameSession first(options);
        first.start();
        HeadlessDriver& driver = first.driver;
        GameLayer* played = first.startGame();
        ASSERT_NE(played, nullptr);
        const double coins = UserOptions::getInstance()->GetCoin();
        const int plays = UserOptions::getInstance()->getPlayCnt();
        const int counts[4] = {1, 2, 3, 4}, rates[4] = {5, 10, 15, 20};
        played->stageFevers(counts, rates);
        driver.tap(played->laneTapPoint(played->wantedLane()));
        driver.step(1);
        played->stageRules().score = 777;
        ASSERT_TRUE(driver.stepUntil([&] { return played->isGameOver; }, 20 * kSecond));
        GameSession::tapNamed(driver, "offer-pass");
        ASSERT_TRUE(played->isResultShow);
        // 777 + 777 x (5 + 10 + 15 + 20) %.
        expectedCoins = coins + 777 + 777 * 0.5;
        expectedPlays = plays + 1;
        // The full sum, 777 + 388.5 = 1165.5 coins, is in the store as soon as the result opens,
        // before the storm begins.
        EXPECT_DOUBLE_EQ(UserOptions::getInstance()->GetCoin(), expectedCoins);

        // Every point of a grid over the canvas, one finger per frame, share
        // button and play field alike, until the result is counted; then the two
        // buttons that leave, pressed again and again.
        driver.step(kSecond / 2);  // the popup has grown to its size
        const Size canvas = driver.canvasSize();
        // Both points are fetched now, because pressing either button takes the popup down and
        // they could not be found afterwards.
        const Vec2 menuPoint = tapPointOf(played, "result-menu");
        const Vec2 replayPoint = tapPointOf(played, "result-replay");
        const Rect leave[] = {played->namedNode("result-replay")->getBoundingBox(),
                              played->namedNode("result-menu")->getBoundingBox()};
        std::vector<Vec2> points;
        for (int row = 0; row < 16; ++row)
            for (int col = 0; col < 9; ++col) {
                const Vec2 p(canvas.width * (col + 0.5f) / 9, canvas.height * (row + 0.5f) / 16);
                // Points on the two leaving buttons are kept out, since one press there would end
                // the result before its count is done.
                const bool leaves = leave[0].containsPoint(p - replayPoint) || leave[1].containsPoint(p - menuPoint);
                if (!leaves) points.push_back(p);
            }
        size_t next = 0;
        while (next < 2000 && played->resultPopup().getCountStage() < 12) {
            // A stride of 37 makes each tap land far from the one before instead of creeping along
            // a row; the remainder brings it back into the list.
            driver.tap(points[(next * 37) % points.size()]);
            ++next;
            driver.step(1);
        }
        EXPECT_EQ(played->resultPopup().getCountStage(), 12);
        // Guards the test itself: a count that ended after a few frames would have met hardly any
        // taps.
        EXPECT_GT(next, 100u);
        EXPECT_DOUBLE_EQ(UserOptions::getInstance()->GetCoin(), expectedCoins);
        // The two buttons are pressed in the same frame, so both could try to leave. The loop
        // stops once another layer runs, or none at all.
        for (int i = 0; i < 10; ++i) {
            driver.tap(menuPoint);
            driver.tap(replayPoint);
            driver.step(1);
            if (driver.runningLayer<GameLayer>() != played) break;
        }
        driver.step(2 * kSecond);
        EXPECT_DOUBLE_EQ(UserOptions::getInstance()->GetCoin(), expectedCoins);
        EXPECT_EQ(UserOptions::getInstance()->getPlayCnt(), expectedPlays);
        first.expectNoMissingAssets();
    }
    // A fresh start reads the saved record, not what memory still holds.
    UserOptions::getInstance()->setCoin(-1);
    UserOptions::getInstance()->setPlayCnt(-1);
    {
        // Uses the same options as the first session and so the same directory. The values set to
        // -1 just before can only become right again by loading.
        GameSession again(options);
        again.start();
        again.reachMenu();
        EXPECT_DOUBLE_EQ(UserOptions::getInstance()->GetCoin(), expectedCoins);
        EXPECT_EQ(UserOptions::getInstance()->getPlayCnt(), expectedPlays);
    }
}

// Compares the shared picture with the screen at chosen points and checks that the host was asked
// to share once.
TEST_F(ResultE2ETest, ShareWritesTheResultAsShownAtTheCanvasSizeAndCallsTheHost) {
    startGame();
    bookFevers({1, 0, 0, 0}, {7, 0, 0, 0});
    timeOutAt(300);
    passToResult();
    ASSERT_TRUE(countToTheEnd());
    // Gives the labels time to settle after the last stage, before the picture is taken.
    session.driver.step(kSecond);
    const std::string path = session.driver.writablePath() + "/imageNameToSave.png";
    // Removes any earlier picture, so one found after the press was written by it.
    std::filesystem::remove(path);
    host.clear();

    session.tapNamed("result-share");
    Image screen;
    ASSERT_TRUE(session.driver.readScreen(screen));
    ASSERT_TRUE(std::filesystem::exists(path));
    Image shared;
    ASSERT_TRUE(shared.loadFromFile(path));
    const Size canvas = session.driver.canvasSize();
    EXPECT_EQ(shared.width(), int(canvas.width));
    EXPECT_EQ(shared.height(), int(canvas.height));
    EXPECT_EQ(host.calls(), std::vector<std::string>{"shareGame"});

    // The box, the board, the title, a card and the coin label's line; pixel rows
    // run top to bottom. The screen and the picture agree, and the box is not
    // the game's backdrop.
    const int h = shared.height();
    const std::vector<Vec2> probes = {{360, 300}, {120, 600}, {360, 987}, {174, 392}, {477, 555}, {600, 900}};
    int boxDiffers = 0;
    for (const Vec2& p : probes) {
        // Positions count up from the bottom and pixel rows down from the top, so a point at y =
        // 300 lies in row h - 301.
        const int x = int(p.x), y = h - 1 - int(p.y);
        EXPECT_EQ(shared.pixel(x, y), screen.pixel(x, y)) << "at " << p.x << "," << p.y;
        // Two blank pictures would agree as well, so every probe must also hold a non-zero pixel.
        if (shared.pixel(x, y) != 0) ++boxDiffers;
    }
    EXPECT_EQ(boxDiffers, int(probes.size()));
    EXPECT_TRUE(game->isResultShow);
    EXPECT_FALSE(game->isLeavingScreen());
}

// Goes through both exits in one session: replay from the first result, then the menu button from
// the second.
TEST_F(ResultE2ETest, ReplayPassesThroughTheReplayScreenToANewGameAndTheMenuButtonLeaves) {
    startGame();
    timeOutAt(60);
    passToResult();
    session.driver.step(kSecond / 2);
    // Keeps the old layer at hand, since game is assigned anew once the next game runs. It is used
    // only while that layer is still leaving.
    GameLayer* first = game;
    const Vec2 replay = tapPointOf(game, "result-replay");
    session.tapNamed("result-replay");
    EXPECT_TRUE(first->isLeavingScreen());
    EXPECT_EQ(first->namedNode("result-layer"), nullptr);
    EXPECT_EQ(first->namedNode("result-replay"), nullptr);
    // Gone with its popup: a second press where it was starts nothing more.
    session.driver.tap(replay);
    session.driver.step(1);
    // Searched as a part of the path, so a directory in front of it does not matter.
    EXPECT_NE(AudioEngine::getInstance()->currentMusic().find("sound/bgmMain.mp3"), std::string::npos);
    // The replay screen is only passed through, so it has to be caught before waiting for the new
    // game; waiting for a game layer straight away would find the old one.
    ASSERT_TRUE(session.driver.stepUntil([&] { return session.driver.runningLayer<SceneGameRePlay>() != nullptr; },
                                         2 * kSecond));
    ASSERT_TRUE(session.driver.stepUntil(
        [&] { return session.driver.runningLayer<GameLayer>() != nullptr && !session.driver.isInTransition(); },
        5 * kSecond));
    game = session.driver.runningLayer<GameLayer>();
    // The new game waits at its start until play is pressed, and nothing of the old result is
    // carried over.
    EXPECT_TRUE(game->isWaitStart);
    EXPECT_FALSE(game->isResultShow);
    session.pressPlay(game);

    timeOutAt(70);
    passToResult();
    session.driver.step(kSecond / 2);
    session.tapNamed("result-menu");
    EXPECT_TRUE(game->isLeavingScreen());
    EXPECT_TRUE(session.driver.stepUntil([&] { return session.driver.runningLayer<SceneMenu>() != nullptr; },
                                         3 * kSecond));
    // Two results were reached in the session and each adds one play.
    EXPECT_EQ(UserOptions::getInstance()->getPlayCnt(), playsBefore + 2);
}

// With no host to play it (a bare headless run), the advert counts as
// unavailable: the offer runs on instead of waiting for ever.
TEST(ResultNoHostE2ETest, TheAdvertButtonWithoutAHostLeavesTheOfferRunning) {
    // No host is installed here; the other tests detach theirs when they end, so the game finds
    // none.
    GameSession session;
    session.start();
    GameLayer* game = session.startGame();
    ASSERT_NE(game, nullptr);
    session.tapLane(GameSession::correctLane(game));
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->isGameOver; }, 20 * kSecond));
    session.tapNamed("offer-advert");
    session.driver.step(1);
    // One frame after the press the game must have stopped waiting, or the countdown would stand
    // still.
    EXPECT_FALSE(game->isAwaitingVideo());
    EXPECT_TRUE(game->isGameOverShow);
    // The offer takes 5.5 seconds in all, so six are enough whatever was left of it.
    EXPECT_TRUE(session.driver.stepUntil([&] { return game->isResultShow; }, 6 * kSecond));
    session.expectNoMissingAssets();
}

// The session bot plays past game over: it takes the advert sometimes and
// passes sometimes, and leaves results through replay and the menu alike.
TEST(ResultBotE2ETest, TheBotContinuesPassesReplaysAndGoesToTheMenu) {
    InstalledHost installed;
    GameSession session;
    session.start();
    SessionBot bot(5, 6.0f, 0.15f);
    int videos = 0, results = 0;
    bool resultShown = false;
    const ResultBot& part = bot.resultBot();
    // The bot has to have used every way out at least once; two adverts are asked for so that both
    // endings can come up.
    auto done = [&] { return part.advertsAsked() >= 2 && part.passes() >= 1 && part.replays() >= 1 && part.menus() >= 1; };
    // The budget is 36,000 frames for the whole session, so those already spent on reaching the
    // game are taken off.
    session.playBot(bot, done, 60 * 60 * 10 - session.driver.framesStepped(), [&] {
        // The host's adverts end after a moment, watched and closed early by turns.
        if (installed.host.isVideoPending() && session.driver.framesStepped() % 90 == 0)
            installed.host.finishVideo(++videos % 2 ? 1 : 2);
        GameLayer* game = session.driver.runningLayer<GameLayer>();
        const bool shown = game && game->isResultShow;
        // Counts only the change from hidden to shown; a result stays up for many frames and must
        // count once.
        if (shown && !resultShown) ++results;
        resultShown = shown;
    });
    EXPECT_TRUE(done()) << part.advertsAsked() << " adverts, " << part.passes() << " passes, " << part.replays()
                        << " replays, " << part.menus() << " menus in " << session.driver.framesStepped() << " frames";
    // Leaving once by replay and once by the menu takes two results.
    EXPECT_GE(results, 2);
    // One is enough here, as the second advert may still be running when the bot is done.
    EXPECT_GE(videos, 1);
    session.expectNoMissingAssets();
}

// Reduced effects: the character and the best badge hold still instead of looping.
TEST_F(ResultE2ETest, ReducedEffectsHoldTheCharacterAndTheBadgeStill) {
    // Must be stored before startGame(), so the game and its result are built with reduced
    // effects.
    UserDefault::getInstance()->setIntegerForKey("mode", 1);
    startGame();
    // With no best stored, 80 is a new best, which brings up both the badge and the best character
    // this test looks at.
    timeOutAt(80);
    passToResult();
    session.driver.step(kSecond);
    // The badge must exist before its actions are counted, as the lookup gives null when it is not
    // shown.
    ASSERT_NE(game->namedNode("result-best-icon"), nullptr);
    EXPECT_EQ(game->namedNode("result-character")->getNumberOfRunningActions(), 0);
    EXPECT_EQ(game->namedNode("result-best-icon")->getNumberOfRunningActions(), 0);
    EXPECT_TRUE(showsPicture(game->namedNode("result-character"), "ScenePopupResult/score_character_best/1score_character_best_60.png"));
}
