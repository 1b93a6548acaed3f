#include "engine/Director.h"

#include <cmath>

#include "engine/ActionManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/DeviceCopyAhead.h"
#include "engine/GLView.h"
#include "engine/InputObserver.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/StorageWriter.h"
#include "engine/TextureCache.h"
#include "engine/TouchDispatcher.h"
#include "engine/TouchInput.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// Copies ahead stop once this much of a frame's idle time went to them; one large
// sheet may take longer on its own, which is still less than at its first draw
// together with the rest of a screen.
constexpr double kDeviceCopyBudgetMs = 4.0;
}  // namespace

Director* Director::getInstance() {
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : defaultView_(new GLView()),
      drawQueue_(new DrawQueue()),
      scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      touchDispatcher_(new TouchDispatcher()),
      touchInput_(new TouchInput()),
      deviceCopies_(new DeviceCopyAhead()) {
    view_ = defaultView_.get();
    scheduler_->setActionManager(actionManager_.get());
}

void Director::setOpenGLView(GLView* view) {
    if (!view) {
        log("Director::setOpenGLView: null view ignored");
        return;
    }
    view_ = view;
}

Size Director::getWinSize() const { return view_->getCanvasSize(); }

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
    if (nextScene_) nextScene_->release();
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
    Scene* outgoing = runningScene_;
    // A transition coming in exits the outgoing scene itself, when it ends.
    if (outgoing && !incoming->isTransition()) {
        sceneTakingOver_ = incoming;
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        if (sendCleanupToScene_) outgoing->cleanup();
        sceneTakingOver_ = nullptr;
    }
    runningScene_ = incoming;  // the reference taken by replaceScene moves here
    // The incoming scene of a transition is running already: it entered when the transition began.
    if (!incoming->isRunning()) {
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
    }
    if (outgoing) outgoing->release();
}

void Director::mainLoop(float dt) {
    if (InputObserver* observer = InputObserver::installed()) observer->frame(dt);
    if (ended_) return;
    if (animating_) drawScene(dt);
    AutoreleasePool::getInstance()->clear();
}

void Director::drawScene(float dt) {
    if (!(dt >= 0) || std::isinf(dt)) {
        log("Director: frame time %f is not usable; stepping 0", static_cast<double>(dt));
        dt = 0;
    }
    if (nextScene_) setNextScene();
    scheduler_->update(dt);
    if (nextScene_) setNextScene();
    visitScene(renderer_);
    // After the frame is out: the time until the next one is otherwise idle.
    deviceCopies_->run(renderer_, kDeviceCopyBudgetMs);
    TextureCache::getInstance()->endFrame();
    ++totalFrames_;
}

void Director::renderScene(Renderer* renderer) {
    if (renderer) visitScene(renderer);
}

void Director::visitScene(Renderer* renderer) {
    // Visited even with no renderer: the visit gives each node its place in the
    // drawing order, which decides which of two overlapping handlers hears a touch.
    drawQueue_->setRenderer(renderer);
    if (renderer) renderer->beginFrame(getWinSize());
    if (runningScene_) runningScene_->visit(*drawQueue_, AffineTransform::identity(), 255, Color3B::WHITE);
    drawQueue_->flush();
    if (renderer) renderer->endFrame();
    drawQueue_->setRenderer(renderer_);
}

void Director::setAnimationInterval(double seconds) {
    if (!(seconds > 0) || std::isinf(seconds)) {
        log("Director: frame interval %f ignored", seconds);
        return;
    }
    animationInterval_ = seconds;
}

void Director::startAnimation() { animating_ = true; }
void Director::stopAnimation() { animating_ = false; }
void Director::end() {
    ended_ = true;
    // The program ends after this frame: the last save and settings land first.
    StorageWriter::getInstance()->finish();
}

void Director::purgeCachedData() {
    for (auto& purge : purgers_) purge();
}

void Director::prepareOnDevice(Texture2D* texture) { deviceCopies_->add(texture); }

void Director::prepareOnDevice(const std::vector<Texture2D*>& textures) {
    for (Texture2D* texture : textures) deviceCopies_->add(texture);
}

void Director::setRenderer(Renderer* renderer) { renderer_ = renderer; }

void Director::reset() {
    touchInput_->cancelAll();
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    if (runningScene_) {
        Scene* outgoing = runningScene_;
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        outgoing->cleanup();
        runningScene_ = nullptr;
        outgoing->release();
    }
    deviceCopies_->clear();
    AutoreleasePool::getInstance()->clear();
    touchDispatcher_->removeAllDelegates();
    touchDispatcher_->setDispatchEvents(true);
    *defaultView_ = GLView();
    view_ = defaultView_.get();
    ended_ = false;
    animating_ = true;
    sendCleanupToScene_ = false;
    animationInterval_ = 1.0 / 60;
    totalFrames_ = 0;
}

}  // namespace engine
