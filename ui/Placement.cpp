/*
 * Places sprites by adding the AppManager's margins to design coordinates, and puts an empty
 * sprite in place of one that could not be created.
 */
#include "ui/Placement.h"

#include "engine/Sprite.h"
#include "services/AppManager.h"

using namespace engine;

Vec2 designPos(float x, float y) {
    AppManager* m = AppManager::getInstance();
    return Vec2(x + m->marginLeft, y + m->marginBottom);
}

Sprite* frameSprite(const char* frame) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : Sprite::create();
}

Sprite* imageSprite(const char* file) {
    Sprite* sprite = Sprite::create(file);
    return sprite ? sprite : Sprite::create();
}

Sprite* placeSprite(Node* parent, Sprite* sprite, float x, float y, int z, const Vec2& anchor) {
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(designPos(x, y));
    parent->addChild(sprite, z);
    return sprite;
}

void addMarginFiller(Node* layer) {
    AppManager* m = AppManager::getInstance();
    // 0.5625 is 9 / 16 and has an exact binary form, so a 720 x 1280 canvas compares equal and
    // gets no filler.
    if (m->canvasWidth / m->canvasHeight == 0.5625f) return;
    Sprite* filler = Sprite::create("Common/back.png");
    // Sprite::create is called directly, not through imageSprite, so a missing picture adds no
    // node.
    if (!filler) return;
    filler->setPosition(m->designWidth * 0.5f + m->marginLeft, m->designHeight * 0.5f + m->marginBottom);
    layer->addChild(filler, 0);
}
