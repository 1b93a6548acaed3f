#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/UserDefault.h"
#include "tests/data/SaveFileFixture.h"
#include "ui/TutorialReward.h"

namespace {

// A child process grants the menu tutorial's reward; stopAfterSlot kills it right
// after the first of the two writes. The parent then loads the save afresh.
class TutorialRewardCrashTest : public SaveFileFixture {
public:
    void grantInChild(bool stopAfterSlot) {
        launch();
        ResourceMap::getInstance()->loadData();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            grantTutorialReward("tutorialReward0", 60, [stopAfterSlot] {
                if (stopAfterSlot) _exit(3);
            });
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), stopAfterSlot ? 3 : 0);
        // what the next start of the app finds
        options()->setTikoCard(60, 0);
        launch();
    }
    static int rewardKey() { return engine::UserDefault::getInstance()->getIntegerForKey("tutorialReward0", 0); }
};

TEST_F(TutorialRewardCrashTest, KilledBetweenTheTwoWritesNeverLeavesTheKeyWithoutTheCharacter) {
    grantInChild(true);
    EXPECT_FALSE(rewardKey() == 1 && options()->getTikoCard(60) == 0) << "the reward was lost";
    // the slot goes first; the key follows only once it is safe
    EXPECT_EQ(options()->getTikoCard(60), 1);
    EXPECT_EQ(rewardKey(), 0);
}

TEST_F(TutorialRewardCrashTest, UninterruptedGrantSavesBoth) {
    grantInChild(false);
    EXPECT_EQ(options()->getTikoCard(60), 1);
    EXPECT_EQ(rewardKey(), 1);
}

TEST_F(TutorialRewardCrashTest, FailedSaveLeavesTheKeyUnset) {
    launch();
    // a save that the file refuses (a full disk, say)
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON TIKO_CARD BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_EQ(grantTutorialReward("tutorialReward0", 60), 1);
    EXPECT_EQ(rewardKey(), 0);
    EXPECT_EQ(options()->getTikoCard(60), 1);  // owned for this session all the same
    EXPECT_TRUE(logged("not saved, key left unset")) << logText();
}

}  // namespace
