#pragma once
#include "engine/Layer.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

// The hub screen. For now the stage and the start button only.
class SceneMenu : public engine::Layer {
public:
    static engine::Scene* scene();
    static SceneMenu* create();
    bool init() override;
    void update(float dt) override;
    void onExit() override;

    void initMenuNormal();
    bool getIsPopupShowing() const { return false; }
    void callBackMenuStartGame(engine::Ref* sender);
};
