/*
 * Wraps a single image item in its own menu and returns that menu, from which the item can be
 * fetched again.
 */
#include "ui/ImageButton.h"

#include "engine/Menu.h"
#include "engine/MenuItemImage.h"

using namespace engine;

Menu* addImageButton(Node* parent, const std::string& normal, const std::string& pressed, const Vec2& at, int z,
                     MenuItem::Callback callback) {
    Menu* menu = Menu::create(MenuItemImage::create(normal, pressed, std::move(callback)));
    menu->setPosition(at);
    parent->addChild(menu, z);
    return menu;
}

Node* imageButtonItem(const Menu* button) {
    // A null button and a menu without children both give null.
    return button && !button->getChildren().empty() ? button->getChildren().front() : nullptr;
}
