// The session bot in the collection: it plays the tutorial through, switches the
// views, claims a complete theme, spends its coins, takes the gift and leaves.
#include <gtest/gtest.h>

#include "app/bots/SessionBot.h"
#include "tests/e2e/UpgradeSession.h"

using namespace engine;

namespace {

TEST_F(UpgradeTest, TheSessionBotVisitsTheCollectionAndSpendsItsCoins) {
    open([] { setKey("tutorialMenu", -1); },
         [](UserOptions* o) {
             for (int slot = 0; slot < 4; ++slot) o->setTikoCard(slot, 1);
             o->setCoin(25000);
             o->setTikoCardSumCoin(8);
         });
    SessionBot bot(3);
    playBot(driver(), bot, [&] { return bot.upgradeBot().visitsMade() > 0; }, 60 * 60);
    const UpgradeBot& part = bot.upgradeBot();
    EXPECT_EQ(part.visitsMade(), 1);
    EXPECT_EQ(key("tutorialUpgrade"), -1);
    EXPECT_EQ(options()->getTikoCard(61), 1);  // the tutorial's character
    EXPECT_EQ(part.claimsMade(), 1);
    EXPECT_EQ(options()->getDanceCard(0), 1);
    EXPECT_EQ(key("tutorialUpgradeGetCard"), -1);
    EXPECT_EQ(part.spinsMade(), UpgradeBot::kSpinsPerVisit);
    EXPECT_GE(part.giftsTaken(), 1);
    EXPECT_EQ(key("spinCnt"), part.spinsMade() + part.giftsTaken());
    EXPECT_LT(options()->GetCoin(), 25000);
    EXPECT_EQ(key("listType", 1), 1);  // switched to the grid and back
    // it left for the menu
    EXPECT_TRUE(driver().stepUntil([&] { return face() == nullptr && !driver().isInTransition(); }, 120));
}

// From a launch: a game, its result, the menu, then the collection and back.
TEST_F(UpgradeTest, TheSessionBotComesToTheCollectionAfterAGame) {
    newSession();
    tutorialsDone();
    session->start();
    SessionBot bot(1, 6.0f, SessionBot::kAutoplayMissChance);
    Vec2 tap;
    bool sawGame = false, sawCollection = false;
    for (int frame = 0; frame < 150 * 60 && bot.upgradeBot().visitsMade() == 0; ++frame) {
        if (GameLayer* game = driver().runningLayer<GameLayer>()) {
            sawGame = true;
            if (game->time > 4.0f) game->stageRules().time = 4.0f;  // a short game
        }
        if (bot.decide(driver().contentScene(), driver().dt(), tap)) driver().tap(tap);
        driver().step(1);
        if (host.isVideoPending()) host.finishVideo(1);  // the continue's advert, watched at once
        if (face()) {
            EXPECT_TRUE(sawGame) << "the collection came before any game";
            sawCollection = true;
        }
    }
    EXPECT_TRUE(sawCollection);
    EXPECT_EQ(bot.upgradeBot().visitsMade(), 1);
    EXPECT_GE(options()->getPlayCnt(), 1);
    // and on to the next game
    EXPECT_TRUE(driver().stepUntil(
        [&] {
            if (bot.decide(driver().contentScene(), driver().dt(), tap)) driver().tap(tap);
            return driver().runningLayer<GameLayer>() != nullptr && !driver().isInTransition();
        },
        60 * 30));
}

}  // namespace
