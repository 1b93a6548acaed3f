#pragma once
#include "app/Screen.h"

namespace engine {
class Ref;
}

// The full-screen popup that announces a newly received character. The giver
// writes the slot and the caption into the player state, creates the popup and
// adds it over its own screen at the design corner; GET or the back key closes it.
class SceneRewardPopup : public Screen<SceneRewardPopup> {
public:
    bool init() override;
    void update(float dt) override;
    void callBackMenuExit(engine::Ref* sender);

private:
    void initEffects(const engine::Vec2& at);
    void initTexts(float top, float bottom, int type);
};
