#include "app/SceneGameRePlay.h"

#include "app/ScreenLayout.h"
#include "engine/Scene.h"
#include "game/GameLayer.h"

using namespace engine;

namespace {
constexpr float kReplaySeconds = 0.8f;
}

Scene* SceneGameRePlay::scene() { return sceneWithScreen<SceneGameRePlay>(); }

SceneGameRePlay* SceneGameRePlay::create() { return createScreenLayer<SceneGameRePlay>(); }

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
        replaceScene(GameLayer::scene());
        isDone = true;
    }
}

void SceneGameRePlay::onExit() {
    purgeScreenCaches(this);
    Layer::onExit();
}
