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

// Grants a finished tutorial's character once: the slot and the popup's values
// are saved first, then the "granted" key is written and flushed, so a crash in
// between never leaves the key without the character. betweenSaves runs after
// the slot is saved (tests stop there). Returns the reward's number n of 4, or 0
// when this reward was granted before.
int grantTutorialReward(const char* rewardKey, int slot, const std::function<void()>& betweenSaves = {});

// Run after the player state is loaded: a tutorial character that is owned while
// its "granted" key is unset (the app ended between the two writes above) gets
// its key, so the next caption counts it and the reward is never granted twice.
void settleTutorialRewards();
