#pragma once
#include "app/Screen.h"

namespace engine {
class Node;
class Ref;
class Scene;
}  // namespace engine

// The hub screen. For now the stage and the start button only.
class SceneMenu : public Screen<SceneMenu> {
public:
    bool init() override;
    void update(float dt) override;

    void initMenuNormal();
    bool getIsPopupShowing() const { return false; }
    void callBackMenuStartGame(engine::Ref* sender);

    // The start button (the bots and tests press it by its node).
    engine::Node* startButton() const { return startItem; }

private:
    engine::Node* startItem = nullptr;
};
