/*
 * Checks how Application, Director and GLView pass through launch, background, foreground and end.
 * A recording delegate notes the callbacks it receives and runs a scene that counts its updates,
 * so a test can compare what the platform side reported with what reached the game and how many
 * frames really ran. The Director is a singleton and is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// Does what the game's delegate does: fits the design, runs a scene, halts the
// loop in the background and restarts it in the foreground.
struct RecordingApp : Application {
    std::vector<std::string> calls;
    Size frameAtLaunch;
    bool launchResult = true;
    int updates = 0;
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        // Read before the design resolution is set, to show that the view already knew its frame
        // size when the delegate was called.
        frameAtLaunch = director->getOpenGLView()->getFrameSize();
        calls.push_back("launch");
        director->getOpenGLView()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
        struct Ticking : Scene {
            int* updates;
            void update(float) override { ++*updates; }
        };
        // The pointer to the counter must be set before the scene can tick. It points into this
        // app, so no frame may run once the app is gone. autorelease gives the creating reference
        // to the pool, so the Director's hold on the scene keeps it alive.
        auto* scene = new Ticking();
        scene->init();
        scene->updates = &updates;
        scene->scheduleUpdate();
        scene->autorelease();
        director->runWithScene(scene);
        return launchResult;
    }
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        Director::getInstance()->startAnimation();
    }
};

using Calls = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // The scene is released first, then what waits in the pool. The log sink goes last because
        // it writes into this fixture: lines logged during the cleanup still find the vector
        // alive, and none can arrive after it is destroyed.
        Director::getInstance()->reset();
        AutoreleasePool::getInstance()->clear();
        setLogSink(nullptr);
    }
    std::vector<std::string> logLines;
};

}  // namespace

TEST_F(LifecycleTest, LaunchSizesTheViewBeforeTheDelegateRuns) {
    RecordingApp app;
    EXPECT_EQ(Application::getInstance(), &app);
    EXPECT_TRUE(app.launch(1536, 2048));
    EXPECT_EQ(app.frameAtLaunch, Size(1536, 2048));
    EXPECT_EQ(app.calls, Calls({"launch"}));
    EXPECT_TRUE(app.hasLaunched());
    EXPECT_NE(Director::getInstance()->getRunningScene(), nullptr);
}

TEST_F(LifecycleTest, ASecondLaunchLetterboxesTheSameCanvasAndTellsTheListeners) {
    RecordingApp app;
    int told = 0;
    NotificationCenter::getInstance()->addObserver(this, "event_come_to_foreground", [&](Ref*) { ++told; });
    app.launch(1080, 1920);
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(app.launch(1080, 2400));
    // The observer refers to a local variable while the notification centre outlives the test, so
    // it has to be removed here.
    NotificationCenter::getInstance()->removeAllObservers(this);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(app.calls, Calls({"launch"}));
    GLView* view = Director::getInstance()->getOpenGLView();
    EXPECT_EQ(view->getFrameSize(), Size(1080, 2400));
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(720, 1280));
    EXPECT_FLOAT_EQ(view->getScale(), 1.5f);
    // The canvas from the first launch is kept: 1080 / 720 gives scale 1.5, and 1280 * 1.5 = 1920
    // leaves 480 of the 2400, split into bars of 240 above and below.
    EXPECT_EQ(view->canvasRectInFrame(), Rect(0, 240, 1080, 1920));
    // Frame y runs down and canvas y runs up, so the lower edge of the top bar is the canvas top,
    // 1280, and canvas 0 lies at 240 + 1920 = 2160.
    EXPECT_EQ(view->frameToCanvas(Vec2(540, 240)), Vec2(360, 1280));
    EXPECT_EQ(view->canvasToFrame(Vec2(0, 0)), Vec2(0, 2160));
}

TEST_F(LifecycleTest, AFailedLaunchIsReportedAndLogged) {
    RecordingApp app;
    app.launchResult = false;
    EXPECT_FALSE(app.launch(1080, 1920));
    // Must stop the test when it fails, since back() on an empty vector is undefined.
    ASSERT_FALSE(logLines.empty());
    EXPECT_NE(logLines.back().find("failure"), std::string::npos);
}

TEST_F(LifecycleTest, OnlyChangesOfStateReachTheCallbacks) {
    RecordingApp app;
    app.enterBackground();  // before launch: nothing to pause
    app.enterForeground();
    app.launch(1080, 1920);
    app.enterForeground();  // already in the foreground
    app.enterBackground();
    app.enterBackground();  // minimised and lost focus: one pause
    EXPECT_TRUE(app.isInBackground());
    app.enterForeground();
    app.enterForeground();
    EXPECT_EQ(app.calls, Calls({"launch", "background", "foreground"}));
    EXPECT_FALSE(app.isInBackground());
}

TEST_F(LifecycleTest, TheBackgroundHaltsFramesAndTheForegroundResumesThem) {
    RecordingApp app;
    app.launch(1080, 1920);
    Director* director = Director::getInstance();
    director->mainLoop(1.0f / 60);
    app.enterBackground();
    // None of these ten calls updates the scene. They are not made up for later either: after the
    // return one frame brings the count to 2, not 12.
    for (int i = 0; i < 10; ++i) director->mainLoop(1.0f / 60);
    EXPECT_EQ(app.updates, 1);
    app.enterForeground();
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(app.updates, 2);
}

TEST_F(LifecycleTest, EndStopsTheLoopForGood) {
    RecordingApp app;
    app.launch(1080, 1920);
    Director* director = Director::getInstance();
    director->end();
    app.enterBackground();
    // This makes the delegate call startAnimation, which must not revive a Director that has
    // ended.
    app.enterForeground();
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(app.updates, 0);
    EXPECT_TRUE(director->isEnded());
}
