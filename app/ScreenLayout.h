#pragma once
#include <functional>
#include <memory>

#include "engine/Geometry.h"
#include "engine/Scene.h"
#include "ui/Placement.h"  // the placement every screen builds with

namespace engine {
class Layer;
class TextureDeferral;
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

// A screen that waits a set time before the next one (the loading gauge, the
// pause between two games) makes that one ahead, shown later with no fade: built
// when prepared, with its pictures decoding on worker threads meanwhile, so that
// showing it costs neither its set-up nor its decoding in that frame. Only the
// one next screen is made ahead.
class PreparedScreen {
public:
    PreparedScreen();
    ~PreparedScreen();
    PreparedScreen(const PreparedScreen&) = delete;
    PreparedScreen& operator=(const PreparedScreen&) = delete;

    void prepare(const std::function<engine::Scene*()>& buildScene);
    bool isPrepared() const { return scene_ != nullptr; }
    // Once a frame while it waits: the pictures the workers have finished join the
    // prepared screen now, and their device copies are made between frames, so the
    // frame that shows it makes few.
    void takeDecoded();
    // Replaces the running scene with the prepared one (made now when it was not).
    void show(const std::function<engine::Scene*()>& buildScene);

private:
    engine::Scene* scene_ = nullptr;
    std::unique_ptr<engine::TextureDeferral> pictures_;
};
