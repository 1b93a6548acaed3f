#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/AppDelegate.h"
#include "app/SceneLoading.h"
#include "data/MilestoneRewards.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/UserDefault.h"
#include "engine/testing/HeadlessDriver.h"
#include "tests/support/PlayBot.h"
#include "game/GameTutorial.h"
#include "game/GameLayer.h"
#include "menu/SceneMenu.h"
#include "services/AppManager.h"
#include "ui/ScreenFace.h"

// One app under the headless driver: start at a device size, reach the menu, start a game.
struct GameSession {
    explicit GameSession(engine::DriverRenderer renderer = engine::DriverRenderer::Null) : driver(options(renderer)) {}
    explicit GameSession(const engine::DriverOptions& driverOptions) : driver(driverOptions) {}

    static engine::DriverOptions options(engine::DriverRenderer renderer) {
        engine::DriverOptions o;
        o.renderer = renderer;
        o.language = "en";
        return o;
    }

    void start(float width = 1080, float height = 1920) { ASSERT_TRUE(driver.start(app, width, height)); }

    // Starts the app and waits until the menu shows with no fade running (a first
    // launch's menu tutorial still open); null when it never does.
    SceneMenu* launchToMenu(float width = 1080, float height = 1920) {
        if (!driver.start(app, width, height)) {
            ADD_FAILURE() << "the app did not start";
            return nullptr;
        }
        const bool shown = driver.stepUntil(
            [&] { return driver.runningLayer<SceneMenu>() != nullptr && !driver.isInTransition(); }, 200);
        EXPECT_TRUE(shown) << "no menu";
        return driver.runningLayer<SceneMenu>();
    }

    // Waits for the menu; a first launch's menu tutorial is skipped, so its buttons answer.
    // The game's own tutorials count as done unless a test keeps them.
    void reachMenu() {
        if (!keepGameTutorials) finishGameTutorials();
        ASSERT_TRUE(driver.stepUntil([&] { return driver.runningLayer<SceneMenu>() != nullptr; }, 200));
        const ScreenFace* menu = driver.runningLayer<SceneMenu>();
        if (menu->isOpen("tutorial")) {
            engine::Vec2 skip;
            ASSERT_TRUE(menu->tapPoint("tutorial-skip", skip));
            driver.tap(skip);
            driver.step(1);
            ASSERT_FALSE(menu->isOpen("tutorial"));
        }
    }

    // Presses the menu's start button and waits out the fade: the game waits
    // behind its item popup.
    GameLayer* openGame() {
        reachMenu();
        const ScreenFace* menu = driver.runningLayer<SceneMenu>();
        engine::Vec2 start;
        EXPECT_TRUE(menu->tapPoint("start", start));
        driver.tap(start);
        bool arrived = driver.stepUntil(
            [&] { return driver.runningLayer<GameLayer>() != nullptr && !driver.isInTransition(); }, 200);
        EXPECT_TRUE(arrived);
        return driver.runningLayer<GameLayer>();
    }

    // A game past its item popup, with no item chosen.
    GameLayer* startGame() {
        GameLayer* game = openGame();
        if (game) pressPlay(game);
        return game;
    }

    // Taps a named button of the running screen's face and steps one frame.
    void tapNamed(const std::string& name) { tapNamed(driver, name); }
    static void tapNamed(engine::HeadlessDriver& on, const std::string& name) {
        ScreenFace* face = on.runningLayer<ScreenFace>();
        engine::Vec2 at;
        ASSERT_TRUE(face && face->tapPoint(name, at)) << "no " << name << " on show";
        on.tap(at);
        on.step(1);
    }

    // Taps a button of a popup and steps one frame.
    void tapButton(const engine::Node* button) {
        driver.tap(button->convertToWorldSpaceAR(engine::Vec2()));
        driver.step(1);
    }
    void pressPlay(GameLayer* game) {
        EXPECT_TRUE(game->isItemSelectShow);
        if (game->namedNode("item-play")) tapNamed("item-play");
    }

    // A tap on the left or right half of the play field, then one frame.
    void tapLane(int lane) {
        driver.tap(driver.runningLayer<GameLayer>()->laneTapPoint(lane));
        driver.step(1);
    }

    static int correctLane(const GameLayer* game) { return game->wantedLane(); }

    // Row 0 gets a dance card beside its step, as the counters place one; returns its lane.
    static int bringDanceCard(GameLayer* game) { return game->stageDanceCard(); }
    // Brings a dance card, taps it and waits out the card show until the direction popup is up.
    void openMission(GameLayer* game) {
        tapLane(bringDanceCard(game));
        ASSERT_TRUE(game->isDanceCardInput);
        ASSERT_TRUE(driver.stepUntil([&] { return game->isDanceSkillShow; }, 60 * 5));
    }
    // A direction button pressed and let go, then one frame.
    void pressDirection(const GameLayer* game, int direction) {
        driver.tap(game->danceSkillPopup().buttonTapPoint(direction));
        driver.step(1);
    }
    // The mission's first `count` directions entered right.
    void enterDirections(const GameLayer* game, int count = GameLayer::kMissionInputs) {
        for (int k = 0; k < count; ++k) pressDirection(game, game->danceSkillPopup().sequence()[k]);
    }

    // The session bot's play (tests/support/PlayBot.h).
    bool playBot(SessionBot& bot, const std::function<bool()>& done, int maxFrames,
                 const std::function<void()>& eachFrame = {}) {
        return ::playBot(driver, bot, done, maxFrames, eachFrame);
    }

    void expectNoMissingAssets() {
        EXPECT_EQ(driver.missingAssetCount(), 0) << driver.missingAssetNames();
    }

    static void finishGameTutorials() {
        engine::UserDefault* defaults = engine::UserDefault::getInstance();
        for (int type = 0; type < GameTutorial::kTypes; ++type) defaults->setIntegerForKey(GameTutorial::keyOf(type), -1);
        defaults->flush();
    }

    // Every milestone character and theme message counted as given, so the result's
    // menu button leaves at the first press.
    static void finishMilestones() {
        engine::UserDefault* defaults = engine::UserDefault::getInstance();
        for (const MilestoneRow& row : kMilestones) defaults->setIntegerForKey(row.key, 1);
        for (const char* key : {"rewardedTheme1", "rewardedTheme2"}) defaults->setIntegerForKey(key, 1);
        defaults->flush();
    }

    AppDelegate app;
    engine::HeadlessDriver driver;
    bool keepGameTutorials = false;
};
