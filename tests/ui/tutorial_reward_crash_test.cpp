#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/UserDefault.h"
#include "tests/data/SaveFileFixture.h"
#include "ui/PopupTutorial.h"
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
    static void setKey(const char* name, int value) {
        engine::UserDefault::getInstance()->setIntegerForKey(name, value);
        ASSERT_TRUE(engine::UserDefault::getInstance()->flush());
    }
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

TEST_F(TutorialRewardCrashTest, FailedSaveLeavesTheRewardOwedUntilTheCharacterIsSaved) {
    // a save that the file refuses (a full disk, say)
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON TIKO_CARD BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_EQ(grantTutorialReward("tutorialReward0", 60), 1);
    EXPECT_EQ(key("tutorialReward0"), kTutorialRewardOwed);
    EXPECT_EQ(options()->getTikoCard(60), 1);  // owned for this session all the same
    EXPECT_TRUE(logged("not saved, the reward stays owed")) << logText();

    freshStart();
    EXPECT_EQ(options()->getTikoCard(60), 1) << "owned in this session, though not yet in the file";
    EXPECT_EQ(key("tutorialReward0"), kTutorialRewardOwed) << "never granted while the file lacks it";
    EXPECT_TRUE(logged("still not saved, the reward stays owed")) << logText();
    exec("DROP TRIGGER refuse");
    EXPECT_EQ(grantTutorialReward("tutorialReward0", 60), 1);
    EXPECT_EQ(key("tutorialReward0"), 1);
    freshStart();
    EXPECT_EQ(options()->getTikoCard(60), 1);
}

// A tutorial with a character run to its end in a child, the way the player finishes it:
// killed as the popup closes, or between the character's save and the keys that
// mark it done, or finished while saves are refused. After a fresh start the
// character and the finished tutorial are always together, granted once.
TEST_F(TutorialRewardCrashTest, ATutorialNeverEndsWithoutItsCharacter) {
    struct Case {
        const char* name;
        bool killAsItCloses;     // in the screen's "ended" callback
        bool killBetweenWrites;  // after the slot is saved, before the keys
        bool refuseSaves;        // the file refuses the save during the child's session
        int tutorialAfterStart;  // what the tutorial's key reads after the fresh start
    };
    const Case cases[] = {
        {"killed as the popup closes", true, false, false, -1},
        {"killed between the save and the keys", false, true, false, -1},
        {"saves refused, then a good start", false, false, true, -1},
    };
    // The first tutorial of the rewards' table (its key is the one a fresh start settles).
    const TutorialRewardRow& row = kTutorialRewards[0];
    TutorialPlan plan;
    plan.key = row.tutorialKey;
    plan.steps = {0, 1};
    plan.rewardKey = row.rewardKey;
    plan.rewardSlot = row.slot;
    const int last = plan.steps.back();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setKey(plan.key, last);
        setKey(plan.rewardKey, 0);
        options()->setTikoCard(plan.rewardSlot, 0);
        ASSERT_TRUE(options()->saveData());
        if (c.refuseSaves)
            exec("CREATE TRIGGER refuse BEFORE UPDATE ON TIKO_CARD BEGIN SELECT RAISE(ABORT, 'refused'); END");

        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PopupTutorialConfig config;
            config.onEnded = [&c] {
                if (c.killAsItCloses) ::kill(::getpid(), SIGKILL);
            };
            PopupTutorial popup;
            popup.init(config, plan);
            if (c.killBetweenWrites) {
                grantTutorialReward(plan.rewardKey, plan.rewardSlot, [] { ::kill(::getpid(), SIGKILL); }, plan.key);
            } else {
                popup.next();  // Next on the last page finishes it
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_EQ(WIFSIGNALED(status), c.killAsItCloses || c.killBetweenWrites);
        if (c.refuseSaves) exec("DROP TRIGGER refuse");

        freshStart();
        EXPECT_EQ(options()->getTikoCard(plan.rewardSlot), 1) << logText();
        EXPECT_EQ(key(plan.rewardKey), 1);
        EXPECT_EQ(key(plan.key), c.tutorialAfterStart);
        freshStart();
        EXPECT_EQ(options()->getTikoCard(plan.rewardSlot), 1);
        // granted once: the tutorial replayed after the game-information reset grants nothing
        EXPECT_EQ(grantTutorialReward(plan.rewardKey, plan.rewardSlot, {}, plan.key), 0);
    }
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
