#pragma once
#include <functional>
#include <string>

// The four tutorials that end with a character, each with its own "granted" key.
constexpr int kTutorialRewardCount = 4;
extern const char* const kTutorialRewardKeys[kTutorialRewardCount];

// The caption of the reward popup: "Tutorial completed(n/4)".
std::string tutorialRewardCaption(int count);

// Grants a finished tutorial's character once: the slot and the popup's values
// are saved first, then the "granted" key is written and flushed, so a crash in
// between can leave a character without its key (granted again later, harmless)
// but never the key without the character. betweenSaves runs after the slot is
// saved (tests stop there). Returns the reward's number n of 4, or 0 when this
// reward was granted before.
int grantTutorialReward(const char* rewardKey, int slot, const std::function<void()>& betweenSaves = {});
