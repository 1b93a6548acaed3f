/*
 * Plays the rules without a screen: a test builds RecordingRules, sets public fields by hand,
 * calls a rule method such as a tap, a drain or a row generation, and reads the fields back.
 * RecordingRules is both the rules and their hooks, so calls to the screen end up as words in one
 * list whose order can be compared. initRuleFields comes first in each test, since the other
 * methods work on the fields it sets. Row generation draws random numbers, so tests either fix the
 * seed or repeat the draw many times and check bounds.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/GameRules.h"

namespace {

// The rules with the screen hooks recorded.
struct RecordingRules : GameRulesHooks, GameRules {
    // The hooks base is listed first, so it is already built when its pointer goes to the
    // GameRules base. The members below are built after both bases.
    RecordingRules() : GameRules(this) {}
    std::vector<std::string> calls;
    bool rowZeroShown = true;
    float canvasWidthForLanes() const override { return 720.0f; }
    bool hasRowZeroSprites() const override { return rowZeroShown; }
    void onMiss() override { calls.push_back("miss"); }
    void onBananaPass(int) override { calls.push_back("pass"); }
    void showGameOverOffer() override { calls.push_back("offer"); }
    void showResultNow() override { calls.push_back("result"); }
    void setStartDanceCardInput() override { calls.push_back("card"); }
};

// On the 720-wide canvas the middle is 360, so x 100 and x 600 lie on either side of it: kLeft
// hits column 0 and kRight column 1.
const TapPoint kLeft{100, 400};
const TapPoint kRight{600, 400};

// A queue whose row 0 holds the given kinds and whose later rows are plain steps.
void setQueue(GameRules& rules, int32_t left, int32_t right) {
    // Row 0 is the row a tap resolves; when it is taken, row 1 moves up into its place.
    rules.rows[0][0] = left;
    rules.rows[0][1] = right;
    for (int r = 1; r < 10; ++r) {
        rules.rows[r][0] = Step;
        rules.rows[r][1] = Banana;
    }
    // A known count lets a test tell a queue that moved (9) from one that stayed (10).
    rules.rowCnt = 10;
}

// Splits the rows appended by one generation into runs by their correct lane.
std::vector<int> runLengths(const GameRules& rules, int from, int to) {
    // Lane -1 matches no row, so the first row opens a run. Correct lanes 0, 0, 1, 1, 1 give {2,
    // 3}; an empty range gives an empty list.
    std::vector<int> runs;
    int lane = -1;
    for (int r = from; r < to; ++r) {
        // Any other kind in the left cell, Fever included, counts as lane 1, so the result has
        // meaning for ordinary rows only.
        int correct = (rules.rows[r][0] == Step || rules.rows[r][0] == TimeBonus) ? 0 : 1;
        if (correct != lane) {
            runs.push_back(0);
            lane = correct;
        }
        ++runs.back();
    }
    return runs;
}

class GameRulesTest : public ::testing::Test {
protected:
    // Reseeding before each test keeps its draws independent of which tests ran earlier.
    void SetUp() override { srand48(12345); }
};

}  // namespace

TEST_F(GameRulesTest, NewGameStartsOnTheLeftWithFiveToTwelveRows) {
    // Each seed gives another sequence of draws, so the inclusive bounds below are tried on 200
    // generations instead of one.
    for (long seed = 1; seed <= 200; ++seed) {
        srand48(seed);
        RecordingRules rules;
        rules.initRuleFields();
        rules.setMakeNextIconType();
        ASSERT_GE(rules.rowCnt, 5);
        ASSERT_LE(rules.rowCnt, 12);
        EXPECT_TRUE(rules.rows[0][0] == Step || rules.rows[0][0] == TimeBonus);
        EXPECT_TRUE(rules.rows[0][1] == Banana || rules.rows[0][1] == DanceCard);
        EXPECT_GE(rules.timeBonusMaxCnt, 45);
        EXPECT_LE(rules.timeBonusMaxCnt, 90);
        EXPECT_GE(rules.danceCardMaxCnt, 126);
        EXPECT_LE(rules.danceCardMaxCnt, 210);
        EXPECT_FLOAT_EQ(rules.time, 7.0f);
    }
}

TEST_F(GameRulesTest, RunsAlternateAndAShortPairIsStretchedToFiveRows) {
    struct Case {
        int level, maxRun, minRows, maxRows;
    };
    // The most rows are two full runs (6 + 6, 4 + 4, 3 + 3). The fewest stay at 5 on each level,
    // because a shorter pair is stretched.
    const Case cases[] = {{0, 6, 5, 12}, {1, 4, 5, 8}, {2, 3, 5, 6}, {15, 3, 5, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        RecordingRules rules;
        rules.initRuleFields();
        rules.level = c.level;
        bool sawStretchedSecondRun = false;
        for (int call = 0; call < 300; ++call) {
            // An emptied queue makes the generation start at row 0, so runLengths sees exactly one
            // pair of runs.
            rules.rowCnt = 0;
            rules.setMakeNextIconType();
            ASSERT_GE(rules.rowCnt, c.minRows);
            ASSERT_LE(rules.rowCnt, c.maxRows);
            std::vector<int> runs = runLengths(rules, 0, rules.rowCnt);
            // This has to stop the test on failure, as runs[0] and runs[1] are read next.
            ASSERT_EQ(runs.size(), 2u);
            EXPECT_TRUE(rules.rows[0][0] == Step || rules.rows[0][0] == TimeBonus);  // left run first
            EXPECT_LE(runs[0], c.maxRun);
            // With a limit of 3, a first run of 1 needs a second of 4 to reach five rows, which is
            // the one way past the limit.
            if (runs[0] + runs[1] == 5 && runs[1] > c.maxRun) sawStretchedSecondRun = true;
            if (runs[1] > c.maxRun) {
                EXPECT_EQ(runs[0] + runs[1], 5);
            }
        }
        // With limits of 6 and 4 a five-row pair has at most 4 rows in its second run, so the
        // limit is not passed and the flag stays false.
        if (c.level >= 2) {
            EXPECT_TRUE(sawStretchedSecondRun);  // 1 + 4 happens
        }
    }
}

TEST_F(GameRulesTest, BananaMissCostsTimeAndComboAndEndsTheGameAtZero) {
    RecordingRules rules;
    rules.initRuleFields();
    setQueue(rules, Step, Banana);
    rules.comboCnt = 12;
    // Less time than a miss costs, so the result must stop at 0 and not go below it.
    rules.time = 0.9f;
    rules.resolveTap(kRight);
    EXPECT_FLOAT_EQ(rules.time, 0.0f);
    EXPECT_EQ(rules.comboCnt, 0);
    EXPECT_EQ(rules.rowCnt, 10);  // the queue did not move
    EXPECT_EQ(rules.rows[0][1], Banana);
    EXPECT_TRUE(rules.isGameOver);
    // The miss is reported before the offer, so the order matters here as well as the calls.
    EXPECT_EQ(rules.calls, (std::vector<std::string>{"miss", "offer"}));
    EXPECT_EQ(rules.touchCnt, 0);  // the game ended before the tap was counted
}

TEST_F(GameRulesTest, BananaPassCountsAsACorrectTap) {
    RecordingRules rules;
    rules.initRuleFields();
    setQueue(rules, Step, Banana);
    rules.bananaPassCnt = 2;
    rules.time = 3.0f;
    rules.resolveTap(kRight);
    // The pass neither costs time nor earns the 0.25 s that a plain step gives.
    EXPECT_FLOAT_EQ(rules.time, 3.0f);
    EXPECT_EQ(rules.bananaPassCnt, 1);
    EXPECT_EQ(rules.comboCnt, 1);
    EXPECT_DOUBLE_EQ(rules.score, 1.0);
    EXPECT_EQ(rules.rowCnt, 9);
    EXPECT_EQ(rules.rows[0][0], Step);  // row 1 moved up
    EXPECT_EQ(rules.calls, std::vector<std::string>{"pass"});
}

TEST_F(GameRulesTest, TimeGainsAreCappedAtTheFullTime) {
    struct Case {
        int32_t kind;
        float before, after;
    };
    // A bonus adds 1 s, a step or a fever cell 0.25 s, up to 7 s: 6.5 + 1 = 7.5 becomes 7, and 6.9
    // + 0.25 = 7.15 becomes 7.
    const Case cases[] = {{TimeBonus, 6.5f, 7.0f}, {TimeBonus, 5.0f, 6.0f}, {Step, 6.9f, 7.0f},
                          {Step, 3.0f, 3.25f}, {Fever, 2.0f, 2.25f}};
    for (const Case& c : cases) {
        RecordingRules rules;
        rules.initRuleFields();
        setQueue(rules, c.kind, Banana);
        rules.time = c.before;
        rules.resolveTap(kLeft);
        EXPECT_FLOAT_EQ(rules.time, c.after) << "kind " << c.kind;
        EXPECT_EQ(rules.comboCnt, 1);
    }
}

TEST_F(GameRulesTest, DanceCardStartsTheMissionAndCountsAsCorrect) {
    RecordingRules rules;
    rules.initRuleFields();
    // The card takes the place of the banana in the lane that is otherwise wrong, so a tap there
    // must not count as a miss.
    setQueue(rules, Step, DanceCard);
    rules.resolveTap(kRight);
    EXPECT_TRUE(rules.isDanceCardInput);
    EXPECT_EQ(rules.comboCnt, 1);
    EXPECT_EQ(rules.calls, std::vector<std::string>{"card"});
}

TEST_F(GameRulesTest, MissingRowSpritesIgnoreTheCellButCountTheTap) {
    RecordingRules rules;
    rules.initRuleFields();
    setQueue(rules, Step, Banana);
    rules.rowZeroShown = false;
    // The left cell would be a correct step, so the unchanged combo and queue show that the cell
    // was skipped.
    rules.resolveTap(kLeft);
    EXPECT_EQ(rules.comboCnt, 0);
    EXPECT_EQ(rules.rowCnt, 10);
    EXPECT_EQ(rules.touchCnt, 1);
    EXPECT_FALSE(rules.isWaitStart);
}

TEST_F(GameRulesTest, LevelRisesOnThe101stTapAndStopsAt21) {
    RecordingRules rules;
    rules.initRuleFields();
    rules.setMakeNextIconType();
    for (int tap = 1; tap <= 100; ++tap) {
        // Alternate misses and correct taps: both count.
        int lane = rules.rows[0][0] == Step || rules.rows[0][0] == TimeBonus ? 0 : 1;
        if (rules.rows[0][lane] == DanceCard) lane = 1 - lane;
        // Half the taps are misses that cost time. Without the refill the game would end, and a
        // tap that ends the game is not counted.
        rules.time = 5.0f;
        // Odd taps go to the correct lane, even taps to the other one.
        rules.resolveTap(tap % 2 ? (lane == 0 ? kLeft : kRight) : (lane == 0 ? kRight : kLeft));
        // A tap in the other lane can land on a dance card and start its mission; each tap here
        // begins outside it.
        rules.isDanceCardInput = false;
    }
    EXPECT_EQ(rules.touchCnt, 100);
    EXPECT_EQ(rules.level, 0);
    rules.time = 5.0f;
    rules.resolveTap(kLeft);
    EXPECT_EQ(rules.level, 1);

    // Set by hand instead of playing thousands of taps: the count is far past the next step, yet
    // the level holds.
    rules.level = 21;
    rules.touchCnt = 6000;
    rules.setCheckChangeGameMode();
    EXPECT_EQ(rules.level, 21);
}

TEST_F(GameRulesTest, DrainFollowsTheLevelAndStopsInFever) {
    RecordingRules rules;
    rules.initRuleFields();
    rules.isWaitStart = false;
    // A one-second frame makes the lost time equal to the drain per second: 1.05 at level 0, 1.41
    // at level 6.
    rules.runCheckTImer(1.0f);
    EXPECT_FLOAT_EQ(rules.time, 7.0f - 1.05f);
    rules.level = 6;
    rules.time = 5.0f;
    rules.runCheckTImer(1.0f);
    EXPECT_FLOAT_EQ(rules.time, 5.0f - 1.41f);  // level 6 falls back to a slower drain

    // Two frames of 0.25 s use up the fever exactly. The drain runs before the countdown in each
    // frame, so the frame that ends the fever still costs no time.
    rules.feverTime = 0.5f;
    rules.time = 4.0f;
    rules.runCheckTImer(0.25f);
    EXPECT_FALSE(rules.runFeverCountdown(0.25f));
    EXPECT_FLOAT_EQ(rules.time, 4.0f);
    rules.runCheckTImer(0.25f);
    EXPECT_TRUE(rules.runFeverCountdown(0.25f));  // ends on this frame
    rules.runCheckTImer(1.0f);
    EXPECT_LT(rules.time, 4.0f);  // drains again the next frame
}

TEST_F(GameRulesTest, FeverRowsStayFeverAfterTheFeverEnds) {
    RecordingRules rules;
    rules.initRuleFields();
    rules.setMakeNextIconType();
    rules.feverTime = 6.0f;
    rules.setMakeAllFever();
    // Kept because the tap below takes a row off the queue.
    const int queued = rules.rowCnt;
    for (int r = 0; r < queued; ++r) {
        EXPECT_EQ(rules.rows[r][0], Fever);
        EXPECT_EQ(rules.rows[r][1], Fever);
    }
    rules.resolveTap(kRight);  // every tap is correct in fever
    EXPECT_EQ(rules.comboCnt, 1);
    rules.feverTime = 0;
    // One fever row was tapped away, so the other queued - 1 have moved up to the front. Rows
    // behind them are not checked, since they may be newer.
    for (int r = 0; r < queued - 1; ++r) EXPECT_EQ(rules.rows[r][0], Fever) << r;
}

TEST_F(GameRulesTest, GameOverOffersOneContinueThenGoesToTheResult) {
    RecordingRules rules;
    rules.initRuleFields();
    rules.isWaitStart = false;
    rules.time = 0.01f;
    rules.runCheckTImer(0.1f);
    rules.runCheckTImer(0.1f);  // a second frame at zero changes nothing
    EXPECT_EQ(rules.calls, std::vector<std::string>{"offer"});
    // The continue clears the game over and refills the time, but the used offer is remembered:
    // the next end goes straight to the result.
    rules.continueAfterVideo();
    EXPECT_FALSE(rules.isGameOver);
    EXPECT_FLOAT_EQ(rules.time, rules.maxTime);
    rules.time = 0.01f;
    rules.runCheckTImer(0.1f);
    EXPECT_EQ(rules.calls, (std::vector<std::string>{"offer", "result"}));
}

TEST_F(GameRulesTest, PlayStartAppliesTheChosenItems) {
    RecordingRules rules;
    rules.initRuleFields();
    // Hat A: +8 s; sunglasses A: 12 % fewer rows between cards; glow stick B: +3 s
    // of fever; shoes C: 2 passes.
    const ItemChoice choice{{3, 7, 10, 13}};
    // The repeats cover the random card distance, and show that the items do not add up: a second
    // round still gives 7 + 8 = 15 s, not 23, and 2 passes, not 4.
    for (int i = 0; i < 50; ++i) {
        rules.applyPlayStart(choice);
        EXPECT_EQ(rules.itemId[0], 3);
        EXPECT_EQ(rules.itemId[3], 13);
        EXPECT_FLOAT_EQ(rules.maxTime, 15.0f);
        EXPECT_FLOAT_EQ(rules.time, 15.0f);
        EXPECT_EQ(rules.bananaPassCnt, 2);
        EXPECT_FLOAT_EQ(rules.feverLength, 9.0f);
        // 126 * 0.88 = 110.88 and 210 * 0.88 = 184.8, truncated.
        EXPECT_GE(rules.danceCardMaxCnt, 110);
        EXPECT_LE(rules.danceCardMaxCnt, 184);
    }
}
