#pragma once
#include <string>

#include "engine/Geometry.h"

class BotPace;
class ScreenFace;
namespace engine {
class Scene;
}  // namespace engine

// The menu's part of the bot: plays a first launch's tutorial through to its
// reward, takes the reward, answers no to the yes/no popup, closes any other
// popup, then presses start; back from a game it visits the character collection
// and then the dance card book first. It reads the menu through its face only.
class MenuBot {
public:
    // False when the scene is not the menu or there is nothing to press.
    bool decide(engine::Scene* scene, BotPace& pace, engine::Vec2& tap);

    // The name of the node the bot presses next on this menu's face; empty for none.
    static std::string nextButton(const ScreenFace& menu);

private:
    // Where the next press that would start a game goes instead: once a game was
    // started, the collection and then the card book, so the coins a game brings
    // are spent there first; 0 is the game itself.
    int nextVisit_ = 0;
};
