/*
 * Works out a result's coin total and the step sizes by which a shown number climbs.
 */
#include "game/ResultCoins.h"

double computeResultCoins(double score, const int bonusRateByTier[kLevelTiers], double tierCoins[kLevelTiers]) {
    double earned = score;
    for (int tier = 0; tier < kLevelTiers; ++tier) {
        // Score 250 at 20 percent gives 50 tier coins, so earned grows from 250 to 300.
        tierCoins[tier] = score * bonusRateByTier[tier] / 100.0;
        earned += tierCoins[tier];
    }
    return earned;
}

double resultCountStep(double remaining) {
    if (remaining > 100) return 100;
    if (remaining > 10) return 10;
    return 1;
}

int resultPercentStep(int shown, int target) { return target - shown > 10 ? 10 : 1; }
