/*
 * Answers balance questions from constant tables. Most getters go through lookup, which gives a
 * fallback value for an index outside its table, so bad levels or ids do not read past the end.
 * The card getters that take a dance card id first fetch that card's level from the player's
 * options, while the upgrade getters take the level itself.
 */
#include "data/LevelManager.h"

#include <climits>

#include "data/Collectables.h"
#include "data/UserOptions.h"
#include "engine/Log.h"

namespace {

// Entry `index - first` of a table starting at `first`, or `other` outside it.
template <typename T, int N>
T lookup(const T (&table)[N], int index, T other, int first = 0) {
    // The lower bound is tested first, so index - first is not negative when it is compared with N
    // and used. With first = 1 and ten entries, indexes 1 to 10 are inside and 11 gives the
    // fallback.
    if (index < first || index - first >= N) return other;
    return table[index - first];
}

// Levels 0 to 3 are tier 0, 4 to 6 tier 1 and 7 to 9 tier 2; level 10 and up fall past the table
// to kTopTier.
const int kTierByLevel[] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2};
const int kTopTier = 3;

const double kBonusCoinByLevel[] = {7, 9, 10, 11, 13, 14, 15, 17, 18, 19, 21, 22, 23, 25};
const double kNoCardBonusCoin = 7.0;

// Indexed from level 1.
const double kUpgradePriceByLevel[] = {500, 600, 700, 1000, 1200, 1400, 1700, 2000, 2300, 2500};
// Applies from level 11, since the price table ends with level 10 at 2500.
const double kOtherUpgradePrice = 3000;
// Also indexed from level 1: level 1 gives 100 and level 10 gives 15.
const double kUpgradeRateByLevel[] = {100, 90, 80, 70, 60, 50, 40, 30, 20, 15, 10, 10, 10};

// Character type shown in each slot; themes 12 to 14 reuse earlier characters.
const int kTypeBySlot[kTikoSlotCount] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
    19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37,
    38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 9,  10, 38, 2,  49, 46, 35, 50,
    48, 51, 49, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67,
};
// Slots past the collection keep the numbering of its last themes.
const int kTypeOffsetPastCollection = 8;

// Gacha weight class of each character type; -1 is never drawn by weight.
const int kGradeByType[kCharacterTypeCount] = {
    0,  0,  0,  0,  1,  1,  1,  1,  1,  1,  1,  1,  0,  0,  0,  0,  1,  1,  1,  1,  2,  2,  3,
    3,  3,  3,  2,  2,  2,  2,  3,  3,  1,  1,  1,  1,  2,  2,  3,  3,  0,  0,  0,  0,  3,  3,
    2,  2,  3,  3,  2,  2,  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0,  0,  0,  0,
};
// The same value as the table's -1 entries, so a type outside the table is treated like one never
// drawn by weight.
const int kUnknownTypeGrade = -1;

// Card ids 3, 7, 11, 15 and 19 are no theme's reward; theme 3, for example, gives card 4.
const int kRewardDanceCardByTheme[kThemeCount] = {0,  1,  2,  4,  5,  6,  8,  9,  10, 12,
                                                  13, 14, 16, 17, 18, 20, 21, 22, 23};

// Rows are item kinds (hat, sunglasses, glow stick, dancing shoes), columns item levels D..A.
const float kItemEffectByKind[kItemKindCount][kItemLevelCount] = {
    {2, 4, 6, 8},
    {3, 6, 9, 12},
    {1, 2, 3, 4},
    {1, 2, 4, 6},
};

// The weights add up to 1000, so level A holds 50 parts in 1000.
const int kFreeItemWeightByLevel[kItemLevelCount] = {400, 350, 200, 50};

struct LevelPace {
    int touchNext;
    float reduceTimeRate;
    float missReduceTime;
    float danceInputTime;
    float danceCardShowRate;
};

// Indexed from level 0, with values in the field order of LevelPace; the 22 rows cover levels 0 to
// 21.
const LevelPace kPaceByLevel[] = {
    {100, 1.05f, 1.0f, 10.0f, 1.0f},  {300, 1.16f, 1.1f, 8.0f, 1.1f},
    {500, 1.31f, 1.3f, 8.0f, 1.1f},   {800, 1.41f, 1.5f, 7.0f, 1.2f},
    {1000, 1.7f, 1.8f, 7.0f, 1.2f},   {1300, 1.75f, 2.0f, 6.0f, 1.3f},
    {1500, 1.41f, 2.0f, 6.0f, 1.3f},  {1800, 1.75f, 2.3f, 6.0f, 1.3f},
    {2000, 1.8f, 2.5f, 6.0f, 1.3f},   {2300, 1.85f, 2.8f, 5.0f, 1.4f},
    {2500, 1.75f, 2.8f, 5.0f, 1.4f},  {2800, 1.85f, 3.0f, 5.0f, 1.4f},
    {3000, 1.9f, 3.3f, 5.0f, 1.4f},   {3300, 1.95f, 3.5f, 4.0f, 1.5f},
    {3500, 1.85f, 3.5f, 4.0f, 1.5f},  {3800, 1.95f, 3.8f, 4.0f, 1.5f},
    {4000, 2.0f, 4.0f, 4.0f, 1.5f},   {4300, 2.05f, 4.3f, 3.5f, 1.6f},
    {4500, 1.95f, 4.3f, 3.5f, 1.6f},  {4800, 2.05f, 4.5f, 3.5f, 1.6f},
    {5000, 2.1f, 4.8f, 3.5f, 1.6f},   {5000, 2.15f, 5.0f, 3.0f, 1.7f},
};
// Used from level 22; it differs from the last row only in missReduceTime, 6.0 instead of 5.0.
const LevelPace kOtherPace = {5000, 2.15f, 6.0f, 3.0f, 1.7f};

LevelPace paceOf(int level) {
    return lookup(kPaceByLevel, level, kOtherPace);
}

int cardLevelOf(int danceCardId) {
    // Read from the options on each call, so an upgrade shows in the next answer without any
    // refresh here.
    return UserOptions::getInstance()->getDanceCard(danceCardId);
}

}  // namespace

LevelManager* LevelManager::getInstance() {
    // Created on the first call and never deleted, so the pointer stays valid until the program
    // ends.
    static LevelManager* instance = new LevelManager();
    return instance;
}

int LevelManager::getCardLvType(int danceCardId) {
    // An id of -1 stands for no card and must be caught before the options are asked for its
    // level.
    if (danceCardId == -1) return 0;
    return lookup(kTierByLevel, cardLevelOf(danceCardId), kTopTier);
}

double LevelManager::getCardLvGetBonusCoinRate(int danceCardId) {
    engine::log("==== CARD TYPE : %d", danceCardId);
    if (danceCardId < 0) return kNoCardBonusCoin;
    return lookup(kBonusCoinByLevel, cardLevelOf(danceCardId), 0.0);
}

double LevelManager::getCardUpgradePrice(int cardLevel) {
    return lookup(kUpgradePriceByLevel, cardLevel, kOtherUpgradePrice, 1);
}

double LevelManager::getCardUpgradeRate(int cardLevel) {
    return lookup(kUpgradeRateByLevel, cardLevel, 0.0, 1);
}

int LevelManager::getTikocardTypeByLine(int slot) {
    if (slot < 0) return 0;
    // Slot 75 holds type 67, so slot 76 continues with 76 - 8 = 68. Such types lie past the grade
    // table and get grade -1.
    if (slot >= kTikoSlotCount) return slot - kTypeOffsetPastCollection;
    return kTypeBySlot[slot];
}

int LevelManager::getTikocardCntByLine(int theme) {
    // The theme is ignored: all themes have the same number of slots.
    return kSlotsPerTheme;
}

int LevelManager::getTikocardStartNumByLine(int theme) {
    if (theme <= 0) return 0;
    // Saturates rather than overflow for absurd themes.
    if (theme > INT_MAX / kSlotsPerTheme) return INT_MAX / kSlotsPerTheme * kSlotsPerTheme;
    // Theme 3 starts at slot 12. The guards above keep the product from being negative or
    // overflowing.
    return theme * getTikocardCntByLine(theme);
}

int LevelManager::getTikocardGrade(int characterType) {
    return lookup(kGradeByType, characterType, kUnknownTypeGrade);
}

int LevelManager::getTikocardRewardDanceCard(int theme) {
    // An unknown theme gives 0, which is also theme 0's reward card, so the result alone does not
    // show that the theme was out of range.
    return lookup(kRewardDanceCardByTheme, theme, 0);
}

float LevelManager::getItemEffectTime(int itemId) {
    // Checked before the id is split into kind and level, which then both stay inside the table.
    // Item 6 is kind 1, level 2, and gives 9.
    if (itemId < 0 || itemId >= kItemCount) return 0.0f;
    return kItemEffectByKind[itemKindOf(itemId)][itemLevelOf(itemId)];
}

int LevelManager::getItemFreeGetRate(int itemLevel) {
    // Takes an item level from 0 to 3, not an item id; anything else has weight 0.
    return lookup(kFreeItemWeightByLevel, itemLevel, 0);
}

int LevelManager::getLevelTouchNext(int level) { return paceOf(level).touchNext; }

float LevelManager::getLevelReduceTimeRate(int level) { return paceOf(level).reduceTimeRate; }

float LevelManager::getLevelMissReduceTime(int level) { return paceOf(level).missReduceTime; }

float LevelManager::getLevelDanceInputTime(int level) { return paceOf(level).danceInputTime; }

float LevelManager::getLevelDanceCardShowRate(int level) {
    return paceOf(level).danceCardShowRate;
}
