#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/UserDefault.h"
#include "tests/data/SaveFileFixture.h"
#include "ui/TutorialReward.h"

namespace {

// A child process grants the menu tutorial's reward; killAfterSlot kills it right
// after the first of the two writes, as a crash or the system would. The parent
// then starts afresh the way the loading screen does.
class TutorialRewardCrashTest : public SaveFileFixture {
public:
    void SetUp() override {
        SaveFileFixture::SetUp();
        launch();
        ResourceMap::getInstance()->loadData();
    }
    void grantInChild(bool killAfterSlot) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            grantTutorialReward("tutorialReward0", 60, [killAfterSlot] {
                if (killAfterSlot) ::kill(::getpid(), SIGKILL);
            });
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (killAfterSlot) {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        freshStart();
    }
    void freshStart() {
        launch();
        settleTutorialRewards();
    }
    static int key(const char* name) { return engine::UserDefault::getInstance()->getIntegerForKey(name, 0); }
};

TEST_F(TutorialRewardCrashTest, KilledBetweenTheTwoWritesLeavesSlotAndKeyTogether) {
    grantInChild(true);
    EXPECT_FALSE(key("tutorialReward0") == 1 && options()->getTikoCard(60) == 0) << "the reward was lost";
    EXPECT_EQ(options()->getTikoCard(60), 1);
    EXPECT_EQ(key("tutorialReward0"), 1);
    EXPECT_TRUE(logged("slot 60 is owned, marking it granted")) << logText();
    // granted once: finishing the tutorial again after the reset gives nothing
    EXPECT_EQ(grantTutorialReward("tutorialReward0", 60), 0);
}

TEST_F(TutorialRewardCrashTest, UninterruptedGrantSavesBoth) {
    grantInChild(false);
    EXPECT_EQ(options()->getTikoCard(60), 1);
    EXPECT_EQ(key("tutorialReward0"), 1);
    EXPECT_FALSE(logged("marking it granted")) << logText();
}

TEST_F(TutorialRewardCrashTest, FailedSaveLeavesTheKeyUnsetUntilTheCharacterIsSaved) {
    // a save that the file refuses (a full disk, say)
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON TIKO_CARD BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_EQ(grantTutorialReward("tutorialReward0", 60), 1);
    EXPECT_EQ(key("tutorialReward0"), 0);
    EXPECT_EQ(options()->getTikoCard(60), 1);  // owned for this session all the same
    EXPECT_TRUE(logged("not saved, key left unset")) << logText();

    freshStart();
    EXPECT_EQ(options()->getTikoCard(60), 0);
    EXPECT_EQ(key("tutorialReward0"), 0);  // neither: the tutorial can still grant it
    exec("DROP TRIGGER refuse");
    EXPECT_EQ(grantTutorialReward("tutorialReward0", 60), 1);
    EXPECT_EQ(key("tutorialReward0"), 1);
}

TEST_F(TutorialRewardCrashTest, SettledRewardCountsInTheNextCaption) {
    options()->setTikoCard(61, 1);  // the collection's character, its key lost
    ASSERT_TRUE(options()->saveData());
    freshStart();
    EXPECT_EQ(key("tutorialReward1"), 1);
    EXPECT_EQ(key("tutorialReward2"), 0);
    EXPECT_EQ(grantTutorialReward("tutorialReward0", 60), 2);
    EXPECT_STREQ(options()->getRewardName(), "Tutorial completed(2/4)");
}

}  // namespace
