/*
 * Exercises the driver that runs an application without a window. A test builds a driver, starts a
 * small app on it at some frame size, then steps frames and sends touches or host events; the
 * app's screen layer counts what reaches it, and the driver keeps the log, the audio events and
 * the missing assets. The driver changes engine-wide state such as the clock, the writable path,
 * the language and the settings for as long as it lives, so several tests use an inner block to
 * check what its destructor puts back.
 */
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/DeviceLanguage.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/HostEventHandler.h"
#include "engine/Image.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TouchInput.h"
#include "engine/TransitionFade.h"
#include "engine/UserDefault.h"
#include "engine/render/RecordingRenderer.h"

using namespace engine;

namespace {

// A screen that counts its frames and remembers its touches.
struct ScreenLayer : Layer {
    int updates = 0;
    std::vector<Vec2> began, ended;
    // The layer's creation reference goes to the pool, so from the next drain on the scene's child
    // list is what keeps it alive. Tests may hold a bare pointer to it while the scene runs.
    static Scene* scene() {
        Scene* scene = Scene::create();
        auto* layer = new ScreenLayer();
        layer->init();
        layer->setTouchEnabled(true);
        layer->scheduleUpdate();
        layer->autorelease();
        scene->addChild(layer);
        return scene;
    }
    void update(float) override { ++updates; }
    // Looks at the first touch of the set, which is enough for the one-finger input these tests
    // send.
    void ccTouchesBegan(const TouchSet& touches, Event*) override { began.push_back(touches[0]->getLocation()); }
    void ccTouchesEnded(const TouchSet& touches, Event*) override { ended.push_back(touches[0]->getLocation()); }
};
// A type of its own, so that a lookup by layer type can tell the second screen from the first.
struct OtherLayer : Layer {};

// The game's fitting rule and its life cycle, in small.
struct TestApp : Application {
    int backgrounds = 0, foregrounds = 0;
    // The frame size has to be known before this is called, since the policy depends on it. The
    // design size is set ahead of the scene so that the layer is created at the final canvas size.
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        GLView* view = director->getOpenGLView();
        Size frame = view->getFrameSize();
        view->setDesignResolutionSize(
            720, 1280, 0.5625f > frame.width / frame.height ? ResolutionPolicy::FixedWidth : ResolutionPolicy::FixedHeight);
        director->runWithScene(ScreenLayer::scene());
        return true;
    }
    // The counter shows how often the app was told; stopping the director is what keeps its main
    // loop from stepping scenes meanwhile.
    void applicationDidEnterBackground() override {
        ++backgrounds;
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++foregrounds;
        Director::getInstance()->startAnimation();
    }
};

struct RecordingHostEvents : HostEventHandler {
    int backKeys = 0;
    std::vector<int> videos;
    void backKey() override { ++backKeys; }
    void videoResult(int result) override { videos.push_back(result); }
};

}  // namespace

TEST(HeadlessDriverTest, StartsAtDeviceSizes) {
    struct Case {
        float w, h;
        Size canvas;
    };
    // The third canvas height is 720 * 2400 / 1080 = 1600.
    for (Case c : {Case{1080, 1920, {720, 1280}}, Case{1536, 2048, {960, 1280}}, Case{1080, 2400, {720, 1600}}}) {
        HeadlessDriver driver;
        TestApp app;
        ASSERT_TRUE(driver.start(app, c.w, c.h));
        EXPECT_EQ(driver.frameSize(), Size(c.w, c.h));
        EXPECT_EQ(driver.canvasSize(), c.canvas);
        ASSERT_NE(driver.runningLayer<ScreenLayer>(), nullptr);
        EXPECT_EQ(driver.runningLayer<ScreenLayer>()->getContentSize(), c.canvas);
    }
}

TEST(HeadlessDriverTest, StepsFramesAtTheGivenDt) {
    HeadlessDriver driver;
    TestApp app;
    driver.start(app);
    driver.step(10);
    EXPECT_EQ(driver.runningLayer<ScreenLayer>()->updates, 10);
    driver.stepSeconds(0.6f);
    // 0.6 seconds at the default 1/60 are 36 frames, on top of the 10 already stepped.
    EXPECT_EQ(driver.framesStepped(), 46);
    DriverOptions slow;
    slow.dt = 1.0f / 30;
    HeadlessDriver other(slow);
    EXPECT_FLOAT_EQ(other.dt(), 1.0f / 30);
}

TEST(HeadlessDriverTest, StepUntilStopsWhenTheConditionHolds) {
    HeadlessDriver driver;
    TestApp app;
    driver.start(app);
    ScreenLayer* layer = driver.runningLayer<ScreenLayer>();
    // The limit of 100 is not used up: stepping ends with the frame that makes the condition true.
    EXPECT_TRUE(driver.stepUntil([&] { return layer->updates == 5; }, 100));
    EXPECT_EQ(driver.framesStepped(), 5);
    EXPECT_FALSE(driver.stepUntil([] { return false; }, 3));
    // The count runs on over both calls: 5 frames, then the 3 allowed before giving up.
    EXPECT_EQ(driver.framesStepped(), 8);
}

TEST(HeadlessDriverTest, TouchesArriveAtCanvasPointsAndFramePixels) {
    HeadlessDriver driver;
    TestApp app;
    driver.start(app, 1080, 2400);  // 1.5 pixels per point, canvas 720x1600
    ScreenLayer* layer = driver.runningLayer<ScreenLayer>();
    driver.tap(Vec2(100, 200));
    // Frame pixels count from the top: x is 150 / 1.5 = 100 and y is (2400 - 2100) / 1.5 = 200,
    // the same point as the tap before.
    driver.tapAtPixel(Vec2(150, 2400 - 300));
    driver.drag(Vec2(10, 10), Vec2(710, 10), 4);
    ASSERT_EQ(layer->began.size(), 3u);
    EXPECT_EQ(layer->began[0], Vec2(100, 200));
    EXPECT_EQ(layer->began[1], Vec2(100, 200));
    EXPECT_EQ(layer->ended[2], Vec2(710, 10));
    // All four frames belong to the drag, one for each of its steps; the taps went through without
    // stepping.
    EXPECT_EQ(driver.framesStepped(), 4);
}

TEST(HeadlessDriverTest, RunningLayerLooksThroughAFade) {
    HeadlessDriver driver;
    TestApp app;
    driver.start(app);
    Scene* next = Scene::create();
    auto* other = new OtherLayer();
    other->init();
    other->autorelease();
    next->addChild(other);
    // The running scene becomes the fade, which wraps the next scene. 0.6 seconds are 36 frames,
    // so the single step below lands inside it and the 35 after that finish it.
    Director::getInstance()->replaceScene(TransitionFade::create(0.6f, next));
    driver.step(1);
    EXPECT_TRUE(driver.isInTransition());
    EXPECT_EQ(driver.runningLayer<OtherLayer>(), other);
    // The outgoing screen is no longer found, even while the fade is still showing.
    EXPECT_EQ(driver.runningLayer<ScreenLayer>(), nullptr);
    EXPECT_EQ(driver.contentScene(), next);
    driver.step(35);
    EXPECT_FALSE(driver.isInTransition());
    EXPECT_EQ(driver.runningScene(), next);
}

TEST(HeadlessDriverTest, HostEventsGoThroughTheInstalledHandler) {
    HeadlessDriver driver;
    TestApp app;
    driver.start(app);
    driver.backKey();
    EXPECT_TRUE(driver.logContains("no handler installed"));
    RecordingHostEvents events;
    HostEventHandler::install(&events);
    driver.backKey();
    driver.videoResult(1);
    driver.videoResult(2);
    // The handler is a local that goes before the driver does, so it must be taken out while it
    // still exists.
    HostEventHandler::install(nullptr);
    EXPECT_EQ(events.backKeys, 1);
    EXPECT_EQ(events.videos, std::vector<int>({1, 2}));
}

TEST(HeadlessDriverTest, BackgroundHaltsTheAppAndCancelsFingers) {
    HeadlessDriver driver;
    TestApp app;
    driver.start(app);
    ScreenLayer* layer = driver.runningLayer<ScreenLayer>();
    driver.touchDown(Vec2(50, 50));
    driver.background();
    // A repeated call must not reach the app again, hence the single background counted below.
    driver.background();
    // The finger never gets a touch up, so without the cancel it would stay down after the return.
    EXPECT_EQ(Director::getInstance()->getTouchInput()->activeCount(), 0);
    driver.step(5);
    EXPECT_EQ(layer->updates, 0);
    driver.foreground();
    driver.step(5);
    // Exactly the five frames since the return; those spent in the background are not made up for.
    EXPECT_EQ(layer->updates, 5);
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
}

TEST(HeadlessDriverTest, PinsTheClockAndOwnsAFreshWritableDir) {
    std::string dir;
    std::string before = FileUtils::getInstance()->getWritablePath();
    {
        DriverOptions options;
        options.clock = 1234567;
        HeadlessDriver driver(options);
        EXPECT_EQ(Clock::now(), 1234567);
        dir = driver.writablePath();
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), dir);
        EXPECT_TRUE(std::filesystem::is_directory(dir));
        // Nothing from an earlier driver may be lying here, or tests would depend on the order
        // they run in.
        EXPECT_TRUE(std::filesystem::is_empty(dir));
    }
    EXPECT_FALSE(Clock::isPinned());
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), before);
}

TEST(HeadlessDriverTest, EachDriverStartsWithEmptySettings) {
    {
        HeadlessDriver first;
        UserDefault::getInstance()->setIntegerForKey("sound", 0);
        // Puts the value into storage, so the check below covers a saved setting and not just one
        // held in memory. The stored 0 differs from the default of 1, so a leak would show.
        ASSERT_TRUE(UserDefault::getInstance()->flush());
    }
    HeadlessDriver second;
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("sound", 1), 1);
}

TEST(HeadlessDriverTest, OverridesTheDeviceLanguageWhileItLives) {
    std::string before = DeviceLanguage::code();
    {
        DriverOptions options;
        options.language = "zh-TW";
        HeadlessDriver driver(options);
        // The tag is split at the hyphen into language and region.
        EXPECT_EQ(DeviceLanguage::code(), "zh");
        EXPECT_EQ(DeviceLanguage::region(), "TW");
    }
    EXPECT_EQ(DeviceLanguage::code(), before);
}

TEST(HeadlessDriverTest, CountsMissingAssetsSinceItsStart) {
    // Reported before the driver exists, so it must not be counted.
    reportMissingAsset("picture", "before/driver.png");
    HeadlessDriver driver;
    EXPECT_EQ(driver.missingAssetCount(), 0);
    reportMissingAsset("picture", "Common/none.png");
    reportMissingAsset("picture", "Common/none.png");
    // Two reports of the same name count as one missing asset.
    EXPECT_EQ(driver.missingAssetCount(), 1);
    EXPECT_NE(driver.missingAssetNames().find("Common/none.png"), std::string::npos);
}

TEST(HeadlessDriverTest, LeavesTheEngineCleanForTheNext) {
    Scene* leftOver = nullptr;
    {
        HeadlessDriver driver;
        TestApp app;
        driver.start(app, 1536, 2048);
        // Left down on purpose, so that the driver's destructor has a finger to clear.
        driver.touchDown(Vec2(10, 10));
        leftOver = driver.runningScene();
        EXPECT_NE(leftOver, nullptr);
    }
    Director* director = Director::getInstance();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getTouchInput()->activeCount(), 0);
    // The design size again, not the 960x1280 canvas that the 1536x2048 frame had produced.
    EXPECT_EQ(director->getWinSize(), Size(720, 1280));
    EXPECT_TRUE(director->isAnimating());
}

TEST(HeadlessDriverTest, ExtremeDevicesAndStrayTouchesNeitherCrashNorHang) {
    // The 0x0 frame is clamped by the view, so the fitting rule does not divide by zero.
    for (Size frame : {Size(1, 1), Size(10000, 10000), Size(0, 0), Size(1, 10000)}) {
        HeadlessDriver driver;
        TestApp app;
        ASSERT_TRUE(driver.start(app, frame.width, frame.height));
        Size canvas = driver.canvasSize();
        driver.step(3);
        driver.tap(Vec2(-10, -10));
        driver.tap(Vec2(canvas.width + 5, canvas.height / 2));
        // Above the top edge in every case; this matters for the zero-wide frame, where doubling
        // the width moves nothing.
        driver.tapAtPixel(Vec2(frame.width * 2, -1));
        driver.drag(Vec2(canvas.width / 2, canvas.height / 2), Vec2(canvas.width * 3, -canvas.height), 3);
        driver.step(3);
        ScreenLayer* layer = driver.runningLayer<ScreenLayer>();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->began.size(), 1u);  // only the drag came down on the canvas
        ASSERT_EQ(layer->ended.size(), 1u);
        // The drag leaves the canvas, so its end is pulled back to the nearest edge: three widths
        // become one, and a negative height becomes 0.
        EXPECT_EQ(layer->ended[0], Vec2(canvas.width, 0));
        EXPECT_TRUE(driver.logContains("outside the canvas"));
    }
}

TEST(HeadlessDriverTest, ScreenshotIsThePngOfTheCanvasAsItStands) {
    HeadlessDriver driver;
    TestApp app;
    driver.start(app, 1536, 2048);  // canvas 960x1280
    Layer* layer = driver.runningLayer<ScreenLayer>();
    layer->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 480, 1280));  // left half red
    driver.step(1);
    std::string path = driver.writablePath() + "shot.png";
    ASSERT_TRUE(driver.screenshot(path));
    Image picture;
    ASSERT_TRUE(picture.loadFromFile(path));
    EXPECT_EQ(picture.width(), 960);
    EXPECT_EQ(picture.height(), 1280);
    EXPECT_EQ(picture.pixel(10, 10), 0xFF0000FFu);
    // The right half has nothing drawn on it and comes out as opaque black; the lowest byte is the
    // alpha.
    EXPECT_EQ(picture.pixel(950, 1270), 0x000000FFu);
    // A missing directory is not created: the call fails and says so in the log.
    EXPECT_FALSE(driver.screenshot(driver.writablePath() + "no/such/dir/shot.png"));
    EXPECT_TRUE(driver.logContains("cannot write"));
}

TEST(HeadlessDriverTest, TheRecordingRendererSeesEveryFrame) {
    DriverOptions options;
    options.renderer = DriverRenderer::Recording;
    HeadlessDriver driver(options);
    TestApp app;
    driver.start(app);
    driver.runningLayer<ScreenLayer>()->addChild(LayerColor::create(Color4B(0, 255, 0, 255)));
    driver.step(3);
    auto* recording = dynamic_cast<RecordingRenderer*>(driver.renderer());
    // Null here would mean the renderer option was not followed.
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->framesEnded(), 3);
    // One after three frames, so this counts the latest frame's calls and not a running total.
    EXPECT_EQ(recording->drawCalls(), 1);
}

TEST(HeadlessDriverTest, AudioIsRecordedFromAFreshState) {
    // Set before the driver exists, to prove that its start brings the volume back to full and
    // that the change is not among its events.
    AudioEngine::getInstance()->setBackgroundMusicVolume(0.25f);
    HeadlessDriver driver;
    EXPECT_TRUE(AudioEngine::getInstance()->isRecording());
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), 1.0f);
    EXPECT_TRUE(driver.audioEvents().empty());
    AudioEngine::getInstance()->setEffectsVolume(0.5f);
    ASSERT_EQ(driver.audioEvents().size(), 1u);
    EXPECT_EQ(driver.audioEvents()[0].kind, AudioEvent::SetEffectsVolume);
    AudioEngine::getInstance()->playEffect("sound/no-such-effect.mp3");
    // Still the volume event alone: an effect whose file is missing counts as a missing asset, not
    // as a sound played.
    EXPECT_EQ(driver.audioEvents().size(), 1u);
    EXPECT_EQ(driver.missingAssetCount(), 1);
    driver.clearAudioEvents();
    EXPECT_TRUE(driver.audioEvents().empty());
}
