#pragma once
#include <string>
#include <utility>
#include <vector>

#include "app/Screens.h"

namespace engine {
class Scene;
class Node;
}  // namespace engine

// What the monkey (a careless player that presses at random) knows of each
// screen: the named buttons of its face it presses most, and the popups the
// screen may have open, so that a popup nobody meant shows as a fault.
struct MonkeyScreen {
    ScreenId id;
    std::vector<std::string> buttons;
    // Popup names the screen may have open; a name ending in '*' stands for every
    // name it begins ("reward*": "reward", "reward-2", ...).
    std::vector<std::string> popups;
    // At most this many open at once.
    int deepest;
    // A game screen: taps on the lanes (left and right halves) are its play.
    bool lanes;
    // Popups opened from another one's button, which only stand above it: {popup, under}.
    std::vector<std::pair<std::string, std::string>> over;
};

const MonkeyScreen& monkeyScreen(ScreenId id);
bool monkeyAllowsPopup(const MonkeyScreen& screen, const std::string& popup);
// The popup `popup` must stand above while open, or empty when it may stand anywhere.
std::string monkeyPopupUnder(const MonkeyScreen& screen, const std::string& popup);

// The reward popups standing over a screen's layer, newest last: their faces
// name their own buttons ("reward-get").
std::vector<engine::Node*> rewardPopupsOver(engine::Scene* scene);
