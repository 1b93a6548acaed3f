#include "app/ScreenLayout.h"

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/TouchDispatcher.h"
#include "engine/TransitionFade.h"

using namespace engine;

void purgeScreenCaches(Layer* layer) {
    // The director's purge empties the texture, sprite-frame and font caches alike.
    Director* director = Director::getInstance();
    director->purgeCachedData();
    director->getTouchDispatcher()->removeDelegate(static_cast<StandardTouchDelegate*>(layer));
}

void replaceScene(Scene* scene) {
    if (scene) Director::getInstance()->replaceScene(scene);
}

void replaceSceneWithFade(const std::function<Scene*()>& buildScene, float seconds) {
    if (TransitionFade* fade = TransitionFade::createWith(seconds, buildScene))
        Director::getInstance()->replaceScene(fade);
}
