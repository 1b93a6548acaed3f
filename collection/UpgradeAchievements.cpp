/*
 * Walks a table of rising thresholds and reports the first row that is due and not yet marked in
 * user defaults. The stored key keeps a row from being reported again after a restart. Since a
 * call stops at its first due row, a jump is caught up step by step: a count of 20 with no keys
 * stored reports 5, then 10, then 20 over three signed-in calls.
 */
#include "collection/UpgradeAchievements.h"

#include "app/host/GameServiceIds.h"
#include "app/host/NativeUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

using namespace engine;

const UpgradeAchievementRow kCollectionSizeAchievements[6] = {
    {5, "tikocardCnt5", GameServiceIds::collectionAchievements[0]},
    {10, "tikocardCnt10", GameServiceIds::collectionAchievements[1]},
    {20, "tikocardCnt20", GameServiceIds::collectionAchievements[2]},
    {30, "tikocardCnt30", GameServiceIds::collectionAchievements[3]},
    {40, "tikocardCnt40", GameServiceIds::collectionAchievements[4]},
    {50, "tikocardCnt50", GameServiceIds::collectionAchievements[5]},
};

const UpgradeAchievementRow kSpinCountAchievements[6] = {
    {10, "spinCnt10", GameServiceIds::spinAchievements[0]},
    {50, "spinCnt50", GameServiceIds::spinAchievements[1]},
    {100, "spinCnt100", GameServiceIds::spinAchievements[2]},
    {200, "spinCnt200", GameServiceIds::spinAchievements[3]},
    {300, "spinCnt300", GameServiceIds::spinAchievements[4]},
    {500, "spinCnt500", GameServiceIds::spinAchievements[5]},
};

int reportCountAchievement(const UpgradeAchievementRow (&rows)[6], int count) {
    UserDefault* defaults = UserDefault::getInstance();
    for (int i = 0; i < 6; ++i) {
        const UpgradeAchievementRow& row = rows[i];
        if (defaults->getIntegerForKey(row.key, 0) > 0 || count < row.threshold) continue;
        // Signed out, the index comes back but the key stays unset, so this row is chosen again
        // next time and later rows wait behind it.
        if (!NativeUtils::isSignedIn()) return i;
        NativeUtils::unlockAchievement(row.id);
        defaults->setIntegerForKey(row.key, 1);
        if (!defaults->flush()) log("achievement %s: key not flushed", row.key);
        return i;
    }
    return -1;
}
