#pragma once
#include <functional>

#include "engine/Geometry.h"
#include "engine/Scene.h"
#include "ui/Placement.h"  // the placement every screen builds with

namespace engine {
class Layer;
}  // namespace engine

// A screen's create(): a new layer after init(), autoreleased; null (and deleted)
// when init() fails.
template <class T>
T* createScreenLayer() {
    T* layer = new T();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// A screen's scene(): a new scene holding a new layer, or nothing when it failed.
template <class T>
engine::Scene* sceneWithScreen() {
    engine::Scene* scene = engine::Scene::create();
    if (T* layer = T::create()) scene->addChild(layer);
    return scene;
}

// The clean-up of every screen's exit: the texture and sprite-frame caches and
// the engine's other cached data are purged, and the layer stops taking touches.
void purgeScreenCaches(engine::Layer* layer);

// Screens replace each other; most behind a fade through black. The faded-to
// screen is built at once, but its pictures are decoded only when the screen it
// replaces has left, in the middle of the fade.
void replaceScene(engine::Scene* scene);
void replaceSceneWithFade(const std::function<engine::Scene*()>& buildScene, float seconds);
