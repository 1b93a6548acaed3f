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
    char caption[UserOptions::kRewardNameBytes + 1];
    std::snprintf(caption, sizeof caption, "%s(%d/4)", ResourceMap::getInstance()->getStr("eLocalizeMsgTutorial"),
                  count);
    return caption;
}

int grantTutorialReward(const char* rewardKey, int slot, const std::function<void()>& betweenSaves) {
    UserDefault* defaults = UserDefault::getInstance();
    int others = 0;
    for (const TutorialRewardRow& row : kTutorialRewards) {
        int value = defaults->getIntegerForKey(row.rewardKey, 0);
        if (std::strcmp(row.rewardKey, rewardKey) == 0) {
            if (value != 0) return 0;
        } else if (value > 0) {
            ++others;
        }
    }
    const int count = 1 + others;

    UserOptions* options = UserOptions::getInstance();
    options->setRewardName(tutorialRewardCaption(count).c_str());
    options->setRewardIndex(slot);
    options->setTikoCard(slot, 1);
    if (!options->saveData()) {
        // The character is owned in memory and goes out with the next save; the
        // key stays unset so the file never says "granted" without it.
        log("tutorial reward %s: slot %d not saved, key left unset", rewardKey, slot);
        return count;
    }
    if (betweenSaves) betweenSaves();
    defaults->setIntegerForKey(rewardKey, 1);
    if (!defaults->flush()) log("tutorial reward %s: key not flushed", rewardKey);
    return count;
}

void settleTutorialRewards() {
    UserDefault* defaults = UserDefault::getInstance();
    const UserOptions* options = UserOptions::getInstance();
    bool settled = false;
    for (const TutorialRewardRow& row : kTutorialRewards) {
        if (options->getTikoCard(row.slot) <= 0 || defaults->getIntegerForKey(row.rewardKey, 0) != 0) continue;
        log("tutorial reward %s: slot %d is owned, marking it granted", row.rewardKey, row.slot);
        defaults->setIntegerForKey(row.rewardKey, 1);
        settled = true;
    }
    if (settled && !defaults->flush()) log("tutorial rewards: settled keys not flushed");
}
