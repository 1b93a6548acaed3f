#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/BoosterItems.h"

namespace {

TEST(BoosterItemsTest, TheFreeDrawTakesTheFirstLevelWhoseRunningWeightReachesTheDraw) {
    ASSERT_EQ(BoosterItems::freeItemWeightTotal(), 1000);
    const struct {
        int r;
        int level;
    } cases[] = {{0, 0}, {400, 0}, {401, 1}, {750, 1}, {751, 2}, {950, 2}, {951, 3}, {1000, 3}};
    for (const auto& c : cases) EXPECT_EQ(BoosterItems::freeItemLevel(c.r), c.level) << c.r;
}

// The guide's description takes as many strengths as it has places, the strongest
// levels last: English shoes name the first two levels in words.
TEST(BoosterItemsTest, DescriptionsTakeTheStrengthsTheirTextHasPlacesFor) {
    const struct {
        int kind;
        const char* format;
        const char* text;
    } cases[] = {
        {0, "+%ds/%ds/%ds/%ds", "+2s/4s/6s/8s"},
        {1, "+%d%%/%d%%/%d%%/%d%%", "+3%/6%/9%/12%"},
        {2, "+%d초/%d초/%d초/%d초", "+1초/2초/3초/4초"},
        {3, "+Once/Twice/%dtimes/%dtimes", "+Once/Twice/4times/6times"},
        {3, "+%d회/%d회/%d회/%d회", "+1회/2회/4회/6회"},
        // A text with no place, a stray directive, more places than levels, a lone % at the end.
        {0, "Longer", "Longer"},
        {0, "%s then %d", "%s then 8"},
        {0, "%d %d %d %d %d", "2 4 6 8 "},
        {1, "%d%", "12%"},
    };
    for (const auto& c : cases) {
        const std::vector<int> values = BoosterItems::descriptionValues(c.kind, c.format);
        EXPECT_EQ(BoosterItems::formatDescription(c.format, values), c.text) << c.format;
    }
    EXPECT_EQ(BoosterItems::formatDescription(nullptr, {}), "");
}

TEST(BoosterItemsTest, PicturesAndStrengthTextsFollowKindAndLevel) {
    EXPECT_EQ(BoosterItems::itemImage(3), "SceneItem/item_hat_4.png");
    EXPECT_EQ(BoosterItems::itemImage(6), "SceneItem/item_glasses_3.png");
    EXPECT_EQ(BoosterItems::displayIcon(8), "SceneGame/item/game_buster_M_1.png");
    EXPECT_EQ(BoosterItems::emptySlotImage(3), "ScenePopupItemSelect/item_icon_menu_4.png");
    EXPECT_EQ(BoosterItems::levelBadgeImage(0), "ScenePopupItemSelect/item_icon_LvD.png");
    EXPECT_EQ(BoosterItems::strengthText(2), "6s");
    EXPECT_EQ(BoosterItems::strengthText(7), "12%");
    EXPECT_EQ(BoosterItems::strengthText(15), "x6");
    EXPECT_EQ(BoosterItems::shoesCountText(3), "x3");
}

}  // namespace
