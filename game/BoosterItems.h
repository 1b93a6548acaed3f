#pragma once
#include <string>
#include <vector>

#include "data/Collectables.h"

// The booster items as the screens show them: pictures, strength texts, the
// free draw and the guide's descriptions. Plain tables; no engine, no state. The
// kinds, levels and ids are those of data/Collectables.h.
namespace BoosterItems {

// "SceneItem/item_hat_4.png" for the hat of level A.
std::string itemImage(int itemId);
// The empty kind slot of the popup.
std::string emptySlotImage(int kind);
// The level badge D, C, B, A.
std::string levelBadgeImage(int level);
// The small icon of the in-game item display.
std::string displayIcon(int itemId);
// The strength as the in-game display prints it: "6s", "9%", "x4".
std::string strengthText(int itemId);
// The same for a number of banana passes left.
std::string shoesCountText(int passes);

// The level a free item of the draw gets for r in 0..total (the total of the
// weights, 1000): the first level whose running sum of weights is at least r.
int freeItemLevel(int r);
int freeItemWeightTotal();

// The strengths of the four levels that the guide's description of a kind takes,
// in level order. A text with fewer placeholders than levels names the first
// levels in words (English shoes: "Once/Twice/%dtimes/%dtimes") and takes the
// last ones only.
std::vector<int> descriptionValues(int kind, const char* format);
// Fills the "%d" of a description in order and turns "%%" into "%". Missing
// values print nothing; any other directive is copied as it stands.
std::string formatDescription(const char* format, const std::vector<int>& values);
int placeholderCount(const char* format);

}  // namespace BoosterItems
