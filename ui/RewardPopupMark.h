#pragma once

namespace engine {
class Node;
}

// The reward popup is added over a screen instead of replacing it; it names
// itself so the screen beneath can tell it is there.
constexpr const char* kRewardPopupName = "SceneRewardPopup";

void markRewardPopup(engine::Node* popup);
// True when a reward popup is a child of the screen (or of a node holding it).
bool isRewardPopupOver(const engine::Node* screen);
