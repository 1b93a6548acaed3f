/*
 * Turns the catalogue's frame names, paths and durations into sprites and timings for the screens.
 * The calls keep no state of their own: they ask SpriteCatalogue, and for dancer motions first
 * pick the normal or gold look from the card level in UserOptions. A caller takes the frame count,
 * creates a hidden sprite per index and shows each for its duration. Frames taken by name need
 * their sheet in the frame cache first; book frames come from image files.
 */
#include "data/SpriteManager.h"

#include <string>

#include "data/SpriteCatalogue.h"
#include "data/UserOptions.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {

// The sprite must not be null, since it is used at once. A null layer leaves it without a parent,
// so the caller has to attach it.
engine::Sprite* placeHidden(engine::Sprite* sprite, engine::Node* layer, const engine::Vec2& point, int z) {
    sprite->setPosition(point);
    sprite->setVisible(false);
    if (layer != nullptr) layer->addChild(sprite, z);
    return sprite;
}

engine::Sprite* frameSprite(const std::string& frameName, engine::Node* layer, const engine::Vec2& point, int z) {
    return placeHidden(engine::Sprite::createWithSpriteFrameName(frameName), layer, point, z);
}

engine::Sprite* imageSprite(const std::string& path, engine::Node* layer, const engine::Vec2& point, int z) {
    return placeHidden(engine::Sprite::create(path), layer, point, z);
}

}  // namespace

SpriteManager* SpriteManager::getInstance() {
    static SpriteManager* instance = new SpriteManager();
    return instance;
}

// Ids -5 to -1 lie outside the card table, where getDanceCard gives 0, so the stumble and the
// basic rhythms stay normal. Level 9 is still normal, level 10 is gold.
bool SpriteManager::isGold(int id) {
    return SpriteCatalogue::isGoldLevel(UserOptions::getInstance()->getDanceCard(id));
}

void SpriteManager::loadSprite(int id) { engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(getMotionSheet(id)); }

std::string SpriteManager::getMotionSheet(int id) { return SpriteCatalogue::motionSheet(id, isGold(id)); }

int SpriteManager::getMotionCnt(int id) { return SpriteCatalogue::motionFrameCount(id, isGold(id)); }

// The frame name follows the level at this call. If the card went from 9 to 10 after loadSprite,
// this asks for a gold frame, so the sheet must be loaded again first.
engine::Sprite* SpriteManager::getSpMotion(int id, int i, engine::Node* layer, const engine::Vec2& point) {
    return frameSprite(SpriteCatalogue::motionFrameName(id, isGold(id), i), layer, point, kMotionZOrder);
}

float SpriteManager::getTimeMotion(int id, int i) { return SpriteCatalogue::motionFrameSeconds(id, isGold(id), i); }

int SpriteManager::getBookMotionCnt() { return SpriteCatalogue::bookFrameCount(); }
int SpriteManager::getBookCatMotionCnt() { return SpriteCatalogue::bookFrameCount(); }

engine::Sprite* SpriteManager::getSpBookMotion(int i, engine::Node* layer, const engine::Vec2& point) {
    return imageSprite(SpriteCatalogue::bookFramePath(i), layer, point, kMotionZOrder);
}

engine::Sprite* SpriteManager::getSpBookCatMotion(int i, engine::Node* layer, const engine::Vec2& point) {
    return imageSprite(SpriteCatalogue::bookCatFramePath(i), layer, point, kMotionZOrder);
}

float SpriteManager::getBookTimeMotion(int i) { return SpriteCatalogue::bookFrameSeconds(i); }
float SpriteManager::getBookCatTimeMotion(int i) { return SpriteCatalogue::bookFrameSeconds(i); }

int SpriteManager::getMenuMotionCnt() { return SpriteCatalogue::menuFrameCount(); }

engine::Sprite* SpriteManager::getSpMenuMotion(int i, engine::Node* layer, const engine::Vec2& point) {
    return frameSprite(SpriteCatalogue::menuFrameName(i), layer, point, kMotionZOrder);
}

float SpriteManager::getMenuTimeMotion(int i) { return SpriteCatalogue::menuFrameSeconds(i); }

int SpriteManager::getEffectCnt(int type) { return SpriteCatalogue::effectFrameCount(type); }

engine::Sprite* SpriteManager::getSpEffect(int type, int i, engine::Node* layer, const engine::Vec2& point, int z) {
    return frameSprite(SpriteCatalogue::effectFrameName(type, i), layer, point, z);
}

float SpriteManager::getTimeEffect(int type, int i) { return SpriteCatalogue::effectFrameSeconds(type, i); }
