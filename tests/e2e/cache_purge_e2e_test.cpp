#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ScreenLayout.h"
#include "app/bots/SessionBot.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "tests/e2e/GameSession.h"
#include "ui/FrameLoop.h"

using namespace engine;

namespace {

// The purge a popup or a mission runs while its screen stays on show.
void purge() { Director::getInstance()->purgeCachedData(); }

// What a screen part built after a purge does: a sprite and a running loop over
// frames of a sheet its screen loaded before the purge, asked for by name.
Sprite* addFrameLoop(Node* layer, const std::vector<std::string>& frames) {
    Sprite* sprite = placeSprite(layer, frameSprite(frames.front().c_str()), 360, 640, 300, Vec2(0.5f, 0.5f));
    sprite->runAction(frameLoop(frames, 0.05f));
    return sprite;
}


const std::vector<std::string> kLoadingFrames = {"mloading_tiko1.png", "mloading_tiko2.png"};
const std::vector<std::string> kFeverFrames = {"game_fever_light1.png", "game_fever_light2.png", "game_fever_light3.png"};
const std::vector<std::string> kCardFrames = {"1card_effect_40.png", "2card_effect_50.png", "3card_effect_50.png"};

}  // namespace

// A purge while a screen runs drops only the caches' references: the screen goes on
// drawing what it holds, and frames it asks for by name afterwards are found again
// by reading their sheets once more. The screen is drawn into memory after purges,
// so a texture freed under a sprite would show under the address sanitizer.
TEST(CachePurgeE2ETest, PurgesMidMenuAndMidGameLeaveEveryFrameAndPictureFound) {
    GameSession session;
    Image screen;
    session.start();
    session.reachMenu();
    purge();
    EXPECT_EQ(TextureCache::getInstance()->count(), 0u) << "the purge empties the caches themselves";
    EXPECT_EQ(SpriteFrameCache::getInstance()->count(), 0u);
    addFrameLoop(session.driver.runningLayer<SceneMenu>(), kLoadingFrames);  // the loading screen's sheet
    session.driver.step(90);
    EXPECT_TRUE(session.driver.readScreen(screen));
    session.expectNoMissingAssets();

    GameLayer* game = session.startGame();
    ASSERT_NE(game, nullptr);
    addFrameLoop(game, kCardFrames);  // loaded by the game, then the menu's exit purged
    SessionBot bot(7);
    int purges = 0;
    // A purge every second of play and a loop built after every third, up to game over.
    ASSERT_TRUE(session.playBot(bot, [&] {
        if (session.driver.framesStepped() % 60 == 0) {
            purge();
            if (++purges % 3 == 0) addFrameLoop(game, purges % 2 ? kFeverFrames : kCardFrames)->setScale(0.5f);
        } else if (session.driver.framesStepped() % 60 == 30) {
            EXPECT_TRUE(session.driver.readScreen(screen));
        }
        return game->isGameOver;
    }, 60 * 180));
    EXPECT_GT(purges, 5);
    EXPECT_GT(game->score, 20);
    session.expectNoMissingAssets();

    // The first press passes the continue offer, the second leaves the result.
    GameSession::finishMilestones();
    session.driver.backKey();
    session.driver.step(1);
    session.driver.backKey();
    ASSERT_TRUE(session.driver.stepUntil([&] { return session.driver.runningLayer<SceneMenu>() != nullptr; }, 240));
    purge();
    session.driver.step(60);
    GameLayer* again = session.startGame();
    ASSERT_NE(again, nullptr);
    purge();
    addFrameLoop(again, kFeverFrames);
    session.tapLane(GameSession::correctLane(again));
    session.driver.step(60);
    EXPECT_TRUE(session.driver.readScreen(screen));
    session.expectNoMissingAssets();
}

// A name no sheet ever held stays missing, reported once however often it is asked.
TEST(CachePurgeE2ETest, AFrameNoSheetHoldsIsReportedMissingOnceAcrossPurges) {
    GameSession session;
    session.start();
    GameLayer* game = session.startGame();
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 3; ++i) {
        purge();
        EXPECT_NE(Sprite::createWithSpriteFrameName("no_such_frame.png"), nullptr);
        session.driver.step(10);
    }
    EXPECT_EQ(session.driver.missingAssetCount(), 1) << session.driver.missingAssetNames();
    int reported = 0;
    for (const std::string& line : session.driver.logLines())
        reported += line.find("missing asset: frame no_such_frame.png") != std::string::npos;
    EXPECT_EQ(reported, 1);
}
