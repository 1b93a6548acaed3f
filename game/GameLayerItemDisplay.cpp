#include "app/ScreenLayout.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "game/BoosterItems.h"
#include "game/GameLayer.h"
#include "game/ItemPopupLayout.h"

using namespace engine;
using namespace ItemPopupLayout;

// The chosen items on the play field for the whole game, one under the other at
// the right edge; the shoes' counters follow the banana passes left.

namespace {
constexpr const char* kItemLabelFont = "fonts/JELLEE-ROMAN.ttf";
constexpr float kIconRise = 4;
// The strength is printed twice, a light one and the white one a point under it.
constexpr float kLabelDrop[2] = {15, 16};
constexpr Color3B kLabelColor[2] = {{225, 225, 225}, {255, 255, 255}};

LabelTTF* addLabel(Node* layer, const std::string& text, float x, float y, const Color3B& color) {
    LabelTTF* label =
        LabelTTF::create(text, kItemLabelFont, 15, Size(95, 100), TextHAlignment::CENTER, TextVAlignment::CENTER);
    label->setColor(color);
    label->setPosition(designPos(x, y));
    layer->addChild(label, kHudZ);
    return label;
}
}  // namespace

void GameLayer::buildItemDisplay() {
    int shown = 0;
    for (int kind = 0; kind < kItemKindCount; ++kind) {
        if (!isItemId(itemId[kind])) continue;
        const float y = kDisplayTopY - kDisplayStep * shown++;
        ItemDisplayNodes& display = itemDisplay[kind];
        display.frame = placeSprite(this, imageSprite("SceneGame/item/game_area_buster.png"), kDisplayX, y, kHudZ);
        const std::string icon = BoosterItems::displayIcon(itemId[kind]);
        display.icon = placeSprite(this, imageSprite(icon.c_str()), kDisplayX, y + kIconRise, kHudZ);
        const std::string strength = BoosterItems::strengthText(itemId[kind]);
        for (int k = 0; k < 2; ++k)
            display.labels[k] = addLabel(this, strength, kDisplayX, y - kLabelDrop[k], kLabelColor[k]);
    }
}

void GameLayer::refreshItemDisplayShoes() {
    ItemDisplayNodes& shoes = itemDisplay[Shoes];
    if (!shoes.frame) return;
    if (bananaPassCnt > 0) {
        const std::string text = BoosterItems::shoesCountText(bananaPassCnt);
        for (LabelTTF* label : shoes.labels) label->setString(text);
        return;
    }
    shoes.frame->removeFromParentAndCleanup(true);
    shoes.icon->removeFromParentAndCleanup(true);
    for (LabelTTF* label : shoes.labels) label->removeFromParentAndCleanup(true);
    shoes = ItemDisplayNodes();
}
