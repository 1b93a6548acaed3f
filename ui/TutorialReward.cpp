/*
 * Grants tutorial characters across two stores that are saved separately: UserOptions holds the
 * character, UserDefault the reward and tutorial keys. grantTutorialReward saves the character
 * first and writes the keys after it, so an interruption leaves a state that settleTutorialRewards
 * can recognise and complete. Both walk the same table and treat only a positive reward key as
 * granted.
 */
#include "ui/TutorialReward.h"

#include <cstdio>
#include <cstring>

#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

using namespace engine;

const TutorialRewardRow kTutorialRewards[kTutorialRewardCount] = {
    {"tutorialMenu", "tutorialReward0", 60},
    {"tutorialUpgrade", "tutorialReward1", 61},
    {"tutorialUpgradeGetCard", "tutorialReward2", 62},
    {"tutorialDanceList", "tutorialReward3", 63},
};

std::string tutorialRewardCaption(int count) {
    // The extra byte is for the terminator; snprintf cuts a longer localized text, so the caption
    // never exceeds kRewardNameBytes.
    char caption[UserOptions::kRewardNameBytes + 1];
    std::snprintf(caption, sizeof caption, "%s(%d/4)", ResourceMap::getInstance()->getStr("eLocalizeMsgTutorial"),
                  count);
    return caption;
}

// The slot must be the one listed for rewardKey in the table, because settling later goes by the
// table's slot.
int grantTutorialReward(const char* rewardKey, int slot, const std::function<void()>& betweenSaves,
                        const char* tutorialKey) {
    UserDefault* defaults = UserDefault::getInstance();
    int others = 0;
    // Counts the other granted rewards and leaves before any change if this one is granted. With
    // rewards 0 and 2 granted, finishing reward 1 gives others = 2 and returns 3. An owed reward
    // holds -1, so it is not counted and can still be granted here.
    for (const TutorialRewardRow& row : kTutorialRewards) {
        int value = defaults->getIntegerForKey(row.rewardKey, 0);
        if (std::strcmp(row.rewardKey, rewardKey) == 0) {
            if (value > 0) return 0;
        } else if (value > 0) {
            ++others;
        }
    }
    const int count = 1 + others;

    UserOptions* options = UserOptions::getInstance();
    options->setRewardName(tutorialRewardCaption(count).c_str());
    options->setRewardIndex(slot);
    options->setTikoCard(slot, 1);
    const bool saved = options->saveData();
    if (saved) {
        if (betweenSaves) betweenSaves();
    } else {
        // Owned in memory, it goes out with the next save that lands; the key says
        // "owed", never "granted" while the file does not hold the character.
        log("tutorial reward %s: slot %d not saved, the reward stays owed", rewardKey, slot);
    }
    // Must follow saveData: a key set to 1 before a failed save would make settling skip the
    // missing character.
    defaults->setIntegerForKey(rewardKey, saved ? 1 : kTutorialRewardOwed);
    if (tutorialKey) defaults->setIntegerForKey(tutorialKey, -1);
    if (!defaults->flush()) log("tutorial reward %s: key not flushed", rewardKey);
    return count;
}

void settleTutorialRewards() {
    UserDefault* defaults = UserDefault::getInstance();
    UserOptions* options = UserOptions::getInstance();
    bool settled = false;
    for (const TutorialRewardRow& row : kTutorialRewards) {
        const int granted = defaults->getIntegerForKey(row.rewardKey, 0);
        if (granted > 0) continue;
        // Ownership is tested before the owed mark, so an owed character that reached the file
        // with a later save only needs its key corrected.
        if (options->getTikoCard(row.slot) > 0) {
            log("tutorial reward %s: slot %d is owned, marking it granted", row.rewardKey, row.slot);
            defaults->setIntegerForKey(row.rewardKey, 1);
            // Only its tutorial's end grants the slot: that tutorial was finished.
            if (defaults->getIntegerForKey(row.tutorialKey, 0) >= 0) defaults->setIntegerForKey(row.tutorialKey, -1);
            settled = true;
        } else if (granted == kTutorialRewardOwed) {
            options->setTikoCard(row.slot, 1);
            if (!options->saveData()) {
                log("tutorial reward %s: slot %d still not saved, the reward stays owed", row.rewardKey, row.slot);
                // The key stays at -1 for another try at the next call, and the remaining rows are
                // still handled.
                continue;
            }
            log("tutorial reward %s: slot %d was owed, granted now", row.rewardKey, row.slot);
            defaults->setIntegerForKey(row.rewardKey, 1);
            settled = true;
        }
    }
    // One flush serves all rows. If it is lost, the next run finds the slots owned and sets the
    // keys again.
    if (settled && !defaults->flush()) log("tutorial rewards: settled keys not flushed");
}
