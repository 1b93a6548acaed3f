#pragma once

// Sizes of the numbered collectables; the player state and the tables agree on them.
constexpr int kDanceCardCount = 24;
constexpr int kMaxCardLevel = 12;
constexpr int kThemeCount = 19;
constexpr int kSlotsPerTheme = 4;
constexpr int kTikoSlotCount = kThemeCount * kSlotsPerTheme;
constexpr int kCharacterTypeCount = 68;

// The booster items: four kinds, each in four levels (D, C, B, A from 0 to 3). An
// item's id is kind * kItemLevelCount + level; the player state counts items by
// id, the balance tables give each id its strength, the rules keep one id per kind.
enum ItemKind { Hat = 0, Sunglasses = 1, Stick = 2, Shoes = 3 };
constexpr int kItemKindCount = 4;
constexpr int kItemLevelCount = 4;
constexpr int kItemCount = kItemKindCount * kItemLevelCount;

constexpr int itemKindOf(int itemId) { return itemId / kItemLevelCount; }
constexpr int itemLevelOf(int itemId) { return itemId % kItemLevelCount; }
constexpr int itemIdOf(int kind, int level) { return kind * kItemLevelCount + level; }
constexpr bool isItemId(int itemId) { return itemId >= 0 && itemId < kItemCount; }
