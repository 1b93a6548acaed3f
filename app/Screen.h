#pragma once
#include "app/ScreenLayout.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "ui/PopupStack.h"

// What every screen shares: scene() and create() as the screens' convention has
// them, the exit clean-up, and the popup stack its popups open and close through.
// T is the screen itself, so a screen reads as a plain layer with its own init and
// update.
template <class T>
class Screen : public engine::Layer, public PopupStackOwner {
public:
    static engine::Scene* scene() { return sceneWithScreen<T>(); }
    static T* create() { return createScreenLayer<T>(); }

    PopupStack& popupStack() override { return popups; }

    // Screens that observe notifications or keep more state call this last.
    void onExit() override {
        popups.clear();
        purgeScreenCaches(this);
        engine::Layer::onExit();
    }

protected:
    PopupStack popups;
};
