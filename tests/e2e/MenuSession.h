#pragma once
// The app under the headless driver at the main menu, with a recording host, and
// the presses a player makes there. The menu is read through its automation face
// (the names listed in menu/SceneMenuFace.cpp), never through its members.
#include <gtest/gtest.h>

#include <string>

#include "app/Screens.h"
#include "app/host/NativeUtils.h"
#include "app/host/RecordingHost.h"
#include "data/UserOptions.h"
#include "engine/AudioEngine.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/UserDefault.h"
#include "tests/e2e/GameSession.h"
#include "ui/ScreenFace.h"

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
    ScreenFace* launch(const std::function<void()>& before = {}, float width = 1080, float height = 1920) {
        session.reset();  // one driver and one app at a time: the old ones go first
        session = std::make_unique<GameSession>();
        if (before) before();
        return session->launchToMenu(width, height);
    }
    // A launch whose player already finished the menu tutorial.
    ScreenFace* launchPastTutorial(const std::function<void()>& before = {}, float width = 1080, float height = 1920) {
        return launch(
            [before] {
                setKey("tutorialMenu", -1);
                if (before) before();
            },
            width, height);
    }

    // The face of the menu on show, else null.
    ScreenFace* menu() const { return session->driver.runningLayer<SceneMenu>(); }
    // The menu's layer, for the few documented calls that stage a state no press reaches.
    SceneMenu* menuLayer() const { return session->driver.runningLayer<SceneMenu>(); }
    engine::HeadlessDriver& driver() { return session->driver; }

    // A new menu replacing the running screen, as coming back from another one does.
    ScreenFace* reenterMenu() {
        const ScreenFace* old = menu();
        showScreen(ScreenId::Menu);
        EXPECT_TRUE(driver().stepUntil([&] { return menu() && menu() != old && !driver().isInTransition(); }, 10));
        return menu();
    }

    // A named node of the menu on show; null when it has none of that name now.
    const engine::Node* node(const std::string& name) const { return menu() ? menu()->namedNode(name) : nullptr; }
    template <class T>
    const T* nodeAs(const std::string& name) const {
        return dynamic_cast<const T*>(node(name));
    }
    // The one-item menu holding a named button (the face names the item): where it
    // stands and its z order are the button's.
    const engine::Menu* button(const std::string& name) const {
        const engine::Node* item = node(name);
        return item ? dynamic_cast<const engine::Menu*>(item->getParent()) : nullptr;
    }
    bool isOpen(const std::string& popup) const { return menu() && menu()->isOpen(popup); }
    // The exit question or the review prompt: the one yes/no popup.
    bool yesNoShowing() const { return isOpen("exit") || isOpen("review"); }
    bool anyPopupOpen() const { return menu() && !menu()->openPopups().empty(); }
    std::string label(const std::string& name) const { return menu() ? menu()->labelText(name) : std::string(); }
    int childCount() const { return menuLayer() ? menuLayer()->getChildrenCount() : -1; }

    static engine::Vec2 centreOf(const engine::Node* node) { return node->convertToWorldSpaceAR(engine::Vec2()); }
    // A finger on the named button's middle, then one frame.
    void press(const std::string& name) {
        engine::Vec2 at;
        if (!menu() || !menu()->tapPoint(name, at)) {
            ADD_FAILURE() << name << " is not on show";
            return;
        }
        driver().tap(at);
        driver().step(1);
    }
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
    // The named button's normal look shows that picture file.
    bool buttonShows(const std::string& name, const std::string& picture) const {
        const engine::MenuItemImage* item = nodeAs<engine::MenuItemImage>(name);
        return item && shows(item->getNormalImage(), picture);
    }

    RecordingHost host;
    std::unique_ptr<GameSession> session;
};
