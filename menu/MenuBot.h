#pragma once
#include "engine/Geometry.h"

class BotPace;
class SceneMenu;
namespace engine {
class Node;
class Scene;
}  // namespace engine

// The menu's part of the bot: plays a first launch's tutorial through to its
// reward, takes the reward, answers no to the yes/no popup, closes any other
// popup, then presses start.
class MenuBot {
public:
    // False when the scene is not the menu or there is nothing to press.
    bool decide(engine::Scene* scene, BotPace& pace, engine::Vec2& tap);

    // Set: the next press that would start a game opens the character collection instead.
    bool visitCollection = false;

    // The button the bot presses next on this menu, or null.
    static engine::Node* nextButton(const SceneMenu* menu);
};
