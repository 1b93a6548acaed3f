/*
 * Wraps one image item in a menu, places it under the parent and returns the menu for the caller
 * to keep.
 */
#include "menu/MenuButton.h"

#include "engine/Menu.h"
#include "engine/MenuItemImage.h"

using namespace engine;

Menu* addMenuButton(Node* parent, const std::string& normal, const std::string& pressed, const Vec2& at, int z,
                    const MenuItem::Callback& callback) {
    Menu* menu = Menu::create(MenuItemImage::create(normal, pressed, callback));
    menu->setPosition(at);
    parent->addChild(menu, z);
    return menu;
}
