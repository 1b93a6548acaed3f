#pragma once

// Sizes of the numbered collectables; the player state and the tables agree on them.
constexpr int kDanceCardCount = 24;
constexpr int kMaxCardLevel = 12;
constexpr int kThemeCount = 19;
constexpr int kSlotsPerTheme = 4;
constexpr int kTikoSlotCount = kThemeCount * kSlotsPerTheme;
constexpr int kCharacterTypeCount = 68;
constexpr int kItemKindCount = 4;
constexpr int kItemLevelCount = 4;
constexpr int kItemCount = kItemKindCount * kItemLevelCount;
