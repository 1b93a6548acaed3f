/*
 * Hands out the one-time milestone characters and theme messages a player has earned, and pays
 * coins when the combo record climbs. Two stores are involved: UserOptions holds characters and
 * coins, UserDefault holds the keys that say what was granted or paid. The grant and pay functions
 * save UserOptions first and write the key only after that save reports success, so the order of
 * the two writes matters. The settle functions compare both stores after loading and finish a key
 * or record whose first half landed. The theme check reads only the milestone keys, so it sees a
 * character once its key is set.
 */
#include "data/MilestoneRewards.h"

#include <cstdio>

#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

using namespace engine;

// A row's position is also its bit in the skip mask of nextMilestone and the index grantMilestone
// takes, so moving a row changes both. The keys are repeated in kThemes and have to match there
// letter for letter.
const MilestoneRow kMilestones[kMilestoneCount] = {
    {"comboReward0", MilestoneMeasure::BestCombo, 150, 64, "eLocalizeMsgComboTitle"},
    {"comboReward1", MilestoneMeasure::BestCombo, 350, 68, "eLocalizeMsgComboTitle"},
    {"scoreReward0", MilestoneMeasure::Score, 300, 65, "eLocalizeMsgNewScore"},
    {"scoreReward1", MilestoneMeasure::Score, 1000, 69, "eLocalizeMsgNewScore"},
    {"playCntReward0", MilestoneMeasure::PlayCount, 3, 66, "eLocalizeMsgPlayGame"},
    {"playCntReward1", MilestoneMeasure::PlayCount, 10, 70, "eLocalizeMsgPlayGame"},
    {"feverCntReward0", MilestoneMeasure::FeverCount, 3, 67, "eLocalizeMsgPlayFever"},
    {"feverCntReward1", MilestoneMeasure::FeverCount, 10, 71, "eLocalizeMsgPlayFever"},
};

namespace {
// The four keys of each milestone theme, and the key of its message.
struct ThemeRow {
    int theme;
    const char* messageKey;
    const char* keys[4];
};
const ThemeRow kThemes[] = {
    {16, "rewardedTheme1", {"comboReward0", "scoreReward0", "playCntReward0", "feverCntReward0"}},
    {17, "rewardedTheme2", {"comboReward1", "scoreReward1", "playCntReward1", "feverCntReward1"}},
};

// Kept while a record's coins are being paid: the record, and the coins the player
// holds once they are in.
constexpr const char* kPayingRecordKey = "comboRecordPaying";
constexpr const char* kPayingCoinsKey = "comboRecordCoins";
constexpr const char* kRecordKey = "m_comboCntHigh";

// A key that was never written reads 0, the same as not granted, not shown or no record.
int keyOf(const char* key) { return UserDefault::getInstance()->getIntegerForKey(key, 0); }

double measured(const MilestoneStats& stats, MilestoneMeasure measure) {
    switch (measure) {
        case MilestoneMeasure::BestCombo: return stats.bestCombo;
        case MilestoneMeasure::Score: return stats.score;
        case MilestoneMeasure::PlayCount: return stats.playCnt;
        case MilestoneMeasure::FeverCount: return stats.feverCnt;
    }
    return 0;
}

// A failed flush is only logged; callers carry on with the value they have set in UserDefault.
void flushOrLog(const char* what) {
    if (!UserDefault::getInstance()->flush()) log("%s not flushed", what);
}
}  // namespace

// The scan follows table order and returns one row per call. With a best combo of 400 and no keys
// set it gives row 0 (150); once that key is 1 it gives row 1 (350). If row 0's key could not be
// set, passing skip = 1 moves on to row 1 just the same.
int nextMilestone(const MilestoneStats& stats, unsigned skip) {
    for (int i = 0; i < kMilestoneCount; ++i) {
        const MilestoneRow& row = kMilestones[i];
        if ((skip >> i) & 1u) continue;
        if (keyOf(row.key) != 0) continue;
        if (measured(stats, row.measure) >= row.atLeast) return i;
    }
    return -1;
}

std::string milestoneCaption(const MilestoneRow& row) {
    char caption[UserOptions::kRewardNameBytes + 1];
    // The localised text itself is the format, so each translation may use at most one conversion,
    // and that for an int. snprintf cuts a longer caption to kRewardNameBytes bytes and still ends
    // it with a zero.
    std::snprintf(caption, sizeof caption, ResourceMap::getInstance()->getStr(row.captionKey), row.atLeast);
    return caption;
}

bool grantMilestone(int index, const std::function<void()>& betweenSaves) {
    // The -1 that nextMilestone gives for "nothing earned" is turned away here.
    if (index < 0 || index >= kMilestoneCount) return false;
    const MilestoneRow& row = kMilestones[index];
    UserOptions* options = UserOptions::getInstance();
    options->setRewardIndex(row.slot);
    options->setTikoCard(row.slot, 1);
    options->setRewardName(milestoneCaption(row).c_str());
    if (!options->saveData()) {
        log("milestone %s: slot %d not saved, key left unset", row.key, row.slot);
        return false;
    }
    if (betweenSaves) betweenSaves();
    UserDefault::getInstance()->setIntegerForKey(row.key, 1);
    flushOrLog(row.key);
    return true;
}

void settleMilestoneRewards() {
    const UserOptions* options = UserOptions::getInstance();
    bool settled = false;
    for (const MilestoneRow& row : kMilestones) {
        // Only a row that is owned and still unmarked needs work, so running this again changes
        // nothing.
        if (options->getTikoCard(row.slot) <= 0 || keyOf(row.key) != 0) continue;
        log("milestone %s: slot %d is owned, marking it granted", row.key, row.slot);
        UserDefault::getInstance()->setIntegerForKey(row.key, 1);
        settled = true;
    }
    if (settled) flushOrLog("settled milestone keys");
}

CollectedTheme collectedMilestoneTheme() {
    for (const ThemeRow& theme : kThemes) {
        if (keyOf(theme.messageKey) != 0) continue;
        bool all = true;
        // A theme counts only when each of its four keys is exactly 1. When both themes are
        // complete and unshown, the first is returned, and the second follows after
        // markThemeMessage.
        for (const char* key : theme.keys) all = all && keyOf(key) == 1;
        if (all) return {theme.theme, theme.messageKey};
    }
    return {};
}

void markThemeMessage(const CollectedTheme& theme) {
    // The default CollectedTheme has a null key, so the "none" result can be passed straight in.
    if (!theme.key) return;
    UserDefault::getInstance()->setIntegerForKey(theme.key, 1);
    flushOrLog(theme.key);
}

int storedComboRecord() { return keyOf(kRecordKey); }

// With a stored record of 200, a best combo of 299 climbs by 99 and earns 0, while 350 climbs by
// 150 and gives 350 - 50 = 300. A reward other than 0 is therefore above the stored record.
int comboRecordReward(int bestCombo) {
    if (bestCombo - storedComboRecord() < kComboRecordStep) return 0;
    return bestCombo - bestCombo % kComboRecordStep;
}

bool payComboRecord(int record, const std::function<void()>& betweenSaves) {
    UserDefault* defaults = UserDefault::getInstance();
    UserOptions* options = UserOptions::getInstance();
    const double coinsAfter = options->GetCoin() + record;
    // The note has to go out before the coins change. It keeps the total to be reached, not the
    // amount, so that settleComboRecord can tell from the loaded coins whether the save landed.
    defaults->setIntegerForKey(kPayingRecordKey, record);
    defaults->setDoubleForKey(kPayingCoinsKey, coinsAfter);
    flushOrLog("combo record note");

    options->setCoin(coinsAfter);
    if (!options->saveData()) {
        log("combo record %d: coins not saved, record left at %d", record, storedComboRecord());
        // The note stays in place here, leaving settleComboRecord to judge by the coins found at
        // the next load.
        return false;
    }
    if (betweenSaves) betweenSaves();
    defaults->setIntegerForKey(kRecordKey, record);
    // Clearing the note shares one flush with the new record.
    defaults->setIntegerForKey(kPayingRecordKey, 0);
    flushOrLog(kRecordKey);
    return true;
}

void settleComboRecord() {
    UserDefault* defaults = UserDefault::getInstance();
    const int record = defaults->getIntegerForKey(kPayingRecordKey, 0);
    if (record <= 0) return;
    const double coinsAfter = defaults->getDoubleForKey(kPayingCoinsKey, 0);
    // Coins are whole or carry a fraction from a tier bonus; half a coin tells them apart.
    if (UserOptions::getInstance()->GetCoin() >= coinsAfter - 0.5) {
        // A record that is already as high is left alone, so settling never lowers it.
        if (record > storedComboRecord()) {
            log("combo record %d: its coins are saved, writing the record", record);
            defaults->setIntegerForKey(kRecordKey, record);
        }
    } else {
        log("combo record %d: its coins were not saved, the record stays at %d", record, storedComboRecord());
    }
    // The note is dropped on both paths, so one payment is judged only once.
    defaults->setIntegerForKey(kPayingRecordKey, 0);
    flushOrLog("settled combo record");
}
