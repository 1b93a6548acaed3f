#pragma once

namespace engine {
class Node;
}

// The reward popup is added over a screen instead of replacing it; it names its
// node so a screen's face can find it among its children. Whether one is open is
// its screen's popup stack's to say ("reward").
constexpr const char* kRewardPopupName = "SceneRewardPopup";

void markRewardPopup(engine::Node* popup);

class ScreenFace;
// The face of the reward popup over `screen` added last (the one on top), or null.
const ScreenFace* rewardPopupFaceOver(const engine::Node* screen);
