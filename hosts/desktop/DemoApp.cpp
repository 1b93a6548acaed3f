/*
 * Packs the engine demo into a program: a delegate that sets up view, assets and first scene, and
 * a script that replays touches on it. At launch the design size is set before the scene is built,
 * since the scene places its nodes from the canvas size, and the assets come before the scene that
 * loads them. The script asks DemoScene for its touch points, so it follows that layout.
 */
#include "hosts/desktop/DemoApp.h"

#include <cmath>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TouchInput.h"
#include "engine/ShownScene.h"
#include "hosts/desktop/DemoScene.h"
#include "hosts/desktop/DesktopProgram.h"

using namespace engine;

namespace {

DemoScene* runningDemo() {
    return shownLayer<DemoScene>();
}

// A ten-second round: scroll the list, open the second page, come back, scroll back.
class DemoAutoplay : public Autoplay {
public:
    void beforeFrame(int, float time) override {
        float t = std::fmod(time, kRound);
        // Time within the round went backwards, say from 9.99 to 0.01, so a new round has begun
        // and the script restarts at its first step.
        if (t < last_) fired_ = 0;
        last_ = t;
        TouchInput* touches = Director::getInstance()->getTouchInput();
        // fired_ is the next step to send. A slow frame going from 1.55 to 1.75 sends the moves of
        // 1.6 and 1.7 together and in order, so no finger is left without its Up.
        for (; fired_ < kSteps.size() && kSteps[fired_].time <= t; ++fired_) {
            const Step& step = kSteps[fired_];
            Vec2 at = step.onButton ? DemoScene::buttonPoint() : DemoScene::scrollPoint(step.along);
            switch (step.phase) {
                case Down: touches->began(1, at); break;
                case Move: touches->moved(1, at); break;
                case Up: touches->ended(1, at); break;
            }
        }
    }

private:
    enum Phase { Down, Move, Up };
    struct Step {
        float time;
        Phase phase;
        bool onButton;
        float along;
    };
    static constexpr float kRound = 10;
    static const std::vector<Step> kSteps;
    size_t fired_ = 0;
    float last_ = -1;
};

// Times must ascend and stay below kRound, because the loop stops at the first step that is not
// yet due. Both pages have their button at the same point, so the two presses go there and back.
const std::vector<DemoAutoplay::Step> DemoAutoplay::kSteps = {
    {1.5f, Down, false, 0.1f}, {1.6f, Move, false, 0.4f}, {1.7f, Move, false, 0.7f}, {1.8f, Up, false, 0.9f},
    {4.0f, Down, true, 0},     {4.1f, Up, true, 0},
    {7.0f, Down, true, 0},     {7.1f, Up, true, 0},
    {8.5f, Down, false, 0.3f}, {8.6f, Move, false, 0.45f}, {8.7f, Up, false, 0.55f},
};

}  // namespace

DesktopProgram makeDemoProgram() {
    DesktopProgram program;
    program.name = "engine demo";
    program.app = std::make_unique<DemoApp>();
    program.autoplay = std::make_unique<DemoAutoplay>();
    return program;
}

DemoApp::~DemoApp() {
    // Uninstalls only itself; a handler installed later by someone else is left in place.
    if (HostEventHandler::installed() == this) HostEventHandler::install(nullptr);
}

bool DemoApp::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    Size frame = view->getFrameSize();
    // 0.5625 is 720/1280. A 1080x2400 window gives 0.45 and keeps the width at 720; a 3:4 window
    // gives 0.75 and keeps the height at 1280. Either way the spare room falls on the other axis
    // and the whole design fits.
    view->setDesignResolutionSize(720, 1280, 0.5625f > frame.width / frame.height ? ResolutionPolicy::FixedWidth
                                                                                    : ResolutionPolicy::FixedHeight);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    HostEventHandler::install(this);
    if (!assets_.prepare()) log("demo: some pictures could not be made; they will be missing");
    director->runWithScene(DemoScene::scene(DemoScene::MAIN));
    return true;
}

void DemoApp::applicationDidEnterBackground() {
    log("demo: background");
    Director::getInstance()->stopAnimation();
    AudioEngine::getInstance()->pauseBackgroundMusic();
}

void DemoApp::applicationWillEnterForeground() {
    log("demo: foreground");
    Director::getInstance()->startAnimation();
    AudioEngine::getInstance()->resumeBackgroundMusic();
}

void DemoApp::backKey() {
    log("demo: back key");
    if (DemoScene* demo = runningDemo()) demo->callBackBackKey();
}

void DemoApp::videoResult(int result) { log("demo: video result %d", result); }
