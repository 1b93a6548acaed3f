/*
 * Checks the numbers LevelManager answers with against literal tables: card tiers and bonuses,
 * upgrade prices, the character collection, item values and the pace of each level. Tier and bonus
 * depend on the card level held in the shared UserOptions, so those tests use a fixture that
 * writes the level first and sets every card back to 0 afterwards. The other tests pass a number
 * straight to a lookup and need no preparation. Several of them also pass numbers outside the
 * tables, up to INT_MIN and INT_MAX, and fix the answer for those as well.
 */
#include "data/LevelManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "data/UserOptions.h"
#include "engine/Log.h"

namespace {

LevelManager* tables() { return LevelManager::getInstance(); }

class CardLevelTest : public ::testing::Test {
protected:
    // The bonus lookup writes a log line on each call, so the sink swallows them to keep the test
    // output readable.
    void SetUp() override { engine::setLogSink([](const std::string&) {}); }
    void TearDown() override {
        engine::setLogSink(nullptr);
        // UserOptions is a singleton that outlives the test, so a level left behind would change
        // what later tests read.
        for (int id = 0; id < kDanceCardCount; ++id) UserOptions::getInstance()->setDanceCard(id, 0);
    }
    void ownCardAt(int id, int level) { UserOptions::getInstance()->setDanceCard(id, level); }
};

TEST_F(CardLevelTest, TierAndBonusFollowTheCardsLevel) {
    struct Case {
        int level;
        int tier;
        double bonus;
    };
    // The tier steps up at levels 4, 7 and 10. Any level outside 0 to 13 gets tier 3 with a bonus
    // of 0, and that includes negative ones: -4 is not read as an unowned card.
    const Case cases[] = {
        {0, 0, 7},   {1, 0, 9},   {2, 0, 10},  {3, 0, 11},  {4, 1, 13},  {5, 1, 14},
        {6, 1, 15},  {7, 2, 17},  {8, 2, 18},  {9, 2, 19},  {10, 3, 21}, {11, 3, 22},
        {12, 3, 23}, {13, 3, 25}, {14, 3, 0},  {99, 3, 0},  {-4, 3, 0},
    };
    for (const Case& c : cases) {
        ownCardAt(5, c.level);
        EXPECT_EQ(tables()->getCardLvType(5), c.tier) << "level " << c.level;
        EXPECT_DOUBLE_EQ(tables()->getCardLvGetBonusCoinRate(5), c.bonus) << "level " << c.level;
    }
}

TEST_F(CardLevelTest, NoCardIsTheBasicDanceInTierZero) {
    // Card 0 at level 12 would answer tier 3 and bonus 23. The 0 and 7 expected below therefore
    // show that -1 is not looked up as card 0.
    ownCardAt(0, 12);
    EXPECT_EQ(tables()->getCardLvType(-1), 0);
    EXPECT_DOUBLE_EQ(tables()->getCardLvGetBonusCoinRate(-1), 7.0);
    EXPECT_DOUBLE_EQ(tables()->getCardLvGetBonusCoinRate(-30), 7.0);
}

TEST_F(CardLevelTest, IdsOutsideTheBookReadAsUnowned) {
    EXPECT_EQ(tables()->getCardLvType(-2), 0);
    // Card ids run from 0 to 23, so 24 is the first one past the end. It gets the same tier 0 and
    // bonus 7 as a card at level 0.
    EXPECT_EQ(tables()->getCardLvType(24), 0);
    EXPECT_EQ(tables()->getCardLvType(INT_MAX), 0);
    EXPECT_DOUBLE_EQ(tables()->getCardLvGetBonusCoinRate(24), 7.0);
}

TEST_F(CardLevelTest, BonusLookupLogsTheCardId) {
    std::vector<std::string> lines;
    // Replaces the silent sink from SetUp with one that records. It holds a reference to the local
    // vector, so it is removed again before the ASSERT below, which may leave the function early.
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    tables()->getCardLvGetBonusCoinRate(17);
    engine::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "==== CARD TYPE : 17");
}

TEST(LevelManager, UpgradePriceAndRateByCurrentLevel) {
    struct Case {
        int level;
        double price;
        double rate;
    };
    // Levels 1 to 13 have a chance above 0. Outside that range, level 0 included, the price is the
    // top one of 3000 and the rate is 0.
    const Case cases[] = {
        {1, 500, 100},  {2, 600, 90},   {3, 700, 80},   {4, 1000, 70},  {5, 1200, 60},
        {6, 1400, 50},  {7, 1700, 40},  {8, 2000, 30},  {9, 2300, 20},  {10, 2500, 15},
        {11, 3000, 10}, {12, 3000, 10}, {13, 3000, 10}, {14, 3000, 0},  {0, 3000, 0},
        {-1, 3000, 0},  {INT_MIN, 3000, 0}, {INT_MAX, 3000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(tables()->getCardUpgradePrice(c.level), c.price) << "level " << c.level;
        EXPECT_DOUBLE_EQ(tables()->getCardUpgradeRate(c.level), c.rate) << "level " << c.level;
    }
}

// The collection as the design lists it, theme by theme.
struct Theme {
    // The character types in slot order; the position in this array is the offset from the theme's
    // first slot.
    int types[4];
    // Grades by the same position. A grade belongs to the type, so a type listed under two themes
    // must carry the same one in both: type 9 has grade 1 in rows 2 and 12.
    int grades[4];
    int rewardCard;
};
// The row index is the theme number. Rows 12 to 14 mix characters of earlier themes with types 48
// to 51, which is why types and slots part ways from there on.
const Theme kThemes[19] = {
    {{0, 1, 2, 3}, {0, 0, 0, 0}, 0},         {{4, 5, 6, 7}, {1, 1, 1, 1}, 1},
    {{8, 9, 10, 11}, {1, 1, 1, 1}, 2},       {{12, 13, 14, 15}, {0, 0, 0, 0}, 4},
    {{16, 17, 18, 19}, {1, 1, 1, 1}, 5},     {{20, 21, 22, 23}, {2, 2, 3, 3}, 6},
    {{24, 25, 26, 27}, {3, 3, 2, 2}, 8},     {{28, 29, 30, 31}, {2, 2, 3, 3}, 9},
    {{32, 33, 34, 35}, {1, 1, 1, 1}, 10},    {{36, 37, 38, 39}, {2, 2, 3, 3}, 12},
    {{40, 41, 42, 43}, {0, 0, 0, 0}, 13},    {{44, 45, 46, 47}, {3, 3, 2, 2}, 14},
    {{48, 9, 10, 38}, {3, 1, 1, 3}, 16},     {{2, 49, 46, 35}, {0, 3, 2, 1}, 17},
    {{50, 48, 51, 49}, {2, 3, 2, 3}, 18},    {{52, 53, 54, 55}, {-1, -1, -1, -1}, 20},
    {{56, 57, 58, 59}, {-1, -1, -1, -1}, 21}, {{60, 61, 62, 63}, {-1, -1, -1, -1}, 22},
    {{64, 65, 66, 67}, {0, 0, 0, 0}, 23},
};

TEST(LevelManager, CollectionMatchesTheThemeTable) {
    for (int theme = 0; theme < 19; ++theme) {
        SCOPED_TRACE("theme " + std::to_string(theme));
        // The inner loop relies on four slots per theme, so a different count stops the test here.
        ASSERT_EQ(tables()->getTikocardCntByLine(theme), 4);
        int first = tables()->getTikocardStartNumByLine(theme);
        EXPECT_EQ(first, 4 * theme);
        for (int i = 0; i < 4; ++i) {
            int type = tables()->getTikocardTypeByLine(first + i);
            EXPECT_EQ(type, kThemes[theme].types[i]) << "slot " << first + i;
            // The grade is asked for by type, not by slot.
            EXPECT_EQ(tables()->getTikocardGrade(type), kThemes[theme].grades[i]) << "type " << type;
        }
        EXPECT_EQ(tables()->getTikocardRewardDanceCard(theme), kThemes[theme].rewardCard);
    }
}

TEST(LevelManager, GradeCountsOverAllTypes) {
    std::map<int, int> count;
    for (int type = 0; type < 68; ++type) ++count[tables()->getTikocardGrade(type)];
    // The counts add up to 68. Comparing whole maps also fails if a grade outside -1 to 3 turns
    // up.
    EXPECT_EQ(count, (std::map<int, int>{{-1, 12}, {0, 16}, {1, 16}, {2, 12}, {3, 12}}));
}

TEST(LevelManager, SharedCharactersAppearInBothSlots) {
    // Slot 49 shows type 9, which also has its own slot 9. The pairs below do the same for types
    // 48 and 49.
    EXPECT_EQ(tables()->getTikocardTypeByLine(49), 9);
    EXPECT_EQ(tables()->getTikocardTypeByLine(57), 48);
    EXPECT_EQ(tables()->getTikocardTypeByLine(48), 48);
    EXPECT_EQ(tables()->getTikocardTypeByLine(53), 49);
    EXPECT_EQ(tables()->getTikocardTypeByLine(59), 49);
    EXPECT_EQ(tables()->getTikocardTypeByLine(9), 9);
    EXPECT_EQ(tables()->getTikocardStartNumByLine(18), 72);
}

TEST(LevelManager, CollectionLookupsAnswerEveryInteger) {
    EXPECT_EQ(tables()->getTikocardTypeByLine(-1), 0);
    EXPECT_EQ(tables()->getTikocardTypeByLine(INT_MIN), 0);
    EXPECT_EQ(tables()->getTikocardTypeByLine(75), 67);
    // There is no upper limit: past slot 75 the rule of slot minus 8 simply goes on. The type 68
    // it yields here has grade -1.
    EXPECT_EQ(tables()->getTikocardTypeByLine(76), 68);
    EXPECT_EQ(tables()->getTikocardTypeByLine(INT_MAX), INT_MAX - 8);
    EXPECT_EQ(tables()->getTikocardGrade(-1), -1);
    EXPECT_EQ(tables()->getTikocardGrade(68), -1);
    EXPECT_EQ(tables()->getTikocardRewardDanceCard(19), 0);
    EXPECT_EQ(tables()->getTikocardRewardDanceCard(-1), 0);
    EXPECT_EQ(tables()->getTikocardStartNumByLine(-3), 0);
    // Four times INT_MAX does not fit an int, so only a positive answer is required, not a certain
    // value.
    EXPECT_GT(tables()->getTikocardStartNumByLine(INT_MAX), 0);
}

TEST(LevelManager, NoThemeRewardsTheFiveCardsLeftOut) {
    // One counter per dance card. With 19 themes, 24 cards and at most one reward each, leaving
    // out these five means every other card is rewarded exactly once.
    std::vector<int> rewarded(24, 0);
    for (int theme = 0; theme < 19; ++theme) ++rewarded[tables()->getTikocardRewardDanceCard(theme)];
    for (int card : {3, 7, 11, 15, 19}) EXPECT_EQ(rewarded[card], 0) << "card " << card;
    for (int card = 0; card < 24; ++card) EXPECT_LE(rewarded[card], 1) << "card " << card;
}

TEST(LevelManager, ItemStrengthByKindAndLevel) {
    const float expected[16] = {2, 4, 6, 8, 3, 6, 9, 12, 1, 2, 3, 4, 1, 2, 4, 6};
    // The id is kind * 4 + level: id 6 is kind 1 at level 2 and gives 9.
    for (int id = 0; id < 16; ++id) EXPECT_EQ(tables()->getItemEffectTime(id), expected[id]) << id;
    for (int id : {-1, 16, INT_MIN, INT_MAX}) EXPECT_EQ(tables()->getItemEffectTime(id), 0.0f) << id;
}

TEST(LevelManager, FreeItemWeightsSumToAThousand) {
    const int expected[4] = {400, 350, 200, 50};
    int sum = 0;
    for (int level = 0; level < 4; ++level) {
        EXPECT_EQ(tables()->getItemFreeGetRate(level), expected[level]);
        sum += tables()->getItemFreeGetRate(level);
    }
    // The sum is checked apart from the single values, so raising one weight calls for lowering
    // another.
    EXPECT_EQ(sum, 1000);
    EXPECT_EQ(tables()->getItemFreeGetRate(-1), 0);
    EXPECT_EQ(tables()->getItemFreeGetRate(4), 0);
}

TEST(LevelManager, PaceTableByLevel) {
    struct Row {
        int level;
        int touchNext;
        float reduce, miss, input, show;
    };
    // The last row also answers for -1 and INT_MAX, so a level outside the table gets the hardest
    // pace. The reduce column does not rise steadily: it falls from 1.75 at level 5 to 1.41 at
    // level 6, and the test expects that.
    const Row rows[] = {
        {0, 100, 1.05f, 1.0f, 10.0f, 1.0f},  {1, 300, 1.16f, 1.1f, 8.0f, 1.1f},
        {2, 500, 1.31f, 1.3f, 8.0f, 1.1f},   {3, 800, 1.41f, 1.5f, 7.0f, 1.2f},
        {4, 1000, 1.7f, 1.8f, 7.0f, 1.2f},   {5, 1300, 1.75f, 2.0f, 6.0f, 1.3f},
        {6, 1500, 1.41f, 2.0f, 6.0f, 1.3f},  {7, 1800, 1.75f, 2.3f, 6.0f, 1.3f},
        {8, 2000, 1.8f, 2.5f, 6.0f, 1.3f},   {9, 2300, 1.85f, 2.8f, 5.0f, 1.4f},
        {10, 2500, 1.75f, 2.8f, 5.0f, 1.4f}, {11, 2800, 1.85f, 3.0f, 5.0f, 1.4f},
        {12, 3000, 1.9f, 3.3f, 5.0f, 1.4f},  {13, 3300, 1.95f, 3.5f, 4.0f, 1.5f},
        {14, 3500, 1.85f, 3.5f, 4.0f, 1.5f}, {15, 3800, 1.95f, 3.8f, 4.0f, 1.5f},
        {16, 4000, 2.0f, 4.0f, 4.0f, 1.5f},  {17, 4300, 2.05f, 4.3f, 3.5f, 1.6f},
        {18, 4500, 1.95f, 4.3f, 3.5f, 1.6f}, {19, 4800, 2.05f, 4.5f, 3.5f, 1.6f},
        {20, 5000, 2.1f, 4.8f, 3.5f, 1.6f},  {21, 5000, 2.15f, 5.0f, 3.0f, 1.7f},
        {22, 5000, 2.15f, 6.0f, 3.0f, 1.7f}, {-1, 5000, 2.15f, 6.0f, 3.0f, 1.7f},
        {INT_MAX, 5000, 2.15f, 6.0f, 3.0f, 1.7f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        EXPECT_EQ(tables()->getLevelTouchNext(r.level), r.touchNext);
        // The floats are compared exactly, so the table has to hold the same float literals as the
        // rows above.
        EXPECT_EQ(tables()->getLevelReduceTimeRate(r.level), r.reduce);
        EXPECT_EQ(tables()->getLevelMissReduceTime(r.level), r.miss);
        EXPECT_EQ(tables()->getLevelDanceInputTime(r.level), r.input);
        EXPECT_EQ(tables()->getLevelDanceCardShowRate(r.level), r.show);
    }
}

TEST(LevelManager, PaceValuesAreTheNearestFloats) {
    EXPECT_EQ(tables()->getLevelReduceTimeRate(0), static_cast<float>(1.05));
    // 1.05 has no exact binary form, so the float widened to double differs from the double
    // literal. This would fail if the lookup returned a double.
    EXPECT_NE(static_cast<double>(tables()->getLevelReduceTimeRate(0)), 1.05);
    EXPECT_EQ(tables()->getLevelReduceTimeRate(6), 1.41f);
}

}  // namespace
