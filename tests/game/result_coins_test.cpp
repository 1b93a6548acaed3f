/*
 * Checks the coins a result pays, which are the score plus a percentage of it for each tier, and
 * the step sizes with which the labels count up to their figures.
 */
#include <gtest/gtest.h>

#include "game/ResultCoins.h"

TEST(ResultCoinsTest, TheScorePlusEachTiersShareOfIt) {
    struct Case {
        double score;
        int rates[kLevelTiers];
        double earned;
        double tiers[kLevelTiers];
    };
    // 1000 at 14 % and 23 % gives 140 + 230, so 1370 in total. Fractions are kept, as 333 shows.
    const Case cases[] = {
        {0, {14, 0, 0, 23}, 0, {0, 0, 0, 0}},
        {1000, {14, 0, 0, 23}, 1370, {140, 0, 0, 230}},
        {49, {0, 0, 0, 0}, 49, {0, 0, 0, 0}},
        {333, {7, 9, 0, 1}, 333 + 23.31 + 29.97 + 3.33, {23.31, 29.97, 0, 3.33}},
    };
    for (const Case& c : cases) {
        // Starting at -1 exposes a tier left unwritten, even where its share is 0.
        double tiers[kLevelTiers] = {-1, -1, -1, -1};
        EXPECT_NEAR(computeResultCoins(c.score, c.rates, tiers), c.earned, 1e-9) << c.score;
        for (int t = 0; t < kLevelTiers; ++t) EXPECT_NEAR(tiers[t], c.tiers[t], 1e-9) << c.score << " tier " << t;
    }
}

TEST(ResultCoinsTest, CountStepsShrinkNearTheTargetAndMayOvershootByUnderOne) {
    const struct {
        double remaining;
        double step;
    } steps[] = {{230, 100}, {101, 100}, {100, 10}, {11, 10}, {10, 1}, {0.4, 1}};
    for (const auto& s : steps) EXPECT_EQ(resultCountStep(s.remaining), s.step) << s.remaining;

    // 23.31 coins count as 10, 10, 1, 1, 1, 1: the label ends 0.69 over.
    double shown = 0;
    int taken = 0;
    while (shown < 23.31) {
        shown += resultCountStep(23.31 - shown);
        ++taken;
    }
    EXPECT_EQ(taken, 6);
    EXPECT_LT(shown - 23.31, 1.0);

    // The arguments are shown and target: 23 - 12 = 11 left steps by 10, 23 - 13 = 10 left by 1.
    EXPECT_EQ(resultPercentStep(0, 23), 10);
    EXPECT_EQ(resultPercentStep(12, 23), 10);
    EXPECT_EQ(resultPercentStep(13, 23), 1);
    EXPECT_EQ(resultPercentStep(0, 7), 1);
}
