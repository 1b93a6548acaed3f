#pragma once
#include "engine/Layer.h"

namespace engine {
class Scene;
}

// A short blank screen between two games, so a replay gets a brand-new game layer.
class SceneGameRePlay : public engine::Layer {
public:
    static engine::Scene* scene();
    static SceneGameRePlay* create();
    bool init() override;
    void update(float dt) override;
    void onExit() override;

private:
    bool isDone = false;
    float elapsed = 0;
};
