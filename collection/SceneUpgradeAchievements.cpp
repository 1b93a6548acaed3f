/*
 * Reports two running counts to the achievement tables: the collection total from UserOptions, and
 * the number of spins, which is kept under "spinCnt" in UserDefault.
 */
#include <climits>

#include "collection/SceneUpgrade.h"
#include "collection/UpgradeAchievements.h"
#include "collection/UpgradeParts.h"
#include "data/UserOptions.h"
#include "engine/UserDefault.h"

using namespace engine;

void SceneUpgrade::setCheckTikocardCntAcheivement() {
    reportCountAchievement(kCollectionSizeAchievements, UserOptions::getInstance()->getTikoCardTotal());
}

void SceneUpgrade::setCheckGetTikocardAcheivement() {
    UserDefault* defaults = UserDefault::getInstance();
    // A key not yet written reads as 0, so the first call stores and reports 1.
    const int spins = defaults->getIntegerForKey("spinCnt", 0);
    // A tampered negative count starts again from 0; one at the top stays there.
    const int counted = spins < 0 ? 1 : (spins < INT_MAX ? spins + 1 : spins);
    defaults->setIntegerForKey("spinCnt", counted);
    flushDefaults("spinCnt");
    reportCountAchievement(kSpinCountAchievements, counted);
}
