/*
 * Creates a menu button or a boxed label and adds it to a parent in one call. The button's x and y
 * are converted here with designPos(); the label's point is used as given, so callers convert it
 * first.
 */
#include "game/PopupParts.h"

#include "app/ScreenLayout.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "ui/ImageButton.h"

using namespace engine;

Menu* placeButton(Node* parent, const char* normal, const char* pressed, float x, float y, int z,
                  std::function<void(Ref*)> callback) {
    return addImageButton(parent, normal, pressed, designPos(x, y), z, std::move(callback));
}

LabelTTF* placeBoxLabel(Node* parent, const std::string& text, const char* font, float size, const Size& box,
                        const Vec2& at, int z) {
    LabelTTF* label = LabelTTF::create(text, font, size, box, TextHAlignment::CENTER, TextVAlignment::CENTER);
    label->setPosition(at);
    parent->addChild(label, z);
    return label;
}
