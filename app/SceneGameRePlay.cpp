/*
 * Holds the screen for a moment between two games. The next game is prepared when the transition
 * in has finished, and update() shows it once 0.8 s have been counted.
 */
#include "app/SceneGameRePlay.h"

#include "app/Screens.h"
#include "engine/Log.h"
#include "engine/Scene.h"

using namespace engine;

namespace {
constexpr float kReplaySeconds = 0.8f;
}

bool SceneGameRePlay::init() {
    if (!Layer::init()) return false;
    elapsed = 0;
    isDone = false;
    // A press between two games belongs to neither: dropped, not left for the next one.
    popups.attach(this, [] { engine::log("SceneGameRePlay: back key dropped between two games"); });
    scheduleUpdate();
    return true;
}

void SceneGameRePlay::onEnterTransitionDidFinish() {
    Screen<SceneGameRePlay>::onEnterTransitionDidFinish();
    if (!isDone) nextGame.prepare([] { return sceneOf(ScreenId::Game); });
}

void SceneGameRePlay::update(float dt) {
    popups.runCheckBackKey();
    nextGame.takeDecoded();
    elapsed += dt;
    // show() leaves the holder empty and builds whatever was not prepared, so without isDone each
    // later frame would make another game.
    if (!isDone && elapsed >= kReplaySeconds) {
        nextGame.show([] { return sceneOf(ScreenId::Game); });
        isDone = true;
    }
}
