#pragma once
#include <string>

#include "engine/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// Sheets, frame sprites and frame durations of every frame-by-frame animation, on top
// of the catalogue table. A dance card's motion takes the gold look when the player's
// level of that card is above 9, read at each call. Sprites are added to the layer
// hidden; playing them is the caller's job. Callers pass ids -5..23, effect types
// 0..8 and frame indexes below the count.
class SpriteManager {
public:
    static SpriteManager* getInstance();

    static constexpr int kMotionZOrder = 11;

    // Dancer motions: -5 stumble, -4..-1 basic rhythms, 0..23 dance cards.
    void loadSprite(int id);
    // The sheet loadSprite(id) adds, by the card's level now.
    std::string getMotionSheet(int id);
    int getMotionCnt(int id);
    engine::Sprite* getSpMotion(int id, int i, engine::Node* layer, const engine::Vec2& point);
    float getTimeMotion(int id, int i);

    // Dance card book previews: stand-alone images.
    int getBookMotionCnt();
    int getBookCatMotionCnt();
    engine::Sprite* getSpBookMotion(int i, engine::Node* layer, const engine::Vec2& point);
    engine::Sprite* getSpBookCatMotion(int i, engine::Node* layer, const engine::Vec2& point);
    float getBookTimeMotion(int i);
    float getBookCatTimeMotion(int i);

    // Main menu mascot (the menu loads its sheet).
    int getMenuMotionCnt();
    engine::Sprite* getSpMenuMotion(int i, engine::Node* layer, const engine::Vec2& point);
    float getMenuTimeMotion(int i);

    // One-shot effects 0..8 (the screen loads their sheets); other types have no frames.
    int getEffectCnt(int type);
    engine::Sprite* getSpEffect(int type, int i, engine::Node* layer, const engine::Vec2& point, int z);
    float getTimeEffect(int type, int i);

private:
    SpriteManager() = default;
    static bool isGold(int id);
};
