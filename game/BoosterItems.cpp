/*
 * Turns booster ids, kinds and levels into image names and texts, and draws the level of a free
 * item by weight. Ids, kinds and levels are brought into range before they index a table, so a bad
 * one shows a valid item's picture. Strengths and weights are asked of LevelManager at each call.
 * For a description, descriptionValues() picks the numbers that formatDescription() then fills in.
 */
#include "game/BoosterItems.h"

#include <cstdio>
#include <cstring>

#include "data/LevelManager.h"

namespace BoosterItems {

namespace {
// Indexed by kind; the number in the file name is the level plus one.
const char* const kItemImage[kItemKindCount] = {"SceneItem/item_hat_%d.png", "SceneItem/item_glasses_%d.png",
                                        "SceneItem/item_stick_%d.png", "SceneItem/item_shoes_%d.png"};
const char* const kDisplayIcon[kItemKindCount] = {"SceneGame/item/game_buster_H_%d.png", "SceneGame/item/game_buster_G_%d.png",
                                          "SceneGame/item/game_buster_M_%d.png", "SceneGame/item/game_buster_S_%d.png"};
const char* const kStrengthFormat[kItemKindCount] = {"%ds", "%d%%", "%ds", "x%d"};
const char* const kLevelBadge[kItemLevelCount] = {
    "ScenePopupItemSelect/item_icon_LvD.png", "ScenePopupItemSelect/item_icon_LvC.png",
    "ScenePopupItemSelect/item_icon_LvB.png", "ScenePopupItemSelect/item_icon_LvA.png"};

// The format must take exactly one int. Text beyond 127 characters is cut off.
std::string formatted(const char* format, int value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

int clampedKind(int kind) { return kind < 0 ? 0 : kind >= kItemKindCount ? kItemKindCount - 1 : kind; }
int clampedId(int itemId) { return isItemId(itemId) ? itemId : 0; }

// The cast drops a fraction instead of rounding: 6.9 would give 6.
int strength(int itemId) { return static_cast<int>(LevelManager::getInstance()->getItemEffectTime(itemId)); }
}  // namespace

std::string itemImage(int itemId) {
    itemId = clampedId(itemId);
    return formatted(kItemImage[itemKindOf(itemId)], itemLevelOf(itemId) + 1);
}

std::string emptySlotImage(int kind) { return formatted("ScenePopupItemSelect/item_icon_menu_%d.png", clampedKind(kind) + 1); }

std::string levelBadgeImage(int level) { return kLevelBadge[level < 0 ? 0 : level >= kItemLevelCount ? kItemLevelCount - 1 : level]; }

std::string displayIcon(int itemId) {
    itemId = clampedId(itemId);
    return formatted(kDisplayIcon[itemKindOf(itemId)], itemLevelOf(itemId) + 1);
}

std::string strengthText(int itemId) {
    itemId = clampedId(itemId);
    return formatted(kStrengthFormat[itemKindOf(itemId)], strength(itemId));
}

std::string shoesCountText(int passes) { return formatted(kStrengthFormat[Shoes], passes); }

int freeItemWeightTotal() {
    int total = 0;
    for (int level = 0; level < kItemLevelCount; ++level) total += LevelManager::getInstance()->getItemFreeGetRate(level);
    return total;
}

// With weights 700, 200, 80 and 20, r 700 gives level 0, 701 gives level 1 and 981 gives level 3.
// An r above the total falls through to the last level.
int freeItemLevel(int r) {
    int sum = 0;
    for (int level = 0; level < kItemLevelCount; ++level) {
        sum += LevelManager::getInstance()->getItemFreeGetRate(level);
        if (sum >= r) return level;
    }
    return kItemLevelCount - 1;
}

int placeholderCount(const char* format) {
    int count = 0;
    for (const char* p = format ? format : ""; *p; ++p) {
        if (*p != '%') continue;
        if (p[1] == 'd') ++count;
        // Skips the character after the percent sign, so "%%d" is an escaped percent and a letter,
        // not a placeholder. A percent sign at the very end is not skipped past, which keeps the
        // loop from running over the terminator.
        if (p[1]) ++p;
    }
    return count;
}

// Two placeholders with four levels start at level 4 - 2 = 2 and give the strengths of levels 2
// and 3. More placeholders than levels give one value per level.
std::vector<int> descriptionValues(int kind, const char* format) {
    kind = clampedKind(kind);
    int wanted = placeholderCount(format);
    if (wanted > kItemLevelCount) wanted = kItemLevelCount;
    std::vector<int> values;
    for (int level = kItemLevelCount - wanted; level < kItemLevelCount; ++level) values.push_back(strength(itemIdOf(kind, level)));
    return values;
}

std::string formatDescription(const char* format, const std::vector<int>& values) {
    std::string text;
    size_t next = 0;
    for (const char* p = format ? format : ""; *p; ++p) {
        // A percent sign that ends the text is copied like an ordinary character.
        if (*p != '%' || !p[1]) {
            text += *p;
        } else if (p[1] == '%') {
            text += '%';
            ++p;
        } else if (p[1] == 'd') {
            if (next < values.size()) text += std::to_string(values[next]);
            ++next;
            ++p;
        } else {
            // Copies just the percent sign; the character after it follows in the next round.
            text += *p;
        }
    }
    return text;
}

}  // namespace BoosterItems
