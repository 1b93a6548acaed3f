#pragma once
#include <string>

#include "engine/Geometry.h"
#include "engine/MenuItem.h"

namespace engine {
class Menu;
class Node;
}  // namespace engine

// An image button in a menu of its own, as every button of the menu and its
// popups is: centred at `at` (canvas points), added to parent at z.
engine::Menu* addMenuButton(engine::Node* parent, const std::string& normal, const std::string& pressed,
                            const engine::Vec2& at, int z, const engine::MenuItem::Callback& callback);
