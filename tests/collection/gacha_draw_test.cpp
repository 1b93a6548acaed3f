// The gacha's draw on its own: the odds, the walk over the weights, the miss limit,
// the slots a type marks owned, and counters out of range.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <vector>

#include "collection/GachaDraw.h"
#include "data/LevelManager.h"

namespace {

using Slots = std::array<int, kTikoSlotCount>;

Slots newPlayer() {
    Slots owned{};
    owned[0] = 1;
    return owned;
}

Slots allOwned() {
    Slots owned;
    owned.fill(1);
    return owned;
}

int gradeOf(int type) { return LevelManager::getInstance()->getTikocardGrade(type); }

// A draw by weight whose random value is fixed.
std::function<long(long)> value(long r) {
    return [r](long) { return r; };
}

TEST(GachaDrawTest, OddsFollowThePriceAndTheGift) {
    EXPECT_EQ(gachaOddsFor(false, 1000), GachaOdds::Standard);
    EXPECT_EQ(gachaOddsFor(false, 999), GachaOdds::Standard);
    EXPECT_EQ(gachaOddsFor(false, 10000), GachaOdds::Rare);
    EXPECT_EQ(gachaOddsFor(true, 0), GachaOdds::Rare);
    EXPECT_EQ(gachaOddsRow(GachaOdds::Standard).missLimit, 5);
    EXPECT_EQ(gachaOddsRow(GachaOdds::Rare).missLimit, 2);
}

// S counts the -1 of the twelve reward-only types; the positive weights outrun it,
// so every value lands and the last type gets its weight less eleven.
TEST(GachaDrawTest, EveryValueOfTheSumLandsAndTheLastTypeGetsLess) {
    struct Case {
        GachaOdds odds;
        int sum;
        int lastTypeValues;
        int perGrade[4];
    };
    const Case cases[] = {{GachaOdds::Standard, 1508, 39, {789, 480, 180, 60}},
                          {GachaOdds::Rare, 1428, 19, {469, 480, 300, 180}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sum);
        EXPECT_EQ(gachaWeightSum(c.odds), c.sum);
        std::vector<int> perType(kCharacterTypeCount, 0);
        int perGrade[4] = {};
        for (long r = 0; r <= c.sum; ++r) {
            const int type = gachaTypeForValue(c.odds, r);
            ASSERT_GE(gradeOf(type), 0) << "a reward-only type was drawn for r " << r;
            ++perType[type];
            ++perGrade[gradeOf(type)];
        }
        for (int type = 0; type < kCharacterTypeCount - 1; ++type)
            EXPECT_EQ(perType[type], std::max(0, gachaWeightOf(c.odds, type))) << "type " << type;
        EXPECT_EQ(perType[67], c.lastTypeValues);
        for (int g = 0; g < 4; ++g) EXPECT_EQ(perGrade[g], c.perGrade[g]) << "grade " << g;
    }
}

// 100,000 draws through lrand48 as the game seeds it: the share of each grade is
// the table's within sampling error (chi-square, 3 degrees of freedom, below the
// 0.1 % point 16.27), for both odds.
TEST(GachaDrawTest, HundredThousandDrawsMatchTheGradeWeights) {
    struct Case {
        GachaOdds odds;
        double expected[4];  // of the S + 1 values
        double values;
    };
    const Case cases[] = {{GachaOdds::Standard, {789, 480, 180, 60}, 1509},
                          {GachaOdds::Rare, {469, 480, 300, 180}, 1429}};
    constexpr int kDraws = 100000;
    for (const Case& c : cases) {
        srand48(1700000000);
        int seen[4] = {};
        for (int i = 0; i < kDraws; ++i) {
            const int grade = gradeOf(gachaDrawByWeight(c.odds));
            ASSERT_GE(grade, 0);
            ++seen[grade];
        }
        double chi = 0;
        for (int g = 0; g < 4; ++g) {
            const double expected = kDraws * c.expected[g] / c.values;
            chi += (seen[g] - expected) * (seen[g] - expected) / expected;
        }
        EXPECT_LT(chi, 16.27) << "grades " << seen[0] << " " << seen[1] << " " << seen[2] << " " << seen[3];
    }
}

TEST(GachaDrawTest, TheMissLimitGivesTheFirstUnownedSlotsCharacter) {
    struct Case {
        GachaOdds odds;
        int miss;
        bool byWeight;
    };
    const Case cases[] = {{GachaOdds::Standard, 4, true},  {GachaOdds::Standard, 5, false},
                          {GachaOdds::Rare, 1, true},      {GachaOdds::Rare, 2, false},
                          {GachaOdds::Standard, INT_MAX, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.miss);
        Slots owned = newPlayer();
        owned[1] = 1;  // the first unowned slot is 2 (type 2, shown in slot 52 too)
        // r = 0 lands on type 0, which is owned: a repeat when drawn by weight
        const GachaDraw draw = drawCharacter(c.odds, c.miss, owned, value(0));
        EXPECT_EQ(draw.byWeight, c.byWeight);
        if (c.byWeight) {
            EXPECT_EQ(draw.drawnType, 0);
            EXPECT_FALSE(draw.broughtNew);
            EXPECT_EQ(draw.missAfter, c.miss + 1);
        } else {
            EXPECT_EQ(draw.drawnType, 2);
            EXPECT_TRUE(draw.broughtNew);
            EXPECT_EQ(draw.missAfter, 0);
            EXPECT_TRUE(draw.newSlots[2]);
            EXPECT_TRUE(draw.newSlots[52]);
            EXPECT_EQ(owned[2], 1);
            EXPECT_EQ(owned[52], 1);
        }
    }
}

// The guarantee walks all slots, so it may hand out a reward-only character.
TEST(GachaDrawTest, TheGuaranteeMayGiveARewardOnlyCharacter) {
    Slots owned = allOwned();
    owned[61] = 0;
    const GachaDraw draw = drawCharacter(GachaOdds::Rare, 2, owned, value(0));
    EXPECT_FALSE(draw.byWeight);
    EXPECT_EQ(draw.drawnType, 53);
    EXPECT_EQ(gradeOf(53), -1);
    EXPECT_TRUE(draw.themeDoneAfter[15]);
    EXPECT_FALSE(draw.themeDoneBefore[15]);
}

TEST(GachaDrawTest, WithEverySlotOwnedEveryDrawIsByWeightAndARepeat) {
    for (int miss : {0, 5, 99}) {
        Slots owned = allOwned();
        const GachaDraw draw = drawCharacter(GachaOdds::Standard, miss, owned, value(700));
        EXPECT_TRUE(draw.byWeight);
        EXPECT_FALSE(draw.broughtNew);
        EXPECT_EQ(draw.missAfter, miss + 1);
        for (bool fresh : draw.newSlots) EXPECT_FALSE(fresh);
    }
}

// Types shown twice are owned together: 9 in slots 9 and 49, 49 in 53 and 59.
TEST(GachaDrawTest, ATypeShownTwiceMarksBothSlots) {
    struct Case {
        int type;
        int slots[2];
    };
    const Case cases[] = {{9, {9, 49}}, {49, {53, 59}}, {48, {48, 57}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // the value that lands on the type: the weights of the types before it
        long r = 0;
        for (int t = 0; t < c.type; ++t) r += std::max(0, gachaWeightOf(GachaOdds::Standard, t));
        Slots owned = newPlayer();
        const GachaDraw draw = drawCharacter(GachaOdds::Standard, 0, owned, value(r));
        ASSERT_EQ(draw.drawnType, c.type);
        int marked = 0;
        for (bool fresh : draw.newSlots) marked += fresh ? 1 : 0;
        EXPECT_EQ(marked, 2);
        for (int slot : c.slots) {
            EXPECT_TRUE(draw.newSlots[slot]) << slot;
            EXPECT_EQ(owned[slot], 1) << slot;
        }
    }
}

TEST(GachaDrawTest, CountersAndSlotsOutOfRangeDrawSoundly) {
    // a negative counter counts from 0
    Slots owned = newPlayer();
    GachaDraw draw = drawCharacter(GachaOdds::Standard, -7, owned, value(0));
    EXPECT_TRUE(draw.byWeight);
    EXPECT_EQ(draw.missAfter, 1);
    // a counter at the top of the range stays there
    owned = allOwned();
    draw = drawCharacter(GachaOdds::Standard, INT_MAX, owned, value(0));
    EXPECT_EQ(draw.missAfter, INT_MAX);
    // negative slot entries are unowned, and the guarantee finds them
    owned = allOwned();
    owned[10] = -3;
    draw = drawCharacter(GachaOdds::Standard, 5, owned, value(0));
    EXPECT_EQ(draw.drawnType, 10);
    EXPECT_TRUE(draw.newSlots[10]);
    EXPECT_FALSE(draw.newSlots[50]);  // type 10 is shown in slot 50 too, owned already
    EXPECT_EQ(owned[10], 1);
    // a random value out of range lands on the first type instead of past the end
    owned = newPlayer();
    draw = drawCharacter(GachaOdds::Standard, 0, owned, value(100000));
    EXPECT_EQ(draw.drawnType, 0);
}

}  // namespace
