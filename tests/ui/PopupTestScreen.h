#pragma once
// A small screen with one content button, a message popup and a tutorial popup
// (a plan of its own, tests/ui/FrameTutorialPlan.h), configured the way the game's
// screens configure theirs; the app and the fixture that run it, or a small screen
// of a test's own, under the headless driver.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Screen.h"
#include "app/Screens.h"
#include "app/host/HostEventBridge.h"
#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/SheetPreload.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/testing/HeadlessDriver.h"
#include "services/AppManager.h"
#include "tests/ui/FrameTutorialPlan.h"
#include "ui/PopupMsg.h"
#include "ui/PopupTutorial.h"

class PopupTestScreen : public Screen<PopupTestScreen> {
public:
    bool init() override {
        if (!engine::Layer::init()) return false;
        addMarginFiller(this);
        engine::Sprite* back = engine::Sprite::create("SceneMenu/main_bg2.png");
        back->setPosition(designPos(360, 640));
        addChild(back, 0);
        initMenuNormal();
        popups.attach(this, [this] { ++ownBackActions; });
        initPopupMsg();
        initPopupTutorial();
        scheduleUpdate();
        return true;
    }
    void update(float) override {
        if (popups.runCheckBackKey()) return;
        ++updates;
    }

    // The screen's own content: a button the popups' touch blockers keep dead while one shows.
    void initMenuNormal() {
        engine::MenuItemImage* button = engine::MenuItemImage::create(
            "SceneMenu/main_btn_setting.png", "SceneMenu/main_btn_setting_on.png",
            [this](engine::Ref*) { ++contentPresses; });
        contentMenu = engine::Menu::create(button);
        contentMenu->setPosition(kContentButton.x + AppManager::getInstance()->marginLeft,
                                 kContentButton.y + AppManager::getInstance()->marginBottom);
        addChild(contentMenu, 110);
    }

    void initPopupMsg() { popupMsg.init({this, msgZ[0], msgZ[1], msgZ[2], [this] { ++msgCloses; }, &popups}); }
    void showPopupMsg(bool show, const char* text) { popupMsg.show(show, text); }
    void callBackPopupMsgClose(engine::Ref*) { popupMsg.close(); }

    void initPopupTutorial() {
        PopupTutorialConfig config;
        config.screen = this;
        config.layerZ = tutorialZ;
        config.rewardPopupZ = rewardPopupZ;
        config.createRewardPopup = [] { return createRewardPopup(); };
        config.prepareRewardPopup = prepareRewardPopup;
        config.onRefresh = [this](int step) { highlighted.push_back(step); };
        config.onEnded = [this] { ++tutorialEnds; };
        config.onRewardGranted = [this](int count) { rewardCounts.push_back(count); };
        config.stack = &popups;
        popupTutorial.init(config, tutorial);
    }
    void showPopupTutorial(bool show) { popupTutorial.show(show); }
    void refreshTutorial() { popupTutorial.refresh(); }
    void callBackMenuPopupTutorialOk(engine::Ref*) { popupTutorial.next(); }
    void callBackMenuPopupTutorialSkip(engine::Ref*) { popupTutorial.skip(); }
    bool setCheckTutorialReward() { return popupTutorial.grantReward(); }

    bool getIsPopupShowing() const { return popups.isAnyOpen(); }

    static constexpr engine::Vec2 kContentButton{150, 1000};

    // Set before the screen is made (next scene) to play another screen's table row.
    static inline int msgZ[3] = {300, 301, 301};
    static inline int tutorialZ = 500;
    static inline int rewardPopupZ = 120;
    static inline TutorialPlan tutorial = frameTutorialPlan();

    PopupMsg popupMsg;
    PopupTutorial popupTutorial;
    engine::Menu* contentMenu = nullptr;
    int contentPresses = 0, msgCloses = 0, tutorialEnds = 0, ownBackActions = 0, updates = 0;
    std::vector<int> highlighted;
    std::vector<int> rewardCounts;
};

// Starts the app as the loading screen leaves it (player state and texts loaded),
// with a test screen of `TestScreen` running.
template <class TestScreen>
struct ScreenTestApp : engine::Application {
    ScreenTestApp() { HostEventBridge::install(); }
    ~ScreenTestApp() override {
        if (engine::HostEventHandler::installed() == HostEventBridge::getInstance())
            engine::HostEventHandler::install(nullptr);
    }
    bool applicationDidFinishLaunching() override {
        engine::Director* director = engine::Director::getInstance();
        engine::GLView* view = director->getOpenGLView();
        const engine::Size frame = view->getFrameSize();
        AppManager* metrics = AppManager::getInstance();
        metrics->fitToFrame(frame.width, frame.height);
        view->setDesignResolutionSize(720, 1280, metrics->isFixedWidth() ? engine::ResolutionPolicy::FixedWidth
                                                                         : engine::ResolutionPolicy::FixedHeight);
        UserOptions::getInstance()->loadData();
        ResourceMap::getInstance()->loadData();
        director->runWithScene(TestScreen::scene());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};
using PopupTestApp = ScreenTestApp<PopupTestScreen>;

// One driver and a test screen of `TestScreen`, at a device size, in English
// unless a test asks for another language.
template <class TestScreen>
class ScreenDriverTest : public ::testing::Test {
protected:
    static engine::DriverOptions options(engine::DriverRenderer renderer, const char* language = "en") {
        engine::DriverOptions o;
        o.renderer = renderer;
        o.language = language;
        return o;
    }
    void TearDown() override {
        driver.reset();
        app.reset();
    }
    void start(float width = 1080, float height = 1920,
               engine::DriverRenderer renderer = engine::DriverRenderer::Null, const char* language = "en") {
        // one driver and one app at a time: the old ones go first
        driver.reset();
        app.reset();
        app = std::make_unique<ScreenTestApp<TestScreen>>();
        driver = std::make_unique<engine::HeadlessDriver>(options(renderer, language));
        ASSERT_TRUE(driver->start(*app, width, height));
        driver->step(1);
        screen = driver->template runningLayer<TestScreen>();
        ASSERT_NE(screen, nullptr);
    }
    // A tap at a point of the design area (margins added).
    void tapDesign(float x, float y) {
        AppManager* m = AppManager::getInstance();
        driver->tap(engine::Vec2(x + m->marginLeft, y + m->marginBottom));
        driver->step(1);
    }
    void tapWorld(const engine::Vec2& at) {
        driver->tap(at);
        driver->step(1);
    }
    // A tap on the centre of a node (a button), then one frame.
    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        tapWorld(node->convertToWorldSpace(
            engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2)));
    }
    // The world centre of a popup button (a menu holding one item).
    static engine::Vec2 centreOf(engine::Menu* menu) {
        engine::Node* item = menu->getChildren().front();
        return item->convertToWorldSpace(engine::Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
    }
    // Design coordinates of a node's centre.
    static engine::Vec2 designCentre(const engine::Node* node) {
        AppManager* m = AppManager::getInstance();
        const engine::Vec2 world = node->convertToWorldSpace(
            engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
        return engine::Vec2(world.x - m->marginLeft, world.y - m->marginBottom);
    }
    void backKey() {
        driver->backKey();
        driver->step(1);
    }
    static int key(const char* name) { return engine::UserDefault::getInstance()->getIntegerForKey(name, 0); }
    static void setKey(const char* name, int value) {
        engine::UserDefault::getInstance()->setIntegerForKey(name, value);
        engine::UserDefault::getInstance()->flush();
    }
    // A new test screen replacing the running one, e.g. after changing its table row.
    void restartScreen() {
        engine::Director::getInstance()->replaceScene(TestScreen::scene());
        driver->step(2);
        screen = driver->template runningLayer<TestScreen>();
        ASSERT_NE(screen, nullptr);
    }

    std::unique_ptr<ScreenTestApp<TestScreen>> app;
    std::unique_ptr<engine::HeadlessDriver> driver;
    TestScreen* screen = nullptr;
};

// The popup frame's test screen; its table rows go back to its own after each test.
class PopupScreenTest : public ScreenDriverTest<PopupTestScreen> {
protected:
    void TearDown() override {
        ScreenDriverTest::TearDown();
        PopupTestScreen::msgZ[0] = 300;
        PopupTestScreen::msgZ[1] = PopupTestScreen::msgZ[2] = 301;
        PopupTestScreen::tutorialZ = 500;
        PopupTestScreen::rewardPopupZ = 120;
        PopupTestScreen::tutorial = frameTutorialPlan();
    }
};
