#pragma once

namespace engine {
class LabelTTF;
class Layer;
class MenuItemImage;
class Sprite;
}  // namespace engine

// The nodes of the item popup, held by the game layer while the popup is up
// (the scene graph owns them).
struct ItemSelectNodes {
    static constexpr int kSlots = 4;
    static constexpr int kSparkles = 6;

    engine::Layer* layer = nullptr;
    engine::Sprite* shade = nullptr;
    engine::Sprite* slots[kSlots] = {};
    engine::Sprite* slotIcons[kSlots] = {};
    engine::LabelTTF* title = nullptr;
    engine::LabelTTF* message = nullptr;
    engine::MenuItemImage* freeButton = nullptr;
    engine::MenuItemImage* homeButton = nullptr;
    engine::MenuItemImage* playButton = nullptr;
    engine::MenuItemImage* guideButton = nullptr;

    // The level list of the open kind.
    engine::Sprite* listBoard = nullptr;
    engine::Sprite* entries[kSlots] = {};
    engine::Sprite* entryIcons[kSlots] = {};
    engine::Sprite* entryPlates[kSlots] = {};
    engine::LabelTTF* entryCounts[kSlots] = {};
    engine::Sprite* entryCovers[kSlots] = {};
    engine::Sprite* entryBadges[kSlots] = {};

    // The highlight of the picked entry (the second one turns), the open slot's marker.
    engine::Sprite* choice[2] = {};
    engine::Sprite* slotMarker = nullptr;
    engine::Sprite* sparkles[kSparkles] = {};
};

// The guide that lists what every item does.
struct ItemGuideNodes {
    engine::Layer* layer = nullptr;
    engine::Sprite* shade = nullptr;
    engine::LabelTTF* names[4] = {};
    engine::LabelTTF* descriptions[4] = {};
    engine::MenuItemImage* closeButton = nullptr;
};

// One kind's part of the in-game item display, built when play starts.
struct ItemDisplayNodes {
    engine::Sprite* frame = nullptr;
    engine::Sprite* icon = nullptr;
    engine::LabelTTF* labels[2] = {};
};
