#pragma once

// The collection's achievements: a count reached, reported to the game service
// once; at most one per call, and one that could not be reported (signed out) is
// tried again at the next call.
struct UpgradeAchievementRow {
    int threshold;
    const char* key;  // user-defaults key: 1 once reported
    const char* id;   // the game service's identifier
};

// Characters owned: 5, 10, 20, 30, 40, 50.
extern const UpgradeAchievementRow kCollectionSizeAchievements[6];
// Gacha results shown: 10, 50, 100, 200, 300, 500.
extern const UpgradeAchievementRow kSpinCountAchievements[6];

// The first row not yet reported whose threshold `count` has reached; reported and
// marked when signed in. The index of the row chosen, or -1 when none was due.
int reportCountAchievement(const UpgradeAchievementRow (&rows)[6], int count);
