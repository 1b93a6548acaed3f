/*
 * Follows fades, nested ones too, to the scene coming in; a null scene gives null.
 */
#include "engine/ShownScene.h"

#include "engine/Director.h"
#include "engine/TransitionFade.h"

namespace engine {

Scene* shownScene(Scene* scene) {
    while (auto* transition = dynamic_cast<TransitionFade*>(scene)) scene = transition->getInScene();
    return scene;
}

Scene* shownScene() { return shownScene(Director::getInstance()->getRunningScene()); }

}  // namespace engine
