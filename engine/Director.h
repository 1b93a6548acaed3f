#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class ActionManager;
class DrawQueue;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;

// Runs the one scene on show and the per-frame loop: actions and updates, then a
// pending scene change, then drawing, then the autorelease pool is drained.
class Director {
public:
    static Director* getInstance();

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_; }
    // Canvas size in points after design-resolution fitting.
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }

    void runWithScene(Scene* scene);
    // The new scene takes over at the start of the next frame; a transition is a
    // Scene too (TransitionFade), so replaceScene(TransitionFade::create(...)) works.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }

    // One frame of dt seconds: the headless driver passes a fixed dt.
    void mainLoop(float dt);
    void drawScene(float dt);

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return animating_; }
    // Ends the main loop: the host's loop stops after this frame.
    void end();
    bool isEnded() const { return ended_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    // Empties the texture, sprite-frame and font caches: each cache registers
    // its purge here when it is first created.
    void purgeCachedData();
    void addCachePurger(std::function<void()> purge) { purgers_.push_back(std::move(purge)); }

    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return renderer_; }
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    unsigned getTotalFrames() const { return totalFrames_; }

    // Stops the running scene and forgets it (the driver resets between tests).
    void reset();

private:
    Director();
    void setNextScene();

    GLView* view_ = nullptr;
    Renderer* renderer_ = nullptr;
    std::unique_ptr<DrawQueue> drawQueue_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    bool sendCleanupToScene_ = false;
    double animationInterval_ = 1.0 / 60;
    bool animating_ = true;
    bool ended_ = false;
    bool displayStats_ = false;
    unsigned totalFrames_ = 0;
    std::vector<std::function<void()>> purgers_;
};

}  // namespace engine
