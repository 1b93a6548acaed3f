#pragma once

namespace engine {
class Node;
}

// The reward popup is added over a screen instead of replacing it; it names its
// node so a screen's face can find it among its children. Whether one is open is
// its screen's popup stack's to say ("reward").
constexpr const char* kRewardPopupName = "SceneRewardPopup";

void markRewardPopup(engine::Node* popup);
