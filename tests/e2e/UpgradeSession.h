#pragma once
// The app under the headless driver on the character collection, with a recording
// host; everything is read and pressed through the screen's face.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Screens.h"
#include "app/host/NativeUtils.h"
#include "app/host/RecordingHost.h"
#include "collection/SceneUpgrade.h"
#include "data/UserOptions.h"
#include "engine/AudioEngine.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "tests/e2e/GameSession.h"
#include "ui/ScreenFace.h"

class UpgradeTest : public ::testing::Test {
public:
    void SetUp() override {
        NativeUtils::setHost(&host);
        std::string pattern = "/tmp/zibbo_upgrade_XXXXXX";
        if (::mkdtemp(pattern.data())) dir = pattern;
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override {
        if (session) {
            EXPECT_EQ(session->driver.missingAssetCount(), 0) << session->driver.missingAssetNames();
        }
        session.reset();
        NativeUtils::setHost(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // The sessions of one test share one writable directory: a later open() is the
    // same player's next launch.
    engine::DriverOptions driverOptions() const {
        engine::DriverOptions o = GameSession::options(engine::DriverRenderer::Null);
        o.writableDir = dir;
        return o;
    }
    // A new player: the app closed and its writable directory emptied.
    void forgetPlayer() {
        session.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        std::filesystem::create_directories(dir, ignored);
    }
    void newSession() {
        session.reset();  // one driver and one app at a time: the old ones go first
        session = std::make_unique<GameSession>(driverOptions());
    }

    static void setKey(const char* name, int value) {
        engine::UserDefault::getInstance()->setIntegerForKey(name, value);
        engine::UserDefault::getInstance()->flush();
    }
    static int key(const char* name, int fallback = 0) {
        return engine::UserDefault::getInstance()->getIntegerForKey(name, fallback);
    }
    static void tutorialsDone() {
        setKey("tutorialMenu", -1);
        setKey("tutorialUpgrade", -1);
        setKey("tutorialUpgradeGetCard", -1);
    }
    static UserOptions* options() { return UserOptions::getInstance(); }

    // A launch to the menu (keys written first), the player's state as the test
    // wants it, then the collection, its fade over.
    ScreenFace* open(const std::function<void()>& keys = tutorialsDone,
                     const std::function<void(UserOptions*)>& state = {}, float width = 1080, float height = 1920) {
        newSession();
        if (keys) keys();
        session->start(width, height);
        session->reachMenu();
        if (state) state(options());
        showScreen(ScreenId::Upgrade, 0.6f);
        EXPECT_TRUE(driver().stepUntil([&] { return face() && face()->namedNode("gacha") && !driver().isInTransition(); },
                                       200));
        driver().step(2);
        return face();
    }

    engine::HeadlessDriver& driver() { return session->driver; }

    // The collection's face while the collection is on show, else null.
    ScreenFace* face() const {
        SceneUpgrade* screen = session->driver.runningLayer<SceneUpgrade>();
        return screen ? static_cast<ScreenFace*>(screen) : nullptr;
    }
    bool isOpen(const char* popup) const { return face() && face()->isOpen(popup); }
    std::string top() const { return face() ? face()->topPopup() : std::string(); }
    std::string label(const char* name) const { return face() ? face()->labelText(name) : std::string(); }
    bool shows(const std::string& name) const {
        engine::Vec2 at;
        return face() && face()->tapPoint(name, at);
    }
    engine::Vec2 at(const std::string& name) const {
        engine::Vec2 point;
        EXPECT_TRUE(face() && face()->tapPoint(name, point)) << name << " is not on show";
        return point;
    }
    // A finger on the named node's middle, then one frame.
    void press(const std::string& name, int frames = 1) {
        driver().tap(at(name));
        driver().step(frames);
    }
    void backKey(int frames = 1) {
        driver().backKey();
        driver().step(frames);
    }
    // Steps until the gacha's result shows.
    bool untilResult() {
        return driver().stepUntil([&] { return isOpen("gacha-result"); }, 600);
    }
    int sounds(const std::string& path) const {
        int n = 0;
        for (const engine::AudioEvent& e : session->driver.audioEvents())
            if (e.kind == engine::AudioEvent::PlayEffect && e.path == path) ++n;
        return n;
    }
    int ownedSlots() const { return options()->getTikoCardTotal(); }

    RecordingHost host;
    std::string dir;
    std::unique_ptr<GameSession> session;
};
