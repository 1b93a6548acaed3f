#pragma once
#include "app/Screen.h"

namespace engine {
class Scene;
}

// A short blank screen between two games, so a replay gets a brand-new game layer.
class SceneGameRePlay : public Screen<SceneGameRePlay> {
public:
    bool init() override;
    void update(float dt) override;
    // The next game is made once this screen alone runs, the last one gone.
    void onEnterTransitionDidFinish() override;

private:
    PreparedScreen nextGame;
    bool isDone = false;
    float elapsed = 0;
};
