// Sessions with the card book over the desktop program's simulated host: a player
// upgrading from the menu and back, a second launch, and the session bot's visit.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/Screens.h"
#include "app/bots/SessionBot.h"
#include "app/host/NativeUtils.h"
#include "data/UserOptions.h"
#include "engine/Clock.h"
#include "engine/LabelBMFont.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/testing/HeadlessDriver.h"
#include "hosts/desktop/SimulatedHost.h"
#include "menu/SceneMenu.h"
#include "tests/support/TestSandbox.h"
#include "ui/ScreenFace.h"

using namespace engine;

namespace {

// A fixed starting second, from which the test searches forward for one with the draw it needs.
constexpr std::time_t kPinned = 1700000000;

// Repeats the draw an upgrade makes in a given second: seed with the second, then take 0 to 100
// inclusive. The two must stay in step, or the pinned second no longer gives the expected outcome.
// It also reseeds the shared generator.
int drawAt(std::time_t second) {
    srand48(static_cast<long>(second));
    return static_cast<int>(lrand48() % 101);
}

// Runs the real app on a headless driver. launch() can be called again within one test to act as a
// restart, as the sandbox directory and its saved files stay while the app and driver are rebuilt.
// The screen getters look the screen up afresh on each call, because the scene changes under the
// test.
class DanceListSessionTest : public ::testing::Test {
protected:
    void SetUp() override { NativeUtils::setHost(&host); }
    void TearDown() override {
        // The driver runs the app, so it goes first. The host is unset last, so that it is still
        // in place while both are taken down.
        driver.reset();
        app.reset();
        NativeUtils::setHost(nullptr);
    }

    // Ends a running session before starting the next one over the same directory. The checks
    // inside are EXPECT because ASSERT cannot be used in a function that returns a value; callers
    // assert on the returned menu instead.
    SceneMenu* launch() {
        driver.reset();
        app.reset();
        app = std::make_unique<AppDelegate>();
        DriverOptions options;
        options.writableDir = sandbox.dir();
        options.language = "en";
        driver = std::make_unique<HeadlessDriver>(options);
        for (const char* tutorial : {"tutorialMenu", "tutorialDanceList"})
            UserDefault::getInstance()->setIntegerForKey(tutorial, -1);
        // Written once the driver has set the directory and before the app starts, so the app
        // finds both tutorial settings at -1.
        UserDefault::getInstance()->flush();
        EXPECT_TRUE(driver->start(*app, 1080, 1920));
        // A menu that is still fading in does not count as ready.
        EXPECT_TRUE(driver->stepUntil([&] { return menu() != nullptr && !driver->isInTransition(); }, 200));
        return menu();
    }
    SceneMenu* menu() const { return driver->runningLayer<SceneMenu>(); }
    // Null during a transition as well as on other screens, so a non-null result also means that
    // the book is ready for taps.
    ScreenFace* book() const {
        Scene* scene = driver->contentScene();
        if (!scene || driver->isInTransition()) return nullptr;
        for (Node* child : scene->getChildren())
            if (auto* face = dynamic_cast<ScreenFace*>(child))
                if (face->namedNode("book")) return face;
        return nullptr;
    }
    // Returns false, without tapping, when the book is not up or has no such name; the extra frame
    // lets the tap take effect.
    bool tap(const std::string& name) {
        Vec2 at;
        if (!book() || !book()->tapPoint(name, at)) return false;
        driver->tap(at);
        driver->step(1);
        return true;
    }
    // A finger on a named button of the menu (its face's name), then one frame.
    void tapMenuButton(const char* name) {
        Vec2 at;
        const ScreenFace* face = menu();
        ASSERT_TRUE(face && face->tapPoint(name, at)) << name;
        driver->tap(at);
        driver->step(1);
    }
    // The condition is tested before the bot decides, so no tap follows once it holds. The last
    // test counts what the final frame changed.
    bool bot(SessionBot& player, const std::function<bool()>& until, int maxFrames) {
        Vec2 at;
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (until()) return true;
            if (player.decide(driver->contentScene(), driver->dt(), at)) driver->tap(at);
            driver->step(1);
        }
        return until();
    }

    // Declared first and so destroyed last: the directory outlives the app and driver that write
    // into it.
    testing_support::TestSandbox sandbox{"book_session"};
    SimulatedHost host;
    std::unique_ptr<AppDelegate> app;
    std::unique_ptr<HeadlessDriver> driver;
};

}  // namespace

TEST_F(DanceListSessionTest, MenuToBookUpgradesAndBackTheMenuShowsTheBalanceAndASecondLaunchKeepsIt) {
    ASSERT_NE(launch(), nullptr);
    UserOptions* player = UserOptions::getInstance();
    player->setDanceCard(0, 1);
    player->setDanceCard(9, 5);
    player->setCoin(4000);
    // Saved before any tap, so the test starts from a stored state.
    ASSERT_TRUE(player->saveData());

    tapMenuButton("dance-card");
    ASSERT_TRUE(driver->stepUntil([&] { return book() != nullptr; }, 120));
    // Card 0 at level 1: 500 coins at 100 %.
    ASSERT_TRUE(tap("card-0"));
    driver->step(20);
    ASSERT_TRUE(tap("detail-share"));
    EXPECT_TRUE(driver->logContains("simulated share: sharing the picture at"));
    ASSERT_TRUE(tap("detail-upgrade"));
    driver->step(20);
    ASSERT_TRUE(tap("upgrade-do"));
    driver->step(200);
    // At 100 % no draw can fail, so the clock need not be pinned for this card.
    EXPECT_EQ(player->getDanceCard(0), 2);
    ASSERT_TRUE(tap("upgrade-close"));
    ASSERT_TRUE(tap("detail-close"));
    // Card 9 at level 5: 1200 coins at 60 %, in a second whose draw fails.
    std::time_t second = kPinned;
    while (drawAt(second) <= 60) ++second;
    // The loop above passes over seconds that draw 60 or less, which succeed at 60 %. Pinning the
    // clock makes the upgrade draw in the failing second it found.
    Clock::pin(second);
    ASSERT_TRUE(tap("card-9"));
    driver->step(20);
    ASSERT_TRUE(tap("detail-upgrade"));
    driver->step(20);
    ASSERT_TRUE(tap("upgrade-do"));
    driver->step(200);
    // A failed upgrade leaves the level alone but still takes its 1200 coins.
    EXPECT_EQ(player->getDanceCard(9), 5);
    EXPECT_EQ(player->GetCoin(), 4000 - 500 - 1200);
    EXPECT_EQ(book()->labelText("upgrade-coins"), "2,300");
    driver->backKey();  // the upgrade, then the detail, then the book
    driver->step(1);
    EXPECT_EQ(book()->labelText("coins"), "2,300");
    driver->backKey();
    driver->step(1);
    driver->backKey();
    driver->step(1);
    ASSERT_TRUE(driver->stepUntil([&] { return menu() != nullptr && !driver->isInTransition(); }, 120));
    EXPECT_EQ(menu()->coinBar.label()->getString(), "2,300");
    EXPECT_EQ(driver->missingAssetCount(), 0) << driver->missingAssetNames();

    // Changed in memory and not saved, so the values checked after the second launch can only come
    // from the file.
    player->setCoin(0);
    player->setDanceCard(0, 0);
    ASSERT_NE(launch(), nullptr);
    EXPECT_EQ(menu()->coinBar.label()->getString(), "2,300");
    EXPECT_EQ(player->getDanceCard(0), 2);
    EXPECT_EQ(player->getDanceCard(9), 5);
    tapMenuButton("dance-card");
    ASSERT_TRUE(driver->stepUntil([&] { return book() != nullptr; }, 120));
    EXPECT_EQ(book()->labelText("coins"), "2,300");
    // Cards 0 and 9 are the two that were given a level.
    EXPECT_EQ(book()->labelText("have-count"), "2");
}

TEST_F(DanceListSessionTest, TheSessionBotVisitsTheBookAfterAGameUpgradesWhileItHasCoinsAndGoesBackToPlay) {
    ASSERT_NE(launch(), nullptr);
    UserOptions* player = UserOptions::getInstance();
    player->setDanceCard(4, 1);
    player->setCoin(1300);
    // One bot serves the whole test, since it remembers which visit comes next.
    SessionBot session(5);
    // The menu's bot starts a game, then visits the collection, then the book, then
    // plays again; the game and the collection are cut short here.
    ASSERT_TRUE(bot(session, [&] { return menu() == nullptr; }, 60 * 5));
    EXPECT_EQ(book(), nullptr);
    showScreen(ScreenId::Menu);
    ASSERT_TRUE(driver->stepUntil([&] { return menu() != nullptr && !driver->isInTransition(); }, 120));
    ASSERT_TRUE(bot(session, [&] { return menu() == nullptr; }, 60 * 5));
    EXPECT_EQ(book(), nullptr);
    showScreen(ScreenId::Menu);
    ASSERT_TRUE(driver->stepUntil([&] { return menu() != nullptr && !driver->isInTransition(); }, 120));
    // Limits are in frames at 60 a second: ten seconds to reach the book, then thirty to finish
    // there and return.
    ASSERT_TRUE(bot(session, [&] { return book() != nullptr; }, 60 * 10));
    ASSERT_TRUE(bot(session, [&] { return menu() != nullptr && !driver->isInTransition(); }, 60 * 30));
    // 500 and 600 spent: 200 left is too little for the third.
    EXPECT_EQ(session.danceListBot().upgradesMade(), 2);
    EXPECT_EQ(player->GetCoin(), 200);
    // Two upgrades were paid for, but one can take its coins and leave the level as it is, as card
    // 9 shows in the test above.
    EXPECT_GE(player->getDanceCard(4), 2);
    EXPECT_EQ(menu()->coinBar.label()->getString(), "200");
    // Back to play, not to the book again.
    ASSERT_TRUE(bot(session, [&] { return menu() == nullptr && !driver->isInTransition(); }, 60 * 10));
    EXPECT_EQ(book(), nullptr);
    EXPECT_EQ(driver->missingAssetCount(), 0) << driver->missingAssetNames();
}
