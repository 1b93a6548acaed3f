#include "app/ScreenLayout.h"

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/TextureDeferral.h"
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

PreparedScreen::PreparedScreen() = default;

PreparedScreen::~PreparedScreen() {
    if (scene_) scene_->release();
}

void PreparedScreen::prepare(const std::function<Scene*()>& buildScene) {
    if (scene_ || !buildScene) return;
    auto pictures = std::make_unique<TextureDeferral>();
    scene_ = pictures->collect(buildScene);
    if (!scene_) return;  // its pictures are decoded as the holder goes
    scene_->retain();
    pictures->decodeAhead();
    pictures_ = std::move(pictures);
}

void PreparedScreen::takeDecoded() {
    if (!pictures_) return;
    Director::getInstance()->prepareOnDevice(pictures_->handOverDecoded());
}

void PreparedScreen::show(const std::function<Scene*()>& buildScene) {
    prepare(buildScene);
    // Handed over before the switch: the running screen's exit purges the caches,
    // and the prepared screen's sprites hold their pictures through it.
    if (pictures_) pictures_->decode();
    pictures_.reset();
    Scene* scene = scene_;
    scene_ = nullptr;
    replaceScene(scene);
    if (scene) scene->release();
}
