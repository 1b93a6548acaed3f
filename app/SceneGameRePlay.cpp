#include "app/SceneGameRePlay.h"

#include "app/Screens.h"
#include "engine/Scene.h"

using namespace engine;

namespace {
constexpr float kReplaySeconds = 0.8f;
}

bool SceneGameRePlay::init() {
    if (!Layer::init()) return false;
    elapsed = 0;
    isDone = false;
    scheduleUpdate();
    return true;
}

void SceneGameRePlay::update(float dt) {
    elapsed += dt;
    if (!isDone && elapsed >= kReplaySeconds) {
        showScreen(ScreenId::Game);
        isDone = true;
    }
}
