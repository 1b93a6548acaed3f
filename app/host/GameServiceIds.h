#pragma once

// The game service's identifiers, configuration of this build. Achievement
// lists follow the order of their thresholds.
struct GameServiceIds {
    static constexpr const char* scoreBoard = "CgkIzibbo_board_score";
    static constexpr const char* comboBoard = "CgkIzibbo_board_combo";
    // Combo 100, 300, 500, 1000, 3000, 5000.
    static constexpr const char* comboAchievements[6] = {
        "CgkIzibbo_combo_100",  "CgkIzibbo_combo_300",  "CgkIzibbo_combo_500",
        "CgkIzibbo_combo_1000", "CgkIzibbo_combo_3000", "CgkIzibbo_combo_5000",
    };
    // Characters owned: 5, 10, 20, 30, 40, 50.
    static constexpr const char* collectionAchievements[6] = {
        "CgkIzibbo_collection_5",  "CgkIzibbo_collection_10", "CgkIzibbo_collection_20",
        "CgkIzibbo_collection_30", "CgkIzibbo_collection_40", "CgkIzibbo_collection_50",
    };
    // Gacha spins: 10, 50, 100, 200, 300, 500.
    static constexpr const char* spinAchievements[6] = {
        "CgkIzibbo_spin_10",  "CgkIzibbo_spin_50",  "CgkIzibbo_spin_100",
        "CgkIzibbo_spin_200", "CgkIzibbo_spin_300", "CgkIzibbo_spin_500",
    };
};
