/*
 * Checks both directions between the game and its host: NativeUtils calls, which a RecordingHost
 * writes down, and host events, which end as flags in UserOptions. The host, the log sink and the
 * flags outlive a single test, so the fixture installs the first two before each test and resets
 * all three after it. Where whole call or log lists are compared, an extra entry or a changed
 * order fails the test as surely as a missing one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/host/HostEventBridge.h"
#include "app/host/HostEvents.h"
#include "app/host/NativeUtils.h"
#include "app/host/RecordingHost.h"
#include "data/UserOptions.h"
#include "engine/Log.h"

namespace {

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        NativeUtils::setHost(&host);
    }
    // The installed host and the sink's captured this both point into the fixture, so they are
    // unhooked before it is destroyed.
    void TearDown() override {
        NativeUtils::setHost(nullptr);
        engine::setLogSink(nullptr);
        UserOptions::getInstance()->setShowExit(false);
        UserOptions::getInstance()->setVedioFlag(0);
    }
    RecordingHost host;
    std::vector<std::string> logLines;
};

TEST_F(HostTest, WrappersPassTheirArgumentsToTheHost) {
    NativeUtils::submitScore("board", 1234);
    // 2147483647 + 10 = 2147483657 doesn't fit a 32-bit int, so a score narrowed on its way would
    // show in the recorded text.
    NativeUtils::submitScore("combo", int64_t{INT_MAX} + 10);
    NativeUtils::unlockAchievement("combo100");
    NativeUtils::showLeaderboards();
    NativeUtils::showAchievements();
    NativeUtils::showAd();
    NativeUtils::showChartboost();
    NativeUtils::shareGame();
    NativeUtils::exitapp();
    EXPECT_EQ(host.calls(), (std::vector<std::string>{
                                "submitScore board 1234", "submitScore combo 2147483657",
                                "unlockAchievement combo100", "showLeaderboards", "showAchievements",
                                "showAd", "showChartboost", "shareGame", "exitapp"}));
    EXPECT_EQ(host.count("submitScore"), 2);
}

TEST_F(HostTest, SignedInIsWhatTheHostAnswers) {
    EXPECT_FALSE(NativeUtils::isSignedIn());
    host.setSignedIn(true);
    EXPECT_TRUE(NativeUtils::isSignedIn());
    // Two questions, two host calls: the answer isn't cached.
    EXPECT_EQ(host.count("isSignedIn"), 2);
}

TEST_F(HostTest, NullTextsReachTheHostAsEmptyTexts) {
    NativeUtils::unlockAchievement(nullptr);
    NativeUtils::submitScore(nullptr, 1);
    // The empty text still has its separators, hence the trailing space in the first entry and the
    // double space in the second.
    EXPECT_EQ(host.calls(), (std::vector<std::string>{"unlockAchievement ", "submitScore  1"}));
}

TEST_F(HostTest, WithoutAHostEveryCallIsLoggedAndAVideoIsUnavailable) {
    NativeUtils::setHost(nullptr);
    EXPECT_FALSE(NativeUtils::isSignedIn());
    NativeUtils::showChartboost();
    NativeUtils::exitapp();
    EXPECT_TRUE(host.calls().empty());
    // With no host to report a result, showChartboost reports 2 itself, so whoever polls the flag
    // still gets an answer. That accounts for the vedioView line in the middle of the log.
    EXPECT_EQ(UserOptions::getInstance()->getVedioFlag(), 2);
    EXPECT_EQ(logLines, (std::vector<std::string>{"NativeUtils: no host, isSignedIn skipped",
                                                  "NativeUtils: no host, showChartboost skipped",
                                                  "==== vedioView : 2", "NativeUtils: no host, exitapp skipped"}));
}

TEST_F(HostTest, HostCallsOnlyStoreFlags) {
    HostEvents::nativeExitGame();
    HostEvents::vedioView(2);
    EXPECT_TRUE(UserOptions::getInstance()->getShowExit());
    EXPECT_EQ(UserOptions::getInstance()->getVedioFlag(), 2);
    EXPECT_EQ(logLines, (std::vector<std::string>{"==== nativeExitGame", "==== vedioView : 2"}));
}

TEST_F(HostTest, AVideoIsAnsweredOnlyAfterItWasAskedFor) {
    EXPECT_FALSE(host.finishVideo(1));
    EXPECT_EQ(UserOptions::getInstance()->getVedioFlag(), 0);
    NativeUtils::showChartboost();
    EXPECT_TRUE(host.isVideoPending());
    EXPECT_TRUE(host.finishVideo(1));
    EXPECT_EQ(UserOptions::getInstance()->getVedioFlag(), 1);
    EXPECT_FALSE(host.isVideoPending());
    // The first finish used up the request, so this one is refused and the flag keeps its 1.
    EXPECT_FALSE(host.finishVideo(2));
    EXPECT_EQ(UserOptions::getInstance()->getVedioFlag(), 1);
}

TEST_F(HostTest, PlatformHostEventsReachTheGameThroughTheBridge) {
    HostEventBridge::install();
    engine::HostEventHandler::sendBackKey();
    engine::HostEventHandler::sendVideoResult(1);
    // Taken out before the checks so that later tests start without a handler; the flags already
    // hold what was sent.
    engine::HostEventHandler::install(nullptr);
    EXPECT_TRUE(UserOptions::getInstance()->getShowExit());
    EXPECT_EQ(UserOptions::getInstance()->getVedioFlag(), 1);
}

}  // namespace
