/*
 * Runs milestone grants and combo record payments against a save file and checks that the reward
 * and the key marking it as given still agree after a kill or a refused save. The reward is saved
 * first and its key second, so an interruption can leave one without the other. inChild produces
 * that state by killing a forked process midway, and freshStart then reloads the data and runs the
 * two settle functions, as a start of the app does. SQL triggers that abort an update stand for a
 * failing save.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "data/MilestoneRewards.h"
#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/UserDefault.h"
#include "tests/data/SaveFileFixture.h"

namespace {

class MilestoneRewardsTest : public SaveFileFixture {
public:
    // The language is set before loadData, and the caption checks below expect its English texts.
    void SetUp() override {
        SaveFileFixture::SetUp();
        launch();
        engine::UserDefault::getInstance()->setIntegerForKey("lan", 1);
        ResourceMap::getInstance()->loadData();
    }
    // What the loading screen does at every start of the app.
    void freshStart() {
        // The reload comes first, because the settle functions have to judge what was saved, not
        // what this process still holds in memory.
        launch();
        settleMilestoneRewards();
        settleComboRecord();
    }
    // Runs `work` in a child process that is killed where the work calls `kill`.
    void inChild(const std::function<void(const std::function<void()>& kill)>& work) {
        // The child works on a copy of the memory, so only what it writes to disk reaches the
        // parent.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // SIGKILL cannot be caught, so no destructor or exit handler gets to write anything
            // more.
            work([] { ::kill(::getpid(), SIGKILL); });
            // Reached only if the work never called kill. The normal exit then fails the
            // WIFSIGNALED check in the parent.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        // The parent still holds its state from before the fork and has to reload to see what the
        // child left.
        freshStart();
    }
    static int key(const char* name) { return engine::UserDefault::getInstance()->getIntegerForKey(name, 0); }
    static void setKey(const char* name, int value) {
        engine::UserDefault::getInstance()->setIntegerForKey(name, value);
        engine::UserDefault::getInstance()->flush();
    }
    // The slots granted press after press until none is left.
    static std::vector<int> grantAll(const MilestoneStats& stats) {
        std::vector<int> slots;
        // The limit of 10 ends the loop if a grant does not stick and the same row keeps coming
        // back. The fullest case grants eight.
        for (int row = nextMilestone(stats); row >= 0 && slots.size() < 10; row = nextMilestone(stats)) {
            EXPECT_TRUE(grantMilestone(row));
            slots.push_back(kMilestones[row].slot);
        }
        return slots;
    }
};

TEST_F(MilestoneRewardsTest, EachPressGrantsTheNextReachedMilestone) {
    struct Case {
        MilestoneStats stats;
        std::vector<int> slots;
    };
    // Slots come in the order of the rows in kMilestones, not by number: rows 0 and 1 give 64 and
    // 68, rows 2 and 3 give 65 and 69.
    const Case cases[] = {
        {{400, 1200, 1, 0}, {64, 68, 65, 69}},        // a first game of score 1200, combo 400
        {{149, 299, 2, 2}, {}},                        // just short of every one
        {{150, 300, 3, 3}, {64, 65, 66, 67}},          // exactly at the first four
        {{5000, 1e6, 10, 10}, {64, 68, 65, 69, 66, 70, 67, 71}},
    };
    for (const Case& c : cases) {
        // Granted keys persist, so without this reset the later cases would find their rows
        // already taken.
        for (const MilestoneRow& row : kMilestones) setKey(row.key, 0);
        EXPECT_EQ(grantAll(c.stats), c.slots) << "combo " << c.stats.bestCombo << " score " << c.stats.score;
    }
}

TEST_F(MilestoneRewardsTest, GrantSavesTheCharacterTheCaptionAndTheKey) {
    const MilestoneStats stats{400, 1200, 1, 0};
    ASSERT_EQ(nextMilestone(stats), 0);
    ASSERT_TRUE(grantMilestone(0));
    EXPECT_EQ(options()->getRewardIndex(), 64);
    EXPECT_STREQ(options()->getRewardName(), "150 combo for the first time");
    freshStart();
    EXPECT_EQ(options()->getTikoCard(64), 1);
    EXPECT_EQ(key("comboReward0"), 1);
    EXPECT_EQ(nextMilestone(stats), 1);
    ASSERT_TRUE(grantMilestone(2));
    EXPECT_STREQ(options()->getRewardName(), "300 score achieved");
    // The second argument is a bit mask of rows to pass over. Row 0 and row 2 have been granted
    // and bit 1 rules out row 1, which leaves row 3.
    EXPECT_EQ(nextMilestone(stats, 1u << 1), 3) << "a row granted this game but unsaved is passed over";
}

TEST_F(MilestoneRewardsTest, KilledBetweenSlotAndKeyLeavesBothAfterTheNextStart) {
    // Row 6 grants slot 67. The callback fires after the slot is saved and before its key is, and
    // the settling at the next start has to add the key.
    inChild([](const std::function<void()>& kill) { grantMilestone(6, kill); });
    EXPECT_EQ(options()->getTikoCard(67), 1);
    EXPECT_EQ(key("feverCntReward0"), 1);
    EXPECT_TRUE(logged("slot 67 is owned, marking it granted")) << logText();
    EXPECT_EQ(nextMilestone({0, 0, 0, 3}), -1) << "granted once, never again";
}

TEST_F(MilestoneRewardsTest, FailedSaveLeavesNeitherSlotNorKeyInTheFile) {
    // Makes SQLite refuse each update of the character table, so the grant fails after it has
    // already changed the data in memory.
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON TIKO_CARD BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(grantMilestone(0));
    EXPECT_EQ(key("comboReward0"), 0);
    EXPECT_EQ(options()->getTikoCard(64), 1);  // owned for this session
    EXPECT_TRUE(logged("slot 64 not saved, key left unset")) << logText();
    freshStart();
    EXPECT_EQ(options()->getTikoCard(64), 0);
    EXPECT_EQ(key("comboReward0"), 0);
    exec("DROP TRIGGER refuse");
    // A refused grant is not used up: once saving works again, the same row can be granted.
    EXPECT_TRUE(grantMilestone(0));
    EXPECT_EQ(key("comboReward0"), 1);
}

TEST_F(MilestoneRewardsTest, ThemeMessageOnceAllFourOfAThemeAreGranted) {
    EXPECT_EQ(collectedMilestoneTheme().theme, -1);
    for (const char* k : {"comboReward0", "scoreReward0", "playCntReward0"}) setKey(k, 1);
    EXPECT_EQ(collectedMilestoneTheme().theme, -1);
    setKey("feverCntReward0", 2);  // only an exact 1 counts
    EXPECT_EQ(collectedMilestoneTheme().theme, -1);
    setKey("feverCntReward0", 1);
    CollectedTheme theme = collectedMilestoneTheme();
    EXPECT_EQ(theme.theme, 16);
    markThemeMessage(theme);
    EXPECT_EQ(key("rewardedTheme1"), 1);
    EXPECT_EQ(collectedMilestoneTheme().theme, -1);

    // theme 17 is looked at on its own, whatever theme 16 shows
    setKey("rewardedTheme1", 0);
    // With one of its four keys cleared, theme 16 is incomplete and cannot be returned, although
    // its message key is cleared too.
    setKey("comboReward0", 0);
    for (const char* k : {"comboReward1", "scoreReward1", "playCntReward1", "feverCntReward1"}) setKey(k, 1);
    theme = collectedMilestoneTheme();
    EXPECT_EQ(theme.theme, 17);
    EXPECT_STREQ(theme.key, "rewardedTheme2");
}

TEST_F(MilestoneRewardsTest, ComboRecordPaysEachClimbOfAHundred) {
    struct Step {
        int bestCombo;
        int paid;   // coins and the record
        int record; // stored afterwards
    };
    // The combo is rounded down to a hundred and pays only above the stored record, so 180 and 199
    // still count as 100. A higher record pays its full value, not the difference: 650 pays 600
    // although 200 was paid before.
    const Step steps[] = {{137, 100, 100}, {180, 0, 100}, {199, 0, 100}, {200, 200, 200}, {650, 600, 600},
                          {99, 0, 600}};
    options()->setCoin(1000);
    double coins = 1000;
    for (const Step& s : steps) {
        const int record = comboRecordReward(s.bestCombo);
        EXPECT_EQ(record, s.paid) << s.bestCombo;
        if (record > 0) {
            EXPECT_TRUE(payComboRecord(record));
        }
        coins += s.paid;
        // Restarting after each step means that record and coins are read back from the save, not
        // from memory.
        freshStart();
        EXPECT_EQ(storedComboRecord(), s.record) << s.bestCombo;
        EXPECT_DOUBLE_EQ(options()->GetCoin(), coins) << s.bestCombo;
    }
}

TEST_F(MilestoneRewardsTest, KilledBetweenCoinsAndRecordLeavesBothAfterTheNextStart) {
    options()->setCoin(250.5);
    // The starting balance has to be on disk before the fork, since the restart reads it from
    // there: 250.5 and 600 make the 850.5 below.
    ASSERT_TRUE(options()->saveData());
    inChild([](const std::function<void()>& kill) { payComboRecord(600, kill); });
    EXPECT_DOUBLE_EQ(options()->GetCoin(), 850.5);
    EXPECT_EQ(storedComboRecord(), 600);
    EXPECT_TRUE(logged("its coins are saved, writing the record")) << logText();
    EXPECT_EQ(comboRecordReward(650), 0) << "the record is paid once";
}

TEST_F(MilestoneRewardsTest, CoinsThatNeverLandedLeaveTheRecordUnpaid) {
    options()->setCoin(250);
    ASSERT_TRUE(options()->saveData());
    // the note of a payment is written, then the app ends before the coins are saved
    inChild([](const std::function<void()>& kill) {
        engine::UserDefault* defaults = engine::UserDefault::getInstance();
        // The note holds the record being paid and the balance expected afterwards, 250 + 300 =
        // 550. The saved balance is still 250, so settling drops the note instead of writing the
        // record.
        defaults->setIntegerForKey("comboRecordPaying", 300);
        defaults->setDoubleForKey("comboRecordCoins", 550);
        defaults->flush();
        kill();
    });
    EXPECT_DOUBLE_EQ(options()->GetCoin(), 250);
    EXPECT_EQ(storedComboRecord(), 0);
    EXPECT_EQ(key("comboRecordPaying"), 0);
    EXPECT_EQ(comboRecordReward(370), 300) << "the next game pays it";
}

TEST_F(MilestoneRewardsTest, RecordWhoseCoinsFailToSaveStaysUnwritten) {
    // The same kind of refusal, this time on the table that takes the coins.
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON DATA1 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(payComboRecord(100));
    EXPECT_EQ(storedComboRecord(), 0);
    EXPECT_DOUBLE_EQ(options()->GetCoin(), 100);  // held for this session
    freshStart();
    EXPECT_EQ(storedComboRecord(), 0);
    // The 100 coins existed only in memory, so after the restart neither they nor the record
    // remain.
    EXPECT_DOUBLE_EQ(options()->GetCoin(), 0);
}

}  // namespace
