#pragma once

// Where the parts of the item popup, its guide and the in-game item display
// stand, in design coordinates. The four kind slots are 156 apart; the level
// list repeats their columns.
namespace ItemPopupLayout {

struct Point {
    float x, y;
};

// Depths inside the popup's layer (the layer itself sits at 120): the base and
// the raised parts (slot icons, labels, buttons).
constexpr int kLayerZ = 120;
constexpr int kBaseZ = 0;
constexpr int kRaisedZ = 5;
constexpr int kGuideZ = 130;

constexpr float kColumnX[4] = {126, 282, 438, 594};
constexpr Point kBox{360, 640};
constexpr Point kTitle{360, 1040};
constexpr float kSlotY = 878;
constexpr Point kMessage{360, 772};
constexpr float kListY = 580;
constexpr Point kListBoard{360, 580};
// From an entry's centre.
constexpr Point kBadgeOffset{-48, 48};
constexpr Point kPlateOffset{0, -60};
// The six sparkles around the level-A entry, from its centre.
constexpr Point kSparkleOffset[6] = {{-58, 52}, {52, 60}, {66, -4}, {-64, -18}, {-22, -66}, {38, -58}};

constexpr Point kGuideButton{622, 772};
constexpr Point kFreeButton{360, 392};
constexpr Point kHomeButton{178, 262};
constexpr Point kPlayButton{424, 262};

// The guide: board, title, four rows, close button.
constexpr Point kGuideBoard{360, 640};
constexpr Point kGuideTitle{360, 1040};
constexpr float kGuideRowY[4] = {850, 685, 520, 355};
constexpr float kGuideIconX = 128;
constexpr float kGuideTextX = 196;  // left edge of name and description
constexpr float kGuideTextWidth = 444;
constexpr Point kGuideClose{628, 1062};

// The in-game item display: the n-th chosen kind stands 78 below the one before.
constexpr float kDisplayX = 668;
constexpr float kDisplayTopY = 885;
constexpr float kDisplayStep = 78;

}  // namespace ItemPopupLayout
