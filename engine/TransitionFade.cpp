#include "engine/TransitionFade.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/TextureDeferral.h"
#include "engine/TouchDispatcher.h"

namespace engine {
namespace {
// Frame times are summed in float: 36 steps of 1/60 may fall a hair short of 0.6.
constexpr float kTimeEpsilon = 1e-4f;
}  // namespace

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    TransitionFade* transition = new TransitionFade();
    if (!transition->initWithDuration(duration, scene, color)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

TransitionFade* TransitionFade::createWith(float duration, const std::function<Scene*()>& buildScene) {
    auto pictures = std::make_unique<TextureDeferral>();
    Scene* scene = pictures->collect([&] { return buildScene ? buildScene() : nullptr; });
    TransitionFade* transition = create(duration, scene);
    // Without a transition the pictures are decoded now, as the holder goes; with
    // one they are decoded while the outgoing scene fades out, ready by the middle.
    if (transition) {
        pictures->decodeAhead();
        transition->inPictures_ = std::move(pictures);
    }
    return transition;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!scene) {
        log("TransitionFade: no incoming scene");
        return false;
    }
    Scene* running = Director::getInstance()->getRunningScene();
    if (scene == running) {
        log("TransitionFade: the incoming scene is the running scene; no transition");
        return false;
    }
    if (!Scene::init()) return false;
    if (!(duration >= 0) || std::isinf(duration)) {
        log("TransitionFade: duration %f is not usable; using 0", static_cast<double>(duration));
        duration = 0;
    }
    duration_ = duration;
    inScene_ = scene;
    inScene_->retain();
    outScene_ = running;
    if (outScene_) outScene_->retain();
    Size win = getContentSize();
    cover_ = LayerColor::create(Color4B(color, 0), win.width, win.height);
    addChild(cover_);
    return true;
}

TransitionFade::~TransitionFade() {
    if (inScene_) inScene_->release();
    if (outScene_) outScene_->release();
    // Never run, or cut short: what the incoming scene asked for is decoded after all.
    decodeInScenePictures();
}

bool TransitionFade::isShowingInScene() const { return elapsed_ + kTimeEpsilon >= duration_ * 0.5f; }

uint8_t TransitionFade::getCoverOpacity() const {
    if (finished_) return 0;
    float half = duration_ * 0.5f;
    if (half <= 0) return 255;
    float t = elapsed_ + kTimeEpsilon;
    float fraction = t < half ? elapsed_ / half : 1 - (elapsed_ - half) / half;
    if (fraction <= 0) return 0;
    if (fraction >= 1) return 255;
    return static_cast<uint8_t>(std::lround(fraction * 255));
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    Director* director = Director::getInstance();
    director->getTouchDispatcher()->setDispatchEvents(false);
    if (outScene_) outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
    scheduleUpdate();
}

void TransitionFade::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    if (isShowingInScene())
        leaveOutScene();
    else
        prepareInScenePictures();
    if (elapsed_ + kTimeEpsilon >= duration_) {
        finish();
    } else {
        cover_->setOpacity(getCoverOpacity());
    }
}

// From the middle on the outgoing scene is never drawn again: it exits and goes
// now, and the incoming scene's pictures, decoded ahead, join it before its first
// frame is drawn.
void TransitionFade::leaveOutScene() {
    if (outLeft_) return;
    outLeft_ = true;
    if (Scene* leaving = outScene_) {
        outScene_ = nullptr;
        leaving->onExit();
        leaving->cleanup();
        leaving->release();
    }
    decodeInScenePictures();
}

// While the outgoing scene fades out, the incoming one's pictures join it as the
// workers finish them, and their device copies are made between these frames, so
// the middle frame makes few of either.
void TransitionFade::prepareInScenePictures() {
    if (!inPictures_) return;
    Director::getInstance()->prepareOnDevice(inPictures_->handOverDecoded());
}

void TransitionFade::decodeInScenePictures() {
    if (inPictures_) inPictures_->decode();
}

void TransitionFade::finish() {
    finished_ = true;
    cover_->setOpacity(0);
    Director* director = Director::getInstance();
    // A scene requested meanwhile wins; a newer transition over this one ends it itself.
    if (director->getRunningScene() == this && !director->getNextScene()) director->replaceScene(inScene_);
}

void TransitionFade::onExit() {
    Scene::onExit();
    handedOver_ = Director::getInstance()->getSceneTakingOver() == inScene_;
    if (outScene_) outScene_->onExit();
    if (handedOver_) {
        inScene_->onEnterTransitionDidFinish();
    } else {
        // Cut short (another scene was requested, or the director reset): both leave.
        inScene_->onExitTransitionDidStart();
        inScene_->onExit();
    }
    decodeInScenePictures();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
}

void TransitionFade::cleanup() {
    Scene::cleanup();
    if (outScene_) outScene_->cleanup();
    if (!handedOver_) inScene_->cleanup();
}

void TransitionFade::visit(DrawQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                           const Color3B& parentColor) {
    if (!isVisible()) return;
    Scene* shown = isShowingInScene() ? inScene_ : outScene_;
    if (shown) shown->visit(queue, nodeToParentTransform().then(parentToWorld), parentOpacity, parentColor);
    Scene::visit(queue, parentToWorld, parentOpacity, parentColor);
}

}  // namespace engine
