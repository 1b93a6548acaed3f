#include "game/PopupParts.h"

#include "app/ScreenLayout.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"

using namespace engine;

Menu* placeButton(Node* parent, const char* normal, const char* pressed, float x, float y, int z,
                  std::function<void(Ref*)> callback) {
    Menu* menu = Menu::create(MenuItemImage::create(normal, pressed, std::move(callback)));
    menu->setPosition(designPos(x, y));
    parent->addChild(menu, z);
    return menu;
}

LabelTTF* placeBoxLabel(Node* parent, const std::string& text, const char* font, float size, const Size& box,
                        const Vec2& at, int z) {
    LabelTTF* label = LabelTTF::create(text, font, size, box, TextHAlignment::CENTER, TextVAlignment::CENTER);
    label->setPosition(at);
    parent->addChild(label, z);
    return label;
}
