#pragma once
#include "engine/Geometry.h"
#include "engine/Scene.h"

namespace engine {
class Layer;
class Node;
class Sprite;
}  // namespace engine

// The depth of a screen's own content over its backdrop: labels, buttons, gauges.
constexpr int kHudZ = 110;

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

// The placement convention every screen follows: design coordinates of the
// 720 x 1280 layout, shifted by the margins that centre it on the canvas.
engine::Vec2 designPos(float x, float y);

// A sprite of a sheet frame, or of a picture file. When it is missing (already
// logged by name) an empty sprite stands in, so a screen builds on.
engine::Sprite* frameSprite(const char* frame);
engine::Sprite* imageSprite(const char* file);
// Sets the sprite's anchor and its place in design coordinates, and adds it.
engine::Sprite* placeSprite(engine::Node* parent, engine::Sprite* sprite, float x, float y, int z,
                            const engine::Vec2& anchor = engine::Vec2(0.5f, 0.5f));

// Puts "Common/back.png" behind everything when the canvas is not exactly 9:16,
// so the bands outside the design area show a picture instead of black.
void addMarginFiller(engine::Node* layer);

// The clean-up of every screen's exit: the texture and sprite-frame caches and
// the engine's other cached data are purged, and the layer stops taking touches.
void purgeScreenCaches(engine::Layer* layer);

// Screens replace each other; most behind a fade through black.
void replaceScene(engine::Scene* scene);
void replaceSceneWithFade(engine::Scene* scene, float seconds);
