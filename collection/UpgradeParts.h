#pragma once
#include <string>

#include "engine/Geometry.h"
#include "engine/MenuItem.h"

namespace engine {
class LabelBMFont;
class Menu;
class Node;
class Sprite;
}  // namespace engine

// Small pieces the collection screen's files share.

constexpr const char* kUpgradeFont = "fonts/NanumGothicExtraBold.ttf";

// An image button in a menu of its own, centred at a canvas point.
engine::Menu* addUpgradeButton(engine::Node* parent, const std::string& normal, const std::string& pressed,
                               const engine::Vec2& at, int z, const engine::MenuItem::Callback& callback);

// A piece of a coin bar picture: `width` columns from column x.
engine::Sprite* coinBarPiece(const char* picture, float x, float width);
// The bar follows its label: the body stretched from the icon's centre to the label's
// end plus the indent, the end piece after it, the label indented from the icon.
void layoutCoinBar(const engine::Sprite* icon, engine::Sprite* body, engine::Sprite* end, engine::LabelBMFont* label,
                   float indent, float endWidth);
// Coins with thousands separators.
std::string coinText(double coins);

// Plays an effect when sound is on (the sound manager follows the switch).
void playUpgradeSound(const char* path);
// Flushes user defaults, logging a failure with the key written.
void flushDefaults(const char* key);
