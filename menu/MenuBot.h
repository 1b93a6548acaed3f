#pragma once
#include "engine/Geometry.h"

class BotPace;
namespace engine {
class Scene;
}

// The menu's part of the bot: presses start.
class MenuBot {
public:
    // False when the scene is not the menu or its start button cannot be pressed.
    bool decide(engine::Scene* scene, BotPace& pace, engine::Vec2& tap);
};
