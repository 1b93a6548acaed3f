#pragma once
#include "app/Screen.h"

namespace engine {
class LabelBMFont;
class Scene;
class Sprite;
}  // namespace engine
class Progress;

// The first screen: loads the player state and the texts, shows a 1.2 s gauge,
// then opens the main menu (once).
class SceneLoading : public Screen<SceneLoading> {
public:
    bool init() override;
    void update(float dt) override;

private:
    PreparedScreen menu;
    bool isDone = false;
    float elapsed = 0;
    Progress* gauge = nullptr;
    engine::Sprite* gaugeBack = nullptr;
    engine::LabelBMFont* loadingLabel = nullptr;
    engine::LabelBMFont* percentLabel = nullptr;
};
