// The received-character popup over the real screens: its exit purges the
// texture and sprite-frame caches while the screen beneath keeps running.
#include <gtest/gtest.h>

#include <string>

#include "app/Screens.h"
#include "app/bots/SessionBot.h"
#include "data/UserOptions.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/TextureCache.h"
#include "tests/e2e/GameSession.h"
#include "tests/support/RewardPopupOpen.h"

using namespace engine;

namespace {

class RewardPopupE2ETest : public ::testing::Test {
protected:
    void SetUp() override { session.start(); }
    void TearDown() override { session.expectNoMissingAssets(); }

    // What a giver does: slot and caption, then the popup at the design corner.
    Layer* give(Node* screen, int slot, const char* caption, int z) {
        UserOptions::getInstance()->setRewardIndex(slot);
        UserOptions::getInstance()->setRewardName(caption);
        Layer* popup = createRewardPopup();
        EXPECT_NE(popup, nullptr);
        if (!popup) return nullptr;
        AppManager* m = AppManager::getInstance();
        popup->setPosition(m->marginLeft, m->marginBottom);
        screen->addChild(popup, z);
        session.driver.step(20);
        return popup;
    }
    // GET as the screen's face shows it: the popup's button, through the screen beneath.
    void pressGet(Layer* popup) {
        const ScreenFace* face = popup ? screenFaceOf(popup->getParent()) : nullptr;
        Vec2 at;
        ASSERT_TRUE(face && face->tapPoint("reward-get", at)) << "the screen's face shows no GET button";
        ASSERT_EQ(face->namedNode("reward-get"), dynamic_cast<const ScreenFace*>(popup)->namedNode("reward-get"));
        session.driver.tap(at);
        session.driver.step(1);
    }
    // The popup's own pictures left the caches with it: the purge did run.
    static bool purged() {
        return TextureCache::getInstance()->textureForKey("SceneTutorial/rewardPopup/tutorial_box.png") == nullptr;
    }
    void backKeyClosesOnlyThePopup(Node* screen) {
        session.driver.backKey();
        session.driver.step(1);
        EXPECT_FALSE(rewardPopupOpenOver(screen));
        EXPECT_FALSE(UserOptions::getInstance()->getShowExit());
        session.driver.step(60);
    }
    void play(float seconds) {
        SessionBot bot(11);
        session.playBot(bot, {}, static_cast<int>(seconds / session.driver.dt()), [&] {
            if (GameLayer* game = session.driver.runningLayer<GameLayer>())
                if (!game->isGameOver && game->time < 2.0f) game->stageRules().time = game->maxTime;
        });
    }

    GameSession session;
};

}  // namespace

TEST_F(RewardPopupE2ETest, TheGameBeneathPlaysOnAfterThePopupPurgedTheCaches) {
    GameLayer* game = session.startGame();
    ASSERT_NE(game, nullptr);
    play(2.0f);
    Layer* popup = give(game, 64, "150 combo for the first time", 500);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(rewardPopupOpenOver(game));

    // the lanes under it take no tap
    const double score = game->score;
    session.tapLane(GameSession::correctLane(game));
    EXPECT_EQ(game->score, score);

    pressGet(popup);
    EXPECT_FALSE(rewardPopupOpenOver(game));
    EXPECT_TRUE(purged());
    play(3.0f);
    EXPECT_GT(game->score, score);
    // the fever look and its animations, built after the purge
    game->stageFever(6.0f);
    play(3.0f);
    EXPECT_EQ(session.driver.runningLayer<GameLayer>(), game);
}

TEST_F(RewardPopupE2ETest, TheMenuBeneathRunsOnAndStartsAGameAfterThePopupPurgedTheCaches) {
    session.reachMenu();
    SceneMenu* menu = session.driver.runningLayer<SceneMenu>();
    session.driver.step(30);
    Layer* popup = give(menu, 60, "Tutorial completed(1/4)", 120);
    ASSERT_NE(popup, nullptr);
    pressGet(popup);
    EXPECT_FALSE(rewardPopupOpenOver(menu));
    EXPECT_TRUE(purged());
    session.driver.step(120);  // the stage's loops run through their frames
    GameLayer* game = session.startGame();
    ASSERT_NE(game, nullptr);
    play(3.0f);
    EXPECT_GT(game->score, 0);
}

// Whichever screen is beneath, the back key closes the popup like GET and does
// nothing else: the game does not leave for the menu, the menu does not quit.
TEST_F(RewardPopupE2ETest, BackKeyOverTheGameClosesOnlyThePopup) {
    GameLayer* game = session.startGame();
    ASSERT_NE(game, nullptr);
    play(1.0f);
    ASSERT_NE(give(game, 64, "150 combo for the first time", 500), nullptr);
    backKeyClosesOnlyThePopup(game);
    EXPECT_EQ(session.driver.runningLayer<GameLayer>(), game);
    EXPECT_FALSE(session.driver.isInTransition());
}

TEST_F(RewardPopupE2ETest, BackKeyOverTheMenuClosesOnlyThePopup) {
    session.reachMenu();
    SceneMenu* menu = session.driver.runningLayer<SceneMenu>();
    ASSERT_NE(give(menu, 60, "Tutorial completed(1/4)", 120), nullptr);
    backKeyClosesOnlyThePopup(menu);
    EXPECT_FALSE(Director::getInstance()->isEnded());
    EXPECT_EQ(session.driver.runningLayer<SceneMenu>(), menu);
}
