#pragma once
// The app under the headless driver at the main menu, with a recording host, and
// the presses a player makes there.
#include <gtest/gtest.h>

#include <string>

#include "app/Screens.h"
#include "app/host/NativeUtils.h"
#include "app/host/RecordingHost.h"
#include "data/UserOptions.h"
#include "engine/AudioEngine.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/UserDefault.h"
#include "tests/e2e/GameSession.h"

class MenuTest : public ::testing::Test {
public:
    void SetUp() override { NativeUtils::setHost(&host); }
    void TearDown() override {
        if (session) {
            EXPECT_EQ(session->driver.missingAssetCount(), 0) << session->driver.missingAssetNames();
        }
        session.reset();
        NativeUtils::setHost(nullptr);
    }

    // A first launch up to the menu, its tutorial still open. `before` runs in the
    // fresh writable directory before the app starts (user-defaults keys).
    SceneMenu* launch(const std::function<void()>& before = {}, float width = 1080, float height = 1920) {
        session.reset();  // one driver and one app at a time: the old ones go first
        session = std::make_unique<GameSession>();
        if (before) before();
        return session->launchToMenu(width, height);
    }
    // A launch whose player already finished the menu tutorial.
    SceneMenu* launchPastTutorial(const std::function<void()>& before = {}, float width = 1080, float height = 1920) {
        return launch(
            [before] {
                setKey("tutorialMenu", -1);
                if (before) before();
            },
            width, height);
    }

    SceneMenu* menu() const { return session->driver.runningLayer<SceneMenu>(); }
    engine::HeadlessDriver& driver() { return session->driver; }

    // A new menu replacing the running screen, as coming back from another one does.
    SceneMenu* reenterMenu() {
        const SceneMenu* old = menu();
        showScreen(ScreenId::Menu);
        EXPECT_TRUE(driver().stepUntil([&] { return menu() && menu() != old && !driver().isInTransition(); }, 10));
        return menu();
    }

    static engine::Node* itemOf(const engine::Menu* menu) {
        return menu && !menu->getChildren().empty() ? menu->getChildren().front() : nullptr;
    }
    static engine::Vec2 centreOf(const engine::Node* node) { return node->convertToWorldSpaceAR(engine::Vec2()); }
    // A finger on the button's middle, then one frame.
    void press(const engine::Menu* button) {
        ASSERT_NE(itemOf(button), nullptr);
        driver().tap(centreOf(itemOf(button)));
        driver().step(1);
    }
    void press(SceneMenu::MenuButton button) { press(menu()->menus[button]); }
    void backKey() {
        driver().backKey();
        driver().step(1);
    }

    int clicks() const {
        int n = 0;
        for (const engine::AudioEvent& e : session->driver.audioEvents())
            if (e.kind == engine::AudioEvent::PlayEffect && e.path == "sound/click.mp3") ++n;
        return n;
    }

    static int key(const char* name, int fallback = 0) {
        return engine::UserDefault::getInstance()->getIntegerForKey(name, fallback);
    }
    static void setKey(const char* name, int value) {
        engine::UserDefault::getInstance()->setIntegerForKey(name, value);
        engine::UserDefault::getInstance()->flush();
    }
    // The sprite shows that picture file (the cache may have been purged since it loaded).
    static bool shows(const engine::Node* node, const std::string& picture) {
        const engine::Sprite* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite && sprite->getTexture() && sprite->getTexture()->getKey() == picture;
    }
    // The button's normal look shows that picture file.
    static bool buttonShows(const engine::Menu* button, const std::string& picture);

    RecordingHost host;
    std::unique_ptr<GameSession> session;
};

#include "engine/MenuItemImage.h"

inline bool MenuTest::buttonShows(const engine::Menu* button, const std::string& picture) {
    const engine::MenuItemImage* item = dynamic_cast<const engine::MenuItemImage*>(itemOf(button));
    return item && shows(item->getNormalImage(), picture);
}
