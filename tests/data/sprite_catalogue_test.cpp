/*
 * Tests the static tables of SpriteCatalogue, which answer by id and frame index how many frames
 * an animation has, what each is called, how long it lasts and which sheet holds it. The normal or
 * gold look is passed in as a flag, so no player data, asset files or fixture are needed. Expected
 * values stand in the arrays beside each test, while some tests check the catalogue against
 * itself, for instance that names do not repeat within a sheet. Ids and frames outside the tables
 * are expected to give zero, null or an empty name.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "data/SpriteCatalogue.h"

namespace {

// Expected numbers of one motion. A sum finds a changed duration but not two that swapped places.
struct MotionCase {
    int id;
    int normalFrames;
    int goldFrames;  // 0: no gold version
    int normalTotalMs;
    int goldTotalMs;
};

// Frame counts and the sum of each motion's durations.
const MotionCase kMotionCases[] = {
    {-5, 3, 0, 230, 0},      {-4, 13, 0, 1130, 0},    {-3, 14, 0, 1280, 0},    {-2, 15, 0, 1250, 0},
    {-1, 8, 0, 600, 0},      {0, 45, 45, 2990, 2990}, {1, 47, 47, 2950, 2950}, {2, 31, 31, 2250, 2250},
    {3, 55, 55, 2930, 2930}, {4, 21, 21, 2150, 2150}, {5, 33, 33, 2270, 2270}, {6, 36, 36, 2460, 2460},
    {7, 22, 22, 1700, 1700}, {8, 13, 13, 810, 810},   {9, 26, 26, 1650, 1650}, {10, 60, 60, 3280, 3280},
    {11, 26, 26, 1730, 1730}, {12, 27, 27, 2010, 2010}, {13, 10, 10, 820, 820}, {14, 44, 44, 3200, 3200},
    {15, 25, 25, 1770, 1770}, {16, 43, 43, 2750, 2750}, {17, 23, 23, 1170, 1170}, {18, 62, 62, 2960, 2960},
    {19, 63, 63, 3560, 3560}, {20, 12, 12, 1000, 1000}, {21, 16, 16, 1600, 1600}, {22, 12, 12, 960, 960},
    {23, 13, 25, 910, 1570},
};

// Runs to motionFrameCount(), so pictures that lie in the sheet but are never played add nothing.
// Motion -5, for example, gives 40 + 40 + 150 = 230.
int totalMs(int id, bool gold) {
    int sum = 0;
    for (int i = 0; i < SpriteCatalogue::motionFrameCount(id, gold); ++i) sum += SpriteCatalogue::motionFrameMs(id, gold, i);
    return sum;
}

TEST(SpriteCatalogue, EveryMotionHasItsFrameCountAndDurations) {
    for (const MotionCase& c : kMotionCases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(SpriteCatalogue::motionFrameCount(c.id, false), c.normalFrames);
        EXPECT_EQ(totalMs(c.id, false), c.normalTotalMs);
        EXPECT_EQ(SpriteCatalogue::hasGoldVersion(c.id), c.goldFrames > 0);
        // A 0 here means that there is no gold version to compare, not that a gold request finds
        // no frames: kFrameCases expects motion -5 to answer it from its one sheet.
        if (c.goldFrames > 0) {
            EXPECT_EQ(SpriteCatalogue::motionFrameCount(c.id, true), c.goldFrames);
            EXPECT_EQ(totalMs(c.id, true), c.goldTotalMs);
        }
        // The sheet count is tested because it can exceed the played count, as for motion -2, and
        // with the gold flag because gold has more frames where the two looks differ: 25 against
        // 13 for card 23.
        EXPECT_LE(SpriteCatalogue::motionSheetFrameCount(c.id, true), SpriteCatalogue::kMaxFrames);
    }
    // -6 and 24 are the first ids outside the table on either side.
    EXPECT_EQ(SpriteCatalogue::findMotion(-6), nullptr);
    EXPECT_EQ(SpriteCatalogue::findMotion(24), nullptr);
    EXPECT_EQ(SpriteCatalogue::motionFrameCount(24, false), 0);
}

// 9 and 10 are the two sides of the limit. The function takes a level and no card id, so one limit
// serves all cards.
TEST(SpriteCatalogue, GoldLookStartsAboveLevelNine) {
    EXPECT_FALSE(SpriteCatalogue::isGoldLevel(0));
    EXPECT_FALSE(SpriteCatalogue::isGoldLevel(9));
    EXPECT_TRUE(SpriteCatalogue::isGoldLevel(10));
    EXPECT_TRUE(SpriteCatalogue::isGoldLevel(12));
}

// Name and duration are separate fields because the number in a name is not always the time the
// frame is shown.
struct FrameCase {
    int id;
    bool gold;
    // Counts from 0, while the names count from 1: frame 44 is "45dance_RR_G_90.png".
    int frame;
    const char* name;
    int ms;
};

// A name is made of the frame number, the motion's code, "_G" in the gold look and a duration. The
// rows concentrate on the places where a motion departs from its own pattern, since a rule that
// builds names would go wrong there first.
const FrameCase kFrameCases[] = {
    {0, false, 0, "01dance_RR_50.png", 50},
    {0, true, 44, "45dance_RR_G_90.png", 90},
    {-5, false, 0, "01dance_error_40.png", 40},
    {-5, false, 1, "02dance_error_40.png", 40},
    {-5, false, 2, "03dance_error_150.png", 150},
    {-4, false, 0, "01dance_B1_80.png", 80},
    {-1, false, 7, "08dance_B4_30.png", 30},
    {-5, true, 0, "01dance_error_40.png", 40},  // no gold version: the one sheet
    // card 3 writes plain numbers only in its normal version
    {3, false, 0, "1dance_CR_50.png", 50},
    {3, true, 0, "01dance_CR_G_50.png", 50},
    {3, false, 54, "55dance_CR_50.png", 50},
    // card 4's last frame is named 200 and stays 400 ms
    {4, false, 20, "21dance_SL_200.png", 400},
    {4, true, 20, "21dance_SL_G_200.png", 400},
    {4, false, 19, "20dance_SL_80.png", 80},
    // card 20's third frame is named 40 in gold only, and stays 70 ms in both
    {20, false, 2, "03dance_CO_70.png", 70},
    {20, true, 2, "03dance_CO_G_40.png", 70},
    {20, true, 5, "06dance_CO_G_70.png", 70},
    // card 13's fifth frame carries an underscore before the extension
    {13, false, 4, "5dance_JU_100_.png", 100},
    {13, true, 4, "5dance_JU_G_100_.png", 100},
    {13, false, 3, "4dance_JU_70.png", 70},
    // card 8 writes plain numbers except frame 9
    {8, false, 7, "8dance_GS_40.png", 40},
    {8, false, 8, "09dance_GS_60.png", 60},
    {8, true, 8, "09dance_GS_G_60.png", 60},
    {8, false, 9, "10dance_GS_130.png", 130},
    // cards 10 and 18 share a code but never a name
    {10, false, 0, "1dance_TW_50.png", 50},
    {18, false, 0, "01dance_TW_40.png", 40},
    {18, false, 8, "09dance_TW_200.png", 200},
    // card 23 changes count and durations with the gold look
    {23, false, 0, "01dance_TD_70.png", 70},
    {23, true, 0, "01dance_TD_G_50.png", 50},
    {23, true, 24, "25dance_TD_G_50.png", 50},
    {19, true, 5, "06dance_PS_G_300.png", 300},
};

TEST(SpriteCatalogue, FrameNamesFollowTheArtistsIncludingTheirExceptions) {
    for (const FrameCase& c : kFrameCases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.gold ? " gold " : " normal ") + std::to_string(c.frame));
        // The name has to match to the letter, as frames are found in a loaded sheet by this text.
        EXPECT_EQ(SpriteCatalogue::motionFrameName(c.id, c.gold, c.frame), c.name);
        EXPECT_EQ(SpriteCatalogue::motionFrameMs(c.id, c.gold, c.frame), c.ms);
    }
}

TEST(SpriteCatalogue, DurationsInSeconds) {
    // The same 400 ms that kFrameCases lists for the frame named 200.
    EXPECT_FLOAT_EQ(SpriteCatalogue::motionFrameSeconds(4, false, 20), 0.4f);
    EXPECT_FLOAT_EQ(SpriteCatalogue::motionFrameSeconds(23, false, 0), 0.07f);
    EXPECT_FLOAT_EQ(SpriteCatalogue::motionFrameSeconds(23, true, 0), 0.05f);
    EXPECT_FLOAT_EQ(SpriteCatalogue::motionFrameSeconds(-5, false, 2), 0.15f);
    // Card 0 has 45 frames, so 45 is the first index past the end; it and -1 must give 0.
    EXPECT_EQ(SpriteCatalogue::motionFrameMs(0, false, 45), 0);
    EXPECT_EQ(SpriteCatalogue::motionFrameMs(0, false, -1), 0);
}

// Motion -2 plays 15 frames from a sheet of 16. Index 15 therefore has a name but no duration, and
// index 16 has neither. Code that plays the motion must use motionFrameCount(); the sheet count is
// for checking what the sheet contains. Motion -3 is the ordinary case.
TEST(SpriteCatalogue, BasicRhythmThreeSheetHoldsAFrameNeverShown) {
    EXPECT_EQ(SpriteCatalogue::motionFrameCount(-2, false), 15);
    EXPECT_EQ(SpriteCatalogue::motionSheetFrameCount(-2, false), 16);
    EXPECT_EQ(SpriteCatalogue::motionFrameName(-2, false, 15), "16dance_B3_70.png");
    EXPECT_EQ(SpriteCatalogue::motionFrameMs(-2, false, 15), 0);
    EXPECT_EQ(SpriteCatalogue::motionFrameName(-2, false, 16), "");
    EXPECT_EQ(SpriteCatalogue::motionSheetFrameCount(-3, false), 14);
}

TEST(SpriteCatalogue, NamesAreUniqueWithinEachSheet) {
    for (int id = SpriteCatalogue::kFirstMotionId; id <= SpriteCatalogue::kLastMotionId; ++id)
        for (bool gold : {false, true}) {
            // A set drops repeats, so fewer entries than frames means that two frames share a
            // name. Several empty names would show up in the same way.
            std::set<std::string> names;
            int count = SpriteCatalogue::motionSheetFrameCount(id, gold);
            for (int i = 0; i < count; ++i) names.insert(SpriteCatalogue::motionFrameName(id, gold, i));
            EXPECT_EQ(static_cast<int>(names.size()), count) << id << " " << gold;
        }
}

struct SheetCase {
    int id;
    bool gold;
    const char* sheet;
};

// The folder number is the card id plus 1: card 0 lies in 1RR and card 23 in 24Tambourine. Motion
// -1 is asked with the gold flag and must still give its only sheet, and the unknown id 24 gives
// an empty path.
const SheetCase kSheetCases[] = {
    {-5, false, "SceneGame/danceError.plist"},
    {-4, false, "SceneDance/basic_rhythm/1/basicRhythm1.plist"},
    {-3, false, "SceneDance/basic_rhythm/2/basicRhythm2.plist"},
    {-2, false, "SceneDance/basic_rhythm/3/basicRhythm3.plist"},
    {-1, true, "SceneDance/basic_rhythm/4/basicRhythm4.plist"},
    {0, false, "SceneDance/Shuffle/1RR/Nor/RRNor.plist"},
    {0, true, "SceneDance/Shuffle/1RR/Gold/RRGold.plist"},
    {7, false, "SceneDance/Shuffle/8TstepJump/Nor/TStepJumpNor.plist"},
    {13, true, "SceneDance/Krocha/14JumpingHill/Gold/JumpingHillGold.plist"},
    {19, false, "SceneDance/Waacking/20Pose/Nor/PoseNor.plist"},
    {20, true, "SceneDance/etc/21Cossack/Gold/COGold.plist"},
    {23, false, "SceneDance/mellowbun/24Tambourine/Nor/TambourineNor.plist"},
    {24, false, ""},
};

TEST(SpriteCatalogue, MotionSheets) {
    for (const SheetCase& c : kSheetCases) EXPECT_EQ(SpriteCatalogue::motionSheet(c.id, c.gold), c.sheet) << c.id;
}

// Book frames are separate picture files, so their functions return whole paths. Menu frames lie
// in one sheet and are given by name only. Both sets count their files from 1 and give an empty
// string one past the last index.
TEST(SpriteCatalogue, BookPreviewsAndMenuMascot) {
    EXPECT_EQ(SpriteCatalogue::bookFrameCount(), 22);
    EXPECT_EQ(SpriteCatalogue::bookFramePath(0), "SceneDanceList/1book_dance_80.png");
    EXPECT_EQ(SpriteCatalogue::bookCatFramePath(21), "SceneDanceList/catDance/22book_dance_120.png");
    EXPECT_EQ(SpriteCatalogue::bookFramePath(22), "");
    EXPECT_FLOAT_EQ(SpriteCatalogue::bookFrameSeconds(4), 0.12f);

    EXPECT_EQ(SpriteCatalogue::menuSheet(), "SceneMenu/mainChar/mainChar.plist");
    EXPECT_EQ(SpriteCatalogue::menuFrameCount(), 13);
    EXPECT_EQ(SpriteCatalogue::menuFrameName(0), "1main_dance_80.png");
    EXPECT_EQ(SpriteCatalogue::menuFrameName(12), "13main_dance_80.png");
    EXPECT_FLOAT_EQ(SpriteCatalogue::menuFrameSeconds(5), 0.05f);
    EXPECT_EQ(SpriteCatalogue::menuFrameName(13), "");
}

// Expected count and duration of one effect type, the types being numbered from 0 to 8.
struct EffectCase {
    int type;
    int count;
    int totalMs;  // tabled, before any play rate (2170 and 2140: the upgrade effects last 2.17 s and 2.14 s)
};

const EffectCase kEffectCases[] = {
    {0, 22, 1570}, {1, 22, 1480}, {2, 29, 2170}, {3, 28, 2140}, {4, 6, 480},
    {5, 7, 390},   {6, 6, 380},   {7, 20, 1130}, {8, 4, 210},
};

TEST(SpriteCatalogue, EffectCountsAndDurations) {
    for (const EffectCase& c : kEffectCases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(SpriteCatalogue::effectFrameCount(c.type), c.count);
        // The count was compared with the catalogue just above, so the limit holds for the
        // catalogue as well.
        EXPECT_LE(c.count, 30);  // an effect player holds 30 frames
        int sum = 0;
        for (int i = 0; i < c.count; ++i) sum += SpriteCatalogue::effectFrameMs(c.type, i);
        EXPECT_EQ(sum, c.totalMs);
    }
    // 9 and -1 lie just outside the effect types.
    EXPECT_EQ(SpriteCatalogue::effectFrameCount(9), 0);
    EXPECT_EQ(SpriteCatalogue::effectFrameCount(-1), 0);
    // Unlike effectFrameMs(), the function in seconds includes the play rate: the first frame of
    // type 0 is tabled at 50 ms and gives 0.7 x 50 = 35 ms. Type 1 is not scaled, so its 130 ms
    // stay 0.13 s.
    EXPECT_FLOAT_EQ(SpriteCatalogue::effectFrameSeconds(0, 0), 0.035f);
    EXPECT_FLOAT_EQ(SpriteCatalogue::effectFrameSeconds(1, 14), 0.13f);
    EXPECT_FLOAT_EQ(SpriteCatalogue::effectFrameSeconds(7, 19), 0.06f);
    EXPECT_EQ(SpriteCatalogue::effectFrameSeconds(9, 0), 0.0f);
}

struct EffectNameCase {
    int type;
    int frame;
    const char* name;
};

// Types 2 and 3 join two runs of pictures: frames 0 to 17 are the shared "upgrade_common" ones,
// then the numbering starts at 1 again for success or fail. That makes 18 + 11 = 29 frames for
// type 2 and 18 + 10 = 28 for type 3. Type 4 numbers its files two above the index, and type 7
// shows "9card_effect_60.png" twice, at 8 and at 14.
const EffectNameCase kEffectNameCases[] = {
    {0, 0, "1gacha_card_efffect_50.png"},  // the name keeps the tabled 50 though it plays 35 ms
    {0, 21, "22gacha_card_efffect_30.png"},
    {1, 14, "15gift_effect_130.png"},
    {2, 0, "1upgrade_common_80.png"},
    {2, 17, "18upgrade_common_80.png"},
    {2, 18, "1upgrade_success_80.png"},
    {2, 28, "11upgrade_success_80.png"},
    {3, 17, "18upgrade_common_80.png"},
    {3, 18, "1upgrade_fail_90.png"},
    {3, 27, "10upgrade_fail_20.png"},
    {4, 2, "fever_text_4_60.png"},
    {4, 5, "fever_text_7_60.png"},
    {5, 6, "7successtext_40.png"},
    {6, 5, "6failtext_100.png"},
    {7, 4, "5-1card_effect_60.png"},
    {7, 8, "9card_effect_60.png"},
    {7, 14, "9card_effect_60.png"},
    {7, 19, "14card_effect_60.png"},
    {8, 0, "5-0card_effect_60.png"},
    {8, 3, "8-0card_effect_60.png"},
    {8, 4, ""},
};

TEST(SpriteCatalogue, EffectFrameNames) {
    for (const EffectNameCase& c : kEffectNameCases)
        EXPECT_EQ(SpriteCatalogue::effectFrameName(c.type, c.frame), c.name) << c.type << " " << c.frame;
}

TEST(SpriteCatalogue, EveryEffectFrameIsInExactlyOneOfItsSheets) {
    // A multiset keeps repeats, so a count of 0 shows a frame missing from the sheets and 2 a name
    // found twice. That matters because a frame is asked for by name alone, without its sheet. A
    // picture used by several frames or types is no problem, as only its places in the sheets are
    // counted.
    std::multiset<std::string> inSheets;
    for (const SpriteCatalogue::EffectSheet& sheet : SpriteCatalogue::effectSheets())
        for (const std::string& name : SpriteCatalogue::effectSheetFrameNames(sheet)) inSheets.insert(name);
    for (int type = 0; type < SpriteCatalogue::kEffectTypeCount; ++type)
        for (int i = 0; i < SpriteCatalogue::effectFrameCount(type); ++i) {
            std::string name = SpriteCatalogue::effectFrameName(type, i);
            EXPECT_EQ(inSheets.count(name), 1u) << name;
        }
}

// Durations are written as numbers separated by spaces, with "40x2" for 40 twice. One bad entry
// empties the whole result: "40 abc" does not keep the 40, and a duration of 0 is refused like a
// missing repeat count.
TEST(SpriteCatalogue, DurationTablesExpand) {
    // The outer parentheses keep the commas of the list from being read as separate macro
    // arguments.
    EXPECT_EQ(SpriteCatalogue::expandDurations("40x2 150"), (std::vector<int>{40, 40, 150}));
    EXPECT_EQ(SpriteCatalogue::expandDurations("100x16").size(), 16u);
    EXPECT_TRUE(SpriteCatalogue::expandDurations("").empty());
    EXPECT_TRUE(SpriteCatalogue::expandDurations(nullptr).empty());
    EXPECT_TRUE(SpriteCatalogue::expandDurations("40x").empty());
    EXPECT_TRUE(SpriteCatalogue::expandDurations("40 abc").empty());
    EXPECT_TRUE(SpriteCatalogue::expandDurations("0 50").empty());
}

}  // namespace
