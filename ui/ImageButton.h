#pragma once
#include <string>

#include "engine/Geometry.h"
#include "engine/MenuItem.h"

namespace engine {
class Menu;
class Node;
}  // namespace engine

// An image button in a menu of its own, as every button of the screens and their
// popups is: centred at `at` (canvas points), added to parent at z.
engine::Menu* addImageButton(engine::Node* parent, const std::string& normal, const std::string& pressed,
                             const engine::Vec2& at, int z, engine::MenuItem::Callback callback);

// The button's one item, the node a finger presses; null for none.
engine::Node* imageButtonItem(const engine::Menu* button);
