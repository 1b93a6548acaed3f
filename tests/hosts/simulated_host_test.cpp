/*
 * Calls a SimulatedHost directly and judges it by its getters, by the lines in the sandbox's log
 * and by the video results it passes to the installed engine::HostEventHandler. The fixture
 * installs a recording handler before each test. A video's result can come after showChartboost
 * has returned, so a test calls waitForVideo before it reads the final list.
 */
#include "hosts/desktop/SimulatedHost.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/Director.h"
#include "engine/HostEventHandler.h"
#include "tests/support/TestSandbox.h"

namespace {

// The mutex lets a result be delivered on another thread than the one the test reads from.
class RecordingEvents : public engine::HostEventHandler {
public:
    void backKey() override {}
    void videoResult(int result) override {
        std::lock_guard<std::mutex> lock(mutex);
        results.push_back(result);
    }
    // Gives a copy made under the lock, so a comparison is not disturbed by a result that comes
    // meanwhile.
    std::vector<int> taken() {
        std::lock_guard<std::mutex> lock(mutex);
        return results;
    }
    std::mutex mutex;
    std::vector<int> results;
};

class SimulatedHostTest : public ::testing::Test {
protected:
    void SetUp() override { engine::HostEventHandler::install(&events); }
    // The wait comes first: a video still playing would otherwise end with no handler installed.
    void TearDown() override {
        host.waitForVideo();
        engine::HostEventHandler::install(nullptr);
    }
    bool logged(const std::string& part) const { return sandbox.logContains(part); }

    // Declared first, so the sandbox is there before the host and is destroyed after it.
    testing_support::TestSandbox sandbox{"host"};
    const std::string dir = sandbox.dir();
    RecordingEvents events;
    SimulatedHost host;
};

TEST_F(SimulatedHostTest, SignedOutTheGameServiceDropsEverything) {
    host.setSignedIn(false);
    EXPECT_FALSE(host.isSignedIn());
    host.submitScore("board", 500);
    host.unlockAchievement("combo100");
    host.showLeaderboards();
    EXPECT_EQ(host.bestScore("board"), 0);
    EXPECT_FALSE(host.isUnlocked("combo100"));
    EXPECT_TRUE(logged("not signed in, score 500 for board dropped"));
    EXPECT_TRUE(logged("not signed in, no leaderboards"));
}

TEST_F(SimulatedHostTest, SignedInScoresKeepTheBestAndAchievementsUnlockOnce) {
    host.setSignedIn(true);
    host.submitScore("board", 500);
    host.submitScore("board", 300);
    host.submitScore("combo", 42);
    host.unlockAchievement("combo100");
    host.unlockAchievement("combo100");
    EXPECT_EQ(host.bestScore("board"), 500);
    EXPECT_EQ(host.bestScore("combo"), 42);
    EXPECT_TRUE(host.isUnlocked("combo100"));
    EXPECT_TRUE(logged("achievement combo100 was already unlocked"));
    host.showAchievements();
    EXPECT_TRUE(logged("achievements screen (1 unlocked)"));
}

TEST_F(SimulatedHostTest, ARewardedVideoEndsLaterWithTheChosenOutcome) {
    for (int outcome : {SimulatedHost::kVideoWatched, SimulatedHost::kVideoClosedEarly}) {
        events.results.clear();
        host.setVideoOutcome(outcome);
        host.setVideoSeconds(0.01);
        host.showChartboost();
        host.waitForVideo();
        EXPECT_EQ(events.taken(), std::vector<int>{outcome});
    }
}

TEST_F(SimulatedHostTest, ASecondVideoWhileOnePlaysIsUnavailable) {
    host.setVideoOutcome(SimulatedHost::kVideoWatched);
    host.setVideoSeconds(0.2);
    host.showChartboost();
    host.showChartboost();
    // The second call is answered at once, while the first video still has its 0.2 s to run; the
    // first one's result is appended after it.
    EXPECT_EQ(events.taken(), std::vector<int>{SimulatedHost::kVideoClosedEarly});
    host.waitForVideo();
    EXPECT_EQ(events.taken(), (std::vector<int>{SimulatedHost::kVideoClosedEarly, SimulatedHost::kVideoWatched}));
}

TEST_F(SimulatedHostTest, ShareSaysWhereThePictureLies) {
    std::string picture = dir + "/imageNameToSave.png";
    EXPECT_EQ(SimulatedHost::sharePicturePath(), picture);
    host.shareGame();
    EXPECT_TRUE(logged("no picture at " + picture));
    std::ofstream(picture) << "png bytes";
    host.shareGame();
    // The text written, "png bytes", is nine characters long, hence the 9 bytes.
    EXPECT_TRUE(logged("sharing the picture at " + picture + " (9 bytes)"));
}

TEST_F(SimulatedHostTest, ExitEndsTheProgram) {
    int exits = 0;
    host.setExitHandler([&] { ++exits; });
    host.exitapp();
    EXPECT_EQ(exits, 1);
    // This host has no exit handler, so exitapp ends the Director instead.
    SimulatedHost fresh;
    fresh.exitapp();
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

}  // namespace
