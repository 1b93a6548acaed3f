#pragma once
#include "game/ResultCoins.h"

namespace engine {
class LabelBMFont;
class LabelTTF;
class Layer;
class Menu;
class ProgressTimer;
class Sprite;
}  // namespace engine

// The result popup's nodes: the shade and the best icon on the game layer, the
// rest on resultLayer.
struct ResultPopupNodes {
    engine::Sprite* shade = nullptr;
    engine::Sprite* bestIcon = nullptr;
    engine::Sprite* board = nullptr;
    engine::Sprite* character = nullptr;
    engine::Sprite* cards[kLevelTiers] = {};
    engine::LabelTTF* countLabels[kLevelTiers] = {};
    engine::LabelBMFont* percentLabels[kLevelTiers] = {};
    engine::LabelBMFont* scoreLabel = nullptr;
    engine::LabelBMFont* coinLabel = nullptr;
    engine::LabelTTF* bestLabel = nullptr;
    engine::Menu* shareMenu = nullptr;
    engine::Menu* replayMenu = nullptr;
    engine::Menu* menuMenu = nullptr;
};
