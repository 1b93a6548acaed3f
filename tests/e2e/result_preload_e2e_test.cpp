// The result's pictures decode on the workers while the game's last seconds run
// and have their device copies made between frames, so the frame that opens the
// result neither decodes nor copies them; a game that plays on lets them go.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/host/NativeUtils.h"
#include "app/host/RecordingHost.h"
#include "data/UserOptions.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "game/ResultPopup.h"
#include "tests/e2e/DriverChecks.h"
#include "tests/e2e/GameSession.h"

using namespace engine;

namespace {

// Some of what the opening of a sad result (a score under 50) draws.
const std::vector<std::string> kOpeningPictures = {
    "ScenePopupResult/score_box.png",
    "ScenePopupResult/score_board.png",
    "ScenePopupResult/score_num.png",
    "ScenePopupResult/score_btn_replay_on.png",
    "ScenePopupResult/score_card4.png",
    "ScenePopupResult/score_sad/7score_character_sad_500.png",
};

// Decoded and copied to the device ahead: the copy draws it, its pixels went back.
bool copiedAhead(const std::string& picture) {
    const Texture2D* texture = TextureCache::getInstance()->textureForKey(picture);
    return texture && texture->getPixelState() == PixelState::Released;
}

bool allCopiedAhead() {
    for (const std::string& picture : kOpeningPictures)
        if (!copiedAhead(picture)) return false;
    return true;
}

// The picture files the sprites under `node` show, itself included.
void collectShownFiles(const Node* node, std::vector<std::string>& files) {
    if (const Sprite* sprite = dynamic_cast<const Sprite*>(node))
        if (sprite->getTexture() && !sprite->getTexture()->getFile().empty())
            files.push_back(sprite->getTexture()->getKey());
    for (const Node* child : node->getChildren()) collectShownFiles(child, files);
}

bool noneInMemory() {
    for (const std::string& picture : kOpeningPictures)
        if (const Texture2D* texture = TextureCache::getInstance()->textureForKey(picture))
            if (texture->getPixelState() != PixelState::Deferred) return false;
    return true;
}

class ResultPreloadE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        NativeUtils::setHost(&host);
        session.start();
        game = session.startGame();
        ASSERT_NE(game, nullptr);
        session.tapLane(GameSession::correctLane(game));
        game->stageRules().score = 10;
    }
    void TearDown() override {
        session.expectNoMissingAssets();
        NativeUtils::setHost(nullptr);
    }
    // Runs the time down to its last second, the game not over yet.
    void runToTheLastSecond() {
        ASSERT_TRUE(session.driver.stepUntil([&] { return game->time <= 1.0f; }, 20 * kSecond));
        ASSERT_FALSE(game->isGameOver);
    }
    // Holds the time in its last second, frames given time for the workers, until
    // the opening's pictures are copied ahead or ten seconds of frames went by.
    bool copiedAheadInTheLastSecond() {
        return session.driver.stepUntil([&] {
            game->stageRules().time = std::min(game->time, 1.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return allCopiedAhead();
        }, 10 * kSecond);
    }

    RecordingHost host;
    GameSession session{DriverRenderer::OffScreen};
    GameLayer* game = nullptr;
};

}  // namespace

TEST_F(ResultPreloadE2ETest, TheOpeningPicturesAreCopiedAheadAndTheOpeningDrawsThoseVeryTextures) {
    EXPECT_FALSE(copiedAhead("ScenePopupResult/score_box.png")) << "not held from the start of the game";
    runToTheLastSecond();
    ASSERT_TRUE(copiedAheadInTheLastSecond()) << "decoded and copied while the last second runs";
    const Texture2D* board = TextureCache::getInstance()->textureForKey("ScenePopupResult/score_board.png");
    const Texture2D* frame =
        TextureCache::getInstance()->textureForKey("ScenePopupResult/score_sad/1score_character_sad_80.png");
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->isGameOverShow; }, 5 * kSecond));
    session.driver.step(kSecond);
    EXPECT_TRUE(allCopiedAhead()) << "still held while the offer shows";

    session.tapNamed("offer-pass");
    ASSERT_TRUE(game->isResultShow);
    // The opening's purge let the cache's hold go; the prepared pictures lived on
    // and are the ones its sprites took, their device copies already made.
    const Sprite* shownBoard = dynamic_cast<const Sprite*>(game->namedNode("result-board"));
    ASSERT_NE(shownBoard, nullptr);
    EXPECT_EQ(shownBoard->getTexture(), board);
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("ScenePopupResult/score_sad/1score_character_sad_80.png"),
              frame);
    EXPECT_EQ(board->getPixelState(), PixelState::Released);
    EXPECT_FALSE(game->resultPopup().isPreparing()) << "its sprites hold what it draws";
}

TEST_F(ResultPreloadE2ETest, AGameThatPlaysOnAfterTheAdvertLetsThePicturesGoAndPreparesThemAgain) {
    runToTheLastSecond();
    ASSERT_TRUE(copiedAheadInTheLastSecond());
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->isGameOverShow; }, 5 * kSecond));
    session.tapNamed("offer-advert");
    ASSERT_TRUE(host.finishVideo(1));
    session.driver.step(1);
    ASSERT_FALSE(game->isGameOver);
    EXPECT_FALSE(game->resultPopup().isPreparing());
    EXPECT_TRUE(noneInMemory()) << "let go when the game goes on";
    session.driver.step(kSecond);
    EXPECT_TRUE(noneInMemory()) << "not prepared again while the time is full";

    // The continued game's time out opens the result at once: prepared again before it.
    runToTheLastSecond();
    EXPECT_TRUE(copiedAheadInTheLastSecond());
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->isResultShow; }, 5 * kSecond));
    EXPECT_FALSE(game->resultPopup().isPreparing());
}

// A time bonus that pulls the game back from its last second lets go of what was
// prepared, once the workers have handed it over.
TEST_F(ResultPreloadE2ETest, TimeWonBackLetsThePreparedPicturesGo) {
    runToTheLastSecond();
    ASSERT_TRUE(copiedAheadInTheLastSecond());
    game->stageRules().time = game->maxTime;
    session.driver.step(1);
    EXPECT_FALSE(game->resultPopup().isPreparing());
    EXPECT_TRUE(noneInMemory());
}

// What the popup prepares is a list of names beside the code that builds it: every
// picture file its opening shows must be on the list, or the opening decodes it.
TEST_F(ResultPreloadE2ETest, EveryPictureTheOpeningShowsIsOnThePreparedList) {
    runToTheLastSecond();
    ASSERT_TRUE(copiedAheadInTheLastSecond());
    const double best = UserOptions::getInstance()->getHighScore();
    const double score = game->score;
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->isGameOverShow; }, 5 * kSecond));
    session.tapNamed("offer-pass");
    ASSERT_TRUE(game->isResultShow);
    const Node* board = game->namedNode("result-board");
    ASSERT_NE(board, nullptr);
    std::vector<std::string> shown;
    collectShownFiles(board->getParent(), shown);
    ASSERT_FALSE(shown.empty());
    const std::vector<std::string> listed = ResultPopup::picturesShown(score, best);
    for (const std::string& file : shown)
        EXPECT_NE(std::find(listed.begin(), listed.end(), file), listed.end()) << file << " is not prepared";
}

// With every picture of the opening in memory already there is nothing to decode:
// no worker is started for it (not one a frame through the last seconds).
TEST_F(ResultPreloadE2ETest, WithEveryPictureInMemoryNoWorkerStarts) {
    std::vector<Texture2D*> held;
    for (const std::string& picture : ResultPopup::picturesShown(game->score, UserOptions::getInstance()->getHighScore())) {
        Texture2D* texture = TextureCache::getInstance()->addImage(picture);
        ASSERT_NE(texture, nullptr) << picture;
        texture->retain();
        texture->getImage();
        held.push_back(texture);
    }
    runToTheLastSecond();
    session.driver.step(3);
    for (const Texture2D* texture : held) ASSERT_EQ(texture->getPixelState(), PixelState::Resident) << texture->getKey();
    EXPECT_FALSE(game->resultPopup().isPreparing());
    for (Texture2D* texture : held) texture->release();
}
