// Whole sessions over the desktop program's simulated host: a first launch played
// by the session bot from the menu tutorial through a game back to the menu, then
// a second launch over the same writable directory.
#include <gtest/gtest.h>

#include <string>

#include "app/AppDelegate.h"
#include "app/Screens.h"
#include "app/bots/SessionBot.h"
#include "app/host/NativeUtils.h"
#include "data/UserOptions.h"
#include "engine/LabelBMFont.h"
#include "engine/Menu.h"
#include "engine/UserDefault.h"
#include "engine/testing/HeadlessDriver.h"
#include "game/GameFace.h"
#include "game/GameRules.h"
#include "hosts/desktop/SimulatedHost.h"
#include "menu/SceneMenu.h"
#include "tests/e2e/GameSession.h"
#include "tests/support/PlayBot.h"
#include "tests/support/TestSandbox.h"

using namespace engine;

namespace {

class MenuSessionTest : public ::testing::Test {
protected:
    void SetUp() override { NativeUtils::setHost(&host); }
    void TearDown() override {
        driver = nullptr;
        session.reset();
        NativeUtils::setHost(nullptr);
    }

    // A launch of the program over the session's writable directory, up to the menu.
    ScreenFace* launch() {
        driver = nullptr;
        session.reset();  // one driver and one app at a time: the old ones go first
        DriverOptions options = GameSession::options(DriverRenderer::Null);
        options.writableDir = sandbox.dir();
        session = std::make_unique<GameSession>(options);
        driver = &session->driver;
        return session->launchToMenu();
    }
    // The menu on show, read through its face.
    ScreenFace* menu() const { return driver->runningLayer<SceneMenu>(); }
    // A finger on a named button of the menu, then one frame.
    void press(const std::string& name) {
        Vec2 at;
        ASSERT_TRUE(menu() && menu()->tapPoint(name, at)) << name;
        driver->tap(at);
        driver->step(1);
    }
    GameFace* game() const { return driver->runningLayer<GameFace>(); }

    // The bot's taps for a while (tests/support/PlayBot.h); false when `until` never held.
    bool playBot(SessionBot& bot, const std::function<bool()>& until, int maxFrames) {
        return ::playBot(*driver, bot, until, maxFrames);
    }

    // From a game over back to the menu the way the game offers: the back key passes
    // the continue offer, and on the result it is the menu button.
    bool backToMenu() {
        for (int frame = 0; frame < 60 * 30; ++frame) {
            if (game() && game()->isOpen("result")) resultShown = true;
            if (menu() && !driver->isInTransition()) return true;
            if (frame % 60 == 59) driver->backKey();
            driver->step(1);
        }
        return false;
    }

    static std::string shownCoins() {
        char text[256];
        UserOptions::addComma(UserOptions::getInstance()->GetCoin(), text, 0);
        return text;
    }

    bool resultShown = false;
    testing_support::TestSandbox sandbox{"session"};
    SimulatedHost host;
    std::unique_ptr<GameSession> session;
    HeadlessDriver* driver = nullptr;
};

}  // namespace

TEST_F(MenuSessionTest, FirstLaunchTutorialRewardGameResultThenASecondLaunchKeepsItAll) {
    ScreenFace* m = launch();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->isOpen("tutorial"));
    const double coinsBefore = UserOptions::getInstance()->GetCoin();

    // The bot reads the tutorial to its end, takes the character, and starts a game.
    SessionBot bot(3);
    ASSERT_TRUE(playBot(bot, [&] { return menu() && menu()->isOpen("reward"); }, 60 * 10));
    EXPECT_EQ(UserOptions::getInstance()->getTikoCard(60), 1);
    ASSERT_TRUE(playBot(bot, [&] { return game() != nullptr && !driver->isInTransition(); }, 60 * 10));
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("tutorialMenu", 0), -1);

    // The game's first two tutorials read through, a few seconds of play, then the
    // hands come off and the time runs out.
    playBot(bot, [] { return false; }, 60 * 9);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("tutorialItemSelect", 0), -1);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("tutorialGamePlay", 0), -1);
    EXPECT_GT(game()->rules().score, 0);
    ASSERT_TRUE(driver->stepUntil([&] { return game() && game()->rules().isGameOver; }, 60 * 60));
    ASSERT_TRUE(backToMenu());
    EXPECT_TRUE(resultShown);
    m = menu();
    EXPECT_EQ(m->labelText("coins"), shownCoins());
    EXPECT_GT(UserOptions::getInstance()->GetCoin(), coinsBefore);
    const std::string coinsAfterGame = m->labelText("coins");
    EXPECT_TRUE(m->openPopups().empty());
    EXPECT_EQ(driver->missingAssetCount(), 0) << driver->missingAssetNames();

    // The second launch reads the same save: same balance, the character kept, no tutorial.
    UserOptions::getInstance()->setCoin(0);
    UserOptions::getInstance()->setTikoCard(60, 0);
    m = launch();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->isOpen("tutorial"));
    EXPECT_TRUE(m->openPopups().empty());
    EXPECT_EQ(m->labelText("coins"), coinsAfterGame);
    EXPECT_EQ(UserOptions::getInstance()->getTikoCard(60), 1);

    // Quitting from the menu goes through the host, which ends the program.
    driver->backKey();
    driver->step(1);
    ASSERT_TRUE(m->isOpen("exit"));
    press("yes");
    EXPECT_TRUE(driver->logContains("simulated host: exit requested"));
    EXPECT_TRUE(Director::getInstance()->isEnded());
    EXPECT_EQ(driver->missingAssetCount(), 0) << driver->missingAssetNames();
}

TEST_F(MenuSessionTest, TheReviewPromptOpensTheStorePageOnTheSimulatedHostOnceEver) {
    ScreenFace* m = launch();
    ASSERT_NE(m, nullptr);
    press("tutorial-skip");
    // Back on the menu after a positive moment.
    auto reenter = [&] {
        UserOptions::getInstance()->setPossitiveEnd(true);
        showScreen(ScreenId::Menu);
        driver->step(2);
        return menu();
    };
    m = reenter();
    ASSERT_TRUE(m->isOpen("review"));
    press("yes");
    EXPECT_TRUE(driver->logContains("simulated host: opening https://"));
    EXPECT_FALSE(m->isOpen("review"));

    ASSERT_NE(launch(), nullptr);
    m = reenter();
    EXPECT_FALSE(m->isOpen("review"));
}

// The desktop program's autoplay is this bot: from a first launch it starts at the
// real menu, plays, and comes back through the result, game after game.
TEST_F(MenuSessionTest, TheSessionBotPlaysGamesForTwoMinutesComingBackThroughTheResult) {
    // The simulated advert plays in real time, and two minutes of play pass here in
    // well under one: a watched advert ends at once.
    host.setVideoSeconds(0);
    // A game draws its first rows before it seeds the random source: start from a known state.
    srand48(1);
    ASSERT_NE(launch(), nullptr);
    SessionBot bot(1, 6.0f, SessionBot::kAutoplayMissChance);  // as zibbo --autoplay makes it
    int gamesEnded = 0, menusAfterAResult = 0;
    bool wasOver = false, resultSeen = false, onMenu = true;
    ::playBot(*driver, bot, {}, 120 * 60, [&] {
        host.waitForVideo();
        GameFace* g = game();
        const bool over = g && g->rules().isGameOver;
        if (over && !wasOver) ++gamesEnded;
        wasOver = over;
        if (g && g->isOpen("result")) resultSeen = true;
        const bool menuNow = menu() != nullptr;
        if (menuNow && !onMenu && resultSeen) ++menusAfterAResult;
        if (menuNow) resultSeen = false;
        onMenu = menuNow;
    });
    EXPECT_GE(gamesEnded, 2);
    EXPECT_GE(UserOptions::getInstance()->getPlayCnt(), 2);
    EXPECT_GE(menusAfterAResult, 1);
    EXPECT_EQ(driver->missingAssetCount(), 0) << driver->missingAssetNames();
}
