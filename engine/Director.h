#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class ActionManager;
class DeviceCopyAhead;
class DrawQueue;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;
class TouchInput;
class Texture2D;

// Runs the one scene on show and the per-frame loop. A frame of dt seconds:
//   1. a scene change requested between frames takes over,
//   2. actions, then scheduled updates,
//   3. a scene change requested during the frame takes over,
//   4. the running scene is drawn and the autorelease pool is drained.
// So a scene requested anywhere is the one drawn next, and a scene's first update
// comes in the first frame after the one it entered in (or in that very frame
// when it was requested between frames).
class Director {
public:
    static Director* getInstance();

    // The director starts with a view of its own (frame 720x1280); the host sizes it.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_; }
    // Canvas size in points after design-resolution fitting.
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }

    void runWithScene(Scene* scene);
    // The new scene takes over at the next step of the frame (see above); a
    // transition is a Scene too, so replaceScene(TransitionFade::create(...)) works.
    // A later request before the change wins.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    // The scene requested to take over next, if any.
    Scene* getNextScene() const { return nextScene_; }
    // While the outgoing scene exits: the scene about to run (a transition uses
    // it to tell a hand-over to its incoming scene from being cut short). Else null.
    Scene* getSceneTakingOver() const { return sceneTakingOver_; }
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }

    // One frame of dt seconds: the headless driver passes a fixed dt. Does nothing
    // once end() was called; only drains the pool while the animation is stopped.
    void mainLoop(float dt);
    void drawScene(float dt);
    // Draws the running scene into a renderer without stepping anything
    // (screenshots, render textures). Nothing happens without a renderer.
    void renderScene(Renderer* renderer);

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return animating_; }
    // Ends the main loop: the host's loop stops after this frame.
    void end();
    bool isEnded() const { return ended_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }
    // Empties the texture, sprite-frame and font caches: each cache registers
    // its purge here when it is first created.
    void purgeCachedData();
    void addCachePurger(std::function<void()> purge) { purgers_.push_back(std::move(purge)); }

    // Asks for the picture's device copy to be made between frames, a few each
    // frame on a small time budget (DeviceCopyAhead), before it is first drawn.
    void prepareOnDevice(Texture2D* texture);
    void prepareOnDevice(const std::vector<Texture2D*>& textures);
    DeviceCopyAhead* getDeviceCopyAhead() const { return deviceCopies_.get(); }

    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return renderer_; }
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    // Fingers from the host or the driver, by id, in canvas points or frame pixels.
    TouchInput* getTouchInput() const { return touchInput_.get(); }
    unsigned getTotalFrames() const { return totalFrames_; }

    // Stops the running scene (its onExit runs) and forgets it, cancels the
    // fingers, restores the animation and the default view (the driver resets
    // between tests; the desktop host on quitting).
    void reset();

private:
    Director();
    void setNextScene();
    void visitScene(Renderer* renderer);

    std::unique_ptr<GLView> defaultView_;
    GLView* view_ = nullptr;
    Renderer* renderer_ = nullptr;
    std::unique_ptr<DrawQueue> drawQueue_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<TouchInput> touchInput_;
    std::unique_ptr<DeviceCopyAhead> deviceCopies_;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    Scene* sceneTakingOver_ = nullptr;
    bool sendCleanupToScene_ = false;
    double animationInterval_ = 1.0 / 60;
    bool animating_ = true;
    bool ended_ = false;
    bool displayStats_ = false;
    unsigned totalFrames_ = 0;
    std::vector<std::function<void()>> purgers_;
};

}  // namespace engine
