#pragma once
#include "engine/Scene.h"

namespace engine {

// The scene a player sees: a running transition stands for its incoming scene.
Scene* shownScene(Scene* scene);
// The same for the director's running scene.
Scene* shownScene();

// The first child of the shown scene that is a T (a screen's layer), or null.
template <class T>
T* shownLayer(Scene* scene) {
    scene = shownScene(scene);
    if (!scene) return nullptr;
    for (Node* child : scene->getChildren())
        if (T* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
}

template <class T>
T* shownLayer() {
    return shownLayer<T>(shownScene());
}

}  // namespace engine
