#include "collection/UpgradeParts.h"

#include "app/sound/BGMManager.h"
#include "data/UserOptions.h"
#include "engine/LabelBMFont.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "app/ScreenLayout.h"

using namespace engine;

Menu* addUpgradeButton(Node* parent, const std::string& normal, const std::string& pressed, const Vec2& at, int z,
                       const MenuItem::Callback& callback) {
    Menu* menu = Menu::create(MenuItemImage::create(normal, pressed, callback));
    menu->setPosition(at);
    parent->addChild(menu, z);
    return menu;
}

Sprite* coinBarPiece(const char* picture, float x, float width) {
    Sprite* piece = imageSprite(picture);
    const float height = piece->getContentSize().height;
    if (height > 0) piece->setTextureRect(Rect(x, 0, width, height));
    return piece;
}

void layoutCoinBar(const Sprite* icon, Sprite* body, Sprite* end, LabelBMFont* label, float indent, float endWidth) {
    if (!icon || !body || !end || !label) return;
    const Vec2 at = icon->getPosition();
    const float width = label->getContentSize().width;
    const float stretch = width + indent;
    body->setScaleX(stretch);
    body->setPosition(at.x + stretch / 2, at.y);
    end->setPosition(at.x + stretch + endWidth / 2, at.y);
    label->setPosition(at.x + indent + width / 2, at.y);
}

std::string coinText(double coins) {
    char text[256];
    UserOptions::addComma(coins, text, 0);
    return text;
}

void playUpgradeSound(const char* path) { BGMManager::getInstance()->playEffect(path); }

void flushDefaults(const char* key) {
    if (!UserDefault::getInstance()->flush()) log("SceneUpgrade: %s not flushed", key);
}
