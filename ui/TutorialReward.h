#pragma once
#include <functional>
#include <string>

// The four tutorials that end with a character: each one's "granted" key and the
// character slot it grants.
struct TutorialRewardRow {
    const char* tutorialKey;
    const char* rewardKey;
    int slot;
};
constexpr int kTutorialRewardCount = 4;
extern const TutorialRewardRow kTutorialRewards[kTutorialRewardCount];

// The caption of the reward popup: "Tutorial completed(n/4)".
std::string tutorialRewardCaption(int count);

// A reward key holds 1 once granted, and -1 while the reward is owed: the tutorial
// was finished but its character could not be saved.
constexpr int kTutorialRewardOwed = -1;

// Grants a finished tutorial's character once. The slot and the popup's values are
// saved first; then the "granted" key, and the tutorial's own key (-1, done) when
// one is named, are written in one flush. A crash in between leaves the character
// saved and the tutorial open, which settleTutorialRewards closes at the next start;
// never a finished tutorial without its character. When the save fails the tutorial
// is marked done all the same and the reward owed, to be granted at a start whose
// save lands. betweenSaves runs after the slot is saved (tests stop there). Returns
// the reward's number n of 4, or 0 when this reward was granted before.
int grantTutorialReward(const char* rewardKey, int slot, const std::function<void()>& betweenSaves = {},
                        const char* tutorialKey = nullptr);

// Run after the player state is loaded. A tutorial character that is owned while
// its "granted" key is unset (the app ended between the two writes above) gets its
// key, and its tutorial is marked done; an owed reward is granted once its save
// lands. The next caption counts them, and no reward is granted twice.
void settleTutorialRewards();
