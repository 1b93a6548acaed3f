#pragma once

// The coins of one result, as plain numbers: no engine, so the sums can be
// checked on their own.
constexpr int kLevelTiers = 4;

// Entry t: score x (bonus percent of tier t) / 100. Returns the coins earned:
// the score plus the four tier coins.
double computeResultCoins(double score, const int bonusRateByTier[kLevelTiers], double tierCoins[kLevelTiers]);

// The count-up's step toward a target still `remaining` away: 100 while more
// than 100 are left, 10 while more than 10, else 1.
double resultCountStep(double remaining);

// The bonus percent's step: 10 while more than 10 below the target, else 1.
int resultPercentStep(int shown, int target);
