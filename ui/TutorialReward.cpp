#include "ui/TutorialReward.h"

#include <cstdio>
#include <cstring>

#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

using namespace engine;

const char* const kTutorialRewardKeys[kTutorialRewardCount] = {"tutorialReward0", "tutorialReward1", "tutorialReward2",
                                                               "tutorialReward3"};

std::string tutorialRewardCaption(int count) {
    char caption[UserOptions::kRewardNameBytes + 1];
    std::snprintf(caption, sizeof caption, "%s(%d/4)", ResourceMap::getInstance()->getStr("eLocalizeMsgTutorial"),
                  count);
    return caption;
}

int grantTutorialReward(const char* rewardKey, int slot, const std::function<void()>& betweenSaves) {
    UserDefault* defaults = UserDefault::getInstance();
    int others = 0;
    for (const char* key : kTutorialRewardKeys) {
        int value = defaults->getIntegerForKey(key, 0);
        if (std::strcmp(key, rewardKey) == 0) {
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
