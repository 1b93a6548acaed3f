#pragma once
#include "app/ScreenLayout.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

// What every screen shares: scene() and create() as the screens' convention has
// them, and the exit clean-up. T is the screen itself; the base adds no virtual
// operation, so a screen reads as a plain layer with its own init and update.
template <class T>
class Screen : public engine::Layer {
public:
    static engine::Scene* scene() { return sceneWithScreen<T>(); }
    static T* create() { return createScreenLayer<T>(); }

    // Screens that observe notifications or keep more state call this last.
    void onExit() override {
        purgeScreenCaches(this);
        engine::Layer::onExit();
    }
};
