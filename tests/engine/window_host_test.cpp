/*
 * Runs a small app through runInWindow with scripted input and compares what reached it with an
 * expected journal. The fixture installs the app as host event handler and collects log lines; its
 * run() calls the script before each frame, and the windowinput calls made there come back as
 * touches, back-key calls or life-cycle calls. The app notes these in order, and the tests read
 * the notes after the loop has returned. Results and log lines also tell a real failure from a
 * machine where SDL has no video.
 */
#include "engine/WindowHost.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/HostEventHandler.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// Touches, keys and life-cycle calls, kept in the app (the scene is gone once the window closes).
struct WindowApp : Application, HostEventHandler {
    std::vector<std::string> journal;
    // Grows only with touches, while the journal also takes keys and life-cycle calls, so the two
    // share indexes only in a run that has nothing but touches.
    std::vector<Vec2> points;
    int frames = 0;

    struct TouchLayer : Layer {
        // Not owned. It is set before touches are enabled, and the app is a fixture member, so it
        // outlives the scene.
        WindowApp* app;
        void note(const char* what, const TouchSet& touches) {
            app->journal.push_back(what);
            // Only the first touch of a set is kept, which is enough for a mouse that acts as one
            // finger.
            app->points.push_back(touches[0]->getLocation());
        }
        void ccTouchesBegan(const TouchSet& t, Event*) override { note("began", t); }
        void ccTouchesMoved(const TouchSet& t, Event*) override { note("moved", t); }
        void ccTouchesEnded(const TouchSet& t, Event*) override { note("ended", t); }
        void ccTouchesCancelled(const TouchSet& t, Event*) override { note("cancelled", t); }
        void update(float) override { ++app->frames; }
    };

    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        // The canvas stays 720 wide and its height follows the window's shape. The expected 640
        // and 1280 below hold because the default window gives a canvas 1280 high.
        director->getOpenGLView()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
        auto* layer = new TouchLayer();
        layer->app = this;
        layer->init();
        layer->setTouchEnabled(true);
        layer->scheduleUpdate();
        layer->autorelease();
        Scene* scene = Scene::create();
        scene->addChild(layer);
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        journal.push_back("background");
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        journal.push_back("foreground");
        Director::getInstance()->startAnimation();
    }
    void backKey() override { journal.push_back("back"); }
    void videoResult(int) override {}
};

class WindowHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No display needed: SDL's dummy video driver still gives a window to draw into.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The sink captures the fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
        HostEventHandler::install(&app);
    }
    void TearDown() override {
        HostEventHandler::install(nullptr);
        setLogSink(nullptr);
        unsetenv("SDL_VIDEODRIVER");
    }
    // Runs the app with a script of input by frame; skips when SDL has no video at all.
    int run(std::function<void(int)> script) {
        WindowHostOptions options;
        options.seconds = 5;  // a script that forgets to close still ends
        options.beforeFrame = [script](int frame, float) { script(frame); };
        int result = runInWindow(app, options);
        // GTEST_SKIP returns from the function it stands in and cannot be used in one that returns
        // int. The flag lets the test body skip instead, and it must be looked at before the
        // result is asserted.
        for (auto& line : logLines)
            if (line.find("cannot start the video system") != std::string::npos) skipped = true;
        return result;
    }
    WindowApp app;
    std::vector<std::string> logLines;
    bool skipped = false;
};

using Journal = std::vector<std::string>;

}  // namespace

TEST_F(WindowHostTest, TheMouseIsOneFingerHeldAtTheCanvasEdgeOutsideTheWindow) {
    int result = run([](int frame) {
        // Positions are fractions of the window: 0.5 of 720 by 1280 is the point (360, 640), and
        // the drag to 0.25 gives x = 180.
        if (frame == 2) windowinput::press(0.5f, 0.5f);
        if (frame == 3) windowinput::drag(0.25f, 0.5f);
        // Window y runs down and canvas y runs up, so a negative y lies above the top and is held
        // at 1280, as x = 2.0 is held at 720.
        if (frame == 4) windowinput::drag(2.0f, -1.0f);  // off the window's top right
        if (frame == 5) windowinput::release(3.0f, -2.0f);
        if (frame == 6) windowinput::close();
    });
    if (skipped) GTEST_SKIP() << "no SDL video driver";
    ASSERT_EQ(result, 0);
    ASSERT_EQ(app.journal, Journal({"began", "moved", "moved", "ended"}));
    // Points inside the window get two units of slack for rounding to window pixels; the held ones
    // below must match the corner exactly.
    EXPECT_NEAR(app.points[0].x, 360, 2);
    EXPECT_NEAR(app.points[0].y, 640, 2);
    EXPECT_NEAR(app.points[1].x, 180, 2);
    EXPECT_EQ(app.points[2], Vec2(720, 1280));
    EXPECT_EQ(app.points[3], Vec2(720, 1280));
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);  // exited on close
}

TEST_F(WindowHostTest, EscIsTheBackKeyAndFocusOrMinimiseIsTheBackground) {
    int result = run([](int frame) {
        if (frame == 2) windowinput::backKey();
        if (frame == 3) {
            windowinput::press(0.5f, 0.5f);
            // Losing focus with the finger still down must cancel the touch before the app hears
            // of the background, so the journal has "cancelled" there and no "ended".
            windowinput::focus(false);
            windowinput::focus(true);
        }
        if (frame == 4) {
            // Minimised and unfocused at once: one pause, one resume.
            windowinput::minimise(true);
            // Already in the background through the minimise, so this adds no second entry.
            // Restoring the window is not enough to resume either, as the focus is still away
            // until the last call.
            windowinput::focus(false);
            windowinput::minimise(false);
            windowinput::focus(true);
        }
        if (frame == 5) windowinput::close();
    });
    if (skipped) GTEST_SKIP() << "no SDL video driver";
    ASSERT_EQ(result, 0);
    EXPECT_EQ(app.journal, Journal({"back", "began", "cancelled", "background", "foreground", "background",
                                    "foreground"}));
}

TEST_F(WindowHostTest, RunsForTheGivenGameTimeAtTheDirectorsInterval) {
    WindowHostOptions options;
    options.seconds = 0.25f;
    int frames = 0;
    // Counts finished frames; no script closes the window, so only the time limit ends the loop.
    options.afterFrame = [&frames](int, float) { ++frames; };
    int result = runInWindow(app, options);
    for (auto& line : logLines)
        if (line.find("cannot start the video system") != std::string::npos) GTEST_SKIP() << "no SDL video driver";
    ASSERT_EQ(result, 0);
    // 0.25 s of 1/60 s frames, give or take the first: never more. Fewer only when
    // a loaded machine stalls the loop, and its game time still adds up.
    EXPECT_GE(frames, 5);
    // 0.25 s at 60 frames a second is 15 frames, and two more are allowed.
    EXPECT_LE(frames, 17);
}

TEST_F(WindowHostTest, ExtremeDevicesOpenAWindow) {
    // Both sizes run in one test with the same app, so the second pass also shows that a host can
    // start again after the first has ended.
    for (auto size : {std::pair<int, int>{1, 1}, std::pair<int, int>{10000, 10000}}) {
        WindowHostOptions options;
        options.frameWidth = size.first;
        options.frameHeight = size.second;
        options.seconds = 0.05f;
        int result = runInWindow(app, options);
        for (auto& line : logLines)
            if (line.find("cannot start the video system") != std::string::npos) GTEST_SKIP() << "no SDL video driver";
        EXPECT_EQ(result, 0) << size.first;
    }
}

TEST_F(WindowHostTest, WithNoDisplayNoUnseenWindowIsOpened) {
    // A display that is not there: SDL falls back to a driver nobody sees.
    unsetenv("SDL_VIDEODRIVER");
    const char* display = getenv("DISPLAY");
    // Copied at once, because the pointer from getenv may not survive the setenv that follows.
    std::string savedDisplay = display ? display : "";
    setenv("DISPLAY", ":255", 1);
    const char* wayland = getenv("WAYLAND_DISPLAY");
    std::string savedWayland = wayland ? wayland : "";
    unsetenv("WAYLAND_DISPLAY");
    // Not expected to run at all; it ends the loop early should a window open after all.
    int result = run([](int frame) {
        if (frame == 2) windowinput::close();
    });
    // The environment is put back before any skip or check, since a skip leaves the body here and
    // later tests in the process would inherit the false display. SDL_VIDEODRIVER needs no such
    // care, as SetUp sets it for each test.
    if (savedDisplay.empty()) {
        unsetenv("DISPLAY");
    } else {
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    }
    if (!savedWayland.empty()) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
    if (skipped) GTEST_SKIP() << "no SDL video driver";
    EXPECT_EQ(result, 1);
    // Launching writes nothing to the journal, so this shows that no input or life-cycle call came
    // through.
    EXPECT_TRUE(app.journal.empty());
    bool told = false;
    for (auto& line : logLines) told |= line.find("no display to show a window on") != std::string::npos;
    EXPECT_TRUE(told);
}
