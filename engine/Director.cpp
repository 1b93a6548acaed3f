#include "engine/Director.h"

#include "engine/ActionManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TouchDispatcher.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/Renderer.h"

namespace engine {

Director* Director::getInstance() {
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : drawQueue_(new DrawQueue()),
      scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      touchDispatcher_(new TouchDispatcher()) {
    scheduler_->setActionManager(actionManager_.get());
}

void Director::setOpenGLView(GLView* view) { view_ = view; }

Size Director::getWinSize() const { return view_ ? view_->getCanvasSize() : Size(720, 1280); }

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: null scene ignored");
        return;
    }
    if (runningScene_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    nextScene_ = scene;
    // The first scene enters at once so it is running before the first frame.
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: null scene ignored");
        return;
    }
    if (!runningScene_ && !nextScene_) {
        runWithScene(scene);
        return;
    }
    scene->retain();
    if (nextScene_) nextScene_->release();  // a later request in the same frame wins
    nextScene_ = scene;
    sendCleanupToScene_ = true;
}

void Director::setNextScene() {
    Scene* incoming = nextScene_;
    nextScene_ = nullptr;
    bool runningIsTransition = runningScene_ && runningScene_->isTransition();
    bool incomingIsTransition = incoming->isTransition();
    // A transition runs the outgoing scene's exit itself when it ends.
    if (runningScene_ && !incomingIsTransition) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
    }
    if (runningScene_ && sendCleanupToScene_ && !incomingIsTransition) runningScene_->cleanup();
    Scene* outgoing = runningScene_;
    runningScene_ = incoming;  // the reference taken by replaceScene moves here
    if (!runningIsTransition) {
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
    }
    if (outgoing) outgoing->release();
}

void Director::mainLoop(float dt) {
    if (ended_) return;
    if (animating_) drawScene(dt);
    AutoreleasePool::getInstance()->clear();
}

void Director::drawScene(float dt) {
    scheduler_->update(dt);
    if (nextScene_) setNextScene();
    if (renderer_) {
        Size canvas = getWinSize();
        drawQueue_->setRenderer(renderer_);
        renderer_->beginFrame(canvas);
        if (runningScene_) runningScene_->visit(*drawQueue_, AffineTransform::identity(), 255, Color3B::WHITE);
        drawQueue_->flush();
        renderer_->endFrame();
    }
    ++totalFrames_;
}

void Director::setAnimationInterval(double seconds) {
    if (seconds <= 0) {
        log("Director: frame interval %f ignored", seconds);
        return;
    }
    animationInterval_ = seconds;
}

void Director::startAnimation() { animating_ = true; }
void Director::stopAnimation() { animating_ = false; }
void Director::end() { ended_ = true; }

void Director::purgeCachedData() {
    for (auto& purge : purgers_) purge();
}

void Director::setRenderer(Renderer* renderer) { renderer_ = renderer; }

void Director::reset() {
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    if (runningScene_) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
        runningScene_->cleanup();
        runningScene_->release();
        runningScene_ = nullptr;
    }
    AutoreleasePool::getInstance()->clear();
    touchDispatcher_->removeAllDelegates();
    ended_ = false;
    animating_ = true;
    sendCleanupToScene_ = false;
}

}  // namespace engine
