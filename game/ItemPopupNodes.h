#pragma once

namespace engine {
class LabelTTF;
class Layer;
class MenuItemImage;
class Sprite;
}  // namespace engine

// The nodes of the item popup, held by the game layer while the popup is up
// (the scene graph owns them; all null while it is down).
struct ItemSelectNodes {
    static constexpr int kSlots = 4;
    static constexpr int kSparkles = 6;

    // One level of the open kind in the level list.
    struct Entry {
        engine::Sprite* frame = nullptr;
        engine::Sprite* icon = nullptr;
        engine::Sprite* plate = nullptr;
        engine::LabelTTF* count = nullptr;
        engine::Sprite* cover = nullptr;  // dims a level with no stock
        engine::Sprite* badge = nullptr;
    };

    engine::Layer* layer = nullptr;
    engine::Sprite* shade = nullptr;
    engine::Sprite* box = nullptr;
    engine::Sprite* titleBoard = nullptr;
    engine::Sprite* slots[kSlots] = {};
    engine::Sprite* slotIcons[kSlots] = {};
    engine::LabelTTF* title = nullptr;
    engine::LabelTTF* message = nullptr;
    engine::MenuItemImage* freeButton = nullptr;
    engine::MenuItemImage* homeButton = nullptr;
    engine::MenuItemImage* playButton = nullptr;
    engine::MenuItemImage* guideButton = nullptr;

    engine::Sprite* listBoard = nullptr;
    Entry entries[kSlots];

    // The highlight of the picked entry (the second sprite turns), the open slot's marker.
    engine::Sprite* choice[2] = {};
    engine::Sprite* slotMarker = nullptr;
    engine::Sprite* sparkles[kSparkles] = {};
};

// The guide that lists what every item does.
struct ItemGuideNodes {
    static constexpr int kRows = 4;

    engine::Layer* layer = nullptr;
    engine::LabelTTF* names[kRows] = {};
    engine::LabelTTF* descriptions[kRows] = {};
    engine::MenuItemImage* closeButton = nullptr;
};

// One kind's part of the in-game item display, built when play starts.
struct ItemDisplayNodes {
    engine::Sprite* frame = nullptr;
    engine::Sprite* icon = nullptr;
    engine::LabelTTF* labels[2] = {};
};
